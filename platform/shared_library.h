// Libraries that only some runs use, opened at their first use instead of at the start.
//
// Every library the executable is linked against is loaded, with all the libraries it needs
// in turn, before main runs, and each of their symbols is looked up in all of them. The HTTP
// client's libcurl (TLS, LDAP, Kerberos, SSH, ...) and the sound mixer (decoders, a
// synthesizer) bring about fifty: some 15 ms of every start, for a download that a default
// game never makes and a sound device that a headless run never opens. So they are opened
// here, by the stable name of their ABI, the first time they are needed; a library that
// cannot be opened is a failure of that one service (no download, no sound) with its reason,
// never of the game.
//
// Usage:
//
//     static SharedLibrary lib("libcurl.so.4");
//     decltype(&curl_easy_init) init = nullptr;
//     if (!lib.Find(init, "curl_easy_init")) Log::Warning(lib.Error());
#pragma once

#include <string>

namespace pawlour {

/// One shared library, opened at construction and kept for the life of the process (what it
/// gives out must stay valid until the end: threads and handlers may still hold it).
class SharedLibrary {
public:
    /// Opens `soname` (a file name such as "libcurl.so.4", found the way the system finds
    /// libraries); check Ok().
    explicit SharedLibrary(std::string soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// True when the library is open.
    [[nodiscard]] bool Ok() const { return handle_ != nullptr; }
    /// Why the library or the last symbol asked for is missing: one line naming them.
    [[nodiscard]] const std::string& Error() const { return error_; }

    /// Sets `function` to the library's function `name`; false (and `function` null, Error()
    /// set) when the library is not open or has no such symbol.
    template <class F>
    bool Find(F*& function, const char* name) {
        function = reinterpret_cast<F*>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace pawlour
