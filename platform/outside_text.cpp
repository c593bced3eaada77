#include "platform/outside_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace pawlour {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kCut = "\xE2\x80\xA6";          // "…"

// The length of the valid UTF-8 sequence at the start of `s` and its code point; 0 when the
// first byte does not start one (stray continuation, overlong form, surrogate, beyond
// U+10FFFF, cut short).
std::size_t Utf8Sequence(std::string_view s, std::uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t n = 0;
    std::uint32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2, cp = b0 & 0x1Fu, min = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF) n = 3, cp = b0 & 0x0Fu, min = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4) n = 4, cp = b0 & 0x07u, min = 0x10000;
    else return 0;
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// How a code point is written on one line: escaped when it would break or hide the line.
std::string OneLineForm(std::uint32_t cp, std::string_view bytes) {
    char escaped[16];
    switch (cp) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: break;
    }
    if (cp < 0x20 || cp == 0x7f) {
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(cp));
        return escaped;
    }
    // C1 controls (NEL among them) and the Unicode line and paragraph separators end a line
    // for some readers of a log.
    if ((cp >= 0x80 && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029) {
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(cp));
        return escaped;
    }
    return std::string(bytes);
}

}  // namespace

std::string CleanOutsideText(std::string_view text, std::size_t cap) {
    const std::size_t keep = cap - std::min(cap, kCut.size());  // what stays of a text that is cut
    std::string out;
    std::size_t cutAt = std::string::npos;  // the last character edge within `keep`
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = Utf8Sequence(text.substr(i), cp);
        const std::string piece = n == 0 ? std::string(kReplacement) : OneLineForm(cp, text.substr(i, n));
        i += n == 0 ? 1 : n;
        if (cutAt == std::string::npos && out.size() + piece.size() > keep) cutAt = out.size();
        out += piece;
        if (out.size() > cap) {
            out.resize(cutAt);
            if (out.size() + kCut.size() <= cap) out += kCut;
            return out;
        }
    }
    return out;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = Utf8Sequence(text.substr(i), cp);
        if (n == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace pawlour
