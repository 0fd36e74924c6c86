// Build-time maker of the release's icons: turns a small picture in XPM, drawn in the four
// colours of the Workbench's classic palette, into an icon file of the platform (icon_file.h)
// with the type, texts, place and drawer window the build names. Run by the release's build.
//
//   make_icon OUTPUT.info PICTURE.xpm tool|project|drawer [SETTING...]
//
// The settings: stack=BYTES, tool=DEFAULT_TOOL, tooltype=TEXT (again for each one),
// at=X,Y (the icon's place in its drawer; without it the Workbench places the icon) and
// window=LEFT,TOP,WIDTH,HEIGHT (a drawer's window).
#include "host/icon/icon_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using host::icon::IconFile;
using host::icon::IconImage;

constexpr WORD IconDepth = 2; // four pens

// The pens of the classic Workbench palette, the colours an icon's picture is drawn in.
// clang-format off
// colour     pen
const std::pair<const char *, UBYTE> PenColours[] = {
    {"none",    0},
    {"#aaaaaa", 0}, // grey, the background
    {"#000000", 1}, // black
    {"#ffffff", 2}, // white
    {"#6688bb", 3}, // blue
};
// clang-format on

// clang-format off
// name       type
const std::pair<const char *, UBYTE> IconTypes[] = {
    {"tool",    WBTOOL},
    {"project", WBPROJECT},
    {"drawer",  WBDRAWER},
};
// clang-format on

// A window's detail or block pen of -1: the screen's own.
constexpr UBYTE ScreenPen = 0xff;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The texts of an XPM file's C string literals, in order; comments skipped.
std::vector<std::string> XpmStrings(const std::string &source) {
    std::vector<std::string> strings;
    for (size_t at = 0; at < source.size(); at++) {
        if (source.compare(at, 2, "/*") == 0) {
            const size_t end = source.find("*/", at + 2);
            at = end == std::string::npos ? source.size() : end + 1;
        } else if (source[at] == '"') {
            const size_t end = source.find('"', at + 1);
            if (end == std::string::npos) {
                break;
            }
            strings.push_back(source.substr(at + 1, end - at - 1));
            at = end;
        }
    }
    return strings;
}

// A picture's pens, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<UBYTE> pens;
};

