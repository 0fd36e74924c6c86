/* The settings record of the start bar, its choice labels, and the file that carries it.
   The editor loads the record at start-up, changes it from its gadgets and writes it back on
   Save and Use. */
#ifndef SETTINGS_SETTINGS_H
#define SETTINGS_SETTINGS_H

#include <cstddef>
#include <cstdint>

struct SettingsRecord {
    char *logoPath; /* owned heap text, or NULL before the first reading */
    int32_t openDelay;
    int32_t closeDelay;
    int32_t stack;
    int32_t barSize;     /* index into BarSizeLabels */
    int32_t time;        /* index into OffOnLabels */
    int32_t memory;      /* index into MemoryLabels */
    int32_t showScreens; /* index into OffOnLabels */
    int32_t showIcons;   /* index into OffOnLabels */
    int32_t onlyIcons;   /* index into OnlyIconsLabels */
    int32_t autoClose;   /* index into AutoCloseLabels */
    int32_t showQuit;    /* index into OffOnLabels */
};

extern SettingsRecord Settings;

/* Label tables of the choices, each ended by a NULL entry. */
typedef const char *const ChoiceLabels[];
extern ChoiceLabels OffOnLabels;
extern ChoiceLabels BarSizeLabels;
extern ChoiceLabels MemoryLabels;
extern ChoiceLabels OnlyIconsLabels;
extern ChoiceLabels AutoCloseLabels;

/* c, or its lower-case letter for A to Z: the only letters whose case is ignored. */
char FoldLetter(char c);

/* 1 when the texts are equal once the letters A to Z are taken as a to z, else 0. */
int32_t EqualIgnoringCase(const char *a, const char *b);
/* The same for the first length characters of a and b, which hold no NUL before them. */
int32_t EqualIgnoringCaseFor(const char *a, const char *b, size_t length);

/* The index of the label equal to text, ignoring letter case; 0 when none is. */
int32_t LabelIndex(const char *const *labels, const char *text);
/* The same for a text of length characters, or fewer when a NUL ends it earlier. */
int32_t LabelIndexFor(const char *const *labels, const char *text, size_t length);

/* Reads the settings file at path into Settings over the start values of a reading. 1 when the
   file was read (errno 0), or when there is none (errno ENOENT); 0 when something stands under
   its name that cannot be read, errno says why: EBUSY for a file another program holds for
   writing past the wait, ENOENT for a name that leads nowhere, EISDIR, ENXIO, EACCES... A save
   under way is waited for. */
int32_t LoadSettings(const char *path);

/* The reader takes a line in pieces of at most SettingsLineMax characters, its newline
   included; each piece is read as a line of its own. */
enum { SettingsLineMax = 999 };

/* The longest logo path a "Logo=" line carries whole: the line's first piece holds the key and
   994 characters, and a newline left over for a piece of its own changes nothing. */
enum { LogoPathMax = SettingsLineMax - 5 };

/* 1 when the "Logo=" line of path reads back as path: at most LogoPathMax characters, no line
   break. */
int32_t LogoPathFits(const char *path);

/* Destinations of WriteSettings. */
enum { PersistentSettings = 0, LiveSettings = 1 };
extern const char *const SettingsDirectories[2];
extern const char SettingsFileName[];

/* Appended to a settings file's path: the name under which the old file waits while a rename
   that never replaces a name (the platform's) puts the new one in its place, and the name of the
   temporary a save writes and holds until it is in place. Nothing reads the backup: found by any
   but the save that made it, it is stale. */
extern const char SettingsBackupSuffix[];
extern const char SettingsTemporarySuffix[];

/* Puts right what a save cut short left beside the settings file of the destination, before the
   file is read: a whole temporary where the file is missing becomes the file, and every other
   temporary and the backup go. */
void RepairSettingsFile(int32_t destination);

/* The platform's words for why a settings file could not be read (writing 0) or written (1):
   "object in use" for a file another program holds, "file is write protected" and "file is read
   protected" for its protection, the C library's text for everything else. */
const char *SettingsErrorText(int error, int32_t writing);

/* Writes the whole of Settings as the settings file of the destination; 1 when the new file is
   in place, with the old file's protection. On 0 the old file is kept whole, errno says why the
   write failed, and a line on standard output names the file and the reason. A logo path that
   does not fit its line (LogoPathFits), a drawer or anything else but a file in the file's place,
   or a file whose protection forbids writing (EACCES) fails the write before anything is
   written; a file or a backup another program holds, past the wait, fails it with EBUSY. */
int32_t WriteSettings(int32_t destination);

#endif
