// State dumps: the running scene written out as JSON at a chosen game time (--dump FILE --at S).
//
// A dump is for tests and tools that want to look at a game from outside: where every object
// stands, what it shows, which of its components are on. It is not a saved game and nothing
// reads it back. The format is in the README, beside the replay format.
//
// Writing a dump only reads the runtime: it asks for no stand-ins, starts nothing and draws
// nothing, so a run with dumps writes the same log lines and frames as one without.
#pragma once

#include <string>
#include <vector>

#include "app/options.h"

namespace pawlour {

class Runtime;

/// The state of the running scene in `rt` as JSON text: time, scene, time scale and volume
/// at the top, then one entry per live object in hierarchy order (roots in order, each
/// followed by its children depth first).
[[nodiscard]] std::string SceneStateJson(const Runtime& rt);

/// The dumps a run was asked for, written as their times come.
class DumpPlan {
public:
    explicit DumpPlan(std::vector<StateDump> dumps);

    /// True while some dump is not written yet.
    [[nodiscard]] bool Pending() const { return next_ < dumps_.size(); }
    /// Writes every dump due at `time` (the time of the frame just run) from `rt`. Returns
    /// false with a one-line `error` when a file cannot be written.
    bool WriteDue(const Runtime& rt, double time, std::string& error);

private:
    std::vector<StateDump> dumps_;  ///< sorted by time, ties in the order given
    size_t next_ = 0;
};

}  // namespace pawlour
