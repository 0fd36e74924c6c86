// What the tests of icons share: icon.library opened for the length of a test, and an icon's
// bytes written out by hand as hex.
#pragma once

#include <interfaces/exec.h>
#include <interfaces/icon.h>
#include <proto/exec.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// icon.library at the version the program asks for, with its main interface.
class IconLibrary {
public:
    IconLibrary() {
        base_ = IExec->OpenLibrary("icon.library", 51);
        EXPECT_NE(base_, nullptr);
        if (base_ != nullptr) {
            iface_ = reinterpret_cast<IconIFace *>(IExec->GetInterface(base_, "main", 1, nullptr));
        }
        EXPECT_NE(iface_, nullptr);
    }
    ~IconLibrary() {
        if (iface_ != nullptr) {
            IExec->DropInterface(reinterpret_cast<Interface *>(iface_));
        }
        if (base_ != nullptr) {
            IExec->CloseLibrary(base_);
        }
    }
    IconLibrary(const IconLibrary &) = delete;
    IconLibrary &operator=(const IconLibrary &) = delete;

    IconIFace *operator->() const { return iface_; }
    bool open() const { return iface_ != nullptr; }

private:
    Library *base_ = nullptr;
    IconIFace *iface_ = nullptr;
};

// The bytes that pairs of hex digits spell; anything else in the text (blanks) is skipped.
inline std::vector<uint8_t> HexBytes(const std::string &text) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    for (size_t at = 0; at + 1 < digits.size(); at += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(at, 2), nullptr, 16)));
    }
    return bytes;
}

} // namespace testing_support
