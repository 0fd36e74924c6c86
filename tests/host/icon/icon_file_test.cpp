// Tests of host/icon/icon_file.cpp: the icon file's bytes against icons written out by hand, byte
// by byte, both ways; every cut and a table of damages of such an icon refused for what they are;
// the colour images newer systems append read past; and icons of every shape written and read
// back as they were.
#include "host/icon/icon_file.h"
#include "tests/support/icons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using host::icon::IconDrawer;
using host::icon::IconFile;
using host::icon::IconImage;
using host::icon::ImageWords;
using host::icon::ReadIconFile;
using host::icon::WriteIconFile;

using testing_support::HexBytes;

// A tool's icon: a 3 x 2 image of two planes, a default tool, one tool type, a place in its
// drawer and a stack size.
const std::string ToolIconHex =
    "e310 0001"                           // magic, version
    "00000000 0000 0000 0003 0002"        // the gadget: NextGadget, its box
    "0004 0003 0001"                      // GFLG_GADGIMAGE, RELVERIFY | IMMEDIATE, bool
    "00000001 00000000 00000000"          // GadgetRender, SelectRender, GadgetText
    "00000000 00000000 0000 00000001"     // MutualExclude, SpecialInfo, ID, revision 1
    "03 00"                               // WBTOOL, pad
    "00000001 00000001 0000000a 00000014" // default tool, tool types, x 10, y 20
    "00000000 00000000 00001000"          // no drawer data, no tool window, stack 4096
    "0000 0000 0003 0002 0002 00000001 03 00 00000000" // the image
    "a000 4000 2000 e000"                              // its two planes, one word a row
    "00000002 5400"                                    // "T"
    "00000008 00000004 413d3100";                      // one tool type, "A=1"

IconFile ToolIcon() {
    IconFile icon;
    icon.gadgetWidth = 3;
    icon.gadgetHeight = 2;
    icon.type = WBTOOL;
    icon.defaultTool = "T";
    icon.toolTypes = std::vector<std::string>{"A=1"};
    icon.currentX = 10;
    icon.currentY = 20;
    icon.stackSize = 4096;
    icon.image = IconImage{0, 0, 3, 2, 2, 3, 0, {0xa000, 0x4000, 0x2000, 0xe000}};
    return icon;
}

// A drawer's icon of revision 1: the drawer data after the disk object, its flags and view
// mode at the very end, after the image.
const std::string DrawerIconHex =
    "e310 0001 00000000 0000 0000 0001 0001 0004 0003 0001"
    "00000001 00000000 00000000 00000000 00000000 0000 00000001"
    "02 00 00000000 00000000 80000000 80000000"   // WBDRAWER, placed by the Workbench
    "00000001 00000000 00000000"                  // drawer data, no tool window, no stack
    "0050 0028 00fa 005a ff ff 00000000 00000000" // the window: 80, 40, 250 x 90, screen pens
    "00000000 00000000 00000000 00000000 00000000 0000 0000 0000 0000 0000"
    "00000000 00000000"                                     // not scrolled
    "0000 0000 0001 0001 0001 00000001 01 00 00000000 8000" // a 1 x 1 image of one plane
    "00000001 0001";                                        // DDFLAGS_SHOWICONS, DDVM_BYICON

IconFile DrawerIcon() {
    IconFile icon;
    icon.gadgetWidth = 1;
    icon.gadgetHeight = 1;
    icon.type = WBDRAWER;
    IconDrawer drawer;
    drawer.leftEdge = 80;
    drawer.topEdge = 40;
    drawer.width = 250;
    drawer.height = 90;
    drawer.detailPen = 0xff;
    drawer.blockPen = 0xff;
    drawer.ddFlags = DDFLAGS_SHOWICONS;
    drawer.viewModes = DDVM_BYICON;
    icon.drawer = drawer;
    icon.image = IconImage{0, 0, 1, 1, 1, 1, 0, {0x8000}};
    return icon;
}

TEST(IconFileTest, IconsReadAndWriteAsTheirBytesWrittenOutByHand) {
    struct Row {
        const char *name;
        std::string hex;
        IconFile icon;
    };
    const Row rows[] = {{"tool", ToolIconHex, ToolIcon()}, {"drawer", DrawerIconHex, DrawerIcon()}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> bytes = HexBytes(row.hex);
        std::string fault;
        const std::optional<IconFile> read = ReadIconFile(bytes, &fault);
        ASSERT_TRUE(read) << fault;
        EXPECT_EQ(*read, row.icon);
        EXPECT_EQ(WriteIconFile(row.icon), bytes);
    }
}

TEST(IconFileTest, EveryCutOfAnIconIsRefusedAsEndingEarly) {
    const std::vector<uint8_t> whole = HexBytes(ToolIconHex);
    for (size_t length = 0; length < whole.size(); length++) {
        SCOPED_TRACE(length);
        std::string fault;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
        EXPECT_FALSE(ReadIconFile(cut, &fault));
        EXPECT_EQ(fault.rfind("the file ends inside", 0), 0u) << fault;
    }
}

