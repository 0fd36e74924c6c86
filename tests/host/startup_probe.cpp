// A program for the start-up tests: it reports what it finds before and in main, keeps
// intuition.library open when asked to (so the exit report shows), and ends with status 7.
#include <proto/dos.h>
#include <proto/exec.h>

#include <cstdio>
#include <cstring>

namespace {

// A static object of the program: the start-up code has already run when it is constructed.
struct SeenBeforeMain {
    bool exec = IExec != nullptr && SysBase != nullptr;
    bool dos = IDOS != nullptr && DOSBase != nullptr;
} seenBeforeMain;

} // namespace

int main(int argc, char **argv) {
    std::printf("static: exec %d dos %d\n", seenBeforeMain.exec, seenBeforeMain.dos);
    if (IDOS != nullptr) {
        IDOS->Printf("main: dos %d\n", DOSBase != nullptr);
    } else {
        std::printf("main: no dos\n");
    }
    if (argc > 1 && std::strcmp(argv[1], "keep") == 0) {
        IExec->OpenLibrary("intuition.library", 50);
    }
    return 7;
}
