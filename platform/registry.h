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
#pragma once

#include <functional>
#include <memory>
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
    Float, Int, Bool, String, Vec2, Vec3, Color, Enum, Sprite, Audio, Material, Object,
};

/// One configured field of a component class.
struct FieldInfo {
    std::string name;                           ///< as scene files spell it
    FieldKind kind = FieldKind::Float;          ///< kind of one value
    bool list = false;                          ///< a std::vector of `kind`
    std::vector<std::string> enumNames;         ///< names of an Enum field's values, in order
    std::function<void*(Component&)> address;   ///< where the value lives in a component
};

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
    /// The field named `name`, or nullptr.
    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;
    /// The operation named `name`, or nullptr.
    [[nodiscard]] const OpInfo* FindOp(std::string_view name) const;
    [[nodiscard]] const std::vector<FieldInfo>& Fields() const { return fields_; }

    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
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
    std::vector<FieldInfo> fields_;
    std::unordered_map<std::string, OpInfo> ops_;
};

namespace detail {
template <class M> struct FieldTraits;
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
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

/// Starts `seq` on `owner` under the operation's name; defined with the sequences.
void StartNamedSequence(Component& owner, std::string_view name, Sequence seq);
}  // namespace detail

/// Fills a class record with the fields and operations of `T`.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ComponentClass& c) : c_(c) {}

    /// A configured field: scene files may set it.
    template <class M>
    ClassBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        if constexpr (detail::IsVector<M>::value) {
            f.list = true;
            f.kind = detail::FieldTraits<typename detail::IsVector<M>::Elem>::kind;
        } else {
            f.kind = detail::FieldTraits<M>::kind;
        }
        f.address = [member](Component& comp) -> void* { return &(static_cast<T&>(comp).*member); };
        c_.AddField(std::move(f));
        return *this;
    }

    /// An enum field; the enum's underlying type is int and `names` lists its values in order.
    template <class E>
        requires std::is_enum_v<E>
    ClassBuilder& Field(std::string name, E T::*member, std::vector<std::string> names) {
        static_assert(std::is_same_v<std::underlying_type_t<E>, int>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Enum;
        f.enumNames = std::move(names);
        f.address = [member](Component& comp) -> void* { return &(static_cast<T&>(comp).*member); };
        c_.AddField(std::move(f));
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
    ComponentClass& c_;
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
            ::pawlour::ClassBuilder<T> b(*r);                                           \
            Describe_##T(b);                                                            \
            return r;                                                                   \
        }();                                                                            \
        return *record;                                                                 \
    }                                                                                   \
    static const bool registered_##T = (::pawlour::ComponentClass::Register(T::StaticClass()), true); \
    static void Describe_##T(::pawlour::ClassBuilder<T>& c)
