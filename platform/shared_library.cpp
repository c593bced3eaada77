#include "platform/shared_library.h"

#include <dlfcn.h>

namespace pawlour {

SharedLibrary::SharedLibrary(std::string soname) : soname_(std::move(soname)) {
    // Every symbol bound at once: a library that lacks one fails here, not in the middle of
    // a call. Local: its symbols never stand in for another library's.
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = soname_ + " cannot be opened (" + (why ? why : "unknown reason") + ")";
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();  // clears an earlier error
    void* symbol = dlsym(handle_, name);
    if (!symbol) error_ = soname_ + " has no " + name;
    return symbol;
}

}  // namespace pawlour
