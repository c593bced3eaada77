// The component registry: one class record per component class, declared next to the class.
//
// A record holds the class's name (as scene files and operations know it), a factory, its
// configured fields (what a scene file may set) and its named operations (what buttons,
// tween completions, scheduled operations and SendMessage-style calls may invoke). Scene
// loading, operations by name and buttons all go through this one table.
//
// Usage, next to a class:
//
//     class Fan : public Component {
//         PAWLOUR_COMPONENT(Fan)
//     public:
//         float speed = 1.f;
//         void Spin(int turns);
//     };
//     PAWLOUR_REGISTER(Fan, c) {
//         c.Field("speed", &Fan::speed);
//         c.Op("Spin", &Fan::Spin);
//     }
//
// or, each member named once (data names = member names; say Fan also has GameObject* Blade
// and Hint), with the wiring marks that the
// scene loader checks (object fields are required unless marked optional):
//
//     PAWLOUR_REGISTER(Fan, c) {
//         PAWLOUR_FIELDS(c, speed, Blade, Hint);
//         c.Carrying<SpriteDisplay>("Blade");
//         c.Optional("Hint");
//         PAWLOUR_OPS(c, Spin);
//     }
//     PAWLOUR_REGISTER_PLAIN(Sparkle);  // no fields, no operations
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace pawlour {

class Component;
class ComponentClass;
class GameObject;
class Sequence;
struct Sprite;
struct AudioClip;
struct Material;

/// The argument of an operation invoked by name: none, an int, a float, a string or an object.
using OpArg = std::variant<std::monostate, int, float, std::string, GameObject*>;

/// What an operation takes.
enum class ArgKind { None, Int, Float, String, Object };

/// The kinds of value a configured field can hold.
enum class FieldKind {
    Float, Int, Bool, String, NullableString, Vec2, Vec3, Color, Enum, Sprite, Audio, Material, Object,
    Record,  ///< a struct whose own fields are described (RecordBuilder); used as a list
};

struct RecordInfo;

/// Whether a component is of some class (or derives from it).
using ComponentTest = bool (*)(const Component&);

/// One configured field of a component class.
struct FieldInfo {
    std::string name;                           ///< as scene files spell it
    FieldKind kind = FieldKind::Float;          ///< kind of one value
    bool list = false;                          ///< a std::vector of `kind`
    std::vector<std::string> enumNames;         ///< names of an Enum field's values, in order
    std::function<void*(Component&)> address;   ///< where the value lives in a component
    std::function<void*(void*)> member;         ///< a record's field: where it lives in the record
    /// Copies the value from one component to another of the same class (a clone's copy).
    std::function<void(const Component& from, Component& to)> copy;
    /// A Record field: its record type's fields.
    std::shared_ptr<const RecordInfo> record;
    /// A record's field that its data must give (a component's fields all have defaults).
    bool required = false;
    /// A Vec3 that data may also give as one number n, read as (n, 0, 0).
    bool numberIsX = false;

    // Wiring, checked when a scene file loads (platform/scene_loader.h).
    /// An Object field that scene data may leave out or set to null (list: or leave empty
    /// entries). Every other Object field is required, each entry of a list too.
    bool optional = false;
    /// A component kind that the object of an Object field (each, for a list) must carry.
    struct Kind {
        ComponentTest is;                   ///< whether a component is of the kind
        const ComponentClass& (*cls)();     ///< the kind's record, for its name in error lines
    };
    std::vector<Kind> carries;              ///< every one of them
    /// A String field that names an operation: it must exist on a component of the object
    /// in the Object field `operationTarget` ("" or null there: this component's object).
    bool operation = false;
    std::string operationTarget;                ///< the Object field of the target
    std::string operationArg;                   ///< an Int field passed as the argument; 0: none
    /// A list that must hold at least as many entries as the list field named here.
    std::string atLeastAsLongAs;
    /// A list that must hold at least this many entries (the indices its class reads).
    size_t atLeast = 0;
    /// A list indexed by the int argument of this class's operation named here, as data
    /// binds it (a button's number): every such number must be an index of the list.
    std::string indexedBy;
};

/// The fields of a record type: a struct inside a component's data, such as an animator's
/// states, read from a JSON object by field name or, when `positional`, from a JSON list of
/// its fields' values in order ([time, value]).
struct RecordInfo {
    std::string name;                                       ///< the type's name, for errors
    std::vector<FieldInfo> fields;                          ///< each one's `member` reaches into one record
    bool positional = false;                                ///< given as a list of its values
    std::function<std::shared_ptr<void>()> make;            ///< a new record with its defaults
    std::function<void(void* list, size_t n)> resize;       ///< resizes the std::vector of records at `list`
    std::function<void*(void* list, size_t i)> element;     ///< record `i` of that list
    std::function<std::string(const void* record)> check;   ///< "" or what is wrong with a record read
};

template <class R> class RecordBuilder;

/// A type that describes its fields for scene data: `static void Describe(RecordBuilder<R>&)`.
template <class R>
concept Described = requires(RecordBuilder<R>& b) { R::Describe(b); };

/// One named operation of a component class.
struct OpInfo {
    std::string name;                                    ///< as callers spell it
    ArgKind arg = ArgKind::None;                         ///< what it takes
    bool sequence = false;                               ///< starts a timed sequence
    std::function<void(Component&, const OpArg&)> run;  ///< runs it (starts the sequence)
};

/// The record of one component class.
class ComponentClass {
public:
    ComponentClass(std::string name, std::function<std::unique_ptr<Component>()> make);

    [[nodiscard]] const std::string& Name() const { return name_; }
    /// A new component of this class, not yet on any object.
    [[nodiscard]] std::unique_ptr<Component> Make() const;
    /// One component of this class made once and never put on an object: what the scene
    /// checks ask "is this component of kind K?" of, before anything is built.
    [[nodiscard]] const Component& Prototype() const;
    /// The field named `name`, or nullptr.
    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;
    /// The operation named `name`, or nullptr.
    [[nodiscard]] const OpInfo* FindOp(std::string_view name) const;
    [[nodiscard]] const std::vector<FieldInfo>& Fields() const { return fields_; }
    /// Whether the class has its own every-frame hook (Update); the frame loop calls only those.
    [[nodiscard]] bool HasUpdate() const { return hasUpdate_; }
    /// Whether the class has its own every-step hook (FixedUpdate); the physics steps call only those.
    [[nodiscard]] bool HasFixedUpdate() const { return hasFixedUpdate_; }
    /// Records which of the two hooks the class overrides (PAWLOUR_REGISTER does it).
    void SetHooks(bool update, bool fixedUpdate) {
        hasUpdate_ = update;
        hasFixedUpdate_ = fixedUpdate;
    }

    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
    /// Field `index` in registration order, to mark.
    FieldInfo& EditField(size_t index) { return fields_.at(index); }
    /// The index of the field named `name`, or -1.
    [[nodiscard]] int FieldIndex(std::string_view name) const;
    void AddOp(OpInfo op);

    /// The class registered under `name`, or nullptr.
    [[nodiscard]] static const ComponentClass* Find(std::string_view name);
    /// Every registered class.
    [[nodiscard]] static std::vector<const ComponentClass*> All();
    /// Adds `c` to the table of classes by name.
    static void Register(const ComponentClass& c);

private:
    std::string name_;
    std::function<std::unique_ptr<Component>()> make_;
    mutable std::shared_ptr<Component> prototype_;  ///< made on first use
    std::vector<FieldInfo> fields_;
    std::unordered_map<std::string, OpInfo> ops_;
    bool hasUpdate_ = true;       ///< until told otherwise, called as every class may be
    bool hasFixedUpdate_ = true;
};

namespace detail {
template <class M> struct FieldTraits;
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
/// A string that may be null (`null` in a scene file), as distinct from the empty string.
template <> struct FieldTraits<std::optional<std::string>> { static constexpr FieldKind kind = FieldKind::NullableString; };
template <> struct FieldTraits<Vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<const Sprite*> { static constexpr FieldKind kind = FieldKind::Sprite; };
template <> struct FieldTraits<const AudioClip*> { static constexpr FieldKind kind = FieldKind::Audio; };
template <> struct FieldTraits<Material*> { static constexpr FieldKind kind = FieldKind::Material; };
template <> struct FieldTraits<GameObject*> { static constexpr FieldKind kind = FieldKind::Object; };

template <class M> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type { using Elem = E; };

template <class A> constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
    else return ArgKind::Object;
}

template <class A> const A& ArgAs(const OpArg& arg) { return std::get<A>(arg); }

/// Whether `T` has its own Update / FixedUpdate: naming the hook through T finds the base
/// class's empty one unless T, or a class between it and the base, declares its own.
template <class T, class Base>
constexpr bool OverridesUpdate() { return !std::is_same_v<decltype(&T::Update), void (Base::*)()>; }
template <class T, class Base>
constexpr bool OverridesFixedUpdate() { return !std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>; }

/// Starts `seq` on `owner` under the operation's name; defined with the sequences.
void StartNamedSequence(Component& owner, std::string_view name, Sequence seq);
}  // namespace detail

