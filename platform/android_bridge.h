// The Android Java bridge: what the game may ask of the Java side of an Android build.
//
// It has the shape of the engine's own bridge: read a class's static fields, call methods
// on objects and classes, make Java strings, and hand a task to an activity's UI thread.
// Java objects are opaque handles (JavaRef); a null handle is what a failed call returns.
// The desktop build has no bridge (OutsideServices::Android() is nullptr there); tests give
// a recording one.
//
// Threads: every call but the task of RunOnUiThread is made on the game's main thread; the
// task runs later on the Android UI thread and may make bridge calls of its own there.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace pawlour {

/// A handle to a Java object; 0 is null.
struct JavaRef {
    long id = 0;
    [[nodiscard]] explicit operator bool() const { return id != 0; }
};

/// An argument of a Java call: an object or an int.
using JavaArg = std::variant<JavaRef, int>;

class AndroidBridge {
public:
    /// The engine's Android player class, whose static "currentActivity" is the running activity.
    static constexpr const char* kPlayerClass = "org.pawlour.platform.PawlourPlayer";

    virtual ~AndroidBridge() = default;
    /// The static object field `field` of class `cls`, or null.
    [[nodiscard]] virtual JavaRef GetStaticObjectField(const std::string& cls, const std::string& field) = 0;
    /// The static int field `field` of class `cls` (0 when there is none).
    [[nodiscard]] virtual int GetStaticIntField(const std::string& cls, const std::string& field) = 0;
    /// Calls `method` on `object` with `args`; returns its object result, or null.
    virtual JavaRef CallObjectMethod(JavaRef object, const std::string& method, const std::vector<JavaArg>& args) = 0;
    /// Calls the static `method` of `cls` with `args`; returns its object result, or null.
    virtual JavaRef CallStaticObjectMethod(const std::string& cls, const std::string& method,
                                           const std::vector<JavaArg>& args) = 0;
    /// A new "java.lang.String" holding `text`.
    [[nodiscard]] virtual JavaRef NewString(const std::string& text) = 0;
    /// Calls `activity`'s "runOnUiThread" with a runnable whose body is `task`.
    virtual void RunOnUiThread(JavaRef activity, std::function<void()> task) = 0;
};

}  // namespace pawlour
