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

/* 1 when the texts are equal once the letters A to Z are taken as a to z, else 0. */
int32_t EqualIgnoringCase(const char *a, const char *b);
/* The same for the first length characters of a and b, which hold no NUL before them. */
int32_t EqualIgnoringCaseFor(const char *a, const char *b, size_t length);

/* The index of the label equal to text, ignoring letter case; 0 when none is. */
int32_t LabelIndex(const char *const *labels, const char *text);

/* Reads the settings file at path into Settings over the start values of a reading. */
void LoadSettings(const char *path);

/* Destinations of WriteSettings. */
enum { PersistentSettings = 0, LiveSettings = 1 };
extern const char *const SettingsDirectories[2];
extern const char SettingsFileName[];

/* Writes the whole of Settings as the settings file of the destination; 1 when the new file is
   in place. On 0 a line on standard output names the file: the old one was kept, or, where the
   volume would not rename over it and the old one had to go first, the new settings were left
   beside it as "<name>.new" and the line says so. */
int32_t WriteSettings(int32_t destination);

#endif
