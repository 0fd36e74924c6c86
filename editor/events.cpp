/* What the editor does with a gadget-up event: a choice goes into Settings, the Logo button
   picks a new logo path, the two text fields hand over what the user typed, Save and Use write
   the settings and end the editor once every file is written, and Cancel ends it. RunEditor's
   main loop calls HandleGadgetUp. */
#include "editor/editor.h"

#include "settings/settings.h"
#include "toolkit/gadgets.h"
#include "toolkit/library_set.h"
#include "toolkit/requesters.h"
#include "toolkit/windows.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/* What the two text fields showed when the editor last filled them or took them over. A field
   that still shows it was not edited, and its setting stays whole: the Stack field may hold a
   cut-off part of a wide number. */
static char ShownLogoText[LogoFieldChars + 1];
static int32_t ShownLogoKnown = 0;
static LONG ShownStack = 0;
static int32_t ShownStackKnown = 0;

static void NoteLogoField(struct Window *window) {
    struct Gadget *field = FindGadget(EditorGadgetList, LogoField);
    STRPTR text = NULL;
    ShownLogoKnown =
        field != NULL &&
        IGadTools->GT_GetGadgetAttrs(field, window, NULL, GTST_String, &text, TAG_DONE) == 1 &&
        text != NULL;
    if (ShownLogoKnown) {
        snprintf(ShownLogoText, sizeof ShownLogoText, "%s", text);
    }
}

static void NoteStackField(struct Window *window) {
    struct Gadget *field = FindGadget(EditorGadgetList, StackField);
    ShownStackKnown =
        field != NULL &&
        IGadTools->GT_GetGadgetAttrs(field, window, NULL, GTIN_Number, &ShownStack, TAG_DONE) == 1;
}

void NoteFieldContents(struct Window *window) {
    NoteLogoField(window);
    NoteStackField(window);
}

/* Takes the logo field's text into Settings when it differs from what the field was given. */
static void TakeLogoField(struct Window *window) {
    struct Gadget *field = FindGadget(EditorGadgetList, LogoField);
    STRPTR text = NULL;
    if (!ShownLogoKnown || field == NULL ||
        IGadTools->GT_GetGadgetAttrs(field, window, NULL, GTST_String, &text, TAG_DONE) != 1 ||
        text == NULL || strcmp(text, ShownLogoText) == 0) {
        return;
    }
    char *path = strdup(text);
    if (path == NULL) {
        return;
    }
    free(Settings.logoPath);
    Settings.logoPath = path;
    snprintf(ShownLogoText, sizeof ShownLogoText, "%s", path);
}

static void TakeStackField(struct Window *window) {
    struct Gadget *field = FindGadget(EditorGadgetList, StackField);
    LONG number = 0;
    if (!ShownStackKnown || field == NULL ||
        IGadTools->GT_GetGadgetAttrs(field, window, NULL, GTIN_Number, &number, TAG_DONE) != 1 ||
        number == ShownStack) {
        return;
    }
    Settings.stack = number;
    ShownStack = number;
}

/* A field may have been edited without Return, which sends no event: read both before
   writing. */
static void TakeTypedFields(struct Window *window) {
    TakeLogoField(window);
    TakeStackField(window);
}

static int32_t StoreChoice(int32_t *field) {
    *field = (int32_t)LastEvent.code;
    return 0;
}

/* The editor's messages: the platform's message requester over the editor window, with one
   button. The text goes in through "%s", so that a "%" in a path is shown as it stands. */
static void TellUser(const char *text) {
    struct EasyStruct message = {
        sizeof(struct EasyStruct), 0, "Brindmark Setup", "%s", "OK", NULL, NULL,
    };
    APTR args[1] = {(APTR)text};
    IIntuition->EasyRequestArgs(LastEvent.window, &message, NULL, args);
}

/* A path that the "Logo=" line could not carry whole is not taken: the file would give back a
   cut path, and the rest of it as lines of their own. Drawers nest, so the requester can give
   one. */
