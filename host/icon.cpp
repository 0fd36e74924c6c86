// icon.library on the host: the icons of files and drawers. GetDiskObject reads NAME.info
// through the volume mapping (or a host path as it stands) with host/icon/icon_file.cpp and
// lays what it read out as the platform's DiskObject with its images, texts and drawer data, all
// owned by the one disk object until FreeDiskObject.
#include "host/icon.h"

#include "host/clib/volume_files.h"
#include "host/core/libraries.h"
#include "host/core/paths.h"
#include "host/core/programmer_error.h"
#include "host/icon/icon_file.h"

#include <dos/errors.h>
#include <interfaces/icon.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace host {
namespace {

// A disk object with everything its pointers point to.
struct HeldDiskObject {
    DiskObject object{};
    DrawerData drawer{};
    Image images[2]{};
    std::vector<UWORD> imageData[2];
    std::string defaultTool;
    std::string toolWindow;
    std::vector<std::string> toolTypeTexts;
    std::vector<STRPTR> toolTypes; // into toolTypeTexts, ended by nullptr
};

// Never destroyed, so the report at exit still counts what is left.
std::unordered_map<const DiskObject *, std::unique_ptr<HeldDiskObject>> &DiskObjects() {
    static auto &held =
        *new std::unordered_map<const DiskObject *, std::unique_ptr<HeldDiskObject>>;
    return held;
}

LONG lastError = 0;

DiskObject *Hold(std::unique_ptr<HeldDiskObject> held) {
    DiskObject *object = &held->object;
    DiskObjects().emplace(object, std::move(held));
    lastError = 0;
    return object;
}

DiskObject *Refuse(LONG error) {
    lastError = error;
    return nullptr;
}

void LayOutImage(HeldDiskObject &held, int which, icon::IconImage &image) {
    held.imageData[which] = std::move(image.data);
    Image &to = held.images[which];
    to.LeftEdge = image.leftEdge;
    to.TopEdge = image.topEdge;
    to.Width = image.width;
    to.Height = image.height;
    to.Depth = image.depth;
    to.ImageData = held.imageData[which].empty() ? nullptr : held.imageData[which].data();
    to.PlanePick = image.planePick;
    to.PlaneOnOff = image.planeOnOff;
}

void LayOutDrawer(HeldDiskObject &held, const icon::IconDrawer &drawer) {
    NewWindow &window = held.drawer.dd_NewWindow;
    window.LeftEdge = drawer.leftEdge;
    window.TopEdge = drawer.topEdge;
    window.Width = drawer.width;
    window.Height = drawer.height;
    window.DetailPen = drawer.detailPen;
    window.BlockPen = drawer.blockPen;
    window.IDCMPFlags = drawer.idcmpFlags;
    window.Flags = drawer.flags;
    window.MinWidth = drawer.minWidth;
    window.MinHeight = drawer.minHeight;
    window.MaxWidth = drawer.maxWidth;
    window.MaxHeight = drawer.maxHeight;
    window.Type = drawer.type;
    held.drawer.dd_CurrentX = drawer.currentX;
    held.drawer.dd_CurrentY = drawer.currentY;
    held.drawer.dd_Flags = drawer.ddFlags;
    held.drawer.dd_ViewModes = drawer.viewModes;
}

// The platform's DiskObject of what the file held.
std::unique_ptr<HeldDiskObject> LayOut(icon::IconFile &icon) {
    auto held = std::make_unique<HeldDiskObject>();
    DiskObject &object = held->object;
    object.do_Magic = WB_DISKMAGIC;
    object.do_Version = WB_DISKVERSION;
    Gadget &gadget = object.do_Gadget;
    gadget.LeftEdge = icon.gadgetLeft;
    gadget.TopEdge = icon.gadgetTop;
    gadget.Width = icon.gadgetWidth;
    gadget.Height = icon.gadgetHeight;
    gadget.Flags = icon.gadgetFlags;
    gadget.Activation = icon.activation;
    gadget.GadgetType = icon.gadgetType;
    gadget.MutualExclude = icon.mutualExclude;
    gadget.GadgetID = icon.gadgetID;
    gadget.UserData = reinterpret_cast<APTR>(static_cast<uintptr_t>(icon.userData));
    if (icon.image) {
        LayOutImage(*held, 0, *icon.image);
        gadget.GadgetRender = &held->images[0];
    }
    if (icon.selectImage) {
        LayOutImage(*held, 1, *icon.selectImage);
        gadget.SelectRender = &held->images[1];
    }
    object.do_Type = icon.type;
    if (icon.defaultTool) {
        held->defaultTool = std::move(*icon.defaultTool);
        object.do_DefaultTool = held->defaultTool.data();
    }
    if (icon.toolTypes) {
        held->toolTypeTexts = std::move(*icon.toolTypes);
        for (std::string &text : held->toolTypeTexts) {
            held->toolTypes.push_back(text.data());
        }
        held->toolTypes.push_back(nullptr);
        object.do_ToolTypes = held->toolTypes.data();
    }
    object.do_CurrentX = icon.currentX;
    object.do_CurrentY = icon.currentY;
    if (icon.drawer) {
        LayOutDrawer(*held, *icon.drawer);
        object.do_DrawerData = &held->drawer;
    }
    if (icon.toolWindow) {
        held->toolWindow = std::move(*icon.toolWindow);
        object.do_ToolWindow = held->toolWindow.data();
    }
    object.do_StackSize = icon.stackSize;
    return held;
}

// The bytes of an icon file: on a volume found and opened by the volume's rules, a host path as
// it stands. 0, or the DOS error: a drawer, a FIFO or a device is no icon, and reading one might
// never end.
LONG ReadIconBytes(const std::string &path, std::vector<uint8_t> *bytes) {
    Descriptor file;
    if (IsVolumePath(path)) {
        std::optional<VolumePlace> place = FindVolumePlace(path, LastLink::Follow);
        if (!place || !place->found) {
            return ERROR_OBJECT_NOT_FOUND;
        }
        file = Descriptor(OpenVolumeFile(*place, "rb"));
    } else {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            return ERROR_OBJECT_NOT_FOUND;
        }
        if (!std::filesystem::is_regular_file(path, error)) {
            return ERROR_OBJECT_WRONG_TYPE;
        }
        file = Descriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    }
    if (!file) {
        return errno == EISDIR || errno == ENXIO ? ERROR_OBJECT_WRONG_TYPE : ERROR_OBJECT_NOT_FOUND;
    }
    uint8_t buffer[4096];
    for (ssize_t got; (got = read(file.get(), buffer, sizeof buffer)) > 0;) {
        bytes->insert(bytes->end(), buffer, buffer + got);
    }
    return 0;
}

