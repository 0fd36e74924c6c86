/* Writes the whole of Settings as a new settings file, into ENVARC: (the copy that survives a
   restart) or ENV: (the copy in use now). The editor's Save writes both, its Use the live copy;
   the editor pauses a tick before each call. */
#include "settings/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

const char *const SettingsDirectories[2] = {"ENVARC:Brindmark/", "ENV:Brindmark/"};
const char SettingsFileName[] = "BrindmarkSetup.prefs";
const char SettingsBackupSuffix[] = ".bak";

/* The new file is written beside the old one under a temporary name of a small set, made of the
   file's name and a slot number: "<name>.<slot>.new". Each write takes the first slot no other
   write holds, so two editors saving at once never write into one file, and a write cut short
   leaves at most one name of the set, which the next write of that copy takes away. The names
   stay within the 30 characters of the platform's classic volumes. */
static const char TemporaryFormat[] = "%s.%d.new";
enum { TemporarySlots = 8, TemporaryNumberSize = 8 };
static_assert(sizeof SettingsFileName - 1 + sizeof ".7.new" - 1 <= 30,
              "a temporary's name fits a classic volume");

/* While other writes, and readers, use the same names at once, a write makes its temporary
   this many times, and tries this many times to put it in place: each try takes a few
   microseconds, and a reader holds the backup for about as long as it reads the file. */
enum { TemporaryTries = 8, ReplaceTries = 32, StaleBackupTries = 8 };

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

