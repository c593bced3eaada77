// Reading whole files that come from outside the program (scene files, replays, art, the
// services file): the size is checked before a byte is read, so a huge or endless file is
// refused at once instead of filling the memory, and a folder or device where a file
// belongs is refused by name instead of failing somewhere inside a reader.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <string>

namespace pawlour {

/// Caps on what the game reads, in bytes. Every real file of data/ is far below them.
inline constexpr std::size_t kSceneFileCap = 16u << 20;     ///< a scene file, the build list
inline constexpr std::size_t kReplayFileCap = 16u << 20;    ///< a replay file
inline constexpr std::size_t kServicesFileCap = 16u << 20;  ///< the services file
inline constexpr std::size_t kArtFileCap = 4u << 20;        ///< one SVG picture
inline constexpr std::size_t kSidecarFileCap = 64u << 10;   ///< a picture's pivot file

/// The bytes of the regular file at `path`, when it has at most `cap` of them. Otherwise
/// nothing, and `why` says what is wrong without naming the file: "cannot be read" (missing,
/// unreadable, a folder, a device) or "is larger than the limit of 16 MB (... bytes)".
[[nodiscard]] std::optional<std::string> ReadFileCapped(const std::string& path, std::size_t cap, std::string& why);

/// `text` written on one line: line breaks and other control characters as \n, \r, \t or
/// \xNN. For error lines that quote what a file holds.
[[nodiscard]] std::string OneLine(std::string_view text);

}  // namespace pawlour
