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

/* Where the digits of a number at the start of text would begin, as "%i" reads it: past blanks
   and a sign, within end. *negative when the sign is "-". */
static const char *NumberStart(const char *text, const char *end, int32_t *negative) {
    const char *p = text;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) {
        ++p;
    }
    *negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) {
        ++p;
    }
    return p;
}

/* The number at the start of text, up to end, as "%i" reads it: blanks, a sign, then 0x and hex
   digits, 0 and octal digits, or decimal digits. Done here rather than by sscanf, whose result
   is undefined past the 32-bit range: such a value is clamped to the range. 0 when text holds no
   number. */
static int32_t ReadNumber(const char *text, const char *end, int32_t *number) {
    int32_t negative = 0;
    const char *p = NumberStart(text, end, &negative);
    int base = 10;
    if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p < end && p[0] == '0') {
        base = 8;
    }
    if (p == end || DigitValue(*p) >= base) {
        return 0;
    }
    /* Counting stops one past the magnitude of INT32_MIN: enough to know the value is clamped. */
    const int64_t limit = (int64_t)INT32_MAX + 2;
    int64_t magnitude = 0;
    for (; p < end && DigitValue(*p) < base; ++p) {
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

enum { KeyCount = sizeof SettingsKeys / sizeof SettingsKeys[0] - 1 };

/* The file is read in large blocks; each piece, a line or the 999 characters a line's piece
   holds at most, is handled where it stands in the block. KeySlack bytes follow the text, so
   that it can be looked at a word at a time, and a piece's first sixteen bytes, up to its end:
   zeros while the pieces are cut, then a newline in the first, which ends the search for the
   last piece's end. */
enum { ReadBlockSize = 1 << 16, KeySlack = 32 };

/* A key as the reader compares it: two words of its bytes, letters in lower case, and of the
   bits of them that a piece's first sixteen bytes must hold too: all of the key's bytes but a
   letter's case bit. So a piece begins with the key in any letter case (only A to Z fold) exactly
   when those bits of its first sixteen bytes equal the key's. No key holds a newline or a NUL, so
   a piece that ends before the key does never matches. */
struct KeyMatch {
    uint64_t lower[2];
    uint64_t mask[2];
};

/* A key longer than a word has its second word compared; a piece of a number key is noted only
   when its value holds a number. Most keys need neither. */
enum KeyLooks { SecondWord = 1, HoldsNumberLook = 2 };

/* The five low bits of a piece's first two bytes, which are the same in either case of a
   letter, pick the keys it may begin with: one, or the few that share them. */
enum { FirstBytesMask = 0x1f1f };

/* The keys by row of SettingsKeys, each row's parts side by side. */
struct KeyTable {
    KeyMatch keys[KeyCount];
    /* Where the last piece of the key begins since the block last moved, or NULL: the last line
       of a key decides, so only it is taken. */
    const char *pending[KeyCount];
    uint8_t length[KeyCount];
    uint8_t looks[KeyCount]; /* what more a piece of the key is looked at for, of KeyLooks */
    int8_t next[KeyCount];   /* another key of the same first two bytes, -1 for none */
    uint16_t firstBytes[KeyCount];
    int8_t byFirstBytes[FirstBytesMask + 1]; /* the first key of the bits, -1 for none */
    /* The last piece of the block that begins with the bits, or NULL; kept for the keys' bits
       alone, and only they are ever set to NULL or read. */
    const char *lastByFirstBytes[FirstBytesMask + 1];
};

static uint16_t FirstBytes(const char *piece) {
    uint16_t bytes;
    memcpy(&bytes, piece, sizeof bytes);
    return (uint16_t)(bytes & FirstBytesMask);
}

static void PrepareKeyTable(KeyTable *table) {
    memset(table->byFirstBytes, -1, sizeof table->byFirstBytes);
    for (int row = KeyCount - 1; row >= 0; row--) {
        const SettingsKey *key = &SettingsKeys[row];
        unsigned char lower[16] = {0};
        unsigned char mask[16] = {0};
        for (size_t i = 0; i < key->length; i++) {
            lower[i] = (unsigned char)FoldLetter(key->key[i]);
            mask[i] = lower[i] >= 'a' && lower[i] <= 'z' ? 0xdf : 0xff;
        }
        memcpy(table->keys[row].lower, lower, sizeof lower);
        memcpy(table->keys[row].mask, mask, sizeof mask);
        table->pending[row] = NULL;
        table->length[row] = (uint8_t)key->length;
        table->looks[row] = (uint8_t)((key->length > sizeof(uint64_t) ? SecondWord : 0) |
                                      (key->kind == NumberKey ? HoldsNumberLook : 0));
        uint16_t first = FirstBytes((const char *)lower);
        table->firstBytes[row] = first;
        table->next[row] = table->byFirstBytes[first];
        table->byFirstBytes[first] = (int8_t)row;
        table->lastByFirstBytes[first] = NULL;
    }
}

/* The row of the key the piece begins with, or -1. */
static int KeyOf(const KeyTable *table, const char *piece) {
    uint64_t head[2];
    memcpy(head, piece, sizeof head);
    int row = table->byFirstBytes[FirstBytes(piece)];
    while (row >= 0) {
        const KeyMatch *key = &table->keys[row];
        if (((head[0] ^ key->lower[0]) & key->mask[0]) == 0 &&
            ((table->looks[row] & SecondWord) == 0 ||
             ((head[1] ^ key->lower[1]) & key->mask[1]) == 0)) {
            break;
        }
        row = table->next[row];
    }
    return row;
}

/* The newlines among the eight bytes of word, each marked by the high bit of its byte. */
static uint64_t NewlineMarks(uint64_t word) {
    const uint64_t low = 0x7f7f7f7f7f7f7f7fULL;
    uint64_t x = word ^ 0x0a0a0a0a0a0a0a0aULL;
    /* Each byte on its own, so that no borrow marks a byte that is not a newline. */
    return ~(((x & low) + low) | x | low);
}

/* Where the first of the marks lies among the bytes of their word, in their order in memory. */
static size_t FirstMark(uint64_t marks) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return (size_t)((unsigned)__builtin_clzll(marks) >> 3);
#else
    return (size_t)((unsigned)__builtin_ctzll(marks) >> 3);
#endif
}

