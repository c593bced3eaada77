/*
 * Turns the JSON text of a scene into objects and components of a Runtime, in two stages, so that
 * a faulty file creates no objects. Reading parses the text, makes a plan for each object,
 * resolves references to indices in the plan list and checks the wiring; the first fault is thrown
 * as Bad and becomes one error line in ReadSceneText. Building walks the finished plans, creates
 * the objects, runs the stored setters and sets the roots' active state last. The parsed document
 * and the reader are kept together because the plans point into the document.
 */
#include "platform/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/file_read.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {

using json = nlohmann::json;

// The one error of a file; thrown inside the reader and caught at its entry, so that every
// check can stop the read where it stands.
struct Bad {
    // The complete message, path and place included, which ReadSceneText returns as it stands.
    std::string line;
};

// Never returns, so the readers below need no return after it. Callers lengthen `where` level by
// level, which gives lines such as: a.json: object "Cup": component "X": field "y": expected a
// number, got a string.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Bad{where + ": " + what}; }

// Names come from the file: a line break in one must not break the error line.
std::string Quoted(std::string_view s) { return "\"" + OneLine(s) + "\""; }

// ", got a string": what stood where another kind of value was expected.
std::string Got(const json& v) {
    if (v.is_number()) return ", got a number";
    if (v.is_string()) return ", got a string";
    if (v.is_array()) return ", got a list";
    if (v.is_object()) return ", got an object";
    return ", got " + v.dump();  // true, false, null
}

// Sets one configured field of a new component; `built` maps object records to the objects
// made from them.
using Setter = std::function<void(Component&, const std::vector<GameObject*>& built)>;
// Puts one value read from the file at `at`: a component's field or a record's.
using Put = std::function<void(void* at, const std::vector<GameObject*>& built)>;
// A record's values: which field each goes to.
using RecordPuts = std::vector<std::pair<const FieldInfo*, Put>>;

// One component as read: its class and the setters that will fill a fresh instance. It is usable
// only while the parsed document stays in place, because of `entry`.
struct ComponentPlan {
    const ComponentClass* cls = nullptr;
    bool enabled = true;
    // One for each field the file gives; a field left out has no setter and keeps what a new
    // component starts with.
    std::vector<Setter> sets;
    const json* entry = nullptr;  ///< the file's entry, read again by the wiring checks
    /// Object fields as the file gives them: the records they name (-1: null).
    std::vector<std::pair<const FieldInfo*, std::vector<int>>> refs;
};

// One object as read; the initial values stand for keys the file leaves out. Parent and children
// are indices into Reader::objects_, not pointers, because that vector moves its elements as it
// grows.
struct ObjectPlan {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0.f}, rotation{0.f}, scale{1.f};
    int parent = -1;
    std::vector<int> children;
    const json* components = nullptr;  ///< read in the second step, once the tree is known
    std::vector<ComponentPlan> plans;
};

// ---- Plain values ------------------------------------------------------------------------

float ReadFloat(const json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "expected a number" + Got(v));
    return v.get<float>();
}

// The parser stores non-negative integers as unsigned, so the two storages are tested apart.
// 3000000000 fails the first test, is skipped by the second and ends as out of range; 2.0 is
// stored as a float and is refused as no integer.
int ReadInt(const json& v, const std::string& where) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= INT_MAX) return static_cast<int>(v.get<std::uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= INT_MIN &&
        v.get<std::int64_t>() <= INT_MAX)
        return static_cast<int>(v.get<std::int64_t>());
    if (v.is_number_integer()) Fail(where, "the integer " + v.dump() + " is out of range");
    Fail(where, "expected an integer" + (v.is_number() ? std::string(", got ") + v.dump() : Got(v)));
}

bool ReadBool(const json& v, const std::string& where) {
    if (!v.is_boolean()) Fail(where, "expected true or false" + Got(v));
    return v.get<bool>();
}

std::string ReadString(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "expected a string" + Got(v));
    return v.get<std::string>();
}

// A list of `min` to `max` numbers.
std::vector<float> ReadNumbers(const json& v, size_t min, size_t max, const std::string& where,
                               const std::string& shape) {
    // A list of the wrong length is answered with the shape alone; a value that is no list also
    // has its kind named.
    if (!v.is_array() || v.size() < min || v.size() > max) Fail(where, "expected " + shape + (v.is_array() ? "" : Got(v)));
    std::vector<float> out;
    for (const json& e : v) {
        if (!e.is_number()) Fail(where, "expected " + shape + " of numbers");
        out.push_back(e.get<float>());
    }
    return out;
}

Vec2 ReadVec2(const json& v, const std::string& where) {
    const auto n = ReadNumbers(v, 2, 2, where, "[x, y]");
    return {n[0], n[1]};
}

Vec3 ReadVec3(const json& v, const std::string& where) {
    const auto n = ReadNumbers(v, 3, 3, where, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
Color ReadColor(const json& v, const std::string& where) {
    const std::string shape = "[r, g, b], [r, g, b, a] or \"#RRGGBB\"";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Seven or nine characters are the # and three or four pairs of digits. Every digit is
        // checked here, so the stoi below has only valid hex to convert.
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) Fail(where, "expected " + shape + ", got " + Quoted(s));
        // Channel i starts at character 1 + 2 * i: in "#FF8000" channel 1 takes "80", which is 128
        // and gives 128 / 255, about 0.502.
        auto channel = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.f; };
        return {channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.f};
    }
    const auto n = ReadNumbers(v, 3, 4, where, shape);
    // Numbers from a list are taken as they are, neither divided by 255 nor clamped; alpha is 1
    // when left out.
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.f};
}

