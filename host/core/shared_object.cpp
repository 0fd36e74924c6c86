// Opens the host system's shared objects at the moment a part of the host needs them.
#include "host/core/shared_object.h"

#include <dlfcn.h>

namespace host {

void *OpenSharedObject(const char *soname, std::string &why) {
    // Bound lazily, as the dynamic loader binds a library linked into the program: binding every
    // call of SDL2 and of the libraries it brings at once costs the start more than all the
    // rest of the host. The functions a part takes are looked up at once all the same. Never
    // closed: a library's own handlers (Xlib's, SDL's at exit) may run until the end.
    void *object = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (object == nullptr) {
        const char *error = dlerror();
        why = error != nullptr ? error : soname + std::string(": cannot be opened");
    }
    return object;
}

void *SharedFunction(void *object, const char *soname, const char *name, std::string &why) {
    dlerror();
    void *address = dlsym(object, name);
    if (address == nullptr) {
        why = std::string(soname) + " has no " + name;
    }
    return address;
}

} // namespace host
