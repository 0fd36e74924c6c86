// Tests of the host's opening of shared objects at run time: a function taken works as the one
// linked, and what is missing, the library or one of its functions, is named in the reason.
#include "host/core/shared_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SharedObjectTest, AFunctionTakenIsTheLibrarysOwn) {
    std::string why;
    void *libc = host::OpenSharedObject("libc.so.6", why);
    ASSERT_NE(libc, nullptr) << why;
    decltype(&std::labs) labs = nullptr;
    ASSERT_TRUE(host::TakeSharedFunction(libc, "libc.so.6", "labs", labs, why)) << why;
    EXPECT_EQ(labs(-42), 42);
    EXPECT_EQ(host::OpenSharedObject("libc.so.6", why), libc) << "opened once for the run";
}

TEST(SharedObjectTest, WhatIsMissingIsNamed) {
    std::string why;
    EXPECT_EQ(host::OpenSharedObject("libno-such-library.so.7", why), nullptr);
    EXPECT_NE(why.find("libno-such-library.so.7"), std::string::npos) << why;

    void *libc = host::OpenSharedObject("libc.so.6", why);
    ASSERT_NE(libc, nullptr) << why;
    void (*missing)() = nullptr;
    why.clear();
    EXPECT_FALSE(host::TakeSharedFunction(libc, "libc.so.6", "no_such_function", missing, why));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(why, "libc.so.6 has no no_such_function");
}

} // namespace
