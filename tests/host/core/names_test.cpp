// Names between the disk's UTF-8 and the platform's ISO-8859-1: the spelling the program sees,
// the escapes, the way back, and the names the platform takes for one.
#include "host/core/names.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(NamesTest, TheProgramSeesISO88591AndEscapesForTheRest) {
    struct Row {
        const char *disk;
        const char *platform;
    } const rows[] = {
        {"Logo.png", "Logo.png"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e.png",
         "Gr\xfc\xdf"
         "e.png"},
        {"\xc3\x86r\xc3\xb8", "\xc6r\xf8"},
        {"\xc2\xa0\xc3\xbf", "\xa0\xff"}, // the first and the last of ISO-8859-1's own
        {"\xc2\x80", "\x80"},
        {"\xe2\x82\xac 5", "\\u20AC 5"},                // the euro sign
        {"\xe6\x97\xa5\xe6\x9c\xac", "\\u65E5\\u672C"}, // beyond ISO-8859-1
        {"\xf0\x9f\x98\x80", "\\uD83D\\uDE00"},         // beyond the first 65536
        {"a:b", "a\\x3Ab"},                             // a colon ends a volume's name
        {"back\\slash", "back\\\\slash"},
        {"\\u20AC", "\\\\u20AC"}, // a name that looks like an escape
        {"Gr\xfc\xdf"
         "e",
         "Gr\\xFC\\xDF"
         "e"},                                        // ISO-8859-1 on the disk is no UTF-8
        {"\xc3", "\\xC3"},                            // a sequence cut short
        {"\xc0\xaf", "\\xC0\\xAF"},                   // too long a form
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},          // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.platform);
        EXPECT_EQ(host::PlatformName(row.disk), row.platform);
        EXPECT_EQ(host::DiskName(row.platform), row.disk);
    }
}

// What the program types need not be the way the host shows a name: hexadecimal in small
// letters, a backslash that starts no escape, an escape of a character ISO-8859-1 has.
TEST(NamesTest, TheProgramsOwnSpellingsReachTheSameName) {
    struct Row {
        const char *platform;
        const char *disk;
    } const rows[] = {
        {"\\u20ac", "\xe2\x82\xac"},
        {"\\xfc", "\xfc"},
        {"\\u00FC", "\xc3\xbc"},
        {"a\\b", "a\\b"},
        {"a\\", "a\\"},
        {"\\x4", "\\x4"},
        {"\\uD83D", "\\uD83D"}, // half a pair
        {"\\uDE00", "\\uDE00"},
        {"\\uD83D\\u0041", "\\uD83DA"},
        {"\\x2F", "/"}, // which no walk takes as a name
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.platform);
        EXPECT_EQ(host::DiskName(row.platform), row.disk);
    }
}

// Every name the disk can hold comes back from the program's spelling of it exactly, and that
// spelling is one the program can hold in a name: no slash, no colon, no end mark.
TEST(NamesTest, EveryNameOnTheDiskComesBackExactly) {
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> byte(1, 255);
    const std::string some[] = {"\xc3\xbc", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\\", ":",
                                "\\u",      "\\x"};
    std::uniform_int_distribution<size_t> pick(0, std::size(some) - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string disk;
        for (int i = length(random); i > 0; --i) {
            if (i % 3 == 0) {
                disk += some[pick(random)];
            } else if (char c = static_cast<char>(byte(random)); c != '/') {
                disk += c;
            }
        }
        const std::string platform = host::PlatformName(disk);
        ASSERT_EQ(host::DiskName(platform), disk) << platform;
        ASSERT_EQ(platform.find_first_of(std::string("/:\0", 3)), std::string::npos) << platform;
    }
}

TEST(NamesTest, LetterCaseIsNoDifferenceIncludingISO88591sLetters) {
    struct Row {
        const char *a;
        const char *b; // disk names
        bool same;
    } const rows[] = {
        {"Logo.PNG", "logo.png", true},
        {"\xc3\x86r\xc3\xb8", "\xc3\xa6R\xc3\x98", true}, // Ærø, æRØ
        {"\xc3\x80\xc3\x9e", "\xc3\xa0\xc3\xbe", true},   // À-Þ and à-þ
        {"\xc3\x97", "\xc3\xb7", false},                  // × and ÷ are no letters
        {"\xc3\x9f", "ss", false},
        {"\xc3\xbf", "\xc5\xb8", false}, // ÿ has no capital in ISO-8859-1
        {"\xe2\x82\xac", "\xe2\x82\xac", true},
        {"\xc4\x80", "\xc4\x81", false}, // Ā, ā: beyond it, names as they are
        {"a", "b", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.a) + " " + row.b);
        EXPECT_EQ(host::NameKey(row.a) == host::NameKey(row.b), row.same);
    }
}

} // namespace