namespace detail {
template <class R>
std::shared_ptr<const RecordInfo> RecordOf();

/// The kind of a member of type M (a std::vector: a list of its element's kind).
template <class M>
void SetKind(FieldInfo& f) {
    if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Elem;
        f.list = true;
        if constexpr (Described<E>) {
            f.kind = FieldKind::Record;
            f.record = RecordOf<E>();
        } else {
            f.kind = FieldTraits<E>::kind;
        }
    } else {
        f.kind = FieldTraits<M>::kind;
    }
}
}  // namespace detail

/// Fills a record type's description; its Describe gets one.
///
///     struct Key { float time; Vec3 value;
///                  static void Describe(RecordBuilder<Key>& r) {
///                      r.Field("time", &Key::time).Field("value", &Key::value).Positional(); } };
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& r) : r_(r) {}

    /// A field of the record: any value kind, or a list of values or of records; not objects
    /// (the wiring checks look at components' object fields only).
    template <class M>
    RecordBuilder& Field(std::string name, M R::*member) {
        FieldInfo f;
        f.name = std::move(name);
        detail::SetKind<M>(f);
        static_assert(!std::is_same_v<M, GameObject*>, "a record holds no object references");
        f.member = [member](void* record) -> void* { return &(static_cast<R*>(record)->*member); };
        r_.fields.push_back(std::move(f));
        return *this;
    }
    /// An enum field of the record (underlying type int), with its value names in order.
    template <class E>
        requires std::is_enum_v<E>
    RecordBuilder& Field(std::string name, E R::*member, std::vector<std::string> names) {
        static_assert(std::is_same_v<std::underlying_type_t<E>, int>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Enum;
        f.enumNames = std::move(names);
        f.member = [member](void* record) -> void* { return &(static_cast<R*>(record)->*member); };
        r_.fields.push_back(std::move(f));
        return *this;
    }
    /// The field added last must be given.
    RecordBuilder& Required() {
        r_.fields.back().required = true;
        return *this;
    }
    /// The Vec3 field added last may be given as one number n, read as (n, 0, 0).
    RecordBuilder& NumberIsX() {
        r_.fields.back().numberIsX = true;
        return *this;
    }
    /// The record is given as a list of its fields' values in order, every one of them.
    RecordBuilder& Positional() {
        r_.positional = true;
        return *this;
    }
    /// What must hold of a record once read: `check` returns "" or the fault.
    RecordBuilder& Check(std::string (*check)(const R&)) {
        r_.check = [check](const void* record) { return check(*static_cast<const R*>(record)); };
        return *this;
    }

private:
    RecordInfo& r_;
};