// Returns the position of the name in enumNames, matching case exactly: with the names Left and
// Right, "Right" gives 1. The names are joined up front because both errors print them.
int ReadEnum(const FieldInfo& f, const json& v, const std::string& where) {
    std::string names;
    for (const std::string& n : f.enumNames) names += (names.empty() ? "" : ", ") + n;
    if (!v.is_string()) Fail(where, "expected one of " + names + Got(v));
    const std::string s = v.get<std::string>();
    for (size_t i = 0; i < f.enumNames.size(); ++i)
        if (f.enumNames[i] == s) return static_cast<int>(i);
    Fail(where, Quoted(s) + " is not one of " + names);
}

// Without this check a misspelt key would be passed over in silence and its default used.
void OnlyKeys(const json& v, std::initializer_list<const char*> keys, const std::string& where) {
    for (auto& [k, _] : v.items()) {
        bool known = false;
        for (const char* key : keys) known = known || k == key;
        if (!known) Fail(where, "unknown key " + Quoted(k));
    }
}

// ---- The reader ----------------------------------------------------------------------------

class Reader {
public:
    // The library is held by reference and must stay valid while the file is read; the plans then
    // keep raw pointers that it handed out.
    Reader(Assets& assets, std::string path) : assets_(assets), path_(std::move(path)) {}

    // Call it once, on a fresh reader, since it appends to the plans and indices. Build relies on
    // it having returned without throwing.
    void Read(const json& doc);
    // Leaves the plans unchanged, so each call makes a further set of objects from them.
    void Build(Runtime& rt) const;
    /// Every sprite a field of the file names, in the order read, each once.
    [[nodiscard]] const std::vector<SceneFile::SpriteUse>& Sprites() const { return sprites_; }

private:
    void CheckWiring() const;
    void CheckReference(const ComponentPlan& p, const FieldInfo& f, const std::string& where) const;
    void CheckOperation(int object, const ComponentPlan& p, const FieldInfo& f, const std::string& where) const;
    void CheckLength(const ComponentPlan& p, const FieldInfo& f, const std::string& where) const;
    [[nodiscard]] const std::vector<int>* RefsOf(const ComponentPlan& p, std::string_view field) const;
    [[nodiscard]] bool Carries(int object, const FieldInfo::Kind& kind) const;
    [[nodiscard]] std::string NameOf(int object) const { return Quoted(objects_[static_cast<size_t>(object)].name); }
    void ReadObject(const json& node, int parent, int depth, const std::string& where);
    void ReadTransform(ObjectPlan& o, const json& node, const std::string& where);
    void ReadComponents(int index);
    ComponentPlan ReadComponent(const json& entry, const std::string& where);
    Setter ReadField(ComponentPlan& plan, const FieldInfo& f, const json& v, const std::string& where);
    Put ReadValue(const FieldInfo& f, const json& v, const std::string& where);
    RecordPuts ReadRecord(const RecordInfo& r, const json& v, const std::string& where);
    int Resolve(const std::string& path, const std::string& where) const;
    template <class T, class One>
    Put Assign(const FieldInfo& f, const json& v, const std::string& where, One readOne);

    std::string Where(int index) const { return path_ + ": object " + Quoted(objects_[static_cast<size_t>(index)].name); }

    Assets& assets_;
    std::string path_;
    std::vector<ObjectPlan> objects_;  ///< every object, parents before children
    // The parentless objects in file order; paths start from these, and Build holds them inactive
    // until the end.
    std::vector<int> roots_;
    // A multimap because names may repeat and Resolve has to count the bearers of one. The
    // transparent comparison allows a lookup by string_view.
    std::multimap<std::string, int, std::less<>> byName_;
    [[nodiscard]] float WorldScale(int object) const;
    std::vector<SceneFile::SpriteUse> sprites_;
    int reading_ = -1;  ///< the object whose components are being read
};

void Reader::Read(const json& doc) {
    if (!doc.is_object() || !doc.contains("objects")) Fail(path_, "expected an object with an \"objects\" list");
    OnlyKeys(doc, {"objects"}, path_);
    const json& objects = doc["objects"];
    if (!objects.is_array()) Fail(path_ + ": \"objects\"", "expected a list" + Got(objects));
    for (size_t i = 0; i < objects.size(); ++i) ReadObject(objects[i], -1, 0, path_ + ": objects[" + std::to_string(i) + "]");
    // Filled when objects_ is complete and before any component is read, since Resolve looks in
    // it.
    for (size_t i = 0; i < objects_.size(); ++i) byName_.emplace(objects_[i].name, static_cast<int>(i));
    // References need the whole tree: components come second.
    for (size_t i = 0; i < objects_.size(); ++i) ReadComponents(static_cast<int>(i));
    // The wiring needs every component of the file.
    CheckWiring();
}

