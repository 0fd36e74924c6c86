// Opens the host system's shared objects at the moment a part of the host needs them.
#include "host/core/shared_object.h"

#include <dlfcn.h>

namespace host {

void *OpenSharedObject(const char *soname, std::string &why) {
    // Never closed: a library's own handlers (Xlib's, SDL's at exit) may run until the end.
    void *object = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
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
