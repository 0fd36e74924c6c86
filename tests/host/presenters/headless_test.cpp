// Runs a small toolkit program under the headless and the SDL presenters with scripts of input,
// and checks what the program received, the dump and the snapshot, and how the run ended.
#include "tests/support/process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#if HOST_WITH_PNG
#include <png.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

class HeadlessRun : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("headless-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File(const std::string &name) const { return dir_ / name; }

    ProcessResult Run(const std::string &script, const std::string &display = "headless",
                      std::vector<std::pair<std::string, std::string>> env = {}) {
        std::ofstream(File("input.txt")) << script;
        // The caller's settings come last, where they win.
        env.insert(env.begin(), {{"AMIGA_HOST_DISPLAY", display},
                                 {"AMIGA_HOST_INPUT", File("input.txt").string()},
                                 {"AMIGA_HOST_SCREEN", "640x480"}});
        return RunProcess({WINDOW_PROBE}, env);
    }

    fs::path dir_;
};

#if HOST_WITH_PNG
// The RGB colour of one pixel of a PNG file.
std::array<int, 3> PixelOf(const fs::path &file, int x, int y) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << file;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    const size_t at = (size_t(y) * image.width + x) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}
#endif

nlohmann::json ReadJson(const fs::path &file) {
    return nlohmann::json::parse(std::ifstream(file));
}

// The window opens at (40, 30), 200 x 120, with its close gadget at the top left corner. A
// build without libpng takes no snapshot.
const std::string ClickInsideThenClose = std::string("# a press and its release inside the window\n"
                                                     "click 100 100\n"
                                                     "ticks 7\n"
                                                     "dump %DIR%/screen.json\n") +
                                         (HOST_WITH_PNG ? "snapshot %DIR%/screen.png\n" : "") +
                                         "pens %DIR%/screen.pgm\n"
                                         "click 45 35   # the close gadget\n";

std::string WithDir(std::string text, const fs::path &dir) {
    for (size_t at; (at = text.find("%DIR%")) != std::string::npos;) {
        text.replace(at, 5, dir.string());
    }
    return text;
}

TEST_F(HeadlessRun, ClosingThroughTheCloseGadgetEndsTheProgram) {
    const ProcessResult result = Run(WithDir(ClickInsideThenClose, dir_));
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The release comes in the same turn of input as the press and must not wait for more.
    EXPECT_EQ(result.out, "event 16 code 0\n"
                          "event 8 code 104\n"
                          "event 8 code 232\n"
                          "event 16 code 0\n"
                          "closed\n");

    const nlohmann::json dump = ReadJson(File("screen.json"));
    EXPECT_EQ(dump["screen"], (nlohmann::json{{"width", 640}, {"height", 480}}));
    EXPECT_EQ(dump["ticks"], 7); // the program itself never pauses
    ASSERT_EQ(dump["windows"].size(), 1u);
    const nlohmann::json &window = dump["windows"][0];
    EXPECT_EQ(window["title"], "");
    EXPECT_EQ(window["left"], 40);
    EXPECT_EQ(window["top"], 30);
    EXPECT_EQ(window["width"], 200);
    EXPECT_EQ(window["height"], 120);
    EXPECT_EQ(window["inner"],
              (nlohmann::json{{"left", 44}, {"top", 41}, {"width", 192}, {"height", 107}}));
    EXPECT_EQ(window["closeGadget"],
              (nlohmann::json{{"left", 40}, {"top", 30}, {"width", 18}, {"height", 11}}));
    EXPECT_EQ(window["gadgets"], nlohmann::json::array());

#if HOST_WITH_PNG
    // The program's blue square at window (20..39, 30..49), and the screen's grey around.
    EXPECT_EQ(PixelOf(File("screen.png"), 70, 70), (std::array<int, 3>{0x66, 0x88, 0xBB}));
    EXPECT_EQ(PixelOf(File("screen.png"), 400, 300), (std::array<int, 3>{0xAA, 0xAA, 0xAA}));
#endif

    // The same screen as pens: a PGM header, then one byte a pixel.
    std::ifstream pens(File("screen.pgm"), std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(pens), {}};
    const std::string header = "P5\n640 480\n255\n";
    ASSERT_EQ(contents.size(), header.size() + 640 * 480);
    EXPECT_EQ(contents.substr(0, header.size()), header);
    EXPECT_EQ(contents[header.size() + 70 * 640 + 70], 3);   // the blue pen
    EXPECT_EQ(contents[header.size() + 300 * 640 + 400], 0); // the grey background
}

