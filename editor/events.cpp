/* What the editor does with a gadget-up event: a choice goes into Settings, the Logo button
   picks a new logo path, the two text fields hand over what the user typed, and Save, Use and
   Cancel end the editor. RunEditor's main loop calls HandleGadgetUp. */
#include "editor/editor.h"

#include "settings/settings.h"
#include "toolkit/gadgets.h"
#include "toolkit/library_set.h"
#include "toolkit/requesters.h"
#include "toolkit/windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

/* What the two text fields showed when the editor last filled them or took them over. A field
   that still shows it was not edited, and its setting stays whole: the field may hold only the
   first 200 characters of a longer path, or a cut-off part of a wide number. */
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

static int32_t ChangeLogo(int32_t *) {
    char *path = AskFilePath("Change startup path", NULL);
    if (path == NULL) {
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

/* Each write follows a one-tick pause, so Save waits two ticks and Use one. The editor ends
   whether the writes worked or not: WriteSettings says itself which file it could not write. */
static int32_t SaveSettings(int32_t *) {
    TakeTypedFields(LastEvent.window);
    IDOS->Delay(1);
    WriteSettings(PersistentSettings);
    IDOS->Delay(1);
    WriteSettings(LiveSettings);
    return 1;
}

static int32_t UseSettings(int32_t *) {
    TakeTypedFields(LastEvent.window);
    IDOS->Delay(1);
    WriteSettings(LiveSettings);
    return 1;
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
