/* Writes the whole of Settings as a new settings file, into ENVARC: (the copy that survives a
   restart) or ENV: (the copy in use now). The editor's Save writes both, its Use the live copy;
   the editor pauses a tick before each call. The new file is written under a temporary name
   beside the old one and put in its place whole (settings/beside.cpp tells the names). */
#include "settings/beside.h"
#include "settings/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

const char *const SettingsDirectories[2] = {"ENVARC:Brindmark/", "ENV:Brindmark/"};
const char SettingsFileName[] = "BrindmarkSetup.prefs";
static_assert(sizeof SettingsFileName - 1 + sizeof ".new" - 1 <= 30,
              "a temporary's name fits a classic volume");

/* The renames of a save that other programs refuse now and then (a C library that will not
   rename onto a name that is taken, or gives way to another rename) are tried this many times. */
enum { RenameTries = 8, TakenTries = 3 };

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

/* Writes the lines of Settings; 1 when every line reached the stream and the stream reached the
   disk. On 0 errno says why the first step failed. The stream stays open. */
static int32_t WriteSettingsLines(FILE *file) {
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
    /* A full volume often shows only here, when the buffered lines go out. */
    if (error == 0 && fflush(file) != 0) {
        error = errno != 0 ? errno : EIO;
    }
    errno = error;
    return error == 0;
}

/* 0 when path may be replaced: nothing is there, or a file its protection lets us write.
   Anything else stays as it is: a drawer (EISDIR), what is no file (ENXIO), a file protected
   against writing (EACCES), whoever runs the editor. The file's protection goes into *mode, -1
   when there is no file. */