// Deeper trees than this are taken for a mistake: the walks over the tree recurse.
constexpr int kMaxDepth = 100;

// Appends the plan of `node`, then those of its children, depth first. A parent's index is
// therefore smaller than its children's, which Build needs to find the parent already made.
// `where` gives the position in the list and serves until the name is known; errors after that
// name the object.
void Reader::ReadObject(const json& node, int parent, int depth, const std::string& where) {
    if (!node.is_object()) Fail(where, "expected an object" + Got(node));
    // Roots have depth 0, so a chain of 101 objects passes and one more child below it fails.
    if (depth > kMaxDepth) Fail(where, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    if (!node.contains("name") || !node["name"].is_string() || node["name"].get<std::string>().empty())
        Fail(where, "needs a \"name\"");
    const int index = static_cast<int>(objects_.size());
    objects_.emplace_back();
    ObjectPlan& o = objects_.back();
    o.name = node["name"].get<std::string>();
    o.parent = parent;
    const std::string at = Where(index);
    OnlyKeys(node, {"name", "tag", "active", "transform", "position", "rotation", "scale", "components", "children"},
             at);
    if (node.contains("tag")) o.tag = ReadString(node["tag"], at + ": \"tag\"");
    if (node.contains("active")) o.active = ReadBool(node["active"], at + ": \"active\"");
    if (node.contains("transform")) {
        const json& t = node["transform"];
        if (!t.is_object()) Fail(at + ": \"transform\"", "expected an object" + Got(t));
        OnlyKeys(t, {"position", "rotation", "scale"}, at + ": \"transform\"");
        // Only `t` is read on this path, so a "position" standing beside it would be dropped
        // without a word.
        for (const char* key : {"position", "rotation", "scale"})
            if (node.contains(key)) Fail(at, Quoted(key) + " is given both in and beside \"transform\"");
        ReadTransform(o, t, at);
    } else {
        ReadTransform(o, node, at);
    }
    if (node.contains("components")) {
        if (!node["components"].is_array()) Fail(at + ": \"components\"", "expected a list" + Got(node["components"]));
        o.components = &node["components"];
    }
    (parent < 0 ? roots_ : objects_[static_cast<size_t>(parent)].children).push_back(index);
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array()) Fail(at + ": \"children\"", "expected a list" + Got(children));
        // `o` may move as objects_ grows: only indices from here on.
        for (size_t i = 0; i < children.size(); ++i)
            ReadObject(children[i], index, depth + 1, at + ": children[" + std::to_string(i) + "]");
    }
}

// position [x, y] or [x, y, z]; rotation: z in degrees, or [x, y, z]; scale: one number
// for all axes, [x, y] (z 1) or [x, y, z].
void Reader::ReadTransform(ObjectPlan& o, const json& node, const std::string& at) {
    if (node.contains("position")) {
        const auto n = ReadNumbers(node["position"], 2, 3, at + ": \"position\"", "[x, y] or [x, y, z]");
        // A missing z is 0 here, so [3, 4] gives (3, 4, 0); the scale below fills its missing z
        // with 1 instead, as 0 would flatten the object.
        o.position = {n[0], n[1], n.size() == 3 ? n[2] : 0.f};
    }
    if (node.contains("rotation")) {
        const json& r = node["rotation"];
        o.rotation = r.is_number() ? Vec3(0.f, 0.f, r.get<float>())
                                   : ReadVec3(r, at + ": \"rotation\" (a z angle or [x, y, z])");
    }
    if (node.contains("scale")) {
        const json& s = node["scale"];
        if (s.is_number()) {
            o.scale = Vec3(s.get<float>());
        } else {
            const auto n = ReadNumbers(s, 2, 3, at + ": \"scale\"", "a number, [x, y] or [x, y, z]");
            o.scale = {n[0], n[1], n.size() == 3 ? n[2] : 1.f};
        }
    }
}

// The larger of x and y of the scales from the root down: what a sprite of the object is
// scaled by on the screen, turns aside.
float Reader::WorldScale(int object) const {
    // The larger axis is picked at each level before multiplying: (2, 1) under a root of (1, 3)
    // gives 2 * 3 = 6. Signs are dropped, so a mirrored object counts the same. Every transform
    // has been read by the time the first component asks for this.
    float scale = 1.f;
    for (int i = object; i >= 0; i = objects_[static_cast<size_t>(i)].parent) {
        const Vec3& s = objects_[static_cast<size_t>(i)].scale;
        scale *= std::max(std::abs(s.x), std::abs(s.y));
    }
    return scale;
}

void Reader::ReadComponents(int index) {
    const json* list = objects_[static_cast<size_t>(index)].components;
    if (!list) return;
    // Must be set before the first component is read: the sprite case of ReadValue takes the
    // object's scale through it.
    reading_ = index;
    std::vector<ComponentPlan> plans;
    for (size_t i = 0; i < list->size(); ++i)
        plans.push_back(ReadComponent((*list)[i], Where(index)));
    objects_[static_cast<size_t>(index)].plans = std::move(plans);
}