namespace detail {
// One description per record type, made on first use.
template <class R>
std::shared_ptr<const RecordInfo> RecordOf() {
    static const std::shared_ptr<const RecordInfo> info = [] {
        auto r = std::make_shared<RecordInfo>();
        r->make = [] { return std::shared_ptr<void>(std::make_shared<R>()); };
        r->resize = [](void* list, size_t n) { static_cast<std::vector<R>*>(list)->resize(n); };
        r->element = [](void* list, size_t i) -> void* { return &(*static_cast<std::vector<R>*>(list))[i]; };
        RecordBuilder<R> b(*r);
        R::Describe(b);
        return r;
    }();
    return info;
}
}  // namespace detail

namespace detail {
/// Stops the program: a registration marks a field its class does not have.
[[noreturn]] void NoSuchField(const ComponentClass& c, std::string_view name);
/// Stops the program: a registration gives a field name twice.
[[noreturn]] void DuplicateField(const ComponentClass& c, std::string_view name);
}  // namespace detail

/// Fills a class record with the fields and operations of `T`.
template <class T>
class ClassBuilder {
public:
    using Type = T;  ///< the class being described (PAWLOUR_FIELDS and PAWLOUR_OPS read it)

    explicit ClassBuilder(ComponentClass& c) : c_(c) {}

