// Writes the loader's own tables of the platform's layouts as C++ that holds them to the SDK's
// headers (scripts/check-loader-slots.sh compiles it against them), or, with "newlib", the
// C library's calls as "NAME OFFSET" lines, to hold against the stubs of the SDK's libc.a.
#include "host/loader/exec_calls.h"
#include "host/loader/interfaces.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace host::loader;

void Check(const char *expression, uint32_t value) {
    std::printf("static_assert(%s == %u, \"%s\");\n", expression, static_cast<unsigned>(value),
                expression);
}

void WriteSdkChecks() {
    std::puts("#include <cstddef>\n#include <exec/execbase.h>");
    for (const PlatformLibrary *library = PlatformLibraries; library->name != nullptr; ++library) {
        std::string name = library->name;
        if (name != "newlib.library") {
            std::printf("#include <interfaces/%s.h>\n",
                        name.substr(0, name.find(".library")).c_str());
        }
    }
    Check("offsetof(struct Interface, Data.LibBase)", LibBaseOffset);
    Check("offsetof(struct Interface, Data.RefCount)", RefCountOffset);
    Check("offsetof(struct Library, lib_Node.ln_Name)", LibNameOffset);
    Check("offsetof(struct Library, lib_Version)", LibVersionOffset);
    Check("offsetof(struct Library, lib_Revision)", LibRevisionOffset);
    Check("offsetof(struct Library, lib_OpenCnt)", LibOpenCountOffset);
    Check("sizeof(struct Library)", LibrarySize);
    Check("offsetof(struct ExecBase, MainInterface)", MainInterfaceOffset);
    Check("sizeof(struct ExecBase)", ExecBaseSize);
    for (const PlatformLibrary *library = PlatformLibraries; library->name != nullptr; ++library) {
        if (std::strcmp(library->name, "newlib.library") == 0) {
            continue;
        }
        std::string structure = std::string("struct ") + library->interface;
        Check(("sizeof(" + structure + ")").c_str(), library->size);
        for (const SlotRow *row = library->rows; row->name != nullptr; ++row) {
            Check(("offsetof(" + structure + ", " + row->name + ")").c_str(), row->offset);
        }
    }
}

void WriteNewlibCalls() {
    const PlatformLibrary *newlib = FindPlatformLibrary("newlib.library");
    for (const SlotRow *row = newlib->rows; row->name != nullptr; ++row) {
        std::printf("%s %u\n", row->name, static_cast<unsigned>(row->offset));
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "newlib") == 0) {
        WriteNewlibCalls();
    } else {
        WriteSdkChecks();
    }
    return 0;
}
