// The icon file's bytes, read and written field by field in the platform's order (see
// icon_file.h), so that neither the host's CPU nor its structures' layout has a say.
#include "host/icon/icon_file.h"

namespace host::icon {
namespace {

// The sizes of the platform's structures in the file.
constexpr size_t DiskObjectBytes = 78;
constexpr size_t OldDrawerDataBytes = 56; // NewWindow, dd_CurrentX, dd_CurrentY
constexpr size_t DrawerData2Bytes = 6;    // dd_Flags, dd_ViewModes
constexpr size_t ImageBytes = 20;
constexpr size_t LengthBytes = 4; // before each text, and the tool types' count

constexpr WORD MostPlanes = 8;

// What a set pointer is written as: only whether it is 0 counts.
constexpr ULONG SetPointer = 1;

// The revision from which a drawer's data ends with dd_Flags and dd_ViewModes.
bool HasDrawerData2(ULONG userData) {
    return (userData & WB_DISKREVISIONMASK) >= WB_DISKREVISION;
}

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Whether count more bytes are there; each read below takes bytes this has vouched for.
    bool Has(size_t count) const { return count <= bytes_.size() - at_; }
    UBYTE Byte() { return bytes_[at_++]; }
    UWORD Word() {
        const UWORD value = static_cast<UWORD>(bytes_[at_] << 8 | bytes_[at_ + 1]);
        at_ += 2;
        return value;
    }
    ULONG Long() {
        const ULONG high = Word();
        return high << 16 | Word();
    }
    void Skip(size_t count) { at_ += count; }
    // The count bytes ahead as a text, cut at the first zero byte.
    std::string Text(size_t count) {
        const auto start = bytes_.begin() + static_cast<std::ptrdiff_t>(at_);
        std::string text(start, start + static_cast<std::ptrdiff_t>(count));
        at_ += count;
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        return text;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

class ByteWriter {
public:
    void Byte(UBYTE value) { bytes_.push_back(value); }
    void Word(UWORD value) {
        Byte(static_cast<UBYTE>(value >> 8));
        Byte(static_cast<UBYTE>(value));
    }
    void Long(ULONG value) {
        Word(static_cast<UWORD>(value >> 16));
        Word(static_cast<UWORD>(value));
    }
    void Pointer(bool set) { Long(set ? SetPointer : 0); }
    void Text(const std::string &text) {
        Long(static_cast<ULONG>(text.size() + 1));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        Byte(0);
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Reads one icon; each step that finds no icon records why and gives false.
class IconReading {
public:
    explicit IconReading(std::span<const uint8_t> bytes) : in_(bytes) {}

    std::optional<IconFile> Read(std::string *fault) {
        IconFile icon;
        const bool read = ReadDiskObject(icon) && (!drawerData_ || ReadDrawer(icon)) &&
                          (!gadgetRender_ || ReadImage(icon.image)) &&
                          (!selectRender_ || ReadImage(icon.selectImage)) &&
                          (!defaultTool_ || ReadText(icon.defaultTool, "the default tool")) &&
                          (!toolTypes_ || ReadToolTypes(icon)) &&
                          (!toolWindow_ || ReadText(icon.toolWindow, "the tool window")) &&
                          (!drawerData_ || !HasDrawerData2(icon.userData) || ReadDrawerData2(icon));
        if (!read) {
            if (fault != nullptr) {
                *fault = fault_;
            }
            return std::nullopt;
        }
        return icon;
    }

private:
    bool Fail(std::string why) {
        fault_ = std::move(why);
        return false;
    }
    bool Need(size_t count, const char *what) {
        return in_.Has(count) || Fail(std::string("the file ends inside ") + what);
    }

    bool ReadDiskObject(IconFile &icon) {
        if (!Need(DiskObjectBytes, "the disk object")) {
            return false;
        }
        if (in_.Word() != WB_DISKMAGIC) {
            return Fail("no icon's magic number");
        }
        if (in_.Word() != WB_DISKVERSION) {
            return Fail("an icon version other than 1");
        }
        in_.Skip(4); // NextGadget
        icon.gadgetLeft = static_cast<WORD>(in_.Word());
        icon.gadgetTop = static_cast<WORD>(in_.Word());
        icon.gadgetWidth = static_cast<WORD>(in_.Word());
        icon.gadgetHeight = static_cast<WORD>(in_.Word());
        icon.gadgetFlags = in_.Word();
        icon.activation = in_.Word();
        icon.gadgetType = in_.Word();
        gadgetRender_ = in_.Long() != 0;
        selectRender_ = in_.Long() != 0;
        in_.Skip(4); // GadgetText
        icon.mutualExclude = static_cast<LONG>(in_.Long());
        in_.Skip(4); // SpecialInfo
        icon.gadgetID = in_.Word();
        icon.userData = in_.Long();
        icon.type = in_.Byte();
        in_.Skip(1); // the pad byte
        defaultTool_ = in_.Long() != 0;
        toolTypes_ = in_.Long() != 0;
        icon.currentX = static_cast<LONG>(in_.Long());
        icon.currentY = static_cast<LONG>(in_.Long());
        drawerData_ = in_.Long() != 0;
        toolWindow_ = in_.Long() != 0;
        icon.stackSize = static_cast<LONG>(in_.Long());
        if (icon.type < WBDISK || icon.type > WBAPPICON) {
            return Fail("a type no icon has: " + std::to_string(icon.type));
        }
        return true;
    }

    bool ReadDrawer(IconFile &icon) {
        if (!Need(OldDrawerDataBytes, "the drawer data")) {
            return false;
        }
        IconDrawer &drawer = icon.drawer.emplace();
        drawer.leftEdge = static_cast<WORD>(in_.Word());
        drawer.topEdge = static_cast<WORD>(in_.Word());
        drawer.width = static_cast<WORD>(in_.Word());
        drawer.height = static_cast<WORD>(in_.Word());
        drawer.detailPen = in_.Byte();
        drawer.blockPen = in_.Byte();
        drawer.idcmpFlags = in_.Long();
        drawer.flags = in_.Long();
        in_.Skip(5 * 4); // FirstGadget, CheckMark, Title, Screen, BitMap
        drawer.minWidth = static_cast<WORD>(in_.Word());
        drawer.minHeight = static_cast<WORD>(in_.Word());
        drawer.maxWidth = in_.Word();
        drawer.maxHeight = in_.Word();
        drawer.type = in_.Word();
        drawer.currentX = static_cast<LONG>(in_.Long());
        drawer.currentY = static_cast<LONG>(in_.Long());
        return true;
    }

    bool ReadImage(std::optional<IconImage> &into) {
        if (!Need(ImageBytes, "an image")) {
            return false;
        }
        IconImage &image = into.emplace();
        image.leftEdge = static_cast<WORD>(in_.Word());
        image.topEdge = static_cast<WORD>(in_.Word());
        image.width = static_cast<WORD>(in_.Word());
        image.height = static_cast<WORD>(in_.Word());
        image.depth = static_cast<WORD>(in_.Word());
        in_.Skip(4); // ImageData: the planes follow in any case
        image.planePick = in_.Byte();
        image.planeOnOff = in_.Byte();
        in_.Skip(4); // NextImage
        const std::optional<size_t> words = ImageWords(image.width, image.height, image.depth);
        if (!words) {
            return Fail("an image of " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + " pixels and " +
                        std::to_string(image.depth) + " planes");
        }
        if (!Need(*words * 2, "an image's planes")) {
            return false;
        }
        image.data.resize(*words);
        for (UWORD &word : image.data) {
            word = in_.Word();
        }
        return true;
    }

    bool ReadText(std::optional<std::string> &into, const char *what) {
        if (!Need(LengthBytes, what)) {
            return false;
        }
        const ULONG length = in_.Long();
        if (!Need(length, what)) {
            return false;
        }
        into = in_.Text(length);
        return true;
    }

    bool ReadToolTypes(IconFile &icon) {
        if (!Need(LengthBytes, "the tool types")) {
            return false;
        }
        const ULONG count = in_.Long();
        if (count < LengthBytes || count % LengthBytes != 0) {
            return Fail("a tool type count of " + std::to_string(count));
        }
        std::vector<std::string> &entries = icon.toolTypes.emplace();
        // Each entry takes at least its length's bytes, so the file bounds this loop.
        for (ULONG entry = 1; entry < count / LengthBytes; entry++) {
            std::optional<std::string> text;
            if (!ReadText(text, "the tool types")) {
                return false;
            }
            entries.push_back(std::move(*text));
        }
        return true;
    }

    bool ReadDrawerData2(IconFile &icon) {
        if (!Need(DrawerData2Bytes, "the drawer's flags")) {
            return false;
        }
        icon.drawer->ddFlags = in_.Long();
        icon.drawer->viewModes = in_.Word();
        return true;
    }

    ByteReader in_;
    std::string fault_;
    bool gadgetRender_ = false;
    bool selectRender_ = false;
    bool defaultTool_ = false;
    bool toolTypes_ = false;
    bool drawerData_ = false;
    bool toolWindow_ = false;
};

bool WriteImage(ByteWriter &out, const IconImage &image) {
    const std::optional<size_t> words = ImageWords(image.width, image.height, image.depth);
    if (!words || image.data.size() != *words) {
        return false;
    }
    out.Word(static_cast<UWORD>(image.leftEdge));
    out.Word(static_cast<UWORD>(image.topEdge));
    out.Word(static_cast<UWORD>(image.width));
    out.Word(static_cast<UWORD>(image.height));
    out.Word(static_cast<UWORD>(image.depth));
    out.Pointer(!image.data.empty());
    out.Byte(image.planePick);
    out.Byte(image.planeOnOff);
    out.Pointer(false); // NextImage
    for (UWORD word : image.data) {
        out.Word(word);
    }
    return true;
}

} // namespace

std::optional<size_t> ImageWords(WORD width, WORD height, WORD depth) {
    if (width < 0 || height < 0 || depth < 0 || depth > MostPlanes) {
        return std::nullopt;
    }
    return static_cast<size_t>((width + 15) / 16) * static_cast<size_t>(height) *
           static_cast<size_t>(depth);
}

std::optional<IconFile> ReadIconFile(std::span<const uint8_t> bytes, std::string *fault) {
    return IconReading(bytes).Read(fault);
}

std::optional<std::vector<uint8_t>> WriteIconFile(const IconFile &icon) {
    ByteWriter out;
    out.Word(WB_DISKMAGIC);
    out.Word(WB_DISKVERSION);
    out.Pointer(false); // NextGadget
    out.Word(static_cast<UWORD>(icon.gadgetLeft));
    out.Word(static_cast<UWORD>(icon.gadgetTop));
    out.Word(static_cast<UWORD>(icon.gadgetWidth));
    out.Word(static_cast<UWORD>(icon.gadgetHeight));
    out.Word(icon.gadgetFlags);
    out.Word(icon.activation);
    out.Word(icon.gadgetType);
    out.Pointer(icon.image.has_value());
    out.Pointer(icon.selectImage.has_value());
    out.Pointer(false); // GadgetText
    out.Long(static_cast<ULONG>(icon.mutualExclude));
    out.Pointer(false); // SpecialInfo
    out.Word(icon.gadgetID);
    out.Long(icon.userData);
    out.Byte(icon.type);
    out.Byte(0);
    out.Pointer(icon.defaultTool.has_value());
    out.Pointer(icon.toolTypes.has_value());
    out.Long(static_cast<ULONG>(icon.currentX));
    out.Long(static_cast<ULONG>(icon.currentY));
    out.Pointer(icon.drawer.has_value());
    out.Pointer(icon.toolWindow.has_value());
    out.Long(static_cast<ULONG>(icon.stackSize));

    if (icon.drawer) {
        const IconDrawer &drawer = *icon.drawer;
        out.Word(static_cast<UWORD>(drawer.leftEdge));
        out.Word(static_cast<UWORD>(drawer.topEdge));
        out.Word(static_cast<UWORD>(drawer.width));
        out.Word(static_cast<UWORD>(drawer.height));
        out.Byte(drawer.detailPen);
        out.Byte(drawer.blockPen);
        out.Long(drawer.idcmpFlags);
        out.Long(drawer.flags);
        for (int pointer = 0; pointer < 5; pointer++) {
            out.Pointer(false); // FirstGadget, CheckMark, Title, Screen, BitMap
        }
        out.Word(static_cast<UWORD>(drawer.minWidth));
        out.Word(static_cast<UWORD>(drawer.minHeight));
        out.Word(drawer.maxWidth);
        out.Word(drawer.maxHeight);
        out.Word(drawer.type);
        out.Long(static_cast<ULONG>(drawer.currentX));
        out.Long(static_cast<ULONG>(drawer.currentY));
    }
    if ((icon.image && !WriteImage(out, *icon.image)) ||
        (icon.selectImage && !WriteImage(out, *icon.selectImage))) {
        return std::nullopt;
    }
    if (icon.defaultTool) {
        out.Text(*icon.defaultTool);
    }
    if (icon.toolTypes) {
        out.Long(static_cast<ULONG>((icon.toolTypes->size() + 1) * LengthBytes));
        for (const std::string &entry : *icon.toolTypes) {
            out.Text(entry);
        }
    }
    if (icon.toolWindow) {
        out.Text(*icon.toolWindow);
    }
    if (icon.drawer && HasDrawerData2(icon.userData)) {
        out.Long(icon.drawer->ddFlags);
        out.Word(icon.drawer->viewModes);
    }
    return out.Take();
}

} // namespace host::icon