static int32_t ChangeLogo(int32_t *) {
    char *path = AskFilePath("Change startup path", NULL);
    if (path == NULL) {
        return 0;
    }
    if (!LogoPathFits(path)) {
        char text[160];
        snprintf(text, sizeof text,
                 "The chosen logo path cannot be kept:\nthe settings file carries a path of at"
                 " most\n%d characters, on one line.",
                 (int)LogoPathMax);
        free(path);
        TellUser(text);
        return 0;
    }
    struct Gadget *field = FindGadget(EditorGadgetList, LogoField);
    if (field != NULL) {
        IGadTools->GT_SetGadgetAttrs(field, LastEvent.window, NULL, GTST_String, path, TAG_DONE);
    }
    free(Settings.logoPath);
    Settings.logoPath = path;
    NoteLogoField(LastEvent.window);
    return 0;
}

static int32_t TakeLogo(int32_t *) {
    TakeLogoField(LastEvent.window);
    return 0;
}

static int32_t TakeStack(int32_t *) {
    TakeStackField(LastEvent.window);
    return 0;
}

/* The copies Save and Use write, in this order, each list ended by -1. */
static const int32_t SavedCopies[] = {PersistentSettings, LiveSettings, -1};
static const int32_t UsedCopies[] = {LiveSettings, -1};

enum { WriteReportSize = 512 };

/* Writes the copies in their order, each after a one-tick pause, so Save waits two ticks and Use
   one. When a write fails the editor stays open with every change in its window, so that the
   user can mend the cause and save again or leave with Cancell; the message names each file
   that could not be written and why, and where the settings now are when the copy in use was
   written but the lasting one was not. 1, to end the editor, when every copy was written. */
static int32_t WriteCopies(const int32_t *destinations) {
    char report[WriteReportSize] = "";
    int32_t liveWritten = 0;
    int32_t persistentFailed = 0;
    TakeTypedFields(LastEvent.window);
    for (const int32_t *destination = destinations; *destination >= 0; destination++) {
        IDOS->Delay(1);
        if (WriteSettings(*destination)) {
            liveWritten |= *destination == LiveSettings;
        } else {
            int error = errno;
            size_t used = strlen(report);
            persistentFailed |= *destination == PersistentSettings;
            snprintf(report + used, sizeof report - used, "%sCould not write %s%s:\n%s",
                     used > 0 ? "\n" : "", SettingsDirectories[*destination], SettingsFileName,
                     SettingsErrorText(error, 1));
        }
    }
    if (report[0] == '\0') {
        return 1;
    }
    if (liveWritten && persistentFailed) {
        size_t used = strlen(report);
        snprintf(report + used, sizeof report - used,
                 "\nThe settings are in use now,\nbut will not survive a restart.");
    }
    TellUser(report);
    return 0;
}

static int32_t SaveSettings(int32_t *) {
    return WriteCopies(SavedCopies);
}

static int32_t UseSettings(int32_t *) {
    return WriteCopies(UsedCopies);
}

static int32_t CancelSettings(int32_t *) {
    return 1;
}

struct GadgetUpAction {
    UWORD id; /* 0 ends the table */
    int32_t *field;
    int32_t (*act)(int32_t *field); /* 1 ends the editor */
};

/* The disabled gadgets (4, 5, 7) send nothing and have no row. */
/* clang-format off */
static const GadgetUpAction GadgetUpTable[] = {
    /* ID              field                  action */
    {TimeGadget,       &Settings.time,        StoreChoice},
    {BarSizeGadget,    &Settings.barSize,     StoreChoice},
    {ShowIconsGadget,  &Settings.showIcons,   StoreChoice},
    {CloseMenuGadget,  &Settings.autoClose,   StoreChoice},
    {MemoryGadget,     &Settings.memory,      StoreChoice},
    {ShowQuitGadget,   &Settings.showQuit,    StoreChoice},
    {ScreensGadget,    &Settings.showScreens, StoreChoice},
    {LogoButton,       NULL,                  ChangeLogo},
    {LogoField,        NULL,                  TakeLogo},
    {StackField,       NULL,                  TakeStack},
    {SaveButton,       NULL,                  SaveSettings},
    {UseButton,        NULL,                  UseSettings},
    {CancelButton,     NULL,                  CancelSettings},
    {0,                NULL,                  NULL},
};
/* clang-format on */

int32_t HandleGadgetUp(void) {
    const struct Gadget *gadget = (const struct Gadget *)LastEvent.address;
    if (gadget == NULL) {
        return 0;
    }
    for (const GadgetUpAction *action = GadgetUpTable; action->id != 0; action++) {
        if (action->id == gadget->GadgetID) {
            return action->act(action->field);
        }
    }
    return 0;
}
