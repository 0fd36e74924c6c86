// Tests of host/icon/make_icon.cpp, the release's icon maker, run as the build runs it: the
// pictures it turns into planes, pen by pen, the settings it writes into the icon, read back
// through the host's icon.library, and the pictures and settings it refuses.
#include "host/icon.h"
#include "tests/support/icons.h"
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::TempRoot;

// Pixels: row 1 grey, black; row 2 white, blue.
const char *const FourPens = R"(/* XPM */
/* a comment, "quoted" */
static char *picture[] = {
"2 2 4 1",
". c None",
"k c #000000",
"w c #FFFFFF",
"b c #6688bb",
".k",
"wb"
};
)";

class MakeIconTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_.path() / "Work");
        ASSERT_TRUE(icon_.open());
    }

    // Runs make_icon on picture, making Work:Made.info.
    ProcessResult MakeIcon(const std::string &picture, const std::vector<std::string> &arguments) {
        const fs::path source = root_.path() / "picture.xpm";
        TempRoot::Write(source, picture);
        std::vector<std::string> command = testing_support::ProgramCommand(MAKE_ICON);
        command.push_back((root_.path() / "Work" / "Made.info").string());
        command.push_back(source.string());
        command.insert(command.end(), arguments.begin(), arguments.end());
        return testing_support::RunProcess(command);
    }

    TempRoot root_;
    testing_support::IconLibrary icon_;
};

TEST_F(MakeIconTest, APictureBecomesTwoPlanesOfItsPens) {
    struct Row {
        const char *picture;
        WORD width;
        std::vector<UWORD> planes;
    };
    const Row rows[] = {
        // pen 1 sets plane 0, pen 2 plane 1, pen 3 both
        {FourPens, 2, {0x4000, 0x4000, 0x0000, 0xc000}},
        // a row of 17 pixels takes two words; the last black pixel is the second's high bit
        {"\"17 1 2 1\", \"- c #aaaaaa\", \"# c #000000\", \"----------------#\"",
         17,
         {0x0000, 0x8000, 0x0000, 0x0000}},
        // two characters a pixel
        {"\"2 1 2 2\", \"aa c #AAAAAA\", \"bb c #6688BB\", \"bbaa\"", 2, {0x8000, 0x8000}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.picture);
        const ProcessResult made = MakeIcon(row.picture, {"tool"});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
        DiskObject *object = icon_->GetDiskObject("Work:Made");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->do_Gadget.Width, row.width);
        const auto *image = static_cast<const Image *>(object->do_Gadget.GadgetRender);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width, row.width);
        EXPECT_EQ(image->Depth, 2);
        EXPECT_EQ(image->PlanePick, 3);
        EXPECT_EQ(std::vector<UWORD>(image->ImageData, image->ImageData + row.planes.size()),
                  row.planes);
        icon_->FreeDiskObject(object);
    }
}

TEST_F(MakeIconTest, TheSettingsGoIntoTheIcon) {
    ProcessResult made = MakeIcon(
        FourPens, {"tool", "stack=65536", "at=40,-12", "tooltype=A=1", "tooltype=DONOTWAIT"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    DiskObject *tool = icon_->GetDiskObject("Work:Made");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->do_Type, WBTOOL);
    EXPECT_EQ(tool->do_StackSize, 65536);
    EXPECT_EQ(tool->do_CurrentX, 40);
    EXPECT_EQ(tool->do_CurrentY, -12);
    EXPECT_STREQ(icon_->FindToolType(tool->do_ToolTypes, "A"), "1");
    EXPECT_STREQ(icon_->FindToolType(tool->do_ToolTypes, "DONOTWAIT"), "");
    EXPECT_EQ(tool->do_DrawerData, nullptr);
    icon_->FreeDiskObject(tool);

    made = MakeIcon(FourPens, {"project", "tool=SYS:Utilities/MultiView"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    DiskObject *project = icon_->GetDiskObject("Work:Made");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->do_Type, WBPROJECT);
    EXPECT_STREQ(project->do_DefaultTool, "SYS:Utilities/MultiView");
    EXPECT_EQ(project->do_ToolTypes, nullptr);
    EXPECT_EQ(project->do_CurrentX, NO_ICON_POSITION);
    icon_->FreeDiskObject(project);

    made = MakeIcon(FourPens, {"drawer", "window=80,40,250,90"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    DiskObject *drawer = icon_->GetDiskObject("Work:Made");
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->do_Type, WBDRAWER);
    ASSERT_NE(drawer->do_DrawerData, nullptr);
    const NewWindow &window = drawer->do_DrawerData->dd_NewWindow;
    EXPECT_EQ(window.LeftEdge, 80);
    EXPECT_EQ(window.TopEdge, 40);
    EXPECT_EQ(window.Width, 250);
    EXPECT_EQ(window.Height, 90);
    EXPECT_EQ(drawer->do_DrawerData->dd_Flags, ULONG{DDFLAGS_SHOWICONS});
    EXPECT_EQ(drawer->do_DrawerData->dd_ViewModes, DDVM_BYICON);
    icon_->FreeDiskObject(drawer);
}

TEST_F(MakeIconTest, PicturesAndSettingsItCannotTakeAreRefusedInOneLine) {
    struct Row {
        const char *what;
        const char *picture;
        std::vector<std::string> arguments;
        const char *says;
    };
    const Row rows[] = {
        {"a colour of no pen",
         "\"1 1 1 1\", \"x c #123456\", \"x\"",
         {"tool"},
         "is none of the Workbench's four"},
        {"a short row",
         "\"2 2 1 1\", \"x c #000000\", \"xx\", \"x\"",
         {"tool"},
         "row 2 is not 2 pixels wide"},
        {"a row missing",
         "\"2 2 1 1\", \"x c #000000\", \"xx\"",
         {"tool"},
         "not as many colours and rows as its header says"},
        {"a pixel of no colour",
         "\"2 1 1 1\", \"x c #000000\", \"xy\"",
         {"tool"},
         "row 1 has a pixel of no colour"},
        {"no picture", "", {"tool"}, "no XPM picture"},
        {"no size", "\"0 1 1 1\", \"x c #000000\", \"\"", {"tool"}, "no XPM picture"},
        {"no type it makes", FourPens, {"library"}, "no type of icon this makes"},
        {"a setting it does not know", FourPens, {"tool", "colour=3"}, "no setting this takes"},
        {"a window for a tool", FourPens, {"tool", "window=1,2,3,4"}, "no setting this takes"},
        {"a place of one number", FourPens, {"tool", "at=1"}, "no setting this takes"},
        {"a negative stack", FourPens, {"tool", "stack=-1"}, "no setting this takes"},
        {"a stack that is no number", FourPens, {"tool", "stack=64K"}, "no setting this takes"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const ProcessResult made = MakeIcon(row.picture, row.arguments);
        EXPECT_EQ(made.exitStatus, 1);
        EXPECT_NE(made.err.find(row.says), std::string::npos) << made.err;
        EXPECT_EQ(made.err.rfind("make_icon: ", 0), 0u) << made.err;
        EXPECT_EQ(std::count(made.err.begin(), made.err.end(), '\n'), 1) << made.err;
    }
}

} // namespace