TEST_F(HeadlessRun, DraggedWindowIsDumpedWhereItWasDropped) {
    const ProcessResult result = Run(WithDir("press 120 35\n"
                                             "move 150 60\n"
                                             "release 150 60\n"
                                             "dump %DIR%/moved.json\n"
                                             "click 75 60\n",
                                             dir_));
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const nlohmann::json window = ReadJson(File("moved.json"))["windows"][0];
    EXPECT_EQ(window["left"], 70);
    EXPECT_EQ(window["top"], 55);
    EXPECT_EQ(window["closeGadget"]["left"], 70);
}

// A script that runs out or has a bad line ends the run with status 3; one that cannot be read
// is a setting refused, status 2.
TEST_F(HeadlessRun, RunsThatCannotGoOnEndWithStatusThreeOrTwo) {
    const struct {
        const char *name;
        std::string script;
        std::string input; // empty: the script file
        const char *said;
        int status;
    } rows[] = {
        {"script used up", "click 100 100\n", "", "used up", 3},
        {"unknown command", "move 1 2\njump 3 4\n", "", "line 2", 3},
        {"coordinates missing", "click 100\n", "", "line 1", 3},
        {"unknown key", "key F11\n", "", "unknown key", 3},
        {"no script at all", "", "-", "AMIGA_HOST_INPUT", 3},
        {"script missing", "", "/nonexistent/input.txt", "cannot read", 2},
        // A file the script writes and cannot is no success: the buffered bytes fail at the
        // close at the latest.
        {"dump into a missing drawer", "dump /nonexistent/screen.json\n", "",
         "line 1: cannot write /nonexistent/screen.json", 3},
        {"dump onto a full disk", "dump /dev/full\n", "", "line 1: cannot write /dev/full", 3},
        {"pens onto a full disk", "ticks 1\npens /dev/full\n", "", "line 2: cannot write /dev/full",
         3},
    };
    for (const auto &row : rows) {
        std::vector<std::pair<std::string, std::string>> env;
        if (row.input == "-") {
            env.push_back({"AMIGA_HOST_INPUT", ""});
        } else if (!row.input.empty()) {
            env.push_back({"AMIGA_HOST_INPUT", row.input});
        }
        std::ofstream(File("input.txt")) << row.script;
        env.push_back({"AMIGA_HOST_DISPLAY", "headless"});
        if (row.input.empty()) {
            env.push_back({"AMIGA_HOST_INPUT", File("input.txt").string()});
        }
        const ProcessResult result = RunProcess({WINDOW_PROBE}, env);
        EXPECT_EQ(result.exitStatus, row.status) << row.name;
        EXPECT_NE(result.err.find(row.said), std::string::npos) << row.name << ": " << result.err;
        // What the program still holds when the run is cut short is not reported as its leak.
        EXPECT_EQ(result.err.find("still held"), std::string::npos)
            << row.name << ": " << result.err;
    }
}

// The libraries a part of the host needs are loaded when that part runs, and only then, by the
// dynamic loader's own account of the run.
TEST_F(HeadlessRun, APartsLibrariesAreLoadedOnlyWhenThePartRuns) {
    const struct {
        const char *name;
        bool built;
        const char *display;
        std::string script;
        std::vector<std::string> loaded, notLoaded;
    } rows[] = {
        {"headless", true, "headless", "click 45 35\n", {}, {"libSDL2", "libX11", "libpng"}},
        {"a snapshot",
         HOST_WITH_PNG,
         "headless",
         WithDir("snapshot %DIR%/screen.png\nclick 45 35\n", dir_),
         {"libpng"},
         {"libSDL2", "libX11"}},
        {"the SDL display", HOST_WITH_SDL, "sdl", "click 45 35\n", {"libSDL2"}, {"libpng"}},
    };
    for (const auto &row : rows) {
        if (!row.built) {
            continue;
        }
        SCOPED_TRACE(row.name);
        const fs::path record = File("loaded");
        const ProcessResult result = Run(row.script, row.display,
                                         {{"SDL_VIDEODRIVER", "offscreen"},
                                          {"LD_DEBUG", "files"},
                                          {"LD_DEBUG_OUTPUT", record.string()},
                                          // As in the SDL run below: the drivers SDL unloads keep
                                          // what the leak checker can no longer name.
                                          {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        std::string loaded;
        for (const fs::directory_entry &entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().rfind("loaded.", 0) == 0) {
                std::ifstream in(entry.path());
                loaded.append(std::istreambuf_iterator<char>(in), {});
                fs::remove(entry.path());
            }
        }
        ASSERT_NE(loaded.find("file=libc.so"), std::string::npos) << "no record: " << loaded;
        for (const std::string &library : row.loaded) {
            EXPECT_NE(loaded.find("file=" + library), std::string::npos) << library;
        }
        for (const std::string &library : row.notLoaded) {
            EXPECT_EQ(loaded.find("file=" + library), std::string::npos) << library;
        }
    }
}

TEST_F(HeadlessRun, NoPublicScreenMeansNoWindow) {
    const ProcessResult result = Run("", "headless", {{"AMIGA_HOST_SCREEN", "none"}});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "no window\n");
}

TEST_F(HeadlessRun, PartsLeftOutOfTheBuildSaySoInOneLineWhenAskedFor) {
    const struct {
        const char *name;
        bool built;
        const char *display;
        std::string script;
    } rows[] = {
        {"the SDL display", HOST_WITH_SDL, "sdl", ""},
        {"a snapshot", HOST_WITH_PNG, "headless", WithDir("snapshot %DIR%/screen.png\n", dir_)},
    };
    bool anyLeftOut = false;
    for (const auto &row : rows) {
        if (row.built) {
            continue;
        }
        anyLeftOut = true;
        const ProcessResult result = Run(row.script, row.display, {{"DISPLAY", ":0"}});
        EXPECT_EQ(result.exitStatus, 3) << row.name;
        EXPECT_EQ(result.out, "") << row.name;
        EXPECT_NE(result.err.find("this build has no"), std::string::npos)
            << row.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1)
            << row.name << ": " << result.err;
    }
    if (!anyLeftOut) {
        GTEST_SKIP() << "this build has every part of the host";
    }
}

