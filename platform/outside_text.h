// Text that comes from outside the game (addresses, the services file's links, ids and names
// read from the sheet and the store's pages) before it goes into a log line, onto the screen
// or into a state dump.
//
// What it must do: whatever the bytes, the result is one line of valid UTF-8 of a bounded
// length, so that a line break in an address never writes a second, fake log line, bytes
// that are not UTF-8 never reach the log or a dump's JSON, and a 100 KB id is not a 100 KB
// line. Text that is already a short, clean line comes out unchanged.
//
//     CleanOutsideText("a\nb")         // "a\\nb"
//     CleanOutsideText("caf\xe9")      // "caf\uFFFD" (the replacement character)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pawlour {

/// How many bytes of outside text are kept by default: far more than any real address, id or
/// app name, far less than a page.
inline constexpr std::size_t kOutsideTextCap = 512;

/// `text` as one line: control characters written as \n, \r, \t, \xNN (below 0x20 and 0x7f)
/// or \uNNNN (U+0080 to U+009F, U+2028, U+2029), each byte that is not part of valid UTF-8
/// replaced by U+FFFD, and the result cut to at most `cap` bytes at a character's edge,
/// ending in "…" when cut.
[[nodiscard]] std::string CleanOutsideText(std::string_view text, std::size_t cap = kOutsideTextCap);

/// `text` with each byte that is not part of valid UTF-8 replaced by U+FFFD; nothing else
/// changes.
[[nodiscard]] std::string ValidUtf8(std::string_view text);

}  // namespace pawlour
