// A temporary host root with the settings directories, removed again at the end of a test.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempRoot {
public:
    // Makes <root>/ENV/Brindmark and <root>/ENVARC/Brindmark and points AMIGA_HOST_ROOT at it.
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot &) = delete;
    TempRoot &operator=(const TempRoot &) = delete;

    const std::filesystem::path &path() const { return root_; }
    std::filesystem::path livePrefs() const;       // ENV:Brindmark/BrindmarkSetup.prefs
    std::filesystem::path persistentPrefs() const; // ENVARC:Brindmark/BrindmarkSetup.prefs

    static std::string Read(const std::filesystem::path &file);
    static void Write(const std::filesystem::path &file, const std::string &contents);

private:
    std::filesystem::path root_;
};

} // namespace testing_support
