// The release's three icons, as release_test.cmake unpacks them from the archive (into
// $BRINDMARK_RELEASE_DIR), read through the host's icon.library as the Workbench reads them:
// each of its type, with its picture, the settings release/contents.cmake gives it, and the two
// icons in the drawer inside the drawer's window, clear of each other.
#include "host/icon.h"
#include "tests/support/icons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first line of an XPM picture: its width and height.
void PictureSize(const std::string &name, int &width, int &height) {
    std::ifstream file(std::string(RELEASE_SOURCE_DIR) + "/icons/" + name + ".xpm");
    std::string line;
    while (std::getline(file, line) && line.rfind("\"", 0) != 0) {
    }
    std::istringstream(line.substr(1)) >> width >> height;
}

// "X,Y" or "LEFT,TOP,WIDTH,HEIGHT" as contents.cmake writes them.
std::vector<int> Numbers(const char *text) {
    std::vector<int> numbers;
    std::istringstream in(text);
    for (std::string number; std::getline(in, number, ',');) {
        numbers.push_back(std::stoi(number));
    }
    return numbers;
}

class ReleaseIconsTest : public testing::Test {
protected:
    void SetUp() override {
        const char *dir = std::getenv("BRINDMARK_RELEASE_DIR");
        ASSERT_NE(dir, nullptr);
        dir_ = dir;
        ASSERT_TRUE(icon_.open());
    }
    void TearDown() override {
        for (DiskObject *object : read_) {
            icon_->FreeDiskObject(object);
        }
    }

    // The icon of the unpacked file at path, which has the picture of the given name.
    DiskObject *Read(const std::string &path, const std::string &picture) {
        DiskObject *object = icon_->GetDiskObject((dir_ + "/" + path).c_str());
        EXPECT_NE(object, nullptr) << path << ": " << host::LastIconError();
        if (object == nullptr) {
            return nullptr;
        }
        read_.push_back(object);
        int width = 0, height = 0;
        PictureSize(picture, width, height);
        const Gadget &gadget = object->do_Gadget;
        const auto *image = static_cast<const Image *>(gadget.GadgetRender);
        EXPECT_NE(image, nullptr) << path;
        if (image != nullptr) {
            EXPECT_EQ(image->Width, width) << path;
            EXPECT_EQ(image->Height, height) << path;
            EXPECT_EQ(image->Depth, 2) << path;
        }
        EXPECT_EQ(gadget.Width, width) << path;
        EXPECT_EQ(gadget.Height, height) << path;
        EXPECT_EQ(gadget.SelectRender, nullptr) << path;
        EXPECT_EQ(gadget.Flags, GFLG_GADGIMAGE | GFLG_GADGHCOMP) << path;
        return object;
    }

    // The release's three icons, each with the picture it is made from.
    DiskObject *ReadDrawer() { return Read(RELEASE_DRAWER, "Drawer"); }
    DiskObject *ReadProgram() {
        return Read(std::string(RELEASE_DRAWER) + "/" + RELEASE_PROGRAM, "BrindmarkSetup");
    }
    DiskObject *ReadDocument() {
        return Read(std::string(RELEASE_DRAWER) + "/" + RELEASE_DOCUMENT, "ReadMe");
    }

    std::string dir_;
    testing_support::IconLibrary icon_;
    std::vector<DiskObject *> read_;
};

TEST_F(ReleaseIconsTest, TheDrawerOpensItsWindowWhereTheReleaseSays) {
    DiskObject *drawer = ReadDrawer();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->do_Type, WBDRAWER);
    EXPECT_EQ(drawer->do_CurrentX, NO_ICON_POSITION);
    EXPECT_EQ(drawer->do_CurrentY, NO_ICON_POSITION);
    EXPECT_EQ(drawer->do_DefaultTool, nullptr);
    ASSERT_NE(drawer->do_DrawerData, nullptr);
    const NewWindow &window = drawer->do_DrawerData->dd_NewWindow;
    const std::vector<int> place = Numbers(RELEASE_DRAWER_WINDOW);
    ASSERT_EQ(place.size(), 4u);
    EXPECT_EQ(window.LeftEdge, place[0]);
    EXPECT_EQ(window.TopEdge, place[1]);
    EXPECT_EQ(window.Width, place[2]);
    EXPECT_EQ(window.Height, place[3]);
    EXPECT_EQ(drawer->do_DrawerData->dd_Flags, ULONG{DDFLAGS_SHOWICONS});
    EXPECT_EQ(drawer->do_DrawerData->dd_ViewModes, DDVM_BYICON);
}

TEST_F(ReleaseIconsTest, TheProgramIsAToolWithItsStack) {
    DiskObject *program = ReadProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->do_Type, WBTOOL);
    EXPECT_EQ(program->do_StackSize, RELEASE_PROGRAM_STACK);
    EXPECT_EQ(program->do_DefaultTool, nullptr);
    EXPECT_EQ(program->do_ToolTypes, nullptr);
    EXPECT_EQ(program->do_DrawerData, nullptr);
}

TEST_F(ReleaseIconsTest, TheDocumentOpensInItsViewer) {
    DiskObject *document = ReadDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->do_Type, WBPROJECT);
    EXPECT_STREQ(document->do_DefaultTool, RELEASE_DOCUMENT_TOOL);
    EXPECT_EQ(document->do_DrawerData, nullptr);
}

TEST_F(ReleaseIconsTest, TheTwoIconsLieInTheDrawersWindowApart) {
    DiskObject *drawer = ReadDrawer();
    DiskObject *program = ReadProgram();
    DiskObject *document = ReadDocument();
    ASSERT_TRUE(drawer != nullptr && program != nullptr && document != nullptr);
    const std::vector<int> programAt = Numbers(RELEASE_PROGRAM_AT);
    const std::vector<int> documentAt = Numbers(RELEASE_DOCUMENT_AT);
    EXPECT_EQ(program->do_CurrentX, programAt[0]);
    EXPECT_EQ(program->do_CurrentY, programAt[1]);
    EXPECT_EQ(document->do_CurrentX, documentAt[0]);
    EXPECT_EQ(document->do_CurrentY, documentAt[1]);
    // Side by side, the document's right of the program's, both within the window's width.
    EXPECT_GT(document->do_CurrentX, program->do_CurrentX + program->do_Gadget.Width);
    EXPECT_LT(document->do_CurrentX + document->do_Gadget.Width,
              drawer->do_DrawerData->dd_NewWindow.Width);
    EXPECT_LT(program->do_CurrentY + program->do_Gadget.Height,
              drawer->do_DrawerData->dd_NewWindow.Height);
    EXPECT_LT(document->do_CurrentY + document->do_Gadget.Height,
              drawer->do_DrawerData->dd_NewWindow.Height);
}

} // namespace