/* The marks without their first. */
static uint64_t WithoutFirstMark(uint64_t marks) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return marks & ~(0x8000000000000000ULL >> __builtin_clzll(marks));
#else
    return marks & (marks - 1);
#endif
}

/* The last character of the piece at piece: its newline, which may be the one after the text at
   stop, or its SettingsLineMax-th character. The newline is looked for from, within the piece
   and no further than its first eight characters past them, where it is for most lines: the
   first word there, then memchr for the rest. */
static const char *PieceLast(const char *piece, const char *from, const char *stop) {
    uint64_t word;
    memcpy(&word, from, sizeof word);
    uint64_t marks = NewlineMarks(word);
    if (marks != 0) {
        return from + FirstMark(marks);
    }
    /* The newline at stop lies past the word. */
    size_t room = (size_t)(stop + 1 - piece);
    if (room > (size_t)SettingsLineMax) {
        room = SettingsLineMax;
    }
    const char *newline = (const char *)memchr(from + 8, '\n', room - (size_t)(from + 8 - piece));
    return newline != NULL ? newline : piece + SettingsLineMax - 1;
}

/* Where the text of a piece ends, given its last character: before its newline, or after the
   last character of a piece that has none. */
static const char *TextEnd(const char *last) {
    return *last == '\n' ? last : last + 1;
}

/* Whether a number starts the value, up to end, as "%i" reads one: blanks, a sign, then a
   digit. */
static int32_t HoldsNumber(const char *value, const char *end) {
    int32_t negative = 0;
    const char *p = NumberStart(value, end, &negative);
    return p < end && *p >= '0' && *p <= '9';
}

/* Notes the piece at piece, which begins with the key of row and ends with last, as the key's
   last. A value that holds no number leaves a number's field as it was: an earlier one decides.
   The value's first character is in the piece, its newline if nothing else. */
