// Per-scene rows of a shared contact handler.
//
// A shared handler (AllTrigger, the wash and bubble handlers) does the same first steps in
// every scene and then what the running scene wants. The "what the scene wants" part lives
// beside that scene's controller (scenes/NAME_rows.cpp) and registers itself here under the
// scene's exact name, from a static initializer:
//
//     static const bool kBathRows = AllTrigger::AddSceneRows("1bathing", &BathToolEntry);
//
// so adding an activity adds files and never edits the shared handler, and the handler never
// includes a scene controller. The table is filled before main runs and only read afterwards.
#pragma once

#include <cassert>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace pawlour {

/// The rows of type `R` of handler class `Handler`, by scene name (one table per handler,
/// even where two handlers' rows have the same type).
template <class Handler, class R>
class SceneRows {
public:
    /// Registers `rows` under `scene`. A second registration for the same scene is a
    /// programming error (two files claiming one scene): it asserts in debug builds, and the
    /// first registration is kept otherwise.
    static bool Add(std::string scene, R rows) {
        [[maybe_unused]] const bool added = Table().emplace(std::move(scene), std::move(rows)).second;
        assert(added && "a scene registered its rows twice");
        return true;
    }
    /// The rows of `scene`, or nullptr when that scene registered none.
    [[nodiscard]] static const R* Find(std::string_view scene) {
        auto it = Table().find(scene);
        return it == Table().end() ? nullptr : &it->second;
    }

private:
    // A function-local static: registrations run during static initialization, in any order.
    static std::map<std::string, R, std::less<>>& Table() {
        static std::map<std::string, R, std::less<>> table;
        return table;
    }
};

}  // namespace pawlour
