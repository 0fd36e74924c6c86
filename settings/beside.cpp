/* The names a save keeps beside the settings file, and what a save cut short leaves there.

   A save writes its new file under one temporary name, "<name>.new", and holds it open from the
   moment it makes it until the file is in place: the hold is what keeps every other save off the
   name, since no second one can make a file under a name that is taken, and no one can remove a
   file that is held. A temporary that no one holds was left by a save cut short. Earlier
   versions named theirs "<name>.<slot>.new" and "<name>.<process>.<count>.new"; those are taken
   care of alike. The backup, "<name>.bak", holds the old file only while a save moves it aside:
   found by anyone but that save, it is stale. */
#include "settings/beside.h"

#include "settings/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

const char SettingsBackupSuffix[] = ".bak";
const char SettingsTemporarySuffix[] = ".new";

enum { MicrosPerTick = 1000000 / 50 };

int32_t PauseForHold(int32_t *paused) {
    if (*paused >= HoldWaitTicks) {
        return 0;
    }
    /* The C library's pause: dos.library's Delay would be the host's virtual clock in a scripted
       run, and a wait on another program must take real time. */
    usleep(MicrosPerTick);
    (*paused)++;
    return 1;
}

char *NameBeside(const char *path, const char *suffix) {
    size_t size = strlen(path) + strlen(suffix) + 1;
    char *name = (char *)malloc(size);
    if (name != NULL) {
        snprintf(name, size, "%s%s", path, suffix);
    }
    return name;
}

