// amiga-run [--load-at ADDRESS] [--workbench] PROGRAM [ARGUMENTS]: runs an AmigaOS 4 executable
// made by the platform's own compiler against this host, with the same settings (AMIGA_HOST_*) as
// a program built for the host; its exit status is the program's. The program is placed by its
// relocations at ADDRESS (a page, in hexadecimal with 0x or in decimal), or at a place of the
// loader's choosing. It is started as from a shell with the arguments, or with --workbench as the
// Workbench starts it from its icon, PROGRAM.info, which takes none.
#include "host/amiga_run/elf.h"
#include "host/amiga_run/program.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// The address an argument names, when it names a page above 0 of the 32-bit address space.
std::optional<uint32_t> PageAddress(const char *text) {
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    const char *end = text + std::strlen(text);
    uint32_t address = 0;
    auto [stop, error] = std::from_chars(text, end, address, base);
    if (error != std::errc() || stop != end || text == end || address == 0 ||
        address % host::amiga_run::PageSize != 0) {
        return std::nullopt;
    }
    return address;
}

} // namespace

int main(int argc, char **argv) {
    constexpr char Usage[] =
        "usage: amiga-run [--load-at ADDRESS] {PROGRAM [ARGUMENTS] | --workbench PROGRAM}\n";
    int first = 1;
    std::optional<uint32_t> loadAddress;
    auto from = host::amiga_run::StartedFrom::Shell;
    for (; first < argc && argv[first][0] == '-' && argv[first][1] == '-'; ++first) {
        if (std::strcmp(argv[first], "--workbench") == 0) {
            from = host::amiga_run::StartedFrom::Workbench;
        } else if (std::strcmp(argv[first], "--load-at") == 0) {
            ++first;
            loadAddress = first < argc ? PageAddress(argv[first]) : std::nullopt;
            if (!loadAddress) {
                std::fprintf(stderr,
                             "amiga-run: --load-at takes a page's address (a multiple of "
                             "4096 above 0, as 0x02000000), not '%s'\n",
                             first < argc ? argv[first] : "");
                return 2;
            }
        } else {
            break;
        }
    }
    // The Workbench starts a tool with no words to pass it.
    if (argc <= first || (from == host::amiga_run::StartedFrom::Workbench && argc > first + 1)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    return host::amiga_run::RunProgram(
        argv[first], std::vector<std::string>(argv + first + 1, argv + argc), loadAddress, from);
}