static void NoteKeyPiece(KeyTable *table, int row, const char *piece, const char *last) {
    const char *value = piece + table->length[row];
    if ((table->looks[row] & HoldsNumberLook) == 0 || (unsigned char)(*value - '0') <= 9 ||
        HoldsNumber(value, TextEnd(last))) {
        table->pending[row] = piece;
    }
}

/* Takes the value of the last piece of each key into Settings, and forgets them. */
static void TakePendingValues(KeyTable *table, const char *stop) {
    for (int row = 0; row < KeyCount; row++) {
        const char *piece = table->pending[row];
        const SettingsKey *key = &SettingsKeys[row];
        if (piece == NULL) {
            continue;
        }
        const char *value = piece + key->length;
        size_t length = (size_t)(TextEnd(PieceLast(piece, value, stop)) - value);
        int32_t number = 0;
        switch (key->kind) {
        case LogoKey: {
            /* A NUL byte ends the line's text, as it ends any text. */
            const char *nul = (const char *)memchr(value, '\0', length);
            free(Settings.logoPath);
            Settings.logoPath = CopyText(value, nul != NULL ? (size_t)(nul - value) : length);
            break;
        }
        case ChoiceKey:
            *key->field = LabelIndexFor(key->labels, value, length);
            break;
        case NumberKey:
            if (ReadNumber(value, value + length, &number)) {
                *key->field = number;
            }
            break;
        }
        table->pending[row] = NULL;
    }
}

/* Cuts the pieces of the text from piece up to stop, past which zeros stand, exactly as fgets
   would cut them into a buffer of SettingsLineMax + 1 characters: a piece ends after its newline
   or after SettingsLineMax characters. Notes for the first two bytes of each piece the last piece
   that begins with them, which is most often the last piece of the key of those bytes. The text's
   last piece, which ends at stop without a newline, is cut when the file ends there (atEnd);
   otherwise the rest of the file may lengthen it, and it is left for the next block. Where the
   pieces left off: stop, or that last piece. The text is looked at a word at a time, a newline in
   a word ending a piece, with zeros at stop and past it rather than a newline: the text ends where
   two words go by without one, as a long piece does, whose rest memchr looks through. Kept out of
   line, so that its loop, which every line of the file passes through, has the registers to
   itself. */
static __attribute__((noinline)) const char *
NoteLastByFirstBytes(KeyTable *table, const char *piece, const char *stop, int32_t atEnd) {
    const char **lastBy = table->lastByFirstBytes;
    const char *at = piece;
    for (;;) {
        uint64_t word;
        memcpy(&word, at, sizeof word);
        uint64_t marks = NewlineMarks(word);
        if (marks == 0) {
            memcpy(&word, at + sizeof word, sizeof word);
            marks = NewlineMarks(word);
            at += sizeof word;
        }
        if (marks == 0) {
            at += sizeof word;
            int32_t whole = stop - piece >= SettingsLineMax;
            const char *limit = whole ? piece + SettingsLineMax : stop;
            const char *last =
                at < limit ? (const char *)memchr(at, '\n', (size_t)(limit - at)) : NULL;
            if (last == NULL) {
                if (!whole) {
                    break;
                }
                last = piece + SettingsLineMax - 1;
            }
            lastBy[FirstBytes(piece)] = piece;
            piece = last + 1;
            at = piece;
            continue;
        }
        do {
            lastBy[FirstBytes(piece)] = piece;
            piece = at + FirstMark(marks) + 1;
            marks = WithoutFirstMark(marks);
        } while (marks != 0);
        at += sizeof word;
    }
    if (!atEnd) {
        return piece;
    }
    if (piece != stop) {
        lastBy[FirstBytes(piece)] = piece;
    }
    return stop;
}

/* The piece before the one at piece, which is not the block's first. Its last character stands
   before piece; the line it is part of begins after the newline before that, or at the block's
   start, which is a piece's start too, and its pieces begin every SettingsLineMax characters. */