// Makes a setter for each field the file gives. The plan is passed on to ReadField because object
// references are also noted in it, for the wiring checks.
ComponentPlan Reader::ReadComponent(const json& entry, const std::string& at) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        Fail(at, "every component needs a \"type\"");
    const std::string type = entry["type"].get<std::string>();
    ComponentPlan plan;
    // The setters hide the values they carry, so CheckOperation and CheckLength look the raw
    // values up here by field name.
    plan.entry = &entry;
    plan.cls = ComponentClass::Find(type);
    if (!plan.cls) Fail(at, "unknown component " + Quoted(type));
    const std::string where = at + ": component " + Quoted(type);
    for (auto& [key, value] : entry.items()) {
        // "type" and "enabled" are taken before the class is asked, so a class field of either
        // name would not be reached.
        if (key == "type") continue;
        if (key == "enabled") {
            plan.enabled = ReadBool(value, where + ": \"enabled\"");
        } else if (const FieldInfo* f = plan.cls->FindField(key)) {
            plan.sets.push_back(ReadField(plan, *f, value, where + ": field " + Quoted(key)));
        } else {
            Fail(where, "unknown field " + Quoted(key));
        }
    }
    return plan;
}

// Converts one JSON value, or each item when the field is a list, and captures the results by
// value, so that errors come at read time and the Put can run for several builds. The write goes
// through void*: T must be exactly the type the field is stored as, or the element type of its
// std::vector.
template <class T, class One>
Put Reader::Assign(const FieldInfo& f, const json& v, const std::string& where, One readOne) {
    if (!f.list) {
        T value = readOne(v, where);
        return [value](void* at, const std::vector<GameObject*>&) { *static_cast<T*>(at) = value; };
    }
    if (!v.is_array()) Fail(where, "expected a list" + Got(v));
    std::vector<T> values;
    values.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) values.push_back(readOne(v[i], where + ": item " + std::to_string(i)));
    // The whole vector is assigned, so the file's list replaces the entries a component starts
    // with, and an empty list clears them.
    return [values](void* at, const std::vector<GameObject*>&) { *static_cast<std::vector<T>*>(at) = values; };
}

// A record: a JSON object of its fields by name or, positional, a list of all its values.
RecordPuts Reader::ReadRecord(const RecordInfo& r, const json& v, const std::string& where) {
    RecordPuts puts;
    if (r.positional) {
        // A record with the fields x and y has the shape "[x, y]" and takes exactly two values,
        // matched by position.
        std::string shape;
        for (const FieldInfo& f : r.fields) shape += (shape.empty() ? "[" : ", ") + f.name;
        shape += "]";
        if (!v.is_array() || v.size() != r.fields.size()) Fail(where, "expected " + shape + (v.is_array() ? "" : Got(v)));
        for (size_t k = 0; k < r.fields.size(); ++k)
            puts.push_back({&r.fields[k], ReadValue(r.fields[k], v[k], where + ": " + Quoted(r.fields[k].name))});
    } else {
        if (!v.is_object()) Fail(where, "expected an object" + Got(v));
        for (auto& item : v.items()) {
            const std::string& key = item.key();
            const json& value = item.value();
            auto f = std::find_if(r.fields.begin(), r.fields.end(), [&](const FieldInfo& x) { return x.name == key; });
            if (f == r.fields.end()) Fail(where, "unknown field " + Quoted(key));
            puts.push_back({&*f, ReadValue(*f, value, where + ": field " + Quoted(key))});
        }
        // Only the named form can leave a field out; the positional one has been held to the full
        // count above.
        for (const FieldInfo& f : r.fields)
            if (f.required && !v.contains(f.name)) Fail(where, "missing field " + Quoted(f.name));
    }
    if (r.check) {
        // What must hold of the record is asked of a copy made from these values.
        const std::shared_ptr<void> probe = r.make();
        // No objects exist yet, so an empty list stands in for them. That works because ReadValue
        // refuses object fields, and no Put made from a record looks anything up in the list.
        for (const auto& [f, put] : puts) put(f->member(probe.get()), {});
        // An empty text means the record holds. Fields the file leaves out are judged with the
        // values that `make` gave the probe.
        if (const std::string why = r.check(probe.get()); !why.empty()) Fail(where, why);
    }
    return puts;
}

