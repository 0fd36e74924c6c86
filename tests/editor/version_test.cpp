// The version tag in the built program: the one text the platform's Version command and
// strings(1) find, in its platform form, made from the version and date the build declares.
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(VersionTagTest, TheProgramCarriesOneTagOfTheDeclaredVersionInThePlatformsForm) {
    const std::string program = testing_support::TempRoot::Read(testing_support::EditorPath());
    ASSERT_FALSE(program.empty());
    const size_t at = program.find("$VER:");
    ASSERT_NE(at, std::string::npos) << "no version tag in " << testing_support::EditorPath();
    EXPECT_EQ(program.find("$VER:", at + 1), std::string::npos) << "more than one version tag";

    // The tag is a C string: the Version command reads it up to its end.
    const size_t end = program.find('\0', at);
    ASSERT_NE(end, std::string::npos);
    const std::string tag = program.substr(at, end - at);
    EXPECT_EQ(tag, "$VER: Brindmark Setup " BRINDMARK_VERSION " (" BRINDMARK_DATE ")");

    int major = 0, minor = 0, day = 0, month = 0, year = 0;
    char close = 0;
    ASSERT_EQ(std::sscanf(tag.c_str(), "$VER: Brindmark Setup %d.%d (%d.%d.%d%c", &major, &minor,
                          &day, &month, &year, &close),
              6)
        << tag;
    EXPECT_EQ(close, ')') << tag;
    EXPECT_TRUE(day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1000)
        << "not day.month.year: " << tag;
}

} // namespace
