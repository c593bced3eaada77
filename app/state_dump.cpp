#include "app/state_dump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/output_file.h"
#include "platform/components.h"
#include "platform/outside_text.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {

// Frame times and --at values meet within a millisecond, as screenshots do.
constexpr double kTimeSlack = 0.001;

// A small JSON writer: the dump is flat enough that a library would only add copies, and
// floats must come out with exactly the digits that read back to the same 32-bit value.
class Json {
public:
    void Key(std::string_view k) {
        Comma();
        Quoted(k);
        out_ += ':';
        fresh_ = true;
    }
    void String(std::string_view s) {
        Comma();
        Quoted(s);
    }
    void Float(float v) {
        Comma();
        if (!std::isfinite(v)) {  // JSON has no NaN or infinity
            out_ += "null";
            return;
        }
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, ec == std::errc() ? end : buf);
    }
    void Double(double v) {
        Comma();
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, ec == std::errc() ? end : buf);
    }
    void Int(long long v) {
        Comma();
        out_ += std::to_string(v);
    }
    void Bool(bool v) {
        Comma();
        out_ += v ? "true" : "false";
    }
    void Vec(Vec3 v) {
        Open('[');
        Float(v.x);
        Float(v.y);
        Float(v.z);
        Close(']');
    }
    void Open(char bracket) {
        Comma();
        out_ += bracket;
        fresh_ = true;
    }
    void Close(char bracket) {
        out_ += bracket;
        fresh_ = false;
    }
    void Line() { out_ += '\n'; }
    [[nodiscard]] std::string Take() { return std::move(out_); }

private:
    // Values after the first in a list or object get a comma; a key's value does not.
    void Comma() {
        if (!fresh_) out_ += ',';
        fresh_ = false;
    }
    // Any text, a name from outside among them, stays valid JSON: bytes that are not UTF-8
    // become U+FFFD.
    void Quoted(std::string_view raw) {
        const std::string s = ValidUtf8(raw);
        out_ += '"';
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += ch;
            } else if (c == '\n') {
                out_ += "\\n";
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += ch;
            }
        }
        out_ += '"';
    }

    std::string out_;
    bool fresh_ = true;
};

void WriteEnabled(Json& j, std::string_view key, const Component* c) {
    if (!c) return;
    j.Key(key);
    j.Open('{');
    j.Key("enabled");
    j.Bool(c->Enabled());
    j.Close('}');
}

void WritePlaying(Json& j, std::string_view key, bool playing) {
    j.Key(key);
    j.Open('{');
    j.Key("playing");
    j.Bool(playing);
    j.Close('}');
}

// What the built-in components show, for the ones a test looks at.
void WriteComponentState(Json& j, const GameObject& o) {
    if (const auto* s = o.Get<SpriteDisplay>()) {
        j.Key("sprite_on");
        j.Bool(s->Enabled());
        j.Key("alpha");
        j.Float(s->color.a);
        j.Key("sorting_order");
        j.Int(s->sortingOrder);
    }
    if (const auto* b = o.Get<SpriteButton>()) {
        j.Key("button");
        j.Open('{');
        j.Key("enabled");
        j.Bool(b->Enabled());
        j.Key("ButtonNumber");
        j.Int(b->ButtonNumber);
        j.Close('}');
    }
    WriteEnabled(j, "collider", o.Get<BoxCollider>());
    if (const auto* a = o.Get<AudioSource>()) WritePlaying(j, "audio", a->IsPlaying());
    if (const auto* p = o.Get<ParticleSystem>()) WritePlaying(j, "particles", p->IsPlaying());
    if (const auto* t = o.Get<SpriteTextMesh>()) {
        j.Key("text");
        j.String(t->text);
    } else if (const auto* u = o.Get<UIText>()) {
        j.Key("text");
        j.String(u->text);
    }
}

void WriteObject(Json& j, const GameObject& o, const std::string& path) {
    j.Line();
    j.Open('{');
    j.Key("path");
    j.String(path);
    j.Key("name");
    j.String(o.Name());
    j.Key("tag");
    j.String(o.Tag());
    j.Key("active");
    j.Bool(o.ActiveSelf());
    j.Key("active_in_hierarchy");
    j.Bool(o.ActiveInHierarchy());
    j.Key("position");
    j.Vec(o.Position());
    j.Key("local_position");
    j.Vec(o.LocalPosition());
    j.Key("rotation");
    j.Vec(o.EulerAngles());
    j.Key("local_rotation");
    j.Vec(o.LocalEulerAngles());
    j.Key("local_scale");
    j.Vec(o.LocalScale());
    WriteComponentState(j, o);
    j.Key("components");
    j.Open('[');
    for (const auto& c : o.Components()) {
        if (c->IsRemoved()) continue;
        j.Open('{');
        j.Key("class");
        j.String(c->Class().Name());
        j.Key("enabled");
        j.Bool(c->Enabled());
        j.Close('}');
    }
    j.Close(']');
    j.Close('}');
}

void WriteTree(Json& j, const GameObject& o, const std::string& parentPath) {
    if (o.IsRemoved()) return;
    const std::string path = parentPath.empty() ? o.Name() : parentPath + "/" + o.Name();
    WriteObject(j, o, path);
    for (const GameObject* child : o.Children()) WriteTree(j, *child, path);
}

}  // namespace

std::string SceneStateJson(const Runtime& rt) {
    Json j;
    j.Open('{');
    // "time" is the clock --at, --seconds and replays count on; "scaled_time" the one the
    // time scale slows.
    j.Key("time");
    j.Double(rt.Time().realtime);
    j.Key("scaled_time");
    j.Double(rt.Time().time);
    j.Key("scene");
    j.String(rt.SceneList().ActiveName());
    j.Key("time_scale");
    j.Float(rt.Time().timeScale);
    j.Key("volume");
    j.Float(AudioListener::volume);
    j.Key("objects");
    j.Open('[');
    for (const GameObject* root : rt.Roots()) WriteTree(j, *root, "");
    j.Line();
    j.Close(']');
    j.Close('}');
    j.Line();
    return j.Take();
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