// Picks the stored C++ type and the converter for each kind. Component fields of kind Object are
// handled earlier, in ReadField; the other kinds, and the fields of records, come through here.
Put Reader::ReadValue(const FieldInfo& f, const json& v, const std::string& where) {
    switch (f.kind) {
        case FieldKind::Float: return Assign<float>(f, v, where, ReadFloat);
        case FieldKind::Int: return Assign<int>(f, v, where, ReadInt);
        case FieldKind::Bool: return Assign<bool>(f, v, where, ReadBool);
        case FieldKind::String: return Assign<std::string>(f, v, where, ReadString);
        case FieldKind::NullableString:
            return Assign<std::optional<std::string>>(f, v, where, [](const json& e, const std::string& w) {
                // Null gives an empty optional, which stays distinct from an empty string.
                return e.is_null() ? std::optional<std::string>() : std::optional<std::string>(ReadString(e, w));
            });
        case FieldKind::Vec2: return Assign<Vec2>(f, v, where, ReadVec2);
        case FieldKind::Vec3:
            return Assign<Vec3>(f, v, where, [&f](const json& e, const std::string& w) {
                // A field marked numberIsX also takes a plain number: 5 becomes (5, 0, 0).
                // Capturing `f` by reference is enough, since the lambda is used up inside Assign
                // and is not kept in the Put.
                return f.numberIsX && e.is_number() ? Vec3(e.get<float>(), 0.f, 0.f) : ReadVec3(e, w);
            });
        case FieldKind::Color: return Assign<Color>(f, v, where, ReadColor);
        case FieldKind::Enum:
            return Assign<int>(f, v, where, [&f](const json& e, const std::string& w) { return ReadEnum(f, e, w); });
        case FieldKind::Sprite:
            return Assign<const Sprite*>(f, v, where, [this](const json& e, const std::string& w) -> const Sprite* {
                // An explicit null means no sprite, while a name the library cannot find fails the
                // whole file.
                if (e.is_null()) return nullptr;
                const std::string name = ReadString(e, w + " (a sprite name)");
                std::string why;
                const Sprite* s = assets_.FindSprite(name, &why);
                if (!s) Fail(w, "no sprite " + Quoted(name) + " (" + why + ")");
                // A use is the sprite together with the scale of the object being read, hence the
                // need for reading_. Sprites inside records are gathered too, as ReadRecord comes
                // back through this function.
                const SceneFile::SpriteUse use{s, WorldScale(reading_)};
                if (std::find(sprites_.begin(), sprites_.end(), use) == sprites_.end()) sprites_.push_back(use);
                return s;
            });
        case FieldKind::Audio:
            return Assign<const AudioClip*>(f, v, where, [this](const json& e, const std::string& w) -> const AudioClip* {
                if (e.is_null()) return nullptr;
                const std::string name = ReadString(e, w + " (a sound name)");
                std::string why;
                const AudioClip* a = assets_.FindClip(name, &why);
                if (!a) Fail(w, "no sound " + Quoted(name) + " (" + why + ")");
                return a;
            });
        case FieldKind::Material:
            return Assign<Material*>(f, v, where, [this](const json& e, const std::string& w) -> Material* {
                if (e.is_null()) return nullptr;
                // GetMaterial gives a reference, so there is no missing name to report here as
                // there is for sprites and sounds.
                return &assets_.GetMaterial(ReadString(e, w + " (a material name)"));
            });
        case FieldKind::Record: {
            // A record field is read as a list of records in every case, whatever `list` says.
            if (!v.is_array()) Fail(where, "expected a list" + Got(v));
            std::vector<RecordPuts> items;
            for (size_t i = 0; i < v.size(); ++i)
                items.push_back(ReadRecord(*f.record, v[i], where + ": item " + std::to_string(i)));
            return [record = f.record, items](void* at, const std::vector<GameObject*>& built) {
                // Sized first and filled afterwards: the element addresses are taken only once the
                // list has its final length.
                record->resize(at, items.size());
                for (size_t i = 0; i < items.size(); ++i)
                    for (const auto& [field, put] : items[i]) put(field->member(record->element(at, i)), built);
            };
        }
        case FieldKind::Object:
            Fail(where, "a record holds no object references");  // RecordBuilder refuses them
    }
    // Catches a FieldKind that has no case above, so a newly added kind fails at load until it
    // gets one.
    Fail(where, "has a kind the loader does not know");
}

// Makes the setter for one component field. Object references are kept as plan indices, with -1
// for null, because no GameObject exists before Build; the same indices go into plan.refs, where
// the wiring checks can see them.
Setter Reader::ReadField(ComponentPlan& plan, const FieldInfo& f, const json& v, const std::string& where) {
    switch (f.kind) {
        case FieldKind::Object: {
            // Records now, objects at build time.
            auto readRef = [this](const json& e, const std::string& w) {
                return e.is_null() ? -1 : Resolve(ReadString(e, w + " (an object path)"), w);
            };
            const FieldInfo* field = &f;
            if (!f.list) {
                const int ref = readRef(v, where);
                plan.refs.push_back({field, {ref}});
                // The index may point further down the file than this component's own object:
                // Build creates every object before it runs the first setter.
                return [field, ref](Component& c, const std::vector<GameObject*>& built) {
                    *static_cast<GameObject**>(field->address(c)) = ref < 0 ? nullptr : built[static_cast<size_t>(ref)];
                };
            }
            if (!v.is_array()) Fail(where, "expected a list" + Got(v));
            std::vector<int> refs;
            for (size_t i = 0; i < v.size(); ++i) refs.push_back(readRef(v[i], where + ": item " + std::to_string(i)));
            plan.refs.push_back({field, refs});
            return [field, refs](Component& c, const std::vector<GameObject*>& built) {
                auto& list = *static_cast<std::vector<GameObject*>*>(field->address(c));
                list.clear();
                // Nulls keep their place, so positions in the built list match those in the file.
                for (int r : refs) list.push_back(r < 0 ? nullptr : built[static_cast<size_t>(r)]);
            };
        }
        default: {
            Put put = ReadValue(f, v, where);
            const FieldInfo* field = &f;  // class records live as long as the program
            return [field, put](Component& c, const std::vector<GameObject*>& built) { put(field->address(c), built); };
        }
    }
}

