#include "app/state_dump.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "app/output_file.h"
#include "platform/components.h"
#include "platform/outside_text.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {

// Frame times and --at values meet within a millisecond, as screenshots do.
constexpr double kTimeSlack = 0.001;

using Json = nlohmann::ordered_json;  // keys stay in the order written

// A number as the dump gives it: a whole number as an integer, which the library writes
// without a ".0"; JSON has no NaN or infinity.
Json Number(double v) {
    if (!std::isfinite(v)) return nullptr;
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return static_cast<std::int64_t>(v);
    return v;  // written with its shortest digits
}

// A float with exactly the digits that read back to the same 32-bit value: the library writes
// a double's shortest digits, so the float goes in as the double those digits name.
Json Number(float v) {
    if (!std::isfinite(v) || v == std::trunc(v)) return Number(static_cast<double>(v));
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, v);
    double named = v;
    std::from_chars(digits, written.ptr, named);
    return named;
}

Json Vec(Vec3 v) { return Json::array({Number(v.x), Number(v.y), Number(v.z)}); }

// What the built-in components show, for the ones a test looks at.
void AddComponentState(Json& j, const GameObject& o) {
    if (const auto* s = o.Get<SpriteDisplay>()) {
        j["sprite_on"] = s->Enabled();
        j["alpha"] = Number(s->color.a);
        j["sorting_order"] = s->sortingOrder;
    }
    if (const auto* b = o.Get<SpriteButton>()) j["button"] = {{"enabled", b->Enabled()}, {"ButtonNumber", b->ButtonNumber}};
    if (const auto* c = o.Get<BoxCollider>()) j["collider"] = {{"enabled", c->Enabled()}};
    if (const auto* a = o.Get<AudioSource>()) j["audio"] = {{"playing", a->IsPlaying()}};
    if (const auto* p = o.Get<ParticleSystem>()) j["particles"] = {{"playing", p->IsPlaying()}};
    if (const auto* t = o.Get<SpriteTextMesh>()) j["text"] = t->text;
    else if (const auto* u = o.Get<UIText>()) j["text"] = u->text;
}

Json ObjectState(const GameObject& o, const std::string& path) {
    Json j = {{"path", path},
              {"name", o.Name()},
              {"tag", o.Tag()},
              {"active", o.ActiveSelf()},
              {"active_in_hierarchy", o.ActiveInHierarchy()},
              {"position", Vec(o.Position())},
              {"local_position", Vec(o.LocalPosition())},
              {"rotation", Vec(o.EulerAngles())},
              {"local_rotation", Vec(o.LocalEulerAngles())},
              {"local_scale", Vec(o.LocalScale())}};
    AddComponentState(j, o);
    Json components = Json::array();
    for (const auto& c : o.Components())
        if (!c->IsRemoved()) components.push_back({{"class", c->Class().Name()}, {"enabled", c->Enabled()}});
    j["components"] = std::move(components);
    return j;
}

// Text the game did not check as UTF-8 (an object's name, a label) is written with the
// replacement character where it is not, never refused.
std::string Text(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Each object on a line of its own, a parent before its children.
void WriteTree(std::string& out, const GameObject& o, const std::string& parentPath) {
    if (o.IsRemoved()) return;
    const std::string path = parentPath.empty() ? o.Name() : parentPath + "/" + o.Name();
    out += out.back() == '[' ? "\n" : "\n,";
    out += Text(ObjectState(o, path));
    for (const GameObject* child : o.Children()) WriteTree(out, *child, path);
}

}  // namespace

std::string SceneStateJson(const Runtime& rt) {
    // "time" is the clock --at, --seconds and replays count on; "scaled_time" the one the
    // time scale slows.
    const Json head = {{"time", Number(rt.Time().realtime)},
                       {"scaled_time", Number(rt.Time().time)},
                       {"scene", rt.SceneList().ActiveName()},
                       {"time_scale", Number(rt.Time().timeScale)},
                       {"volume", Number(AudioListener::volume)}};
    // The objects follow the head's fields, one a line.
    std::string out = Text(head);
    out.pop_back();  // the head's closing brace
    out += ",\"objects\":[";
    for (const GameObject* root : rt.Roots()) WriteTree(out, *root, "");
    out += "\n]}\n";
    return out;
}

DumpPlan::DumpPlan(std::vector<StateDump> dumps) : dumps_(std::move(dumps)) {
    std::stable_sort(dumps_.begin(), dumps_.end(), [](const StateDump& a, const StateDump& b) { return a.at < b.at; });
}

bool DumpPlan::WriteDue(const Runtime& rt, double time, std::string& error) {
    while (next_ < dumps_.size() && dumps_[next_].at <= time + kTimeSlack) {
        if (!WriteOutputFile(dumps_[next_].file, SceneStateJson(rt), error)) return false;
        ++next_;
    }
    return true;
}

}  // namespace pawlour