static const char *PieceBefore(const char *block, const char *piece) {
    const char *start = piece - 1;
    while (start > block && start[-1] != '\n') {
        start--;
    }
    return start + (size_t)(piece - 1 - start) / SettingsLineMax * SettingsLineMax;
}

/* Takes the last piece of each key's first two bytes as the key's last where it is: most often
   it is. Where it is another key's of the same bytes, or no key's, or holds no number where the
   key's value is one, the key's last piece stands before it: the pieces are looked at one by one
   from there back, for all such keys at once, until each has its last or the block's start is
   reached. Forgets the pieces noted. */
static void TakeLastKeyPieces(KeyTable *table, const char *block, const char *stop) {
    const char *from = NULL;
    int32_t undecided = 0;
    for (int row = 0; row < KeyCount; row++) {
        const char *piece = table->lastByFirstBytes[table->firstBytes[row]];
        if (piece == NULL) {
            continue;
        }
        if (KeyOf(table, piece) == row) {
            NoteKeyPiece(table, row, piece, PieceLast(piece, piece + table->length[row], stop));
        }
        if (table->pending[row] == NULL) {
            undecided++;
            from = from == NULL || piece > from ? piece : from;
        }
    }
    for (int row = 0; row < KeyCount; row++) {
        table->lastByFirstBytes[table->firstBytes[row]] = NULL;
    }
    for (const char *piece = from; undecided > 0; piece = PieceBefore(block, piece)) {
        int row = KeyOf(table, piece);
        if (row >= 0 && table->pending[row] == NULL) {
            NoteKeyPiece(table, row, piece, PieceLast(piece, piece + table->length[row], stop));
            undecided -= table->pending[row] != NULL;
        }
        if (piece == block) {
            break;
        }
    }
}

/* Reads the file's pieces a block at a time. A piece never straddles the end of the block: what
   is left of the block moves to its start first. */
static int32_t ReadSettingsPieces(FILE *file, char *block) {
    KeyTable *table = (KeyTable *)malloc(sizeof(KeyTable));
    if (table == NULL) {
        errno = ENOMEM;
        return 0;
    }
    PrepareKeyTable(table);
    size_t left = 0;
    for (;;) {
        size_t end = left + fread(block + left, 1, ReadBlockSize - left, file);
        int32_t atEnd = end == left;
        memset(block + end, 0, KeySlack);
        const char *stop = block + end;
        const char *rest = NoteLastByFirstBytes(table, block, stop, atEnd);
        block[end] = '\n';
        TakeLastKeyPieces(table, block, stop);
        /* The values looked at so far lie in what moves. */
        TakePendingValues(table, stop);
        if (atEnd) {
            break;
        }
        left = (size_t)(stop - rest);
        memmove(block, rest, left);
    }
    free(table);
    return !ferror(file);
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
            /* Nothing under the name, a name that leads nowhere (a link to nothing), which only
               the drawer's listing tells, or a save under way. The listing takes a while, in
               which a save may have put the file back or begun: the temporary and the file are
               looked at after it, one right after the other, too quickly for a save to move the
               file aside between. A save cut short between its renames left the new file whole
               under the temporary's name, until the next start or save puts it in place. */
            int32_t stands = NameStands(path);
            *file = OpenLeftoverInPlace(path, &underWay);
            if (*file == NULL && !underWay) {
                *file = fopen(path, "r");
                error = errno;
            }
            if (*file != NULL || (!underWay && error == ENOENT && !stands)) {
                return 1;
            }
        }
        if (underWay) {
            error = EBUSY;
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

    char *block = (char *)malloc(ReadBlockSize + KeySlack);
    FILE *file = NULL;
    int32_t readable = block == NULL || OpenSettingsFile(path, &file);
    int error = errno;
    if (file != NULL) {
        /* A line longer than SettingsLineMax arrives in pieces, each read as a line of its own. */
        readable = ReadSettingsPieces(file, block);
        error = readable ? 0 : errno != 0 ? errno : EIO;
        fclose(file);
    }
    free(block);
    errno = !readable ? error : file == NULL ? ENOENT : 0;
    return readable;
}
