// Tests of the host's icon.library, host/icon.cpp, through its interface: where GetDiskObject
// looks for an icon, the DiskObject it lays out with everything it points to, the files it
// refuses and why, FindToolType as the platform's documentation gives it, and FreeDiskObject.
#include "host/icon.h"
#include "host/icon/icon_file.h"
#include "tests/support/icons.h"
#include "tests/support/temp_root.h"

#include <dos/errors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::icon::IconDrawer;
using host::icon::IconFile;
using host::icon::IconImage;

std::string Bytes(const std::string &hex) {
    const std::vector<uint8_t> bytes = testing_support::HexBytes(hex);
    return std::string(bytes.begin(), bytes.end());
}

std::string BytesOf(const IconFile &icon) {
    const std::vector<uint8_t> bytes = *host::icon::WriteIconFile(icon);
    return std::string(bytes.begin(), bytes.end());
}

// An icon with something behind every pointer of its disk object.
IconFile FullIcon() {
    IconFile icon;
    icon.gadgetLeft = 1;
    icon.gadgetTop = 2;
    icon.gadgetWidth = 17;
    icon.gadgetHeight = 2;
    icon.gadgetFlags = GFLG_GADGIMAGE | GFLG_GADGHIMAGE;
    icon.gadgetID = 7;
    icon.type = WBDRAWER;
    icon.defaultTool = "SYS:Utilities/MultiView";
    icon.toolTypes = std::vector<std::string>{"FILETYPE=text", "DONOTWAIT"};
    icon.currentX = 40;
    icon.currentY = -12;
    IconDrawer drawer;
    drawer.leftEdge = 80;
    drawer.topEdge = 40;
    drawer.width = 250;
    drawer.height = 90;
    drawer.currentX = 3;
    drawer.currentY = 4;
    drawer.ddFlags = DDFLAGS_SHOWALL;
    drawer.viewModes = DDVM_BYNAME;
    icon.drawer = drawer;
    icon.toolWindow = "CON:0/0/640/100/Output";
    icon.stackSize = 65536;
    icon.image = IconImage{0, 0, 17, 2, 2, 3, 0, {0x8000, 0x0001, 0x4000, 0x0002, 0, 0, 0, 0xffff}};
    icon.selectImage = IconImage{1, 1, 3, 1, 1, 1, 2, {0xe000}};
    return icon;
}

class IconTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_.path() / "Work" / "Tools");
        ASSERT_TRUE(icon_.open());
    }

    // Writes bytes as Work:Tools/NAME.info.
    fs::path WriteIcon(const std::string &name, const std::string &bytes) {
        const fs::path file = root_.path() / "Work" / "Tools" / (name + ".info");
        testing_support::TempRoot::Write(file, bytes);
        return file;
    }

    testing_support::TempRoot root_;
    testing_support::IconLibrary icon_;
};