TEST_F(HeadlessRun, WithoutSdlADisplayPresentStillMeansHeadless) {
    if (HOST_WITH_SDL) {
        GTEST_SKIP() << "with SDL, a display present means the SDL presenter";
    }
    const ProcessResult result = Run(WithDir(ClickInsideThenClose, dir_), "", {{"DISPLAY", ":0"}});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out.substr(result.out.size() - 7), "closed\n");
}

// Headless with no script, the one line says what is missing: a display, or the SDL2 this
// build was made without, which no display can make up for.
TEST_F(HeadlessRun, WithoutAScriptTheLineSaysWhatIsMissing) {
    const struct {
        const char *name;
        const char *display; // DISPLAY
        const char *said;    // in this build; nullptr: it shows the screen on the display
    } rows[] = {
        {"no display", "",
         HOST_WITH_SDL ? "No display to show the screen on" : "This build has no SDL2"},
        {"a display", ":0", HOST_WITH_SDL ? nullptr : "This build has no SDL2"},
    };
    for (const auto &row : rows) {
        if (row.said == nullptr) {
            continue;
        }
        SCOPED_TRACE(row.name);
        const ProcessResult result = RunProcess({WINDOW_PROBE}, {{"AMIGA_HOST_DISPLAY", ""},
                                                                 {"AMIGA_HOST_INPUT", ""},
                                                                 {"DISPLAY", row.display},
                                                                 {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(result.exitStatus, 3);
        EXPECT_EQ(result.err.find(row.said), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // Only a build with SDL2 can use a display.
        EXPECT_EQ(result.err.find("DISPLAY") != std::string::npos, bool(HOST_WITH_SDL))
            << result.err;
    }
}

TEST_F(HeadlessRun, SdlPresenterWithoutADesktopSaysSoAndEnds) {
    if (!HOST_WITH_SDL) {
        GTEST_SKIP() << "this build has no SDL presenter";
    }
    // A display named but not there: SDL would fall back on a driver that shows nothing.
    const ProcessResult result =
        Run("", "sdl", {{"DISPLAY", ":4999"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_NE(result.err.find("cannot open the display"), std::string::npos) << result.err;
}

TEST_F(HeadlessRun, SdlPresenterPlaysTheScriptOnTheOffscreenDriver) {
    if (!HOST_WITH_SDL) {
        GTEST_SKIP() << "this build has no SDL presenter";
    }
    const ProcessResult result =
        Run(WithDir(ClickInsideThenClose, dir_), "sdl",
            {{"SDL_VIDEODRIVER", "offscreen"},
             // The video drivers SDL loads and unloads again keep allocations the leak checker
             // can no longer name, so they cannot be suppressed by library; ours are checked by
             // the headless runs.
             {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("event 8 code 232\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.substr(result.out.size() - 7), "closed\n");
    EXPECT_EQ(ReadJson(File("screen.json"))["windows"][0]["left"], 40);
}

} // namespace
