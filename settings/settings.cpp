/* The settings record with its start values and the label tables of its choices. The editor's
   cycle gadgets show these labels; the reader and the writer turn them into indexes and back. */
#include "settings/settings.h"

#include <cstddef>
#include <cstring>

SettingsRecord Settings = {
    NULL,  /* logoPath: none until the first reading */
    0,     /* openDelay */
    0,     /* closeDelay */
    30000, /* stack */
    0,     /* barSize: "Large" */
    1,     /* time: "On" */
    1,     /* memory: "Classic" */
    1,     /* showScreens: "On" */
    0,     /* showIcons: "Off" */
    1,     /* onlyIcons: "Only Icons" */
    1,     /* autoClose: "When you select" */
    1,     /* showQuit: "On" */
};

ChoiceLabels OffOnLabels = {"Off", "On", NULL};
ChoiceLabels BarSizeLabels = {"Large", "Small", NULL};
ChoiceLabels MemoryLabels = {"Off", "Classic", "RGB", NULL};
ChoiceLabels OnlyIconsLabels = {"All files", "Only Icons", NULL};
ChoiceLabels AutoCloseLabels = {"Never", "When you select", NULL};

/* Only A to Z fold, whatever the locale: the start bar compares its keys and labels this way. */
char FoldLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

int32_t EqualIgnoringCase(const char *a, const char *b) {
    size_t i = 0;
    while (a[i] != '\0' && FoldLetter(a[i]) == FoldLetter(b[i])) {
        ++i;
    }
    return a[i] == '\0' && b[i] == '\0';
}

int32_t EqualIgnoringCaseFor(const char *a, const char *b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (FoldLetter(a[i]) != FoldLetter(b[i])) {
            return 0;
        }
    }
    return 1;
}

/* Whether text, of length characters or ended earlier by a NUL, is label. */
static int32_t IsLabel(const char *label, const char *text, size_t length) {
    size_t i = 0;
    for (; label[i] != '\0'; i++) {
        if (i == length || FoldLetter(label[i]) != FoldLetter(text[i])) {
            return 0;
        }
    }
    return i == length || text[i] == '\0';
}

int32_t LabelIndexFor(const char *const *labels, const char *text, size_t length) {
    for (int32_t i = 0; labels[i] != NULL; ++i) {
        if (IsLabel(labels[i], text, length)) {
            return i;
        }
    }
    return 0;
}

int32_t LabelIndex(const char *const *labels, const char *text) {
    return LabelIndexFor(labels, text, strlen(text));
}