TEST_F(IconTest, GetDiskObjectReadsTheInfoFileOfAVolumePathOrAHostPath) {
    WriteIcon("Tool", BytesOf(FullIcon()));
    struct Row {
        std::string name;
        bool found;
    };
    const Row rows[] = {
        {"Work:Tools/Tool", true},
        {"work:TOOLS/tool", true},
        {(root_.path() / "Work" / "Tools" / "Tool").string(), true},
        {"Work:Tools/Tool.info", false},
        {"Work:Tools/Other", false},
        {"Work:Tools", false},
        {"NoVolume:Tools/Tool", false},
        {"Work:/Tools/Tool", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int held = host::DiskObjectCount();
        DiskObject *object = icon_->GetDiskObject(row.name.c_str());
        EXPECT_EQ(object != nullptr, row.found);
        EXPECT_EQ(host::LastIconError(), row.found ? 0 : ERROR_OBJECT_NOT_FOUND);
        EXPECT_EQ(host::DiskObjectCount(), held + (row.found ? 1 : 0));
        icon_->FreeDiskObject(object);
        EXPECT_EQ(host::DiskObjectCount(), held);
    }
}

TEST_F(IconTest, TheDiskObjectHoldsWhatTheFileHolds) {
    WriteIcon("Tool", BytesOf(FullIcon()));
    DiskObject *object = icon_->GetDiskObject("Work:Tools/Tool");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->do_Magic, WB_DISKMAGIC);
    EXPECT_EQ(object->do_Version, WB_DISKVERSION);
    EXPECT_EQ(object->do_Type, WBDRAWER);
    EXPECT_EQ(object->do_CurrentX, 40);
    EXPECT_EQ(object->do_CurrentY, -12);
    EXPECT_EQ(object->do_StackSize, 65536);
    EXPECT_STREQ(object->do_DefaultTool, "SYS:Utilities/MultiView");
    EXPECT_STREQ(object->do_ToolWindow, "CON:0/0/640/100/Output");
    ASSERT_NE(object->do_ToolTypes, nullptr);
    EXPECT_STREQ(object->do_ToolTypes[0], "FILETYPE=text");
    EXPECT_STREQ(object->do_ToolTypes[1], "DONOTWAIT");
    EXPECT_EQ(object->do_ToolTypes[2], nullptr);

    const Gadget &gadget = object->do_Gadget;
    EXPECT_EQ(gadget.NextGadget, nullptr);
    EXPECT_EQ(gadget.LeftEdge, 1);
    EXPECT_EQ(gadget.TopEdge, 2);
    EXPECT_EQ(gadget.Width, 17);
    EXPECT_EQ(gadget.Height, 2);
    EXPECT_EQ(gadget.Flags, GFLG_GADGIMAGE | GFLG_GADGHIMAGE);
    EXPECT_EQ(gadget.Activation, GACT_RELVERIFY | GACT_IMMEDIATE);
    EXPECT_EQ(gadget.GadgetType, GTYP_BOOLGADGET);
    EXPECT_EQ(gadget.GadgetID, 7);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(gadget.UserData), uintptr_t{WB_DISKREVISION});
    EXPECT_EQ(gadget.GadgetText, nullptr);

    // The planes as words of the CPU's own order, whatever the file's is.
    const auto *image = static_cast<const Image *>(gadget.GadgetRender);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width, 17);
    EXPECT_EQ(image->Height, 2);
    EXPECT_EQ(image->Depth, 2);
    EXPECT_EQ(image->PlanePick, 3);
    EXPECT_EQ(image->NextImage, nullptr);
    const std::vector<UWORD> planes(image->ImageData, image->ImageData + 8);
    EXPECT_EQ(planes, (std::vector<UWORD>{0x8000, 0x0001, 0x4000, 0x0002, 0, 0, 0, 0xffff}));
    const auto *selected = static_cast<const Image *>(gadget.SelectRender);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->LeftEdge, 1);
    EXPECT_EQ(selected->PlaneOnOff, 2);
    EXPECT_EQ(selected->ImageData[0], 0xe000);

    const DrawerData *drawer = object->do_DrawerData;
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->dd_NewWindow.LeftEdge, 80);
    EXPECT_EQ(drawer->dd_NewWindow.TopEdge, 40);
    EXPECT_EQ(drawer->dd_NewWindow.Width, 250);
    EXPECT_EQ(drawer->dd_NewWindow.Height, 90);
    EXPECT_EQ(drawer->dd_NewWindow.Title, nullptr);
    EXPECT_EQ(drawer->dd_CurrentX, 3);
    EXPECT_EQ(drawer->dd_CurrentY, 4);
    EXPECT_EQ(drawer->dd_Flags, ULONG{DDFLAGS_SHOWALL});
    EXPECT_EQ(drawer->dd_ViewModes, DDVM_BYNAME);
    icon_->FreeDiskObject(object);
}

TEST_F(IconTest, AnIconWithoutItsPointersLaysOutNothingBehindThem) {
    IconFile bare;
    bare.type = WBTOOL;
    WriteIcon("Bare", BytesOf(bare));
    DiskObject *object = icon_->GetDiskObject("Work:Tools/Bare");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->do_Gadget.GadgetRender, nullptr);
    EXPECT_EQ(object->do_Gadget.SelectRender, nullptr);
    EXPECT_EQ(object->do_DefaultTool, nullptr);
    EXPECT_EQ(object->do_ToolTypes, nullptr);
    EXPECT_EQ(object->do_DrawerData, nullptr);
    EXPECT_EQ(object->do_ToolWindow, nullptr);
    EXPECT_EQ(object->do_CurrentX, NO_ICON_POSITION);
    icon_->FreeDiskObject(object);
}

