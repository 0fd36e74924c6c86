// amiga-run PROGRAM [ARGUMENTS]: runs an AmigaOS 4 executable made by the platform's own
// compiler against this host, with the same settings (AMIGA_HOST_*) as a program built for the
// host; its exit status is the program's.
#include "host/loader/program.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("usage: amiga-run PROGRAM [ARGUMENTS]\n", stderr);
        return 2;
    }
    return host::loader::RunProgram(argv[1], std::vector<std::string>(argv + 2, argv + argc));
}
