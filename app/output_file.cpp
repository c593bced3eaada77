/*
 * Replaces a target file in one step: Open creates a temporary file in the same folder, Write or
 * the raw stream fills it, and Commit flushes, syncs, closes and renames it. The first failed
 * write is kept in error_, stops later ones and is reported by Flush or Commit. An existing
 * special file is written directly instead.
 */
#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pawlour {
namespace {

// The mode a file made by open(2) would get: 0666 less the process's umask.
mode_t NewFileMode() {
    // umask(2) reveals the old mask only by setting a new one, hence the second call to put it
    // back. A mask of 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// stat follows links, so a link such as /dev/stdout is judged by what it leads to. A missing
// target makes stat fail and counts as ordinary.
bool IsSpecialFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

OutputFile::~OutputFile() { Abandon(); }

std::string OutputFile::WriteError(int err) const {
    return target_ + ": cannot be written (" + std::strerror(err) + ")";
}

bool OutputFile::Open(const std::string& target, std::string& error) {
    Abandon();
    target_ = target;
    error_ = 0;
    inPlace_ = IsSpecialFile(target);
    if (inPlace_) {
        writing_ = target;
        file_ = std::fopen(target.c_str(), "wb");
        if (!file_) {
            error = WriteError(errno);
            return false;
        }
        return true;
    }
    const std::filesystem::path path(target);
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // For out/a.png this gives out/.a.png.tmp-XXXXXX, whose X's mkstemp replaces in place. The
    // same folder matters because rename cannot cross file systems.
    std::string pattern = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = WriteError(errno);
        return false;
    }
    fchmod(fd, NewFileMode());  // mkstemp makes 0600; the file should look like any other
    file_ = fdopen(fd, "wb");
    if (!file_) {
        // The message is built before close and unlink, which may change errno.
        error = WriteError(errno);
        close(fd);
        unlink(pattern.c_str());
        return false;
    }
    writing_ = pattern;
    return true;
}

void OutputFile::Write(std::string_view bytes) {
    if (!file_ || error_) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) error_ = errno ? errno : EIO;
}

bool OutputFile::Flush(std::string& error) {
    if (!file_) return true;
    // ferror also catches failures of writers that used Stream() directly.
    if (!error_ && (std::fflush(file_) != 0 || std::ferror(file_))) error_ = errno ? errno : EIO;
    if (error_) {
        error = WriteError(error_);
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    if (!file_) return true;
    bool ok = Flush(error);
    // The data reaches the disk before the name does, so a crash leaves the old file or the
    // whole new one. A device written in place needs no sync (and /dev/null refuses it).
    if (ok && !inPlace_ && fsync(fileno(file_)) != 0) {
        error = WriteError(errno);
        ok = false;
    }
    // Closed even after a failure, since fclose releases the stream whatever it returns; the null
    // file_ then makes the destructor's Abandon do nothing.
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (ok && closed != 0) {
        error = WriteError(errno);
        ok = false;
    }
    if (ok && !inPlace_ && std::rename(writing_.c_str(), target_.c_str()) != 0) {
        error = WriteError(errno);
        ok = false;
    }
    if (!ok && !inPlace_) unlink(writing_.c_str());
    writing_.clear();
    return ok;
}

void OutputFile::Abandon() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    if (!inPlace_) unlink(writing_.c_str());
    writing_.clear();
}

bool WriteOutputFile(const std::string& target, std::string_view bytes, std::string& error) {
    OutputFile out;
    if (!out.Open(target, error)) return false;
    out.Write(bytes);
    return out.Commit(error);
}

}  // namespace pawlour
