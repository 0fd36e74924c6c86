// Times a full redraw of the headless screen holding the editor window: every gadget drawn
// again into the window, then the screen composed from its windows. Prints the median.
#include "editor/editor.h"
#include "host/intuition.h"
#include "settings/settings.h"
#include "toolkit/gadgets.h"
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main() {
    setenv("AMIGA_HOST_DISPLAY", "headless", 1);
    setenv("AMIGA_HOST_INPUT", "/dev/null", 1);
    if (!OpenLibrarySet()) {
        return 1;
    }
    LockedScreen = IIntuition->LockPubScreen(NULL);
    LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    BuildDelayLabels();
    struct Window *window = IIntuition->OpenWindowTags(
        NULL, WA_Title, " Setup", WA_Left, 158, WA_Top, 140, WA_Width, 320, WA_Height, 320,
        WA_Flags,
        WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE,
        WA_IDCMP, IDCMP_GADGETUP, TAG_DONE);
    WindowTable.windows[EditorWindowSlot] = window;
    BuildEditorGadgets(window);
    AttachGadgetList(EditorGadgetList, EditorWindowSlot);

    std::vector<double> micros;
    for (int round = 0; round < 1000; round++) {
        auto start = std::chrono::steady_clock::now();
        IIntuition->RefreshGList(GadgetListTable.head[EditorGadgetList], window, NULL, -1);
        host::ComposeScreen();
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        micros.push_back(took.count());
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    std::printf("%.1f us (median of %zu)\n", micros[micros.size() / 2], micros.size());

    IIntuition->CloseWindow(window);
    FreeGadgetList(EditorGadgetList);
    ReleaseGadgetResources();
    IIntuition->UnlockPubScreen(NULL, LockedScreen);
    CloseLibrarySet();
    FreeDelayLabels();
    return 0;
}
