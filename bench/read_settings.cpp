// Times LoadSettings on one file: prints the seconds the reading took.
#include "settings/settings.h"

#include <chrono>
#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_settings FILE\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    LoadSettings(argv[1]);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", took.count());
    return 0;
}