DiskObject *GetDiskObject(CONST_STRPTR name) {
    if (name == nullptr) {
        auto held = std::make_unique<HeldDiskObject>();
        held->object.do_Magic = WB_DISKMAGIC;
        held->object.do_Version = WB_DISKVERSION;
        held->object.do_CurrentX = NO_ICON_POSITION;
        held->object.do_CurrentY = NO_ICON_POSITION;
        return Hold(std::move(held));
    }
    const std::string path = std::string(name) + ".info";
    std::vector<uint8_t> bytes;
    if (LONG error = ReadIconBytes(path, &bytes)) {
        return Refuse(error);
    }
    std::optional<icon::IconFile> icon = icon::ReadIconFile(bytes);
    if (!icon) {
        return Refuse(ERROR_OBJECT_WRONG_TYPE);
    }
    return Hold(LayOut(*icon));
}

void FreeDiskObject(DiskObject *diskobj) {
    if (diskobj == nullptr) {
        return;
    }
    if (DiskObjects().erase(diskobj) == 0) {
        HOST_PROGRAMMER_ERROR("FreeDiskObject of a disk object GetDiskObject did not give, or one "
                              "freed already");
    }
}

bool SameLetters(unsigned char a, unsigned char b) {
    return std::tolower(a) == std::tolower(b);
}

// "NAME=value", "NAME = value" or a bare "NAME".
STRPTR FindToolType(STRPTR *toolTypeArray, CONST_STRPTR typeName) {
    if (toolTypeArray == nullptr || typeName == nullptr) {
        return nullptr;
    }
    const std::string_view wanted(typeName);
    for (STRPTR *entry = toolTypeArray; *entry != nullptr; entry++) {
        const std::string_view text(*entry);
        const size_t equals = text.find('=');
        std::string_view name = text.substr(0, equals);
        while (!name.empty() && name.back() == ' ') {
            name.remove_suffix(1);
        }
        if (!std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), SameLetters)) {
            continue;
        }
        if (equals == std::string_view::npos) {
            return *entry + text.size();
        }
        size_t value = equals + 1;
        while (value < text.size() && text[value] == ' ') {
            value++;
        }
        return *entry + value;
    }
    return nullptr;
}

} // namespace

int DiskObjectCount() {
    return static_cast<int>(DiskObjects().size());
}

LONG LastIconError() {
    return lastError;
}

struct Interface *IconMainInterface() {
    static IconIFace iface = {
        .Data = {},
#define HOST_CALL(name, offset, function) .name = function,
#include "host/icon.def"
    };
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