int32_t FileStands(const char *path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

/* The longest file the writer writes: its lines, the longest logo path and room to spare. */
enum { WholeFileMax = 2048 };

/* Whether the file is a complete one of the writer's: its first line the time, its last the
   stack size with its newline, and 13 or 15 lines. A file cut anywhere lacks the last line, which
   comes once and last, or its newline. */
static int32_t FileIsWhole(FILE *file) {
    char *text = (char *)malloc(WholeFileMax);
    if (text == NULL) {
        return 0;
    }
    size_t length = fread(text, 1, WholeFileMax, file);
    int32_t whole = length > 0 && length < WholeFileMax && text[length - 1] == '\n' &&
                    strncmp(text, "Time=", 5) == 0;
    size_t lines = 0;
    size_t last = 0;
    for (size_t i = 0; whole && i < length; i++) {
        if (text[i] == '\n') {
            lines++;
            if (i + 1 < length) {
                last = i + 1;
            }
        }
    }
    whole = whole && (lines == 13 || lines == 15) && strncmp(text + last, "Stack=", 6) == 0;
    free(text);
    return whole;
}

/* Whether a temporary no save holds, open as left, stands for the missing file: a save was cut
   short between moving the old file aside and putting the new one, whole, in its place. One
   left beside no backup never got that far; the file it was for may since have been deleted. */
static int32_t StandsForTheFile(const char *path, FILE *left) {
    char *backup = NameBeside(path, SettingsBackupSuffix);
    int32_t stands = backup != NULL && !FileStands(path) && FileStands(backup) && FileIsWhole(left);
    free(backup);
    return stands;
}

FILE *OpenLeftoverInPlace(const char *path, int32_t *underWay) {
    char *temporary = NameBeside(path, SettingsTemporarySuffix);
    FILE *left = temporary != NULL ? fopen(temporary, "r") : NULL;
    *underWay = temporary != NULL && left == NULL && errno == EBUSY;
    free(temporary);
    if (left != NULL && !(StandsForTheFile(path, left) && fseek(left, 0, SEEK_SET) == 0)) {
        fclose(left);
        left = NULL;
    }
    return left;
}

LeftoverState TakeCareOfLeftover(const char *path, const char *temporary) {
    FILE *left = fopen(temporary, "r");
    if (left == NULL) {
        /* One that cannot be read (no save leaves such a one) goes all the same. */
        if (errno == EBUSY) {
            return LeftoverHeld;
        }
        if (errno == ENOENT || remove(temporary) != 0) {
            return errno == EBUSY ? LeftoverHeld : LeftoverGone;
        }
        return LeftoverTakenCare;
    }
    /* While this reading holds it, no save can make a temporary under its name, and no one
       removes it: what it is stays what it was looked at. */
    int32_t restored = StandsForTheFile(path, left) && rename(temporary, path) == 0;
    fclose(left);
    if (!restored) {
        remove(temporary);
    }
    return LeftoverTakenCare;
}

/* The drawer of path, as opendir takes it: "ENV:Brindmark" for "ENV:Brindmark/x", "ENV:" for
   "ENV:x", "." for "x". A new heap text, or NULL. */
static char *DrawerOf(const char *path) {
    const char *slash = strrchr(path, '/');
    const char *colon = strchr(path, ':');
    size_t length = slash != NULL   ? (size_t)(slash - path)
                    : colon != NULL ? (size_t)(colon - path) + 1
                                    : 0;
    char *drawer = (char *)malloc(length + 2);
    if (drawer != NULL) {
        memcpy(drawer, length > 0 ? path : ".", length > 0 ? length : 1);
        drawer[length > 0 ? length : 1] = '\0';
    }
    return drawer;
}

/* The file's name within its drawer. */
static const char *NameOf(const char *path) {
    const char *slash = strrchr(path, '/');
    const char *colon = strchr(path, ':');
    return slash != NULL ? slash + 1 : colon != NULL ? colon + 1 : path;
}

/* What an entry of the drawer is to the file called name. */
enum EntryKind { OtherEntry, FileEntry, BackupEntry, TemporaryEntry, EarlierTemporaryEntry };

static EntryKind KindOfEntry(const char *entry, const char *name) {
    size_t nameLength = strlen(name);
    size_t length = strlen(entry);
    if (length < nameLength || !EqualIgnoringCaseFor(entry, name, nameLength)) {
        return OtherEntry;
    }
    const char *rest = entry + nameLength;
    if (*rest == '\0') {
        return FileEntry;
    }
    if (EqualIgnoringCase(rest, SettingsBackupSuffix)) {
        return BackupEntry;
    }
    if (EqualIgnoringCase(rest, SettingsTemporarySuffix)) {
        return TemporaryEntry;
    }
    /* ".<slot>.new" or ".<process>.<count>.new": digits and dots between the two. */
    size_t restLength = length - nameLength;
    size_t suffixLength = strlen(SettingsTemporarySuffix);
    if (restLength < 2 + suffixLength || rest[0] != '.' ||
        !EqualIgnoringCase(rest + restLength - suffixLength, SettingsTemporarySuffix)) {
        return OtherEntry;
    }
    for (size_t i = 1; i < restLength - suffixLength; i++) {
        if (!((rest[i] >= '0' && rest[i] <= '9') || (rest[i] == '.' && rest[i - 1] != '.'))) {
            return OtherEntry;
        }
    }
    return EarlierTemporaryEntry;
}

/* The path of an entry of the drawer, "<drawer>/<entry>" or "<volume>:<entry>"; a heap text. */
static char *EntryPath(const char *path, const char *entry) {
    size_t drawerLength = (size_t)(NameOf(path) - path);
    size_t size = drawerLength + strlen(entry) + 1;
    char *entryPath = (char *)malloc(size);
    if (entryPath != NULL) {
        snprintf(entryPath, size, "%.*s%s", (int)drawerLength, path, entry);
    }
    return entryPath;
}

void TidyBesideFile(const char *path, int32_t holding) {
    char *drawer = DrawerOf(path);
    DIR *listing = drawer != NULL ? opendir(drawer) : NULL;
    free(drawer);
    if (listing == NULL) {
        return;
    }
    const char *name = NameOf(path);
    int32_t backupListed = 0;
    int32_t underWay = 0;
    struct dirent *entry;
    while (!underWay && (entry = readdir(listing)) != NULL) {
        EntryKind kind = KindOfEntry(entry->d_name, name);
        if (kind == BackupEntry) {
            backupListed = 1;
        } else if ((kind == TemporaryEntry && !holding) || kind == EarlierTemporaryEntry) {
            char *temporary = EntryPath(path, entry->d_name);
            underWay = temporary != NULL && TakeCareOfLeftover(path, temporary) == LeftoverHeld &&
                       kind == TemporaryEntry;
            free(temporary);
        }
    }
    closedir(listing);
    /* With no save under way, a backup is stale: a save cut short while its old file was aside
       left a whole temporary too, which is the file now. */
    char *backup = backupListed && !underWay ? NameBeside(path, SettingsBackupSuffix) : NULL;
    if (backup != NULL) {
        remove(backup);
    }
    free(backup);
}

int32_t NameStands(const char *path) {
    char *drawer = DrawerOf(path);
    DIR *listing = drawer != NULL ? opendir(drawer) : NULL;
    free(drawer);
    if (listing == NULL) {
        return 0;
    }
    const char *name = NameOf(path);
    int32_t stands = 0;
    struct dirent *entry;
    while (!stands && (entry = readdir(listing)) != NULL) {
        stands = KindOfEntry(entry->d_name, name) == FileEntry;
    }
    closedir(listing);
    return stands;
}

const char *SettingsErrorText(int error, int32_t writing) {
    if (error == EBUSY) {
        return "object in use";
    }
    if (error == EACCES) {
        return writing ? "file is write protected" : "file is read protected";
    }
    return strerror(error);
}