// The picture, or nothing and fault says what is wrong with it.
std::optional<Picture> ReadPicture(const char *path, std::string &fault) {
    std::ifstream file(path);
    if (!file) {
        fault = "cannot read the picture";
        return std::nullopt;
    }
    const std::string source{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    const std::vector<std::string> strings = XpmStrings(source);
    Picture picture;
    int colours = 0;
    size_t perPixel = 0;
    if (strings.empty() ||
        !(std::istringstream(strings[0]) >> picture.width >> picture.height >> colours >>
          perPixel) ||
        picture.width <= 0 || picture.height <= 0 || picture.width > 0x7fff ||
        picture.height > 0x7fff || colours <= 0 || perPixel == 0) {
        fault = "no XPM picture";
        return std::nullopt;
    }
    if (strings.size() != 1 + static_cast<size_t>(colours) + static_cast<size_t>(picture.height)) {
        fault = "not as many colours and rows as its header says";
        return std::nullopt;
    }
    std::map<std::string, UBYTE> penOf;
    for (int colour = 1; colour <= colours; colour++) {
        const std::string &line = strings[colour];
        std::istringstream words(line.size() > perPixel ? line.substr(perPixel) : "");
        std::string key, value;
        while (words >> key >> value && key != "c") {
        }
        const auto pen = std::find_if(std::begin(PenColours), std::end(PenColours),
                                      [&](const auto &row) { return Lower(value) == row.first; });
        if (key != "c" || pen == std::end(PenColours)) {
            fault = "colour \"" + line + "\" is none of the Workbench's four";
            return std::nullopt;
        }
        penOf[line.substr(0, perPixel)] = pen->second;
    }
    for (int y = 0; y < picture.height; y++) {
        const std::string &row = strings[1 + colours + y];
        if (row.size() != static_cast<size_t>(picture.width) * perPixel) {
            fault = "row " + std::to_string(y + 1) + " is not " + std::to_string(picture.width) +
                    " pixels wide";
            return std::nullopt;
        }
        for (size_t x = 0; x < row.size(); x += perPixel) {
            const auto pen = penOf.find(row.substr(x, perPixel));
            if (pen == penOf.end()) {
                fault = "row " + std::to_string(y + 1) + " has a pixel of no colour";
                return std::nullopt;
            }
            picture.pens.push_back(pen->second);
        }
    }
    return picture;
}

// The picture as planes: bit p of a pixel's pen in plane p, the leftmost pixel in the high bit.
IconImage PlanesOf(const Picture &picture) {
    IconImage image;
    image.width = static_cast<WORD>(picture.width);
    image.height = static_cast<WORD>(picture.height);
    image.depth = IconDepth;
    image.planePick = (1 << IconDepth) - 1;
    const size_t rowWords = static_cast<size_t>(picture.width + 15) / 16;
    image.data.assign(*host::icon::ImageWords(image.width, image.height, image.depth), 0);
    for (int plane = 0; plane < IconDepth; plane++) {
        for (int y = 0; y < picture.height; y++) {
            for (int x = 0; x < picture.width; x++) {
                if ((picture.pens[static_cast<size_t>(y * picture.width + x)] >> plane) & 1) {
                    image.data[(static_cast<size_t>(plane * picture.height + y)) * rowWords +
                               static_cast<size_t>(x / 16)] |=
                        static_cast<UWORD>(0x8000 >> (x % 16));
                }
            }
        }
    }
    return image;
}

// Whole numbers separated by commas, exactly count of them.
std::optional<std::vector<long>> Numbers(std::string_view text, size_t count) {
    std::vector<long> numbers;
    std::istringstream in{std::string(text)};
    long number;
    char comma = ',';
    while (comma == ',' && in >> number) {
        numbers.push_back(number);
        if (!(in >> comma)) {
            comma = 0;
        }
    }
    if (numbers.size() != count || !in.eof()) {
        return std::nullopt;
    }
    return numbers;
}

// Applies one SETTING to the icon; false for one it does not take.
bool Apply(IconFile &icon, std::string_view setting) {
    const size_t equals = setting.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::string_view name = setting.substr(0, equals);
    const std::string_view value = setting.substr(equals + 1);
    if (name == "tool") {
        icon.defaultTool = std::string(value);
    } else if (name == "tooltype") {
        if (!icon.toolTypes) {
            icon.toolTypes.emplace();
        }
        icon.toolTypes->emplace_back(value);
    } else if (name == "stack") {
        const std::optional<std::vector<long>> stack = Numbers(value, 1);
        if (!stack || (*stack)[0] < 0 || (*stack)[0] > 0x7fffffff) {
            return false;
        }
        icon.stackSize = static_cast<LONG>((*stack)[0]);
    } else if (name == "at") {
        const std::optional<std::vector<long>> at = Numbers(value, 2);
        if (!at) {
            return false;
        }
        icon.currentX = static_cast<LONG>((*at)[0]);
        icon.currentY = static_cast<LONG>((*at)[1]);
    } else if (name == "window") {
        const std::optional<std::vector<long>> window = Numbers(value, 4);
        if (!window || icon.type != WBDRAWER ||
            std::any_of(window->begin(), window->end(),
                        [](long n) { return n < 0 || n > 0x7fff; })) {
            return false;
        }
        host::icon::IconDrawer &drawer = *icon.drawer;
        drawer.leftEdge = static_cast<WORD>((*window)[0]);
        drawer.topEdge = static_cast<WORD>((*window)[1]);
        drawer.width = static_cast<WORD>((*window)[2]);
        drawer.height = static_cast<WORD>((*window)[3]);
    } else {
        return false;
    }
    return true;
}

int Fail(const char *path, const std::string &what) {
    std::fprintf(stderr, "make_icon: %s: %s\n", path, what.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.info PICTURE.xpm tool|project|drawer "
                             "[stack=BYTES] [tool=TEXT] [tooltype=TEXT]... [at=X,Y] "
                             "[window=LEFT,TOP,WIDTH,HEIGHT]\n");
        return 2;
    }
    const char *output = argv[1];
    const char *picturePath = argv[2];
    const auto type =
        std::find_if(std::begin(IconTypes), std::end(IconTypes),
                     [&](const auto &row) { return std::string_view(argv[3]) == row.first; });
    if (type == std::end(IconTypes)) {
        return Fail(argv[3], "no type of icon this makes");
    }
    std::string fault;
    const std::optional<Picture> picture = ReadPicture(picturePath, fault);
    if (!picture) {
        return Fail(picturePath, fault);
    }

    IconFile icon;
    icon.type = type->second;
    icon.image = PlanesOf(*picture);
    icon.gadgetWidth = icon.image->width;
    icon.gadgetHeight = icon.image->height;
    if (icon.type == WBDRAWER) {
        host::icon::IconDrawer &drawer = icon.drawer.emplace();
        drawer.detailPen = ScreenPen;
        drawer.blockPen = ScreenPen;
        drawer.ddFlags = DDFLAGS_SHOWICONS;
        drawer.viewModes = DDVM_BYICON;
    }
    for (int setting = 4; setting < argc; setting++) {
        if (!Apply(icon, argv[setting])) {
            return Fail(argv[setting], "no setting this takes");
        }
    }

    const std::optional<std::vector<uint8_t>> bytes = host::icon::WriteIconFile(icon);
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    if (!bytes ||
        !file.write(reinterpret_cast<const char *>(bytes->data()),
                    static_cast<std::streamsize>(bytes->size())) ||
        !file.flush()) {
        return Fail(output, "cannot write the icon");
    }
    return 0;
}
