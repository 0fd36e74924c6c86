/* Reads the settings file into Settings. The editor calls LoadSettings once at start-up with the
   live copy; a missing file, or lines it does not know, leave the start values of a reading. */
#include "settings/beside.h"
#include "settings/settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

enum KeyKind { LogoKey, ChoiceKey, NumberKey };

struct SettingsKey {
    const char *key;
    size_t length; /* of key, the "=" included */
    KeyKind kind;
    int32_t *field; /* NULL for the logo path */
    const char *const *labels;
};

#define KEY(text) text, sizeof(text) - 1

/* The keys, tested in this order and spelled as the start bar spells them.
   {key, length, kind, field, labels} */
static const SettingsKey SettingsKeys[] = {
    {KEY("LOGO="), LogoKey, NULL, NULL},
    {KEY("Bar size="), ChoiceKey, &Settings.barSize, BarSizeLabels},
    {KEY("Time="), ChoiceKey, &Settings.time, OffOnLabels},
    {KEY("Memory="), ChoiceKey, &Settings.memory, MemoryLabels},
    {KEY("Show Screens="), ChoiceKey, &Settings.showScreens, OffOnLabels},
    {KEY("Show Quit="), ChoiceKey, &Settings.showQuit, OffOnLabels},
    {KEY("Show Icons="), ChoiceKey, &Settings.showIcons, OffOnLabels},
    {KEY("Only Icons="), ChoiceKey, &Settings.onlyIcons, OnlyIconsLabels},
    {KEY("Auto Close="), ChoiceKey, &Settings.autoClose, AutoCloseLabels},
    {KEY("Open Delay="), NumberKey, &Settings.openDelay, NULL},
    {KEY("Close Delay="), NumberKey, &Settings.closeDelay, NULL},
    {KEY("STACK="), NumberKey, &Settings.stack, NULL},
    {NULL, 0, NumberKey, NULL, NULL},
};

#undef KEY

enum { LineBufferSize = SettingsLineMax + 1, ReadBlockSize = 1 << 16 };