// "Tub/Water": the root "Tub", then its child "Water". A single name that is no root's
// may name any one object of the file.
int Reader::Resolve(const std::string& path, const std::string& where) const {
    // The path is split at each slash and empty parts are kept: "Tub/Water" gives "Tub" and
    // "Water", while "Tub/" gives "Tub" and an empty part that matches nothing, as ReadObject
    // refuses empty names. An object whose own name holds a slash cannot be matched.
    auto fail = [&](const std::string& why) { Fail(where, "no object at " + Quoted(path) + why); };
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        parts.emplace_back(std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    int at = -1;
    // Roots come before deeper objects of the same name, and of several equal roots the first in
    // the file is taken.
    for (int r : roots_)
        if (objects_[static_cast<size_t>(r)].name == parts[0]) {
            at = r;
            break;
        }
    // Only a single name falls back to the whole file, and only when it is unambiguous: "Water"
    // resolves if one object bears it, while two bearers are an error that asks for a path.
    if (at < 0 && parts.size() == 1) {
        const auto [lo, hi] = byName_.equal_range(parts[0]);
        const auto count = std::distance(lo, hi);
        if (count == 1) return lo->second;
        if (count > 1)
            Fail(where, Quoted(path) + " names " + std::to_string(count) + " objects; give its path from a root");
    }
    if (at < 0) fail("");
    // Steps down one level per part without going back: with two roots named "Tub", only the
    // children of the first are searched.
    for (size_t i = 1; i < parts.size(); ++i) {
        int next = -1;
        for (int k : objects_[static_cast<size_t>(at)].children)
            if (objects_[static_cast<size_t>(k)].name == parts[i]) {
                next = k;
                break;
            }
        if (next < 0) fail(" (" + Quoted(objects_[static_cast<size_t>(at)].name) + " has no child " + Quoted(parts[i]) + ")");
        at = next;
    }
    return at;
}

// ---- Wiring ---------------------------------------------------------------------------------
//
// What a component's operations will reach, checked before anything is built, so that a
// wiring mistake is one line at load and never a crash or a silent button later: required
// object fields are given and name objects of the right kind, operation names that data binds
// exist on their target, and lists are as long as the indices the file passes into them.

void Reader::CheckWiring() const {
    for (size_t i = 0; i < objects_.size(); ++i) {
        for (const ComponentPlan& p : objects_[i].plans) {
            const std::string where = Where(static_cast<int>(i)) + ": component " + Quoted(p.cls->Name());
            // Goes over the fields of the class, not the keys of the file, so that a required
            // field the file leaves out is noticed. The three tests are independent: a list of
            // objects has both its references and its length checked.
            for (const FieldInfo& f : p.cls->Fields()) {
                if (f.kind == FieldKind::Object) CheckReference(p, f, where);
                if (f.operation) CheckOperation(static_cast<int>(i), p, f, where);
                if (f.list) CheckLength(p, f, where);
            }
        }
    }
}

// Null means the file does not give the field at all. A field given as null differs: it comes back
// as a list holding -1.
const std::vector<int>* Reader::RefsOf(const ComponentPlan& p, std::string_view field) const {
    for (const auto& [f, refs] : p.refs)
        if (f->name == field) return &refs;
    return nullptr;
}

// Asks the prototypes of the planned classes, as no component exists yet. Whether a plan is
// enabled plays no part.
bool Reader::Carries(int object, const FieldInfo::Kind& kind) const {
    for (const ComponentPlan& q : objects_[static_cast<size_t>(object)].plans)
        if (kind.is(q.cls->Prototype())) return true;
    return false;
}

// Unless the field is optional, leaving it out and giving null are both faults. A named object
// must meet every kind in `carries`, though different components of it may do so.
void Reader::CheckReference(const ComponentPlan& p, const FieldInfo& f, const std::string& where) const {
    const std::vector<int>* refs = RefsOf(p, f.name);
    if (!refs) {
        if (!f.optional) Fail(where, "missing field " + Quoted(f.name) + (f.list ? " (a list of objects)" : " (an object)"));
        return;
    }
    const std::string at = where + ": field " + Quoted(f.name);
    for (size_t k = 0; k < refs->size(); ++k) {
        const int ref = (*refs)[k];
        const std::string item = f.list ? at + ": item " + std::to_string(k) : at;
        if (ref < 0) {
            if (!f.optional) Fail(item, "null, but an object is required here");
            continue;
        }
        for (const FieldInfo::Kind& kind : f.carries)
            if (!Carries(ref, kind)) Fail(item, NameOf(ref) + " has no " + kind.cls().Name());
    }
}

// The target answers when one of its components has the operation with the argument that
// will be passed: the Int field `operationArg`, or nothing when that is 0 (a button's rule).
void Reader::CheckOperation(int object, const ComponentPlan& p, const FieldInfo& f, const std::string& where) const {
    // Starts from the class's default, read off the prototype, so that a binding the file leaves
    // alone is checked as well. The cast only serves `address`; nothing is written through it.
    const std::string name = *static_cast<const std::string*>(f.address(const_cast<Component&>(p.cls->Prototype())));
    std::string op = name;
    if (p.entry->contains(f.name)) op = (*p.entry)[f.name].get<std::string>();
    if (op.empty()) return;  // binds nothing
    // The component's own object is the target unless the target field names another. A target
    // field that is left out, empty or null falls back to it, and of a list only the first entry
    // counts.
    int target = object;
    if (!f.operationTarget.empty())
        if (const std::vector<int>* refs = RefsOf(p, f.operationTarget); refs && !refs->empty() && (*refs)[0] >= 0)
            target = (*refs)[0];
    int arg = 0;
    if (!f.operationArg.empty()) {
        // The file's value comes first, then the class's default from the prototype, and 0 when
        // neither exists.
        if (p.entry->contains(f.operationArg)) {
            arg = (*p.entry)[f.operationArg].get<int>();
        } else if (const FieldInfo* a = p.cls->FindField(f.operationArg)) {
            arg = *static_cast<const int*>(a->address(const_cast<Component&>(p.cls->Prototype())));
        }
    }
    // An argument of 0 cannot be told from none: 3 asks for an operation that takes an Int, 0 for
    // one that takes nothing.
    const ArgKind given = arg != 0 ? ArgKind::Int : ArgKind::None;
    const std::string at = where + ": field " + Quoted(f.name);
    bool found = false;
    for (const ComponentPlan& q : objects_[static_cast<size_t>(target)].plans) {
        const OpInfo* info = q.cls->FindOp(op);
        if (!info) continue;
        found = true;
        // The name fits but the argument does not. Another component of the target may still
        // answer, so the search goes on, and `found` only decides which error is given at the end.
        if (info->arg != given) continue;
        for (const FieldInfo& list : q.cls->Fields()) {
            // Only lists that this operation picks from by its argument matter here. With three
            // entries, 2 is the last argument that passes and 3 is past the end.
            if (list.indexedBy != op) continue;
            // A list the file leaves out counts as empty, so every argument is then past its end.
            const json* entries = q.entry->contains(list.name) ? &(*q.entry)[list.name] : nullptr;
            const size_t size = entries ? entries->size() : 0;
            const std::string there = Quoted(list.name) + " of " + q.cls->Name() + " on " + NameOf(target);
            if (arg < 0 || static_cast<size_t>(arg) >= size)
                Fail(where + ": field " + Quoted(f.operationArg), std::to_string(arg) + " is past the end of " + there +
                                                                      " (" + std::to_string(size) + " entries)");
            // Null entries keep their place in a list, so an index within range can still land on
            // one.
            if ((*entries)[static_cast<size_t>(arg)].is_null())
                Fail(where + ": field " + Quoted(f.operationArg), std::to_string(arg) + " picks an empty entry of " + there);
        }
        // The first component that fits settles the check; later ones are not looked at.
        return;
    }
    // Tells a known operation with the wrong argument apart from a name that no component of the
    // target has.
    if (found)
        Fail(at, Quoted(op) + " on " + NameOf(target) + (given == ArgKind::Int ? " takes no int, and " : " needs an argument, and ") +
                     (given == ArgKind::Int ? Quoted(f.operationArg) + " passes " + std::to_string(arg) : "nothing is passed"));
    Fail(at, "no component of " + NameOf(target) + " has an operation " + Quoted(op));
}

// Counts the entries given in the file. A list that is left out counts as 0, whatever the class
// starts it with.
void Reader::CheckLength(const ComponentPlan& p, const FieldInfo& f, const std::string& where) const {
    auto sizeOf = [&](std::string_view field) -> size_t {
        return p.entry->contains(field) && (*p.entry)[field].is_array() ? (*p.entry)[field].size() : 0;
    };
    const size_t size = sizeOf(f.name);
    const std::string at = where + ": field " + Quoted(f.name);
    if (size < f.atLeast)
        Fail(at, std::to_string(size) + " entries, and its class reads " + std::to_string(f.atLeast));
    // For lists read side by side: if the other has four entries, this one needs four or more.
    // Extra entries are allowed.
    if (!f.atLeastAsLongAs.empty() && size < sizeOf(f.atLeastAsLongAs))
        Fail(at, std::to_string(size) + " entries, fewer than the " + std::to_string(sizeOf(f.atLeastAsLongAs)) +
                     " of " + Quoted(f.atLeastAsLongAs));
}

// Carries out the plans in three passes: objects, then components with their fields, then the
// active state of the roots. It reports no errors, since Read has already settled the indices it
// uses.
void Reader::Build(Runtime& rt) const {
    std::vector<GameObject*> built(objects_.size(), nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) {
        const ObjectPlan& p = objects_[i];
        // The parent's index is smaller than i, as ReadObject appends parents first, so its entry
        // in `built` is already filled.
        GameObject& o = rt.Create(p.name, p.parent < 0 ? nullptr : built[static_cast<size_t>(p.parent)]);
        // Roots stay hidden until every field below them is set: nothing wakes half-made.
        o.SetActive(p.parent < 0 ? false : p.active);
        o.SetTag(p.tag);
        o.SetLocalPosition(p.position);
        o.SetLocalEulerAngles(p.rotation);
        o.SetLocalScale(p.scale);
        built[i] = &o;
    }
    // A pass of its own, because a setter may look up any object in `built`, including one that
    // comes after its own.
    for (size_t i = 0; i < objects_.size(); ++i) {
        for (const ComponentPlan& plan : objects_[i].plans) {
            Component& c = built[i]->Add(*plan.cls);
            c.SetEnabled(plan.enabled);
            for (const Setter& set : plan.sets) set(c, built);
        }
    }
    // Runs in file order once every tree is complete, so when the first root wakes, the objects
    // and fields of the others are already in place.
    for (int r : roots_) built[static_cast<size_t>(r)]->SetActive(objects_[static_cast<size_t>(r)].active);
}

// nlohmann's message without its own prefix and position: "syntax error while parsing ...",
// "number overflow parsing '1e400'".
std::string ParseReason(const json::exception& e) {
    std::string what = e.what();
    if (what.starts_with("[json.exception.")) what = what.substr(std::min(what.size(), what.find("] ") + 2));
    const size_t column = what.find("column ");
    // Looking from the column onwards skips any earlier colon. A message with no ": " at all, such
    // as the one for number overflow, is kept whole.
    const size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// A scene holds a few hundred JSON objects ({...}: scene objects, components, transforms;
// the largest of the game has about 400).
// Far more is a mistake or an attack, and is refused before the text is parsed, before its
// tree fills the memory and its objects take minutes to build and remove.
constexpr size_t kMaxJsonObjects = 20'000;

// The opening braces of `text` outside its strings: how many JSON objects it holds (when it
// is JSON at all; the parser judges the rest).
size_t CountJsonObjects(std::string_view text) {
    // One pass with two flags and no parsing: {"a": "{\"{"} counts as 1, since braces in a string
    // are skipped and the escaped quote does not end it.
    size_t objects = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash covers one character only, so after two of them a quote does end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++objects;
        }
    }
    return objects;
}

}  // namespace