TEST(IconFileTest, DamagedIconsAreRefusedForWhatIsWrong) {
    // Offsets into ToolIconHex: 0x30 the type, 0x4e the image, 0x62 its planes, 0x6a the
    // default tool, 0x70 the tool types.
    struct Row {
        const char *damage;
        size_t at;
        const char *bytes;
        const char *fault;
    };
    const Row rows[] = {
        {"another magic number", 0x00, "e311", "no icon's magic number"},
        {"version 2", 0x02, "0002", "an icon version other than 1"},
        {"type 0", 0x30, "00", "a type no icon has: 0"},
        {"type 9", 0x30, "09", "a type no icon has: 9"},
        {"an image of 9 planes", 0x56, "0009", "an image of 3 x 2 pixels and 9 planes"},
        {"an image of negative width", 0x52, "ffff", "an image of -1 x 2 pixels and 2 planes"},
        {"an image larger than the file", 0x54, "7fff", "the file ends inside an image's planes"},
        {"a second image announced", 0x1a, "00000001", "the file ends inside an image"},
        {"a default tool longer than the file", 0x6a, "ffffffff",
         "the file ends inside the default tool"},
        {"no tool type count", 0x70, "00000000", "a tool type count of 0"},
        {"a count of no whole entries", 0x70, "00000006", "a tool type count of 6"},
        {"more tool types than the file holds", 0x70, "7ffffffc",
         "the file ends inside the tool types"},
        {"a tool type longer than the file", 0x74, "00000100",
         "the file ends inside the tool types"},
        {"a tool window announced", 0x46, "00000001", "the file ends inside the tool window"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.damage);
        std::vector<uint8_t> bytes = HexBytes(ToolIconHex);
        const std::vector<uint8_t> patch = HexBytes(row.bytes);
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(row.at));
        std::string fault;
        EXPECT_FALSE(ReadIconFile(bytes, &fault));
        EXPECT_EQ(fault, row.fault);
    }
}

TEST(IconFileTest, WhatNewerSystemsAppendIsReadPast) {
    struct Row {
        const char *what;
        const char *hex;
    };
    const Row rows[] = {
        {"an IFF FORM ICON with its FACE and IMAG chunks",
         "464f524d 00000024 49434f4e 46414345 00000006 1b1b0000 0400"
         "494d4147 0000000a 00000000 00000000 0000"},
        {"a PNG image", "89504e47 0d0a1a0a 0000000d 49484452 00000010 00000010 0806000000"},
        {"bytes of nothing known", "00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<uint8_t> bytes = HexBytes(ToolIconHex);
        const std::vector<uint8_t> appended = HexBytes(row.hex);
        bytes.insert(bytes.end(), appended.begin(), appended.end());
        std::string fault;
        const std::optional<IconFile> read = ReadIconFile(bytes, &fault);
        ASSERT_TRUE(read) << fault;
        EXPECT_EQ(*read, ToolIcon());
    }
}

TEST(IconFileTest, IconsOfEveryShapeReadBackAsWritten) {
    struct Row {
        const char *shape;
        IconFile icon;
    };
    std::vector<Row> rows;
    IconFile disk;
    disk.type = WBDISK;
    disk.currentX = -5;
    disk.currentY = 0x7fffffff;
    rows.push_back({"no image and no texts", disk});
    IconFile twoImages = ToolIcon();
    twoImages.gadgetFlags = GFLG_GADGIMAGE | GFLG_GADGHIMAGE;
    twoImages.selectImage = IconImage{1, -1, 17, 1, 1, 1, 2, {0xffff, 0x8000}};
    rows.push_back({"a second image to show when selected", twoImages});
    IconFile oldDrawer = DrawerIcon();
    oldDrawer.userData = 0;
    oldDrawer.drawer->ddFlags = 0;
    oldDrawer.drawer->viewModes = 0;
    rows.push_back({"a drawer of revision 0, without flags and view mode", oldDrawer});
    IconFile emptyTexts = ToolIcon();
    emptyTexts.defaultTool = "";
    emptyTexts.toolTypes = std::vector<std::string>{};
    emptyTexts.toolWindow = "CON:0/0/640/100/Output";
    rows.push_back({"an empty default tool and no tool types, with a tool window", emptyTexts});
    IconFile project = ToolIcon();
    project.type = WBPROJECT;
    project.toolTypes = std::vector<std::string>{"FILETYPE=text", "(DISABLED)", "", "X"};
    project.image = IconImage{0, 0, 0, 0, 0, 0, 0, {}};
    rows.push_back({"an image of no size, and several tool types", project});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.shape);
        const std::optional<std::vector<uint8_t>> bytes = WriteIconFile(row.icon);
        ASSERT_TRUE(bytes);
        std::string fault;
        const std::optional<IconFile> read = ReadIconFile(*bytes, &fault);
        ASSERT_TRUE(read) << fault;
        EXPECT_EQ(*read, row.icon);
    }
}

TEST(IconFileTest, AnImageWhoseDataIsNotItsPlanesIsNotWritten) {
    IconFile shortData = ToolIcon();
    shortData.image->data.pop_back();
    EXPECT_FALSE(WriteIconFile(shortData));
    IconFile tooDeep = ToolIcon();
    tooDeep.selectImage = IconImage{0, 0, 1, 1, 9, 0, 0, std::vector<UWORD>(9)};
    EXPECT_FALSE(WriteIconFile(tooDeep));
}

TEST(IconFileTest, AnImageTakesWholeWordsOfEachRowOfEachPlane) {
    struct Row {
        WORD width, height, depth;
        std::optional<size_t> words;
    };
    const Row rows[] = {
        {3, 2, 2, 4},
        {16, 1, 1, 1},
        {17, 1, 1, 2},
        {0, 5, 2, 0},
        {5, 0, 2, 0},
        {5, 5, 0, 0},
        {32767, 32767, 8, size_t{2048} * 32767 * 8},
        {-1, 1, 1, std::nullopt},
        {1, -1, 1, std::nullopt},
        {1, 1, -1, std::nullopt},
        {1, 1, 9, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height << " x " << row.depth);
        EXPECT_EQ(ImageWords(row.width, row.height, row.depth), row.words);
    }
}

} // namespace
