// A program for the start-up tests: it reports what it finds before and in main, keeps one
// platform resource when asked to (so the report at exit shows it), and ends with status 7.
#include "host/core/libraries.h"

#include <interfaces/asl.h>
#include <interfaces/gadtools.h>
#include <interfaces/intuition.h>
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

IntuitionIFace *Intuition() {
    return reinterpret_cast<IntuitionIFace *>(host::IntuitionMainInterface());
}

GadToolsIFace *GadTools() {
    return reinterpret_cast<GadToolsIFace *>(host::GadToolsMainInterface());
}

// Takes the resource the name stands for and never gives it back.
void Keep(const char *what) {
    if (std::strcmp(what, "library") == 0) {
        IExec->OpenLibrary("intuition.library", 50);
    } else if (std::strcmp(what, "interface") == 0) {
        Library *base = IExec->OpenLibrary("graphics.library", 48);
        IExec->GetInterface(base, "main", 1, nullptr);
    } else if (std::strcmp(what, "port") == 0) {
        IExec->CreateMsgPort();
    } else if (std::strcmp(what, "signal") == 0) {
        IExec->AllocSignal(-1);
    } else if (std::strcmp(what, "lock") == 0) {
        IDOS->Lock("/", ACCESS_READ);
    } else if (std::strcmp(what, "screen") == 0) {
        Intuition()->LockPubScreen(nullptr);
    } else if (std::strcmp(what, "window") == 0) {
        Intuition()->OpenWindowTags(nullptr, WA_Title, "Kept", WA_Width, 100, WA_Height, 50,
                                    TAG_DONE);
    } else if (std::strcmp(what, "chain") == 0) {
        Gadget *head = nullptr;
        GadTools()->CreateContext(&head);
    } else if (std::strcmp(what, "visualinfo") == 0) {
        static Screen screen{};
        GadTools()->GetVisualInfo(&screen, TAG_DONE);
    } else if (std::strcmp(what, "requester") == 0) {
        reinterpret_cast<AslIFace *>(host::AslMainInterface())
            ->AllocAslRequestTags(ASL_FileRequest, TAG_DONE);
    }
}

} // namespace

int main(int argc, char **argv) {
    std::printf("static: exec %d dos %d\n", seenBeforeMain.exec, seenBeforeMain.dos);
    if (IDOS != nullptr) {
        IDOS->Printf("main: dos %ld\n", static_cast<LONG>(DOSBase != nullptr));
    } else {
        std::printf("main: no dos\n");
    }
    if (argc > 1) {
        Keep(argv[1]);
    }
    return 7;
}
