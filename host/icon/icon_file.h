// The icon file, NAME.info: the disk object icon.library reads, as a plain value, and the bytes
// it is kept in. The host's icon.library reads icons with it, and the build's icon maker
// (make_icon.cpp, built for the build machine) writes them with it, so that what the format is
// lives here alone.
//
// The file is the platform's structures one after the other, big-endian, packed to two bytes:
// the DiskObject with its Gadget (78 bytes), the DrawerData's NewWindow and scroll offsets when
// do_DrawerData is set (56), the Image of GadgetRender (20) and its planes, the Image of
// SelectRender and its planes when that is set, then each text that is set: the default tool,
// the tool types (their count as 4 × (entries + 1), then each entry) and the tool window, each
// text as its length with the closing zero byte and its bytes. An icon of revision 1 or later
// (do_Gadget.UserData) with drawer data ends with dd_Flags and dd_ViewModes (6). A pointer is
// only a flag in the file: set when what it points to follows. Newer systems append their colour
// images after all this (an IFF FORM ICON, a PNG); a reader of the classic icon reads past them.
#pragma once

#include <workbench/workbench.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host::icon {

// An Image with its planes.
struct IconImage {
    WORD leftEdge = 0;
    WORD topEdge = 0;
    WORD width = 0;
    WORD height = 0;
    WORD depth = 0;
    UBYTE planePick = 0;
    UBYTE planeOnOff = 0;
    std::vector<UWORD> data; // depth planes, each height rows of (width + 15) / 16 words

    friend bool operator==(const IconImage &, const IconImage &) = default;
};

// A DrawerData without the NewWindow's pointers, which a file does not keep.
struct IconDrawer {
    WORD leftEdge = 0;
    WORD topEdge = 0;
    WORD width = 0;
    WORD height = 0;
    UBYTE detailPen = 0;
    UBYTE blockPen = 0;
    ULONG idcmpFlags = 0;
    ULONG flags = 0;
    WORD minWidth = 0;
    WORD minHeight = 0;
    UWORD maxWidth = 0;
    UWORD maxHeight = 0;
    UWORD type = 0;
    LONG currentX = 0;
    LONG currentY = 0;
    ULONG ddFlags = 0; // these two are in the files of revision 1 and later only
    UWORD viewModes = 0;

    friend bool operator==(const IconDrawer &, const IconDrawer &) = default;
};

// A DiskObject without its pointers: what they point to is here, or nothing.
struct IconFile {
    WORD gadgetLeft = 0; // do_Gadget: the icon's hit box and how it is highlighted
    WORD gadgetTop = 0;
    WORD gadgetWidth = 0;
    WORD gadgetHeight = 0;
    UWORD gadgetFlags = GFLG_GADGIMAGE | GFLG_GADGHCOMP;
    UWORD activation = GACT_RELVERIFY | GACT_IMMEDIATE;
    UWORD gadgetType = GTYP_BOOLGADGET;
    LONG mutualExclude = 0;
    UWORD gadgetID = 0;
    ULONG userData = WB_DISKREVISION; // the revision in its low byte
    UBYTE type = WBTOOL;
    std::optional<std::string> defaultTool;
    std::optional<std::vector<std::string>> toolTypes;
    LONG currentX = NO_ICON_POSITION;
    LONG currentY = NO_ICON_POSITION;
    std::optional<IconDrawer> drawer;
    std::optional<std::string> toolWindow;
    LONG stackSize = 0;
    std::optional<IconImage> image;       // GadgetRender
    std::optional<IconImage> selectImage; // SelectRender

    friend bool operator==(const IconFile &, const IconFile &) = default;
};

// The icon the bytes begin with, or nothing when they hold none, and then *fault (when given)
// says why: no icon's magic or version, a type no icon has, an image of no size the format
// allows, or bytes that end before what the icon announces.
std::optional<IconFile> ReadIconFile(std::span<const uint8_t> bytes, std::string *fault = nullptr);

// The bytes of the icon, which ReadIconFile reads back as it is; nothing when an image's data
// does not hold its planes exactly or is of no size the format allows.
std::optional<std::vector<uint8_t>> WriteIconFile(const IconFile &icon);

// How many words an image's planes take: depth planes of height rows of whole 16-bit words;
// nothing for a negative size or more than 8 planes.
std::optional<size_t> ImageWords(WORD width, WORD height, WORD depth);

} // namespace host::icon
