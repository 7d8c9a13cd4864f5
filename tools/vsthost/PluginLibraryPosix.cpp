#include "tools/vsthost/PluginLibrary.h"

#include <dlfcn.h>

namespace vsthost {

PluginLibrary::~PluginLibrary() { close(); }

bool PluginLibrary::open(const std::string& path, std::string& error) {
    close();
    // dlopen searches the library path for a name without a slash; a host
    // opens the file it was given.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    dlerror();
    int flags = RTLD_NOW | RTLD_LOCAL;
#if TOVRA_SANITIZE
    // The leak check runs when the process ends. A library unloaded before
    // that takes its globals and those of the system libraries it pulled in
    // (Cairo's, fontconfig's and pixman's caches, held for the process's
    // life) with it, so everything they hold would read as leaked, with no
    // names to tell whose. Kept loaded, they stay roots and the check
    // reports only what nothing holds any more.
    flags |= RTLD_NODELETE;
#endif
    handle_ = dlopen(file.c_str(), flags);
    if (!handle_) {
        const char* reason = dlerror();
        error = reason ? reason : "unknown reason";
        return false;
    }
    return true;
}

void* PluginLibrary::symbol(const char* name) const {
    if (!handle_) return nullptr;
    return dlsym(handle_, name);
}

void PluginLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace vsthost
