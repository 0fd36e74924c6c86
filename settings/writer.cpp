/* Writes the whole of Settings as a new settings file, into ENVARC: (the copy that survives a
   restart) or ENV: (the copy in use now). The editor's Save writes both, its Use the live copy;
   the editor pauses a tick before each call. */
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *const SettingsDirectories[2] = {"ENVARC:Brindmark/", "ENV:Brindmark/"};
const char SettingsFileName[] = "BrindmarkSetup.prefs";

/* The new file is made under this name beside the old one and renamed over it once complete. */
static const char NewFileSuffix[] = ".new";

enum LineValue { NoValue, LogoValue, LabelValue, NumberValue };

struct SettingsLine {
    const char *format;
    LineValue value;
    const char *const *labels;
    const int32_t *field;
    int32_t onlyWithLogo;
};

/* The lines of the file, in their order.
   {format, value, labels, field, only when a logo path is set} */
static const SettingsLine SettingsLines[] = {
    {"Time=%s\n", LabelValue, OffOnLabels, &Settings.time, 0},
    {"Bar size=%s\n", LabelValue, BarSizeLabels, &Settings.barSize, 0},
    {"Memory=%s\n", LabelValue, MemoryLabels, &Settings.memory, 0},
    {"Show screens=%s\n", LabelValue, OffOnLabels, &Settings.showScreens, 0},
    {";------------------------------------------\n", NoValue, NULL, NULL, 1},
    {"Logo=%.*s\n", LogoValue, NULL, NULL, 1},
    {";------------------------------------------\n", NoValue, NULL, NULL, 0},
    {"Show Icons=%s\n", LabelValue, OffOnLabels, &Settings.showIcons, 0},
    {"Only Icons=%s\n", LabelValue, OnlyIconsLabels, &Settings.onlyIcons, 0},
    {"Auto Close=%s\n", LabelValue, AutoCloseLabels, &Settings.autoClose, 0},
    {"Show Quit=%s\n", LabelValue, OffOnLabels, &Settings.showQuit, 0},
    {"Open Delay=%i\n", NumberValue, NULL, &Settings.openDelay, 0},
    {"Close Delay=%i\n", NumberValue, NULL, &Settings.closeDelay, 0},
    {";------------------------------------------\n", NoValue, NULL, NULL, 0},
    {"Stack=%i\n", NumberValue, NULL, &Settings.stack, 0},
    {NULL, NoValue, NULL, NULL, 0},
};

static int WriteSettingsLine(FILE *file, const SettingsLine *line) {
    switch (line->value) {
    case NoValue:
        return fputs(line->format, file);
    case LogoValue: {
        /* A line break in the path would start a line of its own that the reader takes for a
           key, so the path is written only up to its first newline. A carriage return stays:
           it adds no line, and a file with CR LF line ends carries one there anyway. */
        int length = (int)strcspn(Settings.logoPath, "\n");
        return fprintf(file, line->format, length, Settings.logoPath);
    }
    case LabelValue:
        return fprintf(file, line->format, line->labels[*line->field]);
    case NumberValue:
        return fprintf(file, line->format, (int)*line->field);
    }
    return EOF;
}

/* 1 when every line reached the file and the file closed cleanly; the file is closed either way. */
static int32_t WriteSettingsFile(FILE *file) {
    int32_t written = 1;
    for (const SettingsLine *line = SettingsLines; line->format != NULL && written; ++line) {
        if (line->onlyWithLogo && Settings.logoPath == NULL) {
            continue;
        }
        written = WriteSettingsLine(file, line) >= 0;
    }
    if (ferror(file)) {
        written = 0;
    }
    /* A full volume often shows only here, when the last buffered lines go out. */
    if (fclose(file) != 0) {
        written = 0;
    }
    return written;
}

enum Replacement { NewFileInPlace, OldFileKept, NewFileLeftBeside };

/* Puts the complete new file in place of the old one. POSIX rename replaces an existing file in
   one step, but the C standard leaves open whether rename may replace one at all: when it
   refuses, the old file is removed and the rename tried again. The new content is complete in
   the temporary by then, so nothing is lost, though the name stands empty for that moment. Once
   the old file is gone the temporary is the only complete copy, so it stays even if the second
   rename fails; otherwise a failed replacement takes the temporary away. */
static Replacement ReplaceFile(const char *newPath, const char *path) {
    if (rename(newPath, path) == 0) {
        return NewFileInPlace;
    }
    if (remove(path) != 0) {
        remove(newPath);
        return OldFileKept;
    }
    return rename(newPath, path) == 0 ? NewFileInPlace : NewFileLeftBeside;
}

int32_t WriteSettings(int32_t destination) {
    const char *directory = SettingsDirectories[destination];
    size_t pathSize = strlen(directory) + strlen(SettingsFileName) + 2;
    char *path = (char *)malloc(pathSize);
    char *newPath = (char *)malloc(pathSize + strlen(NewFileSuffix));
    if (path == NULL || newPath == NULL) {
        printf("Could not write %s%s\n", directory, SettingsFileName);
        free(path);
        free(newPath);
        return 0;
    }
    snprintf(path, pathSize, "%s%s", directory, SettingsFileName);
    snprintf(newPath, pathSize + strlen(NewFileSuffix), "%s%s", path, NewFileSuffix);

    /* The old file is replaced only by a complete new one: a write that fails on the way leaves
       the old one and takes the half-written one away. */
    Replacement replacement = OldFileKept;
    FILE *file = fopen(newPath, "w");
    if (file != NULL) {
        if (WriteSettingsFile(file)) {
            replacement = ReplaceFile(newPath, path);
        } else {
            remove(newPath);
        }
    }
    if (replacement == OldFileKept) {
        printf("Could not write %s\n", path);
    } else if (replacement == NewFileLeftBeside) {
        printf("Could not write %s; the new settings are in %s\n", path, newPath);
    }
    free(newPath);
    free(path);
    return replacement == NewFileInPlace;
}