TEST_F(IconTest, FilesThatHoldNoIconAreRefusedAsTheWrongType) {
    // The disk object of a tool that announces an image, a default tool and tool types.
    const std::string header = "e310 0001 00000000 0000 0000 0003 0002 0004 0003 0001"
                               "00000001 00000000 00000000 00000000 00000000 0000 00000001"
                               "03 00 00000001 00000001 00000000 00000000"
                               "00000000 00000000 00001000";
    const std::string image =
        "0000 0000 0003 0002 0002 00000001 03 00 00000000 a000 4000 2000 e000";
    struct Row {
        const char *file;
        std::string hex;
    };
    const Row rows[] = {
        {"an empty file", ""},
        {"the magic number alone", "e310"},
        {"a disk object cut in its gadget", "e310 0001 00000000 0000 0000 0003"},
        {"another magic number", "e311 0001 00000000"},
        {"a PNG without a classic icon before it", "89504e47 0d0a1a0a 0000000d 49484452"},
        {"an IFF FORM ICON without a classic icon before it", "464f524d 00000004 49434f4e"},
        {"a text", "546f6f6c3d310a"},
        {"an image announced and missing", header},
        {"an image cut short", header + "0000 0000 0003 0002 0002 00000001 03 00 00000000 a000"},
        {"a default tool longer than the file", header + image + "0000ffff 5400"},
        {"a tool type count of 0", header + image + "00000002 5400 00000000"},
        {"a tool type cut short", header + image + "00000002 5400 00000008 00000004 413d"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        WriteIcon("Damaged", Bytes(row.hex));
        const int held = host::DiskObjectCount();
        EXPECT_EQ(icon_->GetDiskObject("Work:Tools/Damaged"), nullptr);
        EXPECT_EQ(host::LastIconError(), ERROR_OBJECT_WRONG_TYPE);
        EXPECT_EQ(host::DiskObjectCount(), held);
    }
    // The same disk object, whole, is an icon.
    WriteIcon("Whole", Bytes(header + image + "00000002 5400 00000008 00000004 413d3100"));
    DiskObject *whole = icon_->GetDiskObject("Work:Tools/Whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(host::LastIconError(), 0);
    icon_->FreeDiskObject(whole);
}

TEST_F(IconTest, WhatIsNoFileIsNoIconAndIsNotWaitedOn) {
    fs::create_directories(root_.path() / "Work" / "Tools" / "Drawer.info");
    ASSERT_EQ(mkfifo((root_.path() / "Work" / "Tools" / "Pipe.info").c_str(), 0600), 0);
    for (const char *name : {"Work:Tools/Drawer", "Work:Tools/Pipe"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(icon_->GetDiskObject(name), nullptr);
        EXPECT_EQ(host::LastIconError(), ERROR_OBJECT_WRONG_TYPE);
    }
}

TEST_F(IconTest, ColourImagesAfterTheClassicIconAreReadPast) {
    const std::string classic = BytesOf(FullIcon());
    const std::string appended[] = {
        Bytes("464f524d 00000024 49434f4e 46414345 00000006 1b1b0000 0400"
              "494d4147 0000000a 00000000 00000000 0000"),
        Bytes("89504e47 0d0a1a0a 0000000d 49484452 00000010 00000010 0806000000"),
    };
    for (const std::string &colour : appended) {
        WriteIcon("Colour", classic + colour);
        DiskObject *object = icon_->GetDiskObject("Work:Tools/Colour");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->do_StackSize, 65536);
        EXPECT_STREQ(object->do_ToolTypes[1], "DONOTWAIT");
        icon_->FreeDiskObject(object);
    }
}

TEST_F(IconTest, FindToolTypeGivesTheValueOfANameInAnyLetterCase) {
    char fileType[] = "FILETYPE=text";
    char tempDir[] = "TEMPDIR=:t";
    char bare[] = "DONOTWAIT";
    char spaced[] = "WINDOW = CON:0/0/640/200";
    char disabled[] = "(STARTPRI=5)";
    char empty[] = "EMPTY=";
    STRPTR toolTypes[] = {fileType, tempDir, bare, spaced, disabled, empty, nullptr};
    struct Row {
        const char *name;
        const char *value; // nullptr: none
    };
    const Row rows[] = {
        {"FILETYPE", "text"},  {"filetype", "text"},
        {"TEMPDIR", ":t"},     {"MAXSIZE", nullptr},
        {"text", nullptr},     {":t", nullptr},
        {"FILE", nullptr},     {"FILETYPEX", nullptr},
        {"DONOTWAIT", ""},     {"WINDOW", "CON:0/0/640/200"},
        {"STARTPRI", nullptr}, {"EMPTY", ""},
        {"", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const char *value = icon_->FindToolType(toolTypes, row.name);
        if (row.value == nullptr) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, row.value);
        // The value is the entry's own text, not a copy.
        const bool inAnEntry =
            std::any_of(std::begin(toolTypes), std::end(toolTypes) - 1, [&](STRPTR entry) {
                return value >= entry && value <= entry + std::strlen(entry);
            });
        EXPECT_TRUE(inAnEntry);
    }
    EXPECT_EQ(icon_->FindToolType(nullptr, "FILETYPE"), nullptr);
    EXPECT_EQ(icon_->FindToolType(toolTypes, nullptr), nullptr);
}

TEST_F(IconTest, GetDiskObjectOfNoNameGivesAnEmptyDiskObject) {
    const int held = host::DiskObjectCount();
    DiskObject *object = icon_->GetDiskObject(nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->do_Magic, WB_DISKMAGIC);
    EXPECT_EQ(object->do_Version, WB_DISKVERSION);
    EXPECT_EQ(object->do_Gadget.GadgetRender, nullptr);
    EXPECT_EQ(object->do_ToolTypes, nullptr);
    EXPECT_EQ(object->do_CurrentX, NO_ICON_POSITION);
    EXPECT_EQ(object->do_CurrentY, NO_ICON_POSITION);
    EXPECT_EQ(host::DiskObjectCount(), held + 1);
    icon_->FreeDiskObject(object);
    EXPECT_EQ(host::DiskObjectCount(), held);
}

TEST_F(IconTest, FreeDiskObjectTakesOnlyWhatGetDiskObjectGaveAndNotYetFreed) {
    icon_->FreeDiskObject(nullptr);
    DiskObject *object = icon_->GetDiskObject(nullptr);
    ASSERT_NE(object, nullptr);
    icon_->FreeDiskObject(object);
    EXPECT_DEATH(icon_->FreeDiskObject(object), "FreeDiskObject of a disk object");
    DiskObject own{};
    EXPECT_DEATH(icon_->FreeDiskObject(&own), "FreeDiskObject of a disk object");
}

} // namespace
