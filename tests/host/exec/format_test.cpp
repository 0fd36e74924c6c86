// Tests of host/exec/format.cpp on its own: the lenient rules of the message requester, which
// show what the platform would show where dos's Printf (tested with dos) refuses, and the order
// in which the arguments are asked for.
#include "host/exec/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Formats with the arguments given in turn, noting the conversion each was asked for with.
std::string Lenient(const char *format, std::vector<uintptr_t> arguments,
                    std::string *asked = nullptr) {
    size_t next = 0;
    const host::NextArgument take = [&](char conversion) {
        if (asked != nullptr) {
            *asked += conversion;
        }
        return next < arguments.size() ? arguments[next++] : 0;
    };
    return host::FormatText(format, take, host::FormatRules::Lenient);
}

uintptr_t Text(const char *text) {
    return reinterpret_cast<uintptr_t>(text);
}

TEST(FormatTextTest, ANumberIsReadAsSixteenBitsWithoutLAndAsThirtyTwoWithIt) {
    const struct {
        const char *format;
        uintptr_t argument;
        const char *expected;
    } rows[] = {
        {"%d", 0x12345, "9029"},
        {"%d", 0xffff, "-1"},
        {"%d", 0x18000, "-32768"},
        {"%u", 0x1ffff, "65535"},
        {"%x", 0xabcd1234, "1234"},
        {"%X", 0xabcdbeef, "BEEF"},
        {"%c", 0x141, "A"},
        {"%5d", 0x10007, "    7"},
        {"%-4x|", 0x1000a, "a   |"},
        {"%04x", 0x2000f, "000f"},
        {"%ld", 0x12345, "74565"},
        {"%ld", 0xffffffff, "-1"},
        {"%lu", 0xffffffff, "4294967295"},
        {"%lx", 0xabcd1234, "abcd1234"},
        {"%lX", 0xabcd1234, "ABCD1234"},
        {"%lc", 0x141, "A"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(Lenient(row.format, {row.argument}), row.expected) << row.format;
    }
}

TEST(FormatTextTest, WhatIsNoConversionStandsAsItIsAndTakesNoArgument) {
    const struct {
        const char *format;
        const char *expected;
        const char *asked; // the conversions the arguments were asked for with
    } rows[] = {
        {"100%%", "100%", ""},
        {"%p %s", "%p text", "s"},
        {"%b|%i|%ld", "%b|%i|7", "d"},
        {"%5.2f%s", "%5.2ftext", "s"},
        {"ends in %", "ends in %", ""},
        {"ends in %-05", "ends in %-05", ""},
        {"ends in %l", "ends in %l", ""},
    };
    for (const auto &row : rows) {
        std::string asked;
        const bool textFirst = std::string(row.asked) == "s";
        EXPECT_EQ(Lenient(row.format, {textFirst ? Text("text") : 7}, &asked), row.expected)
            << row.format;
        EXPECT_EQ(asked, row.asked) << row.format;
    }
}

TEST(FormatTextTest, TextsTakeTheirWidthAndLimitAndNothingStandsForNoText) {
    const struct {
        const char *format;
        const char *text;
        const char *expected;
    } rows[] = {
        {"[%s]", "ENV:", "[ENV:]"},   {"[%.3s]", "abcdef", "[abc]"}, {"[%6s]", "ab", "[    ab]"},
        {"[%-6s]", "ab", "[ab    ]"}, {"[%s]", nullptr, "[]"},       {"[%4s]", nullptr, "[    ]"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(Lenient(row.format, {Text(row.text)}), row.expected) << row.format;
    }
    EXPECT_EQ(host::FormatText(nullptr, nullptr, host::FormatRules::Lenient), "");
}

TEST(FormatTextTest, EachConversionAsksForTheNextArgumentWithItsLetter) {
    std::string asked;
    EXPECT_EQ(Lenient("%s=%ld (%lx) %c", {Text("Stack"), 4096, 4096, 'k'}, &asked),
              "Stack=4096 (1000) k");
    EXPECT_EQ(asked, "sdxc");
}

} // namespace
