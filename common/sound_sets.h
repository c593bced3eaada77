// The game's numbered sound sets: an object named by a prefix and a drawn number, played
// from the shared random generator.
#pragma once

#include <string>
#include <string_view>

namespace pawlour {

/// Plays the object named `prefix` followed by a number drawn from [1, count]: for example
/// PlayFromSet("v", 10) plays one of "v1" … "v10".
void PlayFromSet(std::string_view prefix, int count);

/// One of the pet's voice lines, "v1" … "v10".
inline void PlayVoice() { PlayFromSet("v", 10); }
/// One of the jingles, "random1" … "random14".
inline void PlayJingle() { PlayFromSet("random", 14); }

}  // namespace pawlour
