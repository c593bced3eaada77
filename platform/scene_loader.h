// Scene files: data/scenes/NAME.json turned into scene objects.
//
// What it must do: build every object of the file with its name, tag, active flag,
// transform, children and components, each component's configured fields set from the
// file by the component registry; references to other objects by path; sprites and clips
// by asset name. A bad file must end in one line that names the file, the object and the
// field, like
//     data/scenes/1bathing.json: object "Toy1": component "dg": unknown field "myPoss"
// and must leave the running scene untouched: nothing is built from a file with an error.
//
// How, in two passes over the parsed document:
//   1. read: the object tree (names, tags, flags, transforms) into plain records; then
//      every component entry against the registry, each value checked against its field's
//      kind and turned into a setter; assets are looked up, object paths are resolved to
//      records (possible now that the whole tree is known). Any error stops here.
//   2. build: the objects are created with their roots inactive, components are added and
//      their fields set, object references are pointed at the new objects; then the roots
//      take their own active flags, so every component wakes with all its fields in place.
// Between the two passes the file's wiring is checked against the registry (what each class's
// registration declares, platform/registry.h): required object fields given and naming
// objects of the kind they must carry; operation names bound in data (a button's operation)
// present on a component of their target with the argument they will get; lists as long as
// the indices the file passes into them. A fault is one error line like any other.
// Reading and building are separate steps, so that a scene loaded during play is read and
// checked while the running scene still runs, and a bad file leaves it running.
// The file format is described in README.md, "Scene files".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pawlour {

class Runtime;
class Assets;
struct Sprite;

/// A scene file read and checked; nothing of it is built until Build.
class SceneFile {
public:
    /// Builds the file's objects into `rt`, after the roots already there. An empty
    /// SceneFile (never read) builds nothing.
    void Build(Runtime& rt) const;
    /// A sprite the file names and the scale it shows at there: the larger world scale
    /// (x or y) of the object whose field names it, as the file places it.
    struct SpriteUse {
        const Sprite* sprite = nullptr;
        float scale = 1.f;
        bool operator==(const SpriteUse&) const = default;
    };
    /// Every sprite the file's fields name (shown at the start or later, swapped in, given to
    /// particles or masks), once for each scale, in the order read; they belong to the Assets
    /// the file was read with. A painter rasterizes them before the scene needs them.
    [[nodiscard]] std::vector<SpriteUse> Sprites() const;

    struct Read;

private:
    friend std::optional<std::string> ReadSceneText(Assets&, std::string_view, const std::string&, SceneFile&);
    std::shared_ptr<const Read> read_;
};

/// Reads and checks the scene file `path` into `out`, looking its sprites and sounds up in
/// `assets`. Returns the first error as one line starting with `path`, or nothing.
[[nodiscard]] std::optional<std::string> ReadSceneFile(Assets& assets, const std::string& path, SceneFile& out);

/// The same for the text of a scene file; `path` names it in error lines.
[[nodiscard]] std::optional<std::string> ReadSceneText(Assets& assets, std::string_view text, const std::string& path,
                                                       SceneFile& out);

/// Reads the scene file `path` and builds its objects into `rt` (roots after the roots
/// already there), taking assets from rt.AssetLibrary(). Returns the first error as one
/// line starting with `path`, or nothing; on an error `rt` is left as it was.
[[nodiscard]] std::optional<std::string> LoadSceneFile(Runtime& rt, const std::string& path);

/// The same for the text of a scene file; `path` names it in error lines.
[[nodiscard]] std::optional<std::string> LoadSceneText(Runtime& rt, std::string_view text, const std::string& path);

}  // namespace pawlour
