// The example that looks at the editor without a desktop: it takes a picture of the screen as
// the editor opens and leaves by the window's close gadget, on any screen size, writing nothing.
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#if HOST_WITH_PNG
#include <png.h>
#endif

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

TEST(SnapshotExampleTest, TakesAPictureOfTheScreenAndClosesTheEditorWithoutWriting) {
#if !HOST_WITH_PNG
    GTEST_SKIP() << "the example takes a snapshot, and this build has no libpng";
#else
    struct Case {
        const char *screen; // AMIGA_HOST_SCREEN, or "" to leave the default
        unsigned width;
        unsigned height;
    };
    for (const Case &row :
         {Case{"", 640, 480}, Case{"800x600", 800, 600}, Case{"1024x768", 1024, 768}}) {
        SCOPED_TRACE(*row.screen != '\0' ? row.screen : "default screen");
        TempRoot root;
        const fs::path picture = root.path() / "look.png";
        std::vector<std::pair<std::string, std::string>> env = {
            {"BRINDMARK_SETUP", testing_support::EditorPath()},
            {"AMIGA_HOST_ROOT", root.path().string()}};
        if (*row.screen != '\0') {
            env.push_back({"AMIGA_HOST_SCREEN", row.screen});
        }
        testing_support::ProcessResult run =
            testing_support::RunProcess({"/bin/bash", SNAPSHOT_EXAMPLE, picture.string()}, env);
        // Status 3 and a word on standard error would mean the click missed the close gadget
        // and the script ran out.
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(picture.string()), std::string::npos) << run.out;

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, picture.c_str())) << image.message;
        EXPECT_EQ(image.width, row.width);
        EXPECT_EQ(image.height, row.height);
        png_image_free(&image);
        EXPECT_FALSE(fs::exists(root.livePrefs()));
        EXPECT_FALSE(fs::exists(root.persistentPrefs()));
    }
#endif
}

// Without a root named, the example runs the editor on a root of its own: the user's, under the
// home folder, is neither made nor touched, and the example says nothing of drawers made.
TEST(SnapshotExampleTest, LeavesTheUsersHostRootAlone) {
#if !HOST_WITH_PNG
    GTEST_SKIP() << "the example takes a snapshot, and this build has no libpng";
#else
    TempRoot scratch;
    const fs::path home = scratch.path() / "home";
    const fs::path dataHome = scratch.path() / "data";
    fs::create_directories(home);
    fs::create_directories(dataHome);
    const fs::path picture = scratch.path() / "look.png";
    testing_support::ProcessResult run =
        testing_support::RunProcess({"/bin/bash", SNAPSHOT_EXAMPLE, picture.string()},
                                    {{"BRINDMARK_SETUP", testing_support::EditorPath()},
                                     {"AMIGA_HOST_ROOT", ""},
                                     {"HOME", home.string()},
                                     {"XDG_DATA_HOME", dataHome.string()}});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_TRUE(fs::is_empty(home));
    EXPECT_TRUE(fs::is_empty(dataHome));
#endif
}

} // namespace
