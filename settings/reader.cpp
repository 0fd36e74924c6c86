/* Reads the settings file into Settings. The editor calls LoadSettings once at start-up with the
   live copy; a missing file, or lines it does not know, leave the start values of a reading. */
#include "settings/settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

enum KeyKind { LogoKey, ChoiceKey, NumberKey };

struct SettingsKey {
    const char *key;
    KeyKind kind;
    int32_t *field; /* NULL for the logo path */
    const char *const *labels;
};

/* The keys, tested in this order and spelled as the start bar spells them.
   {key, kind, field, labels} */
static const SettingsKey SettingsKeys[] = {
    {"LOGO=", LogoKey, nullptr, nullptr},
    {"Bar size=", ChoiceKey, &Settings.barSize, BarSizeLabels},
    {"Time=", ChoiceKey, &Settings.time, OffOnLabels},
    {"Memory=", ChoiceKey, &Settings.memory, MemoryLabels},
    {"Show Screens=", ChoiceKey, &Settings.showScreens, OffOnLabels},
    {"Show Quit=", ChoiceKey, &Settings.showQuit, OffOnLabels},
    {"Show Icons=", ChoiceKey, &Settings.showIcons, OffOnLabels},
    {"Only Icons=", ChoiceKey, &Settings.onlyIcons, OnlyIconsLabels},
    {"Auto Close=", ChoiceKey, &Settings.autoClose, AutoCloseLabels},
    {"Open Delay=", NumberKey, &Settings.openDelay, nullptr},
    {"Close Delay=", NumberKey, &Settings.closeDelay, nullptr},
    {"STACK=", NumberKey, &Settings.stack, nullptr},
    {nullptr, NumberKey, nullptr, nullptr},
};

enum { LineBufferSize = 1000 };

static char *CopyText(const char *text, size_t length) {
    char *copy = static_cast<char *>(malloc(length + 1));
    if (copy != nullptr) {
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
    bool negative = *p == '-';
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
    const int64_t limit = int64_t{INT32_MAX} + 2;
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
    *number = static_cast<int32_t>(value);
    return 1;
}

static void ReadSettingsLine(char *line) {
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') {
        line[length - 1] = '\0';
    }
    char *equals = strchr(line, '=');
    if (equals == nullptr) {
        return;
    }
    /* A key copy that cannot be had skips the line; the next one may still fit. */
    char *key = CopyText(line, static_cast<size_t>(equals - line) + 1);
    if (key == nullptr) {
        return;
    }
    const char *value = equals + 1;
    int32_t number = 0;
    int32_t haveNumber = ReadNumber(value, &number);
    for (const SettingsKey *row = SettingsKeys; row->key != nullptr; ++row) {
        if (!EqualIgnoringCase(row->key, key)) {
            continue;
        }
        switch (row->kind) {
        case LogoKey:
            free(Settings.logoPath);
            Settings.logoPath = CopyText(value, strlen(value));
            break;
        case ChoiceKey:
            *row->field = LabelIndex(row->labels, value);
            break;
        case NumberKey:
            /* A value that holds no number leaves the field as it was. */
            if (haveNumber) {
                *row->field = number;
            }
            break;
        }
    }
    free(key);
}

void LoadSettings(const char *path) {
    if (Settings.logoPath == nullptr) {
        Settings.logoPath = CopyText("gfx/logo.jpg", strlen("gfx/logo.jpg"));
    }
    Settings.openDelay = 25;
    Settings.stack = 30000;
    Settings.time = 0;
    Settings.barSize = 0;

    char *line = static_cast<char *>(malloc(LineBufferSize));
    if (line == nullptr) {
        return;
    }
    FILE *file = fopen(path, "r");
    if (file == nullptr) {
        free(line);
        return;
    }
    /* A line longer than the buffer arrives in pieces, each read as a line of its own. */
    while (fgets(line, LineBufferSize, file) != nullptr) {
        ReadSettingsLine(line);
    }
    fclose(file);
    free(line);
}