// The document and what was read from it; the reader's plans hold values and record indices,
// the document stays for the pointers the reader kept into it.
struct SceneFile::Read {
    // Declared before the reader, so it is destroyed after it. It must not be changed or moved
    // once the reader has run, or the pointers in the plans would dangle.
    json doc;
    // Optional because it can be made only with the assets and the path, which happens after the
    // parse has succeeded.
    std::optional<Reader> reader;
};

// A SceneFile that holds no successful read builds nothing and gives no error.
void SceneFile::Build(Runtime& rt) const {
    if (read_) read_->reader->Build(rt);
}

std::vector<SceneFile::SpriteUse> SceneFile::Sprites() const {
    return read_ ? read_->reader->Sprites() : std::vector<SpriteUse>{};
}

// Returns one error line, or nothing on success. `out` is assigned in the last step, so after an
// error it still holds what it held before.
std::optional<std::string> ReadSceneText(Assets& assets, std::string_view text, const std::string& path, SceneFile& out) {
    if (CountJsonObjects(text) > kMaxJsonObjects)
        return path + ": more than " + std::to_string(kMaxJsonObjects) + " JSON objects (the limit of a scene file)";
    auto read = std::make_shared<SceneFile::Read>();
    try {
        read->doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // e.byte counts from 1 and points at the character that broke the parse.
        const size_t end = std::min(text.size(), e.byte > 0 ? static_cast<size_t>(e.byte - 1) : 0);
        size_t line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return path + ": malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
               OneLine(ParseReason(e));
    } catch (const json::exception& e) {
        // A number too large for a double, and the library's other refusals.
        return path + ": malformed JSON: " + OneLine(ParseReason(e));
    }
    // Made only now that the document sits in the shared block, where its address stays the same
    // for as long as a SceneFile holds it.
    read->reader.emplace(assets, path);
    try {
        read->reader->Read(read->doc);
    } catch (const Bad& bad) {
        // Bad is not a std::exception, so it needs this handler. Its line already begins with the
        // path.
        return bad.line;
    } catch (const std::exception& e) {
        // An exception from a library call knows nothing of its place in the scene, so only the
        // path can be put in front.
        return path + ": " + OneLine(e.what());
    }
    out.read_ = std::move(read);
    return std::nullopt;
}

// If the file cannot be read, the reason from ReadFileCapped follows the path and `out` is left
// alone.
std::optional<std::string> ReadSceneFile(Assets& assets, const std::string& path, SceneFile& out) {
    std::string why;
    const auto text = ReadFileCapped(path, kSceneFileCap, why);
    if (!text) return path + ": " + why;
    return ReadSceneText(assets, *text, path, out);
}

// Reads and checks everything before Build touches the scene, so an error leaves its objects as
// they were. `file` may end with this call, as the setters copy their values into the components.
std::optional<std::string> LoadSceneText(Runtime& rt, std::string_view text, const std::string& path) {
    SceneFile file;
    if (auto error = ReadSceneText(rt.AssetLibrary(), text, path, file)) return error;
    file.Build(rt);
    return std::nullopt;
}

// Keeps the same order as LoadSceneText, so a file that is missing or faulty adds no objects to
// the runtime.
std::optional<std::string> LoadSceneFile(Runtime& rt, const std::string& path) {
    SceneFile file;
    if (auto error = ReadSceneFile(rt.AssetLibrary(), path, file)) return error;
    file.Build(rt);
    return std::nullopt;
}

}  // namespace pawlour
