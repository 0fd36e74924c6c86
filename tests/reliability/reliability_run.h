// Shared by the reliability tests: the two settings files of a host root as they stand, what
// else lies in their drawers, and the check that a file is one the writer could have written.
#pragma once

#include "tests/support/temp_root.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

// The bytes of a file, or nothing when there is no such file.
std::optional<std::string> Contents(const std::filesystem::path &file);

// Both settings files of a root: the persistent copy, then the live copy.
struct SettingsFiles {
    std::optional<std::string> persistent;
    std::optional<std::string> live;
    bool operator==(const SettingsFiles &) const = default;
};
SettingsFiles ReadSettingsFiles(const testing_support::TempRoot &root);
void WriteSettingsFiles(const testing_support::TempRoot &root, const SettingsFiles &files);

// The names in both settings drawers, "ENV/..." and "ENVARC/...", sorted.
std::vector<std::string> DrawerEntries(const testing_support::TempRoot &root);

// A program of the PATH, or an empty text.
std::string FindProgram(const std::string &name);

// Why text is not a settings file the writer writes, with 15 lines or 13 (no logo), each
// separator and key in its place and every label one of its choices; empty when it is one.
std::string CheckSettingsFile(const std::string &text);

// Why the window of a screen dump does not show what the settings file holds; empty when it
// does. A window shows a file when every choice gadget is on the file's label, the delay
// gadgets on the file's delays, and the two fields hold the file's stack and logo path.
std::string CheckWindowShows(const nlohmann::json &gadgets, const std::string &text);

} // namespace reliability
