// A temporary host root for one test: made with the settings volumes' directories, named to the
// host through AMIGA_HOST_ROOT, and removed with everything in it when the test ends.
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempRoot::TempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brindmark-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern;
    std::filesystem::create_directories(root_ / "ENV" / "Brindmark");
    std::filesystem::create_directories(root_ / "ENVARC" / "Brindmark");
    setenv("AMIGA_HOST_ROOT", root_.c_str(), 1);
}

TempRoot::~TempRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    unsetenv("AMIGA_HOST_ROOT");
}

std::filesystem::path TempRoot::livePrefs() const {
    return root_ / "ENV" / "Brindmark" / "BrindmarkSetup.prefs";
}

std::filesystem::path TempRoot::persistentPrefs() const {
    return root_ / "ENVARC" / "Brindmark" / "BrindmarkSetup.prefs";
}

std::string TempRoot::Read(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void TempRoot::Write(const std::filesystem::path &file, const std::string &contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
}

} // namespace testing_support
