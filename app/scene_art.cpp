/*
 * Reads each scene's sprite list on first request and keeps it, so later requests touch no file.
 */
#include "app/scene_art.h"


namespace pawlour {

SceneArt::SceneArt(const std::string& dataDir) : scenesDir_(dataDir + "/scenes/"), assets_(dataDir) {}

const std::vector<SceneFile::SpriteUse>& SceneArt::Of(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    SceneFile file;
    std::vector<SceneFile::SpriteUse> found;
    if (!ReadSceneFile(assets_, scenesDir_ + name + ".json", file)) found = file.Sprites();
    // An unreadable file is kept as an empty list, so it is not tried again; map references stay
    // valid as more scenes are added.
    return sprites_[name] = std::move(found);
}

const std::vector<SceneFile::SpriteUse>& SceneArt::ShownByCode() {
    if (!byCode_) {
        byCode_.emplace();
        for (const CodeSprite& c : SpritesShownByCode())
            if (const Sprite* s = assets_.FindSprite(c.name)) byCode_->push_back({s, c.scale});
    }
    return *byCode_;
}

}  // namespace pawlour