static char *CopyText(const char *text, size_t length) {
    char *copy = (char *)malloc(length + 1);
    if (copy != NULL) {
        memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

static int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

/* The number at the start of text as "%i" reads it: blanks, a sign, then 0x and hex digits, 0 and
   octal digits, or decimal digits. Done here rather than by sscanf, whose result is undefined
   past the 32-bit range: such a value is clamped to the range. 0 when text holds no number. */
static int32_t ReadNumber(const char *text, int32_t *number) {
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    int32_t negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    if (DigitValue(*p) >= base) {
        return 0;
    }
    /* Counting stops one past the magnitude of INT32_MIN: enough to know the value is clamped. */
    const int64_t limit = (int64_t)INT32_MAX + 2;
    int64_t magnitude = 0;
    for (; DigitValue(*p) < base; ++p) {
        magnitude = magnitude * base + DigitValue(*p);
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        value = INT32_MAX;
    } else if (value < INT32_MIN) {
        value = INT32_MIN;
    }
    *number = (int32_t)value;
    return 1;
}

/* Whether the first length characters of line, its key, are the table's key. The key is
   compared where it stands: a file of many lines makes no heap copy of each. */
static int32_t KeyMatches(const SettingsKey *row, const char *line, size_t length) {
    return row->length == length && EqualIgnoringCaseFor(row->key, line, length);
}

/* Handles one line of length characters, its newline included when it has one. */
static void ReadSettingsLine(char *line, size_t length) {
    /* A NUL byte ends the line's text, as it ends any text. */
    const char *nul = (const char *)memchr(line, '\0', length);
    if (nul != NULL) {
        length = (size_t)(nul - line);
    }
    char *equals = (char *)memchr(line, '=', length);
    if (equals == NULL) {
        return;
    }
    if (line[length - 1] == '\n') {
        line[--length] = '\0';
    }
    char *value = equals + 1;
    size_t valueLength = length - (size_t)(value - line);
    size_t keyLength = (size_t)(equals - line) + 1;
    for (const SettingsKey *row = SettingsKeys; row->key != NULL; ++row) {
        if (!KeyMatches(row, line, keyLength)) {
            continue;
        }
        int32_t number = 0;
        switch (row->kind) {
        case LogoKey:
            free(Settings.logoPath);
            Settings.logoPath = CopyText(value, valueLength);
            break;
        case ChoiceKey:
            *row->field = LabelIndex(row->labels, value);
            break;
        case NumberKey:
            /* A value that holds no number leaves the field as it was. */
            if (ReadNumber(value, &number)) {
                *row->field = number;
            }
            break;
        }
        return;
    }
}

/* The file is read in large blocks and cut into lines here exactly as fgets would cut them into
   the line buffer: a piece ends after its newline or after LineBufferSize - 1 characters. A file
   of millions of short lines then costs little more than the scan for its newlines. */
struct LineReader {
    FILE *file;
    char *block;
    size_t start;
    size_t end;
};

/* The next piece into line, ended by a NUL; its length, 0 at the end of the file. */
static size_t ReadPiece(LineReader *reader, char *line) {
    size_t length = 0;
    while (length < LineBufferSize - 1) {
        if (reader->start == reader->end) {
            reader->start = 0;
            reader->end = fread(reader->block, 1, ReadBlockSize, reader->file);
            if (reader->end == 0) {
                break;
            }
        }
        const char *from = reader->block + reader->start;
        size_t room = LineBufferSize - 1 - length;
        size_t available = reader->end - reader->start;
        size_t want = available < room ? available : room;
        const char *newline = (const char *)memchr(from, '\n', want);
        size_t take = newline != NULL ? (size_t)(newline - from) + 1 : want;
        memcpy(line + length, from, take);
        length += take;
        reader->start += take;
        if (newline != NULL) {
            break;
        }
    }
    line[length] = '\0';
    return length;
}

/* Opens the file at path for reading. A file that another program holds for writing is waited
   for, and so is a missing one while a save is under way: the save puts it back in a moment. The
   backup is never read: with no save under way it is stale, or a save cut short left the new file
   whole beside it, which is read in the file's place. 1 with *file open, or *file NULL when
   nothing stands under the name; 0, with errno set, when something stands there that cannot be
   read. */
static int32_t OpenSettingsFile(const char *path, FILE **file) {
    int32_t paused = 0;
    for (;;) {
        *file = fopen(path, "r");
        if (*file != NULL) {
            return 1;
        }
        int error = errno;
        int32_t underWay = 0;
        if (error == ENOENT) {
            /* A save cut short between its renames left the new file whole under the
               temporary's name, until the next start or save puts it in place. */
            *file = OpenLeftoverInPlace(path, &underWay);
            if (*file != NULL) {
                return 1;
            }
        }
        if (underWay) {
            error = EBUSY;
        } else if (error == ENOENT) {
            /* The save that was under way may have put the file back since it was looked for. */
            if (!NameStands(path)) {
                return 1;
            }
            *file = fopen(path, "r");
            if (*file != NULL) {
                return 1;
            }
            error = errno;
            if (error == ENOENT) {
                /* A name that leads nowhere, a link to nothing, is no missing file. */
                errno = ENOENT;
                return 0;
            }
        }
        if (error != EBUSY || !PauseForHold(&paused)) {
            errno = error;
            return 0;
        }
    }
}

int32_t LoadSettings(const char *path) {
    if (Settings.logoPath == NULL) {
        Settings.logoPath = CopyText("gfx/logo.jpg", strlen("gfx/logo.jpg"));
    }
    Settings.openDelay = 25;
    Settings.stack = 30000;
    Settings.time = 0;
    Settings.barSize = 0;

    char *line = (char *)malloc(LineBufferSize);
    char *block = (char *)malloc(ReadBlockSize);
    FILE *file = NULL;
    int32_t readable = line == NULL || block == NULL || OpenSettingsFile(path, &file);
    int error = errno;
    if (file != NULL) {
        LineReader reader = {file, block, 0, 0};
        /* A line longer than the buffer arrives in pieces, each read as a line of its own. */
        size_t length;
        while ((length = ReadPiece(&reader, line)) > 0) {
            ReadSettingsLine(line, length);
        }
        readable = !ferror(file);
        error = readable ? 0 : errno != 0 ? errno : EIO;
        fclose(file);
    }
    free(block);
    free(line);
    errno = !readable ? error : file == NULL ? ENOENT : 0;
    return readable;
}
