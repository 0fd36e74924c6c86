// The host system's shared objects that only a part of the host needs (SDL2 for the desktop
// window, libpng for snapshots): opened by their sonames when that part is first used rather
// than linked into the program, so that a run without the part neither loads nor relocates
// them. Each part keeps a table of the functions it takes, typed from the library's own header.
#pragma once

#include <string>

namespace host {

// The shared object of that soname, opened once and kept for the rest of the run; nullptr when
// it cannot be opened, with the dynamic loader's reason in why.
void *OpenSharedObject(const char *soname, std::string &why);

// The address of a function in an opened shared object, or nullptr with the reason in why.
void *SharedFunction(void *object, const char *soname, const char *name, std::string &why);

// The function of that name as the library's header types it, into slot; false with the reason.
template <typename Function>
bool TakeSharedFunction(void *object, const char *soname, const char *name, Function *&slot,
                        std::string &why) {
    void *address = SharedFunction(object, soname, name, why);
    // POSIX gives function addresses through dlsym's object pointer.
    slot = reinterpret_cast<Function *>(address);
    return address != nullptr;
}

} // namespace host