    /// A configured field: scene files may set it.
    template <class M>
    ClassBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        NewField(name);
        f.name = std::move(name);
        detail::SetKind<M>(f);
        f.address = [member](Component& comp) -> void* { return &(static_cast<T&>(comp).*member); };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        c_.AddField(std::move(f));
        return *this;
    }

    /// An enum field; the enum's underlying type is int and `names` lists its values in order.
    template <class E>
        requires std::is_enum_v<E>
    ClassBuilder& Field(std::string name, E T::*member, std::vector<std::string> names) {
        static_assert(std::is_same_v<std::underlying_type_t<E>, int>);
        FieldInfo f;
        NewField(name);
        f.name = std::move(name);
        f.kind = FieldKind::Enum;
        f.enumNames = std::move(names);
        f.address = [member](Component& comp) -> void* { return &(static_cast<T&>(comp).*member); };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        c_.AddField(std::move(f));
        return *this;
    }

    // Marks for the wiring checks. Without names a mark applies to the current field: the
    // one added last, or the last one named by a mark or by On. Each name must be a field of
    // this class registered before; a misspelt one stops the program at start.
    //
    //     c.Field("ShawerValve", &BathScene::ShawerValve).Carrying<SpriteButton>();
    //     c.Field("Hint", &Fan::Hint).Optional();
    //     c.Optional("Hint", "Glow");
    //     c.On("AllBtnPos").AtLeastAsLongAs("AllBtnObj");

    /// Makes field `name` the current one.
    ClassBuilder& On(std::string_view name) {
        FieldNamed(name);
        return *this;
    }
    /// The Object field(s) may be left out or null in scene data.
    template <class... Names>
    ClassBuilder& Optional(Names... names) {
        Mark([](FieldInfo& f) { f.optional = true; }, names...);
        return *this;
    }
    /// The Object field(s) must name objects that carry a component of each kind K: one
    /// kind `c.Carrying<SpriteButton>()`, or more `c.Carrying<SpriteDisplay, BoxCollider>()`.
    template <class... K, class... Names>
    ClassBuilder& Carrying(Names... names) {
        Mark([](FieldInfo& f) {
            (f.carries.push_back({[](const Component& c) { return dynamic_cast<const K*>(&c) != nullptr; },
                                  &K::StaticClass}),
             ...);
        }, names...);
        return *this;
    }
    /// The String field added last names an operation of the object in Object field
    /// `target` (null: this object), called with Int field `arg` when that is not 0.
    ClassBuilder& OperationOn(std::string target, std::string arg = {}) {
        FieldInfo& f = Current();
        f.operation = true;
        f.operationTarget = std::move(target);
        f.operationArg = std::move(arg);
        return *this;
    }
    /// The list field added last holds at least as many entries as list field `other`.
    ClassBuilder& AtLeastAsLongAs(std::string other) {
        Current().atLeastAsLongAs = std::move(other);
        return *this;
    }
    /// The list field added last holds at least `n` entries.
    ClassBuilder& AtLeast(size_t n) {
        Current().atLeast = n;
        return *this;
    }
    /// The list field added last is indexed by the int argument that data passes to this
    /// class's operation `op`.
    ClassBuilder& IndexedBy(std::string op) {
        Current().indexedBy = std::move(op);
        return *this;
    }

    /// An operation taking nothing.
    ClassBuilder& Op(std::string name, void (T::*fn)()) {
        c_.AddOp({std::move(name), ArgKind::None, false,
                  [fn](Component& comp, const OpArg&) { (static_cast<T&>(comp).*fn)(); }});
        return *this;
    }

    /// An operation taking one int, float, string or object.
    template <class A>
    ClassBuilder& Op(std::string name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        c_.AddOp({std::move(name), detail::ArgKindOf<Arg>(), false,
                  [fn](Component& comp, const OpArg& arg) {
                      (static_cast<T&>(comp).*fn)(detail::ArgAs<Arg>(arg));
                  }});
        return *this;
    }

    /// A timed sequence taking nothing: invoking it starts it on the component.
    ClassBuilder& Op(std::string name, Sequence (T::*fn)()) {
        std::string n = name;
        c_.AddOp({std::move(name), ArgKind::None, true, [fn, n](Component& comp, const OpArg&) {
                      detail::StartNamedSequence(comp, n, (static_cast<T&>(comp).*fn)());
                  }});
        return *this;
    }

    /// A timed sequence taking one argument.
    template <class A>
    ClassBuilder& Op(std::string name, Sequence (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        std::string n = name;
        c_.AddOp({std::move(name), detail::ArgKindOf<Arg>(), true,
                  [fn, n](Component& comp, const OpArg& arg) {
                      detail::StartNamedSequence(comp, n,
                                                 (static_cast<T&>(comp).*fn)(detail::ArgAs<Arg>(arg)));
                  }});
        return *this;
    }

private:
    template <class F, class... Names>
    void Mark(F mark, Names... names) {
        if constexpr (sizeof...(Names) == 0) {
            mark(Current());
        } else {
            (mark(FieldNamed(names)), ...);
        }
    }
    FieldInfo& Current() {
        if (current_ < 0) detail::NoSuchField(c_, "(none registered yet)");
        return c_.EditField(static_cast<size_t>(current_));
    }
    FieldInfo& FieldNamed(std::string_view name) {
        current_ = c_.FieldIndex(name);
        if (current_ < 0) detail::NoSuchField(c_, name);
        return Current();
    }
    void NewField(std::string_view name) {
        if (c_.FieldIndex(name) >= 0) detail::DuplicateField(c_, name);
        current_ = static_cast<int>(c_.Fields().size());
    }

    ComponentClass& c_;
    int current_ = -1;  ///< index of the field the marks apply to
};


}  // namespace pawlour