static int CheckOldFile(const char *path, long *mode) {
    struct stat status;
    *mode = -1;
    if (stat(path, &status) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (S_ISDIR(status.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(status.st_mode)) {
        return ENXIO;
    }
    if ((status.st_mode & S_IWUSR) == 0) {
        return EACCES;
    }
    *mode = (long)(status.st_mode & 07777);
    return 0;
}

int32_t LogoPathFits(const char *path) {
    return strlen(path) <= LogoPathMax && strchr(path, '\n') == NULL;
}

/* Makes the temporary and holds it: "x" makes it or fails, so a name another save holds is never
   written into. While another save holds it, the wait is for that save; one no save holds was
   left by a save cut short, which is put right first. The held stream, or NULL with errno set
   (EBUSY when the other save outlasted the wait). */
static FILE *TakeTemporary(const char *path, const char *temporary) {
    int32_t paused = 0;
    int32_t quickTries = 0;
    for (;;) {
        FILE *file = fopen(temporary, "wx");
        if (file != NULL || (errno != EEXIST && errno != EBUSY)) {
            return file;
        }
        /* A leftover taken care of frees the name at once; one that comes back again and again
           is a save's after all. */
        if (TakeCareOfLeftover(path, temporary) == LeftoverHeld || ++quickTries > 4) {
            quickTries = 0;
            if (!PauseForHold(&paused)) {
                errno = EBUSY;
                return NULL;
            }
        }
    }
}

/* Whether the temporary's name still leads to the file this save holds. Nothing removes a held
   file, so no other save can make one of its own under the name; a volume that let that happen
   all the same must not have the other save's file, still being written, put in place. 1 when
   the handle cannot tell. */
static int32_t TemporaryIsOurs(FILE *held, const char *temporary) {
    struct stat mine;
    struct stat named;
    if (fstat(fileno(held), &mine) != 0) {
        return 1;
    }
    return stat(temporary, &named) == 0 && named.st_dev == mine.st_dev &&
           named.st_ino == mine.st_ino;
}

/* Puts the held temporary, whole and on the disk, under path. A rename that replaces a file does
   it in one step. The platform's never replaces one: the old file is moved to the backup name
   first, the new one put under the name, and the old one goes once the caller has let the new
   one go. At every moment a whole file stands under the name, or the old one under the backup
   name beside the whole temporary, which the next start takes for the file. A stale backup that
   another program holds is waited for, as long as any hold. 1 when the new file is in place,
   *movedAside when the old one waits under the backup name; 0 with errno set when it is not,
   *keep when the temporary is the only whole file left, ENOENT when the temporary's name was
   taken from this save. */
static int32_t PlaceTemporary(FILE *held, const char *temporary, const char *path,
                              const char *backup, int32_t *movedAside, int32_t *keep) {
    int32_t paused = 0;
    int error = EEXIST;
    *movedAside = 0;
    *keep = 0;
    for (int tries = 0; tries < RenameTries; tries++) {
        if (!TemporaryIsOurs(held, temporary)) {
            error = ENOENT;
            break;
        }
        if (rename(temporary, path) == 0) {
            *keep = 0;
            return 1;
        }
        error = errno;
        if (error != EEXIST) {
            break;
        }
        if (rename(path, backup) != 0) {
            error = errno;
            /* The file went meanwhile: the name is free for the new one. */
            if (error == ENOENT) {
                continue;
            }
            if (error != EEXIST) {
                break;
            }
            /* A stale backup is in the way; one another program holds keeps the save waiting. */
            if (remove(backup) != 0 && errno == EBUSY) {
                tries--;
                if (!PauseForHold(&paused)) {
                    error = EBUSY;
                    break;
                }
            }
            continue;
        }
        *movedAside = 1;
        if (TemporaryIsOurs(held, temporary) && rename(temporary, path) == 0) {
            *keep = 0;
            return 1;
        }
        error = errno;
        /* The old file goes back; if it cannot, the temporary is what stands for the file. */
        *movedAside = rename(backup, path) != 0;
        *keep = *movedAside && !FileStands(path);
        if (error != EEXIST) {
            break;
        }
    }
    errno = error;
    return 0;
}

/* Writes Settings into the temporary, with the old file's protection, and puts it under path;
   0, with errno set, when the old file is kept. The temporary is held from its making to its
   place, so its name is this save's alone until then: no other save makes or removes one under
   it. */
static int32_t WriteSettingsAt(const char *path, const char *temporary, const char *backup) {
    /* The reader would take the path back cut, and the rest of it for lines of their own. */
    if (Settings.logoPath != NULL && !LogoPathFits(Settings.logoPath)) {
        errno = strlen(Settings.logoPath) > LogoPathMax ? ENAMETOOLONG : EINVAL;
        return 0;
    }
    long mode = -1;
    int error = CheckOldFile(path, &mode);
    if (error != 0) {
        errno = error;
        return 0;
    }
    /* A temporary whose name was taken from this save (which a volume should never let happen)
       is made again, a few times: the name is another save's now, and is left alone. */
    int32_t placed = 0;
    int32_t movedAside = 0;
    for (int tries = 0; tries < TakenTries && !placed; tries++) {
        FILE *held = TakeTemporary(path, temporary);
        if (held == NULL) {
            return 0;
        }
        TidyBesideFile(path, 1);
        /* Readable by its owner while a save is under way, so that others can tell it held; a
           protection without that goes on through the handle once the file is in place. */
        int32_t written = (mode < 0 || chmod(temporary, (mode_t)(mode | S_IRUSR)) == 0) &&
                          WriteSettingsLines(held);
        int32_t keep = 0;
        placed = written && PlaceTemporary(held, temporary, path, backup, &movedAside, &keep);
        error = errno;
        if (placed && mode >= 0 && (mode & S_IRUSR) == 0) {
            fchmod(fileno(held), (mode_t)mode);
        }
        int32_t taken = !placed && !TemporaryIsOurs(held, temporary);
        fclose(held);
        if (!placed && !keep && !taken) {
            remove(temporary);
        }
        if (!placed && !taken) {
            break;
        }
    }
    /* The old file, once the new one is let go; one another program still holds goes at the
       next save or start. */
    if (placed && movedAside) {
        remove(backup);
    }
    errno = placed ? 0 : error;
    return placed;
}

int32_t WriteSettings(int32_t destination) {
    const char *directory = SettingsDirectories[destination];
    size_t pathSize = strlen(directory) + strlen(SettingsFileName) + 2;
    char *path = (char *)malloc(pathSize);
    char *temporary = NULL;
    char *backup = NULL;
    if (path != NULL) {
        snprintf(path, pathSize, "%s%s", directory, SettingsFileName);
        temporary = NameBeside(path, SettingsTemporarySuffix);
        backup = NameBeside(path, SettingsBackupSuffix);
    }
    int32_t written = 0;
    int error = ENOMEM;
    if (temporary != NULL && backup != NULL) {
        errno = 0;
        written = WriteSettingsAt(path, temporary, backup);
        /* A C library that sets no errno still says that something failed. */
        error = errno != 0 ? errno : EIO;
    }
    if (!written) {
        printf("Could not write %s%s: %s\n", directory, SettingsFileName,
               SettingsErrorText(error, 1));
    }
    free(backup);
    free(temporary);
    free(path);
    errno = written ? 0 : error;
    return written;
}

void RepairSettingsFile(int32_t destination) {
    const char *directory = SettingsDirectories[destination];
    size_t pathSize = strlen(directory) + strlen(SettingsFileName) + 2;
    char *path = (char *)malloc(pathSize);
    if (path != NULL) {
        snprintf(path, pathSize, "%s%s", directory, SettingsFileName);
        TidyBesideFile(path, 0);
    }
    free(path);
}