/* Whether a file stands under path, so that a backup beside it is not the only copy. */
static int32_t FileStands(const char *path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

/* Puts the complete new file under the name. A rename that replaces a file does it in one step.
   The platform's never replaces one: the old file is first moved to the backup name, the new one
   put under the name, and the backup removed once it is there. Either file is whole at every
   moment, under the name or, between two renames, under the backup name, where the reader finds
   it. A backup beside a whole file under the name is stale, left by a write cut short or by
   another write about to remove it, and goes. Other writes moving the same names at once make a
   step fail now and then; the write then starts over, a few times. The temporary is held open
   until it is in place, and closed either way. 0, with errno set, when the new file is not in
   place. */
static int32_t ReplaceFile(const char *temporary, FILE *held, const char *path,
                           const char *backup) {
    int error = EEXIST;
    int32_t placed = 0;
    for (int tries = 0; tries < ReplaceTries && !placed; tries++) {
        placed = rename(temporary, path) == 0;
        if (placed) {
            break;
        }
        error = errno;
        if (error != EEXIST) {
            break;
        }
        if (rename(path, backup) != 0) {
            error = errno;
            /* A backup beside the file is most often another write's, which removes it in a
               moment; one still there after a while was left by a write cut short. */
            if (error == EEXIST && tries >= StaleBackupTries && FileStands(path)) {
                remove(backup);
            } else if (error != EEXIST && error != ENOENT) {
                break;
            }
            continue;
        }
        placed = rename(temporary, path) == 0;
        if (placed) {
            break;
        }
        error = errno;
        /* Another write put its file under the name meanwhile, or the rename failed: the old
           file goes back unless a whole file stands there already. */
        if (rename(backup, path) != 0 && FileStands(path)) {
            remove(backup);
        }
        if (error != EEXIST) {
            break;
        }
    }
    /* In place, the file needs no holding: another write may move it aside at once, and its
       backup in use would not go. */
    fclose(held);
    if (!placed) {
        errno = error;
        return 0;
    }
    if (FileStands(path)) {
        remove(backup);
    }
    return 1;
}

static void NameTemporary(char *temporary, size_t size, const char *path, int slot) {
    snprintf(temporary, size, TemporaryFormat, path, slot);
}

/* Opens the temporary of the first free slot; "x" creates it or fails, so a name another write
   holds is never written into. When every slot is taken, those not in use are left by writes cut
   short: they go and the slots are tried once more. The slot taken goes into *slot. */
static FILE *OpenTemporary(char *temporary, size_t size, const char *path, int *slot) {
    for (int round = 0; round < 2; round++) {
        for (*slot = 0; *slot < TemporarySlots; (*slot)++) {
            NameTemporary(temporary, size, path, *slot);
            FILE *file = fopen(temporary, "wx");
            if (file != NULL || errno != EEXIST) {
                return file;
            }
        }
        for (int other = 0; other < TemporarySlots; other++) {
            NameTemporary(temporary, size, path, other);
            remove(temporary);
        }
    }
    errno = EEXIST;
    return NULL;
}

int32_t SettingsWriteUnderWay(const char *path) {
    size_t size = strlen(path) + sizeof TemporaryFormat + TemporaryNumberSize;
    char *temporary = (char *)malloc(size);
    int32_t found = 0;
    for (int slot = 0; temporary != NULL && slot < TemporarySlots && !found; slot++) {
        struct stat status;
        NameTemporary(temporary, size, path, slot);
        found = stat(temporary, &status) == 0;
    }
    free(temporary);
    return found;
}

/* Takes away the temporaries of the other slots once the new file is in place: whatever a write
   cut short left does not outlive the next write of that copy. The temporary of a write under
   way is in use, and stays. */
static void RemoveOtherTemporaries(char *temporary, size_t size, const char *path, int slot) {
    for (int other = 0; other < TemporarySlots; other++) {
        if (other != slot) {
            NameTemporary(temporary, size, path, other);
            remove(temporary);
        }
    }
}

/* 0 when path may be replaced: nothing is there, or a file. Anything else, a drawer above all,
   stays as it is: errno says why. The file's protection goes into *mode, -1 when there is no
   file. */
static int32_t CheckOldFile(const char *path, long *mode) {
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
    *mode = (long)(status.st_mode & 07777);
    return 0;
}

int32_t LogoPathFits(const char *path) {
    return strlen(path) <= LogoPathMax && strchr(path, '\n') == NULL;
}

/* Writes Settings into a new temporary with the protection mode (none when -1) and opens it again
   for reading: held open, the closed temporary is in use, so no other write takes it for one left
   by a write cut short, and none can put a file of its own under its name until it is moved. The
   held stream, or NULL with errno set. A temporary taken away before it was held (ENOENT, or
   EBUSY when another write made it anew) is made again, a few times. */
static FILE *WriteTemporary(const char *path, char *temporary, size_t temporarySize, long mode,
                            int *slot) {
    int error = 0;
    for (int tries = 0; tries < TemporaryTries; tries++) {
        FILE *file = OpenTemporary(temporary, temporarySize, path, slot);
        if (file == NULL) {
            return NULL;
        }
        if (mode >= 0 && chmod(temporary, (mode_t)mode) != 0) {
            error = errno;
            fclose(file);
        } else if (!WriteSettingsFile(file)) {
            error = errno;
        } else {
            FILE *held = fopen(temporary, "r");
            if (held != NULL) {
                return held;
            }
            error = errno;
        }
        if (error != ENOENT && error != EBUSY) {
            remove(temporary);
            break;
        }
    }
    errno = error;
    return NULL;
}

/* Writes Settings into a new temporary with the old file's protection and puts it under path;
   0, with errno set, when the old file is kept. */
static int32_t WriteSettingsAt(const char *path, char *temporary, size_t temporarySize,
                               const char *backup) {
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
    /* A temporary that another write took for its own and moved into place (ENOENT) was a
       whole file of that write's: this one is made again. */
    for (int tries = 0; tries < TemporaryTries; tries++) {
        int slot = 0;
        FILE *held = WriteTemporary(path, temporary, temporarySize, mode, &slot);
        if (held == NULL) {
            return 0;
        }
        int32_t replaced = ReplaceFile(temporary, held, path, backup);
        error = errno;
        if (replaced) {
            RemoveOtherTemporaries(temporary, temporarySize, path, slot);
            return 1;
        }
        remove(temporary);
        if (error != ENOENT) {
            break;
        }
    }
    errno = error;
    return 0;
}

int32_t WriteSettings(int32_t destination) {
    const char *directory = SettingsDirectories[destination];
    size_t pathSize = strlen(directory) + strlen(SettingsFileName) + 2;
    size_t temporarySize = pathSize + sizeof TemporaryFormat + TemporaryNumberSize;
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