/// Declares a component class's record; put it first in the class body.
#define PAWLOUR_COMPONENT(T)                                                            \
public:                                                                                 \
    static const ::pawlour::ComponentClass& StaticClass();                              \
    const ::pawlour::ComponentClass& Class() const override { return StaticClass(); }   \
                                                                                        \
private:

/// Defines a component class's record in its .cpp; the body fills builder `c`.
#define PAWLOUR_REGISTER(T, c)                                                          \
    static void Describe_##T(::pawlour::ClassBuilder<T>& c);                            \
    const ::pawlour::ComponentClass& T::StaticClass() {                                 \
        static ::pawlour::ComponentClass* record = [] {                                 \
            auto* r = new ::pawlour::ComponentClass(                                    \
                #T, [] { return std::unique_ptr<::pawlour::Component>(new T()); });     \
            r->SetHooks(::pawlour::detail::OverridesUpdate<T, ::pawlour::Component>(),  \
                        ::pawlour::detail::OverridesFixedUpdate<T, ::pawlour::Component>()); \
            ::pawlour::ClassBuilder<T> b(*r);                                           \
            Describe_##T(b);                                                            \
            return r;                                                                   \
        }();                                                                            \
        return *record;                                                                 \
    }                                                                                   \
    static const bool registered_##T = (::pawlour::ComponentClass::Register(T::StaticClass()), true); \
    static void Describe_##T(::pawlour::ClassBuilder<T>& c)

/// A component class without fields or operations, in one line: PAWLOUR_REGISTER_PLAIN(Fan);
#define PAWLOUR_REGISTER_PLAIN(T)                                                       \
    PAWLOUR_REGISTER(T, builder_##T) { (void)builder_##T; }                             \
    static_assert(true)

// Each member named once: PAWLOUR_FIELDS(c, speed, Target) registers the fields "speed" and
// "Target" of builder c's class (kinds from the members' types, as c.Field does), and
// PAWLOUR_OPS(c, Spin, Stop) its operations "Spin" and "Stop". Marks follow by name:
// c.Carrying<SpriteButton>("Target"). A member that needs another data name, an enum's
// value names or an overload keeps the long form, c.Field("name", &Fan::member).
#define PAWLOUR_FIELDS(c, ...) PAWLOUR_FOR_EACH_(PAWLOUR_ONE_FIELD_, c, __VA_ARGS__)
#define PAWLOUR_OPS(c, ...) PAWLOUR_FOR_EACH_(PAWLOUR_ONE_OP_, c, __VA_ARGS__)

#define PAWLOUR_ONE_FIELD_(c, m) c.Field(#m, &std::remove_reference_t<decltype(c)>::Type::m);
#define PAWLOUR_ONE_OP_(c, m) c.Op(#m, &std::remove_reference_t<decltype(c)>::Type::m);

// The usual __VA_OPT__ walk over a list (up to 256 names).
#define PAWLOUR_PARENS_ ()
#define PAWLOUR_EXPAND_(...) PAWLOUR_EXPAND4_(PAWLOUR_EXPAND4_(PAWLOUR_EXPAND4_(PAWLOUR_EXPAND4_(__VA_ARGS__))))
#define PAWLOUR_EXPAND4_(...) PAWLOUR_EXPAND3_(PAWLOUR_EXPAND3_(PAWLOUR_EXPAND3_(PAWLOUR_EXPAND3_(__VA_ARGS__))))
#define PAWLOUR_EXPAND3_(...) PAWLOUR_EXPAND2_(PAWLOUR_EXPAND2_(PAWLOUR_EXPAND2_(PAWLOUR_EXPAND2_(__VA_ARGS__))))
#define PAWLOUR_EXPAND2_(...) PAWLOUR_EXPAND1_(PAWLOUR_EXPAND1_(PAWLOUR_EXPAND1_(PAWLOUR_EXPAND1_(__VA_ARGS__))))
#define PAWLOUR_EXPAND1_(...) __VA_ARGS__
#define PAWLOUR_FOR_EACH_(macro, c, ...) __VA_OPT__(PAWLOUR_EXPAND_(PAWLOUR_FOR_EACH_STEP_(macro, c, __VA_ARGS__)))
#define PAWLOUR_FOR_EACH_STEP_(macro, c, first, ...) \
    macro(c, first) __VA_OPT__(PAWLOUR_FOR_EACH_AGAIN_ PAWLOUR_PARENS_(macro, c, __VA_ARGS__))
#define PAWLOUR_FOR_EACH_AGAIN_() PAWLOUR_FOR_EACH_STEP_
