// Files the game writes (screenshots, dumps, the record file): written whole under a
// temporary name beside the target and renamed over it only when complete, so a run that
// fails or is cut short never leaves half a file, and never destroys the one that was there.
//
// A target that exists and is not a regular file (a pipe, /dev/stdout, /dev/full) cannot be
// replaced by a rename: it is written in place, and its write errors still count.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pawlour {

/// One file being written. Nothing appears at the target until Commit succeeds; a file
/// dropped without Commit leaves no trace.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Starts writing `target`. Returns false with a one-line `error` naming it when no
    /// temporary file can be made beside it.
    bool Open(const std::string& target, std::string& error);
    /// True between a successful Open and Commit or Abandon.
    [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
    /// The name being written now: the temporary file (or the target itself, see above).
    [[nodiscard]] const std::string& WritingPath() const { return writing_; }
    /// The open stream, for writers that want one (a PNG encoder); its errors count as
    /// Write's do. nullptr when not open.
    [[nodiscard]] std::FILE* Stream() const { return file_; }
    /// Appends `bytes`; a failure is remembered and reported by Flush or Commit.
    void Write(std::string_view bytes);
    /// Pushes what was written to the file. Returns false with a one-line `error` when a
    /// write so far failed (a full disk).
    bool Flush(std::string& error);
    /// Finishes the file and renames it over the target. Returns false with a one-line
    /// `error` when a write, the close or the rename failed; the temporary file is removed.
    bool Commit(std::string& error);
    /// Drops the file: the temporary is removed and the target is left as it was.
    void Abandon();

private:
    std::string WriteError(int err) const;

    std::string target_;
    std::string writing_;
    bool inPlace_ = false;   ///< the target is not a regular file: written directly
    std::FILE* file_ = nullptr;
    int error_ = 0;          ///< errno of the first failed write, 0 for none
};

/// Writes `bytes` to `target` as one OutputFile; false with a one-line `error`.
bool WriteOutputFile(const std::string& target, std::string_view bytes, std::string& error);

}  // namespace pawlour
