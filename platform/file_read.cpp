/*
 * Reads a regular file whole into memory within a size cap, answering a refusal with nullopt and a
 * reason, and escapes control characters so that text stays on one line.
 */
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pawlour {
namespace {

// Uses the largest unit that divides evenly: 3072 gives "3 KB", 1536 gives "1536 bytes".
std::string Limit(std::size_t cap) {
    if (cap % (1u << 20) == 0) return std::to_string(cap >> 20) + " MB";
    if (cap % (1u << 10) == 0) return std::to_string(cap >> 10) + " KB";
    return std::to_string(cap) + " bytes";
}

}  // namespace

std::optional<std::string> ReadFileCapped(const std::string& path, std::size_t cap, std::string& why) {
    // Opened first and measured through the descriptor, so what is measured is what is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = "cannot be read";
        return std::nullopt;
    }
    struct stat st {};
    // A FIFO or device can be opened, without waiting thanks to O_NONBLOCK, but is refused here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "cannot be read";
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // A file of exactly `cap` bytes still passes.
    if (size > cap) {
        ::close(fd);
        why = "is larger than the limit of " + Limit(cap) + " (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        // One read may return less than asked, hence the loop.
        const ssize_t n = ::read(fd, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // shrank while read: keep what is there
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Cuts off the zero filling that no read replaced.
    bytes.resize(got);
    return bytes;
}

std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // As a signed char, UTF-8 bytes from 0x80 up would be negative and get escaped below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace pawlour
