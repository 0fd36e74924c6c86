/* Start-up, main loop and shutdown of the editor, called by main(). Owns the screen lock, the
   editor window in slot 0, gadget list 1 and the delay labels. */
#include "editor/editor.h"

#include "settings/settings.h"
#include "toolkit/gadgets.h"
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/* The console opens only when there is something to show, and waits to be closed. */
char *__stdiowin = (char *)"CON://///AUTO/CLOSE/WAIT";

char **DelayLabels = NULL;

static const char LiveSettingsPath[] = "ENV:Brindmark/BrindmarkSetup.prefs";
static const char PersistentSettingsPath[] = "ENVARC:Brindmark/BrindmarkSetup.prefs";

/* The platform's failure code: the library set, the screen, the window or the gadgets could not
   be had, so the editor could not offer its settings. */
static const int StartFailedCode = 20;

int32_t BuildDelayLabels(void) {
    char *scratch = (char *)malloc(100);
    DelayLabels = (char **)calloc(DelayLabelSlots, sizeof(char *));
    int32_t built = scratch != NULL && DelayLabels != NULL;
    if (built) {
        DelayLabels[0] = strdup("off");
        built = DelayLabels[0] != NULL;
    }
    for (int32_t i = 1; built && i < DelayLabelSlots - 1; i++) {
        snprintf(scratch, 100, "%i", (int)(5 * i));
        DelayLabels[i] = strdup(scratch);
        built = DelayLabels[i] != NULL;
    }
    free(scratch);
    /* A half-built table would hand the gadgets a missing label: give it all back instead. */
    if (!built) {
        FreeDelayLabels();
    }
    return built;
}

void FreeDelayLabels(void) {
    if (DelayLabels == NULL) {
        return;
    }
    for (int32_t i = 0; i < DelayLabelSlots; i++) {
        free(DelayLabels[i]);
    }
    free(DelayLabels);
    DelayLabels = NULL;
}

static struct Window *OpenEditorWindow(void) {
    /* The screen's size is a pair of 16-bit values; the halves stay 16-bit before the offsets
       are taken off in full width, so a window may start left of or above the screen. */
    int32_t left = (WORD)(LockedScreen->Width / 2) - 162;
    int32_t top = (WORD)(LockedScreen->Height / 2) - 100;
    return IIntuition->OpenWindowTags(
        NULL, WA_Title, " Setup", WA_Left, left, WA_Top, top, WA_Width, 320, WA_Height, 320,
        WA_Flags,
        WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE,
        WA_IDCMP, IDCMP_GADGETDOWN | IDCMP_GADGETUP | IDCMP_CLOSEWINDOW, TAG_DONE);
}

/* Puts right what a save cut short left in either drawer, then reads the live copy. One that
   cannot be read is said, on standard output as a failed Save is, and the lasting copy is read in
   its place, so that a Save never puts values the user did not choose over it; only when neither
   can be read are the start values shown. A missing live copy is no failure: its start values
   are what a user who deleted it asked for. */
static void LoadStartSettings(void) {
    RepairSettingsFile(PersistentSettings);
    RepairSettingsFile(LiveSettings);
    if (LoadSettings(LiveSettingsPath)) {
        return;
    }
    printf("Could not read %s: %s\n", LiveSettingsPath, SettingsErrorText(errno, 0));
    if (!LoadSettings(PersistentSettingsPath)) {
        printf("Could not read %s either: %s: showing the start values\n", PersistentSettingsPath,
               SettingsErrorText(errno, 0));
    } else if (errno == ENOENT) {
        printf("No %s to read in its place: showing the start values\n", PersistentSettingsPath);
    } else {
        printf("Read %s in its place\n", PersistentSettingsPath);
    }
}

static void RunMainLoop(void) {
    int32_t ending = 0;
    while (!ending) {
        ULONG eventClass = WaitEvent();
        if (eventClass == IDCMP_GADGETUP) {
            ending = HandleGadgetUp();
        }
        /* Every pass, the last one too, yields one tick: at most 50 events a second. */
        IDOS->Delay(1);
        if (eventClass == IDCMP_CLOSEWINDOW) {
            ending = 1;
        }
    }
}

int RunEditor(void) {
    if (!OpenLibrarySet()) {
        CloseLibrarySet();
        return StartFailedCode;
    }
    ClearWindows();
    ClearGadgetLists();
    LockedScreen = IIntuition->LockPubScreen(NULL);
    if (LockedScreen == NULL) {
        CloseLibrarySet();
        return StartFailedCode;
    }
    LoadStartSettings();
    struct Window *window = NULL;
    if (BuildDelayLabels()) {
        window = OpenEditorWindow();
    }
    if (window == NULL) {
        IIntuition->UnlockPubScreen(NULL, LockedScreen);
        LockedScreen = NULL;
        CloseLibrarySet();
        FreeDelayLabels();
        return StartFailedCode;
    }
    WindowTable.windows[EditorWindowSlot] = window;
    BuildEditorGadgets(window);
    AttachGadgetList(EditorGadgetList, EditorWindowSlot);
    /* An incomplete list is not attached: the window stays empty but for its close gadget, and
       the run ends as a failed start. */
    int returnCode = GadgetListTable.last[EditorGadgetList] == NULL ? StartFailedCode : 0;
    NoteFieldContents(window);

    RunMainLoop();

    IIntuition->CloseWindow(window);
    WindowTable.windows[EditorWindowSlot] = NULL;
    /* The gadgets go only once no window holds them, and their visual information only once
       the gadgets are gone, while the screen it describes is still locked. */
    FreeGadgetList(EditorGadgetList);
    ReleaseGadgetResources();
    IIntuition->UnlockPubScreen(NULL, LockedScreen);
    LockedScreen = NULL;
    CloseLibrarySet();
    FreeDelayLabels();
    return returnCode;
}
