/* Writes the whole of Settings as a new settings file, into ENVARC: (the copy that survives a
   restart) or ENV: (the copy in use now). The editor's Save writes both, its Use the live copy;
   the editor pauses a tick before each call. */
#include "settings/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

const char *const SettingsDirectories[2] = {"ENVARC:Brindmark/", "ENV:Brindmark/"};
const char SettingsFileName[] = "BrindmarkSetup.prefs";
const char SettingsBackupSuffix[] = ".bak";

/* The new file is written beside the old one under a name of its own, made of the file's name,
   the process and a count of the process's writes, so that two editors saving at once never
   write into one file: "<name>.<process>.<count>.new". */
static const char TemporaryFormat[] = "%s.%ld.%ld.new";
enum { TemporaryNumbersSize = 2 * 21 };
static long TemporaryCount = 0;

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
    {"Logo=%s\n", LogoValue, NULL, NULL, 1},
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
    case LogoValue:
        return fprintf(file, line->format, Settings.logoPath);
    case LabelValue:
        return fprintf(file, line->format, line->labels[*line->field]);
    case NumberValue:
        return fprintf(file, line->format, (int)*line->field);
    }
    return EOF;
}

/* 1 when every line reached the file and the file closed cleanly; the file is closed either way.
   On 0 errno says why the first step failed. */
static int32_t WriteSettingsFile(FILE *file) {
    int error = 0;
    errno = 0;
    for (const SettingsLine *line = SettingsLines; line->format != NULL && error == 0; ++line) {
        if (line->onlyWithLogo && Settings.logoPath == NULL) {
            continue;
        }
        if (WriteSettingsLine(file, line) < 0 || ferror(file)) {
            error = errno != 0 ? errno : EIO;
        }
    }
    /* A full volume often shows only here, when the last buffered lines go out. */
    if (fclose(file) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    errno = error;
    return error == 0;
}

/* Puts the complete new file under the name. POSIX rename replaces an existing file in one
   step, but the C standard leaves open whether rename may replace one at all. When it refuses,
   the old file is first moved to the backup name, the new one put under the name, and the
   backup removed only once it is there; if the new one cannot be put there, the old one goes
   back. Either file is complete at every moment, under the name or, for the short time between
   two renames, under the backup name, where the reader finds it. 0, with errno set, when the
   old file is kept. */
static int32_t ReplaceFile(const char *temporary, const char *path, const char *backup) {
    if (rename(temporary, path) == 0) {
        /* A backup still there is left by a write cut short between its renames. */
        remove(backup);
        return 1;
    }
    int error = errno;
    if (rename(path, backup) != 0) {
        remove(temporary);
        errno = error;
        return 0;
    }
    if (rename(temporary, path) != 0) {
        error = errno;
        rename(backup, path);
        remove(temporary);
        errno = error;
        return 0;
    }
    remove(backup);
    return 1;
}

/* Opens a temporary of this process's own for the new file. "x" creates it or fails: a name
   left over by another run is passed over, never written into. */
static FILE *OpenTemporary(char *temporary, size_t size, const char *path) {
    for (int tries = 0; tries < 100; tries++) {
        TemporaryCount++;
        snprintf(temporary, size, TemporaryFormat, path, (long)getpid(), TemporaryCount);
        FILE *file = fopen(temporary, "wx");
        if (file != NULL || errno != EEXIST) {
            return file;
        }
    }
    return NULL;
}

int32_t LogoPathFits(const char *path) {
    return strlen(path) <= LogoPathMax && strchr(path, '\n') == NULL;
}

/* Writes Settings into a new temporary and puts it under path; 0, with errno set, when the old
   file is kept. */
static int32_t WriteSettingsAt(const char *path, char *temporary, size_t temporarySize,
                               const char *backup) {
    /* The reader would take the path back cut, and the rest of it for lines of their own. */
    if (Settings.logoPath != NULL && !LogoPathFits(Settings.logoPath)) {
        errno = strlen(Settings.logoPath) > LogoPathMax ? ENAMETOOLONG : EINVAL;
        return 0;
    }
    FILE *file = OpenTemporary(temporary, temporarySize, path);
    if (file == NULL) {
        return 0;
    }
    if (!WriteSettingsFile(file)) {
        int error = errno;
        remove(temporary);
        errno = error;
        return 0;
    }
    return ReplaceFile(temporary, path, backup);
}

int32_t WriteSettings(int32_t destination) {
    const char *directory = SettingsDirectories[destination];
    size_t pathSize = strlen(directory) + strlen(SettingsFileName) + 2;
    size_t temporarySize = pathSize + sizeof TemporaryFormat + TemporaryNumbersSize;
    size_t backupSize = pathSize + strlen(SettingsBackupSuffix);
    char *path = (char *)malloc(pathSize);
    char *temporary = (char *)malloc(temporarySize);
    char *backup = (char *)malloc(backupSize);
    int32_t written = 0;
    int error = ENOMEM;
    if (path != NULL && temporary != NULL && backup != NULL) {
        snprintf(path, pathSize, "%s%s", directory, SettingsFileName);
        snprintf(backup, backupSize, "%s%s", path, SettingsBackupSuffix);
        errno = 0;
        written = WriteSettingsAt(path, temporary, temporarySize, backup);
        /* A C library that sets no errno still says that something failed. */
        error = errno != 0 ? errno : EIO;
    }
    if (!written) {
        printf("Could not write %s%s: %s\n", directory, SettingsFileName, strerror(error));
    }
    free(backup);
    free(temporary);
    free(path);
    errno = written ? 0 : error;
    return written;
}
