// Reading the screen back for the tests. The reader first builds, from the host's own font, the
// glyph of each character as a packed cell (with the glyphs that a disabled gadget's ghosting
// makes alike), then finds lines of text in a box cell by cell (TextReader). The check against
// a dump (ScreenCheck) goes over each window of the dump: its title bar and frame, then every
// gadget in full view, its box, bevel, ghosting, label and what its kind shows, and writes down
// every place where the pixels say something else than the dump, one line each.
#include "tests/support/screen.h"

#include "host/graphics/font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

namespace testing_support {

namespace {

using host::FontHeight;
using host::FontWidth;
using host::PixelBuffer;
using host::Rect;

static_assert(FontWidth == 8 && FontHeight == 8, "a glyph's cell is packed into 64 bits");

// A cell's pixels, row by row from the top, the leftmost pixel of a row in its highest bit: the
// layout of the font's own rows.
uint64_t Packed(const uint8_t rows[FontHeight]) {
    uint64_t packed = 0;
    for (int row = 0; row < FontHeight; row++) {
        packed = packed << 8 | rows[row];
    }
    return packed;
}

uint64_t CellBit(int row, int column) {
    return uint64_t{1} << ((FontHeight - 1 - row) * 8 + (FontWidth - 1 - column));
}

// Whether the ghosting of a disabled gadget's box put one of its dots at (x, y): every fourth
// pixel of a row, the odd rows shifted by two, as the host lays it.
bool GhostDot(const std::optional<Rect> &ghost, int x, int y) {
    if (!ghost) {
        return false;
    }
    const int dx = x - ghost->left;
    const int dy = y - ghost->top;
    if (dx < 0 || dy < 0 || dx >= ghost->width || dy >= ghost->height) {
        return false;
    }
    const int shifted = dx - (dy % 2) * 2;
    return shifted >= 0 && shifted % 4 == 0;
}

struct Font {
    std::map<uint64_t, char> byPixels;  // each glyph's first character
    std::array<char, 256> first{};      // each character's first twin
    std::array<char, 256> ghostFirst{}; // the first character that ghosting may make it look like
    std::vector<uint64_t> glyphs;       // every character's glyph, blank ones as 0
};

int Find(std::array<int, 256> &parent, int code) {
    while (parent[code] != code) {
        code = parent[code] = parent[parent[code]];
    }
    return code;
}

Font MakeFont() {
    Font font;
    for (int code = 0; code < 256; code++) {
        const uint64_t glyph = Packed(host::FontGlyphs[code]);
        font.glyphs.push_back(glyph);
        if (glyph == 0) {
            font.first[code] = ' ';
            continue;
        }
        auto [at, added] = font.byPixels.emplace(glyph, static_cast<char>(code));
        font.first[code] = at->second;
    }
    // Glyphs that differ only where a ghost dot may fall, at any of the grid's eight phases
    // against a cell, read alike on a disabled gadget.
    std::array<int, 256> parent;
    std::iota(parent.begin(), parent.end(), 0);
    for (int phase = 0; phase < 8; phase++) {
        const Rect grid{-(phase % 4), -(phase / 4), FontWidth + 4, FontHeight + 2};
        uint64_t hidden = 0;
        for (int row = 0; row < FontHeight; row++) {
            for (int column = 0; column < FontWidth; column++) {
                hidden |= GhostDot(grid, column, row) ? CellBit(row, column) : 0;
            }
        }
        for (const auto &[glyph, code] : font.byPixels) {
            for (const auto &[other, otherCode] : font.byPixels) {
                if ((glyph & ~hidden) == (other & ~hidden)) {
                    const int a = Find(parent, static_cast<unsigned char>(code));
                    const int b = Find(parent, static_cast<unsigned char>(otherCode));
                    parent[std::max(a, b)] = std::min(a, b);
                }
            }
        }
    }
    for (int code = 0; code < 256; code++) {
        const char shown = font.first[code];
        font.ghostFirst[code] =
            shown == ' ' ? ' ' : static_cast<char>(Find(parent, static_cast<unsigned char>(shown)));
    }
    return font;
}

const Font &TheFont() {
    static const Font font = MakeFont();
    return font;
}

class TextReader {
public:
    TextReader(const PixelBuffer &screen, const Rect &box, uint8_t pen, const ReadOptions &options)
        : screen_(screen), box_(Clipped(screen, box)), pen_(pen), options_(options) {}

    Reading Read() const {
        Reading reading;
        const int bottom = box_.top + box_.height;
        std::optional<int> preferred = options_.top;
        for (int y = box_.top; (y = NextInkRow(y)) < bottom;) {
            std::optional<TextLine> best;
            for (int top = std::max(box_.top, y - FontHeight + 1);
                 top <= y && top + FontHeight <= bottom; top++) {
                std::optional<TextLine> line;
                for (int phase = 0; phase < FontWidth && !line; phase++) {
                    line = Band(top, phase);
                }
                if (line && (!best || (preferred && std::abs(top - *preferred) <
                                                        std::abs(best->top - *preferred)))) {
                    best = line;
                }
            }
            if (!best) {
                reading.clean = false;
                break;
            }
            y = best->top + FontHeight;
            preferred = y;
            reading.lines.push_back(std::move(*best));
        }
        return reading;
    }

private:
    static Rect Clipped(const PixelBuffer &screen, const Rect &box) {
        const int left = std::max(box.left, 0);
        const int top = std::max(box.top, 0);
        const int right = std::min(box.left + box.width, screen.width);
        const int bottom = std::min(box.top + box.height, screen.height);
        return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    }

    bool Hidden(int x, int y) const { return GhostDot(options_.ghost, x, y); }
    bool Ink(int x, int y) const {
        return !Hidden(x, y) && screen_.pens[size_t(y) * screen_.width + x] == pen_;
    }

    int NextInkRow(int y) const {
        for (; y < box_.top + box_.height; y++) {
            for (int x = box_.left; x < box_.left + box_.width; x++) {
                if (Ink(x, y)) {
                    return y;
                }
            }
        }
        return y;
    }

    // The character of the cell at (x, y), or 0 when no glyph draws what it holds.
    char Cell(int x, int y) const {
        uint64_t ink = 0;
        uint64_t hidden = 0;
        for (int row = 0; row < FontHeight; row++) {
            for (int column = 0; column < FontWidth; column++) {
                if (Hidden(x + column, y + row)) {
                    hidden |= CellBit(row, column);
                } else if (Ink(x + column, y + row)) {
                    ink |= CellBit(row, column);
                }
            }
        }
        const Font &font = TheFont();
        if (ink == 0) {
            return ' ';
        }
        if (hidden == 0) {
            auto found = font.byPixels.find(ink);
            return found == font.byPixels.end() ? 0
                   : options_.ghost ? font.ghostFirst[static_cast<unsigned char>(found->second)]
                                    : found->second;
        }
        for (const auto &[glyph, code] : font.byPixels) {
            if ((glyph & ~hidden) == ink) {
                return font.ghostFirst[static_cast<unsigned char>(code)];
            }
        }
        return 0;
    }

    // The line whose cells start at the row top and at the box's left edge plus phase, when
    // every pixel of the pen in its rows is part of a glyph.
    std::optional<TextLine> Band(int top, int phase) const {
        const int right = box_.left + box_.width;
        const int cellsEnd = box_.left + phase + (box_.width - phase) / FontWidth * FontWidth;
        for (int y = top; y < top + FontHeight; y++) {
            for (int x = box_.left; x < right; x++) {
                if ((x < box_.left + phase || x >= cellsEnd) && Ink(x, y)) {
                    return std::nullopt;
                }
            }
        }
        std::string text;
        for (int x = box_.left + phase; x < cellsEnd; x += FontWidth) {
            const char c = Cell(x, top);
            if (c == 0) {
                return std::nullopt;
            }
            text += c;
        }
        const size_t from = text.find_first_not_of(' ');
        if (from == std::string::npos) {
            return std::nullopt;
        }
        text = text.substr(from, text.find_last_not_of(' ') + 1 - from);
        return TextLine{box_.left + phase + static_cast<int>(from) * FontWidth, top, text};
    }

    const PixelBuffer &screen_;
    Rect box_;
    uint8_t pen_;
    const ReadOptions &options_;
};

// ---- The comparison with a dump

Rect BoxOf(const nlohmann::json &record) {
    if (!record.is_object()) {
        return {};
    }
    return {record.value("left", 0), record.value("top", 0), record.value("width", 0),
            record.value("height", 0)};
}

bool Contains(const Rect &outer, const Rect &inner) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

bool Overlap(const Rect &a, const Rect &b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// A text for a message, on one line.
std::string Quoted(const std::string &latin1) {
    std::string utf8 = "\"";
    for (unsigned char c : latin1) {
        if (c == '\n') {
            utf8 += "\\n";
        } else if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xc0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return utf8 + "\"";
}

std::string Trimmed(std::string_view text) {
    const size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos) {
        return "";
    }
    return std::string(text.substr(from, text.find_last_not_of(' ') + 1 - from));
}

// The part of a text that the host draws into a width, whole characters only.
std::string Fitted(const std::string &text, int width) {
    return text.substr(0, width > 0 ? static_cast<size_t>(width / FontWidth) : 0);
}

std::string Joined(const Reading &reading) {
    std::string text;
    for (const TextLine &line : reading.lines) {
        text += (text.empty() ? "" : "\n") + line.text;
    }
    return reading.clean ? text : text + (text.empty() ? "" : "\n") + "(unreadable)";
}

class ScreenCheck {
public:
    ScreenCheck(const PixelBuffer &screen, const nlohmann::json &windows, bool windowsOnScreen)
        : screen_(screen), windows_(windows), windowsOnScreen_(windowsOnScreen) {}

    std::string Run() {
        for (size_t index = 0; index < windows_.size(); index++) {
            CheckWindow(index);
        }
        return problems_.str();
    }

private:
    // The pen shown at (x, y) for the window, or nothing where it cannot be seen: off the
    // screen, under a window in front, or under a ghost dot.
    std::optional<uint8_t> PenAt(size_t window, int x, int y,
                                 const std::optional<Rect> &ghost = std::nullopt) const {
        if (x < 0 || y < 0 || x >= screen_.width || y >= screen_.height || GhostDot(ghost, x, y)) {
            return std::nullopt;
        }
        for (size_t front = 0; front < window; front++) {
            if (Contains(BoxOf(windows_[front]), {x, y, 1, 1})) {
                return std::nullopt;
            }
        }
        return screen_.pens[size_t(y) * screen_.width + x];
    }

    bool InFullView(size_t window, const Rect &box) const {
        if (!Contains({0, 0, screen_.width, screen_.height}, box) ||
            !Contains(BoxOf(windows_[window]), box)) {
            return false;
        }
        for (size_t front = 0; front < window; front++) {
            if (Overlap(BoxOf(windows_[front]), box)) {
                return false;
            }
        }
        return true;
    }

    // The pixels in view of a bevel's edges that do not show its pens: lit at the top and the
    // left, dark at the bottom and the right.
    struct Faults {
        int count = 0;
        std::string first; // where the first one is, and what it shows
    };
    Faults BevelFaults(size_t window, const Rect &box, uint8_t lit, uint8_t dark,
                       const std::optional<Rect> &ghost = std::nullopt) const {
        Faults faults;
        auto expect = [&](int x, int y, uint8_t pen) {
            std::optional<uint8_t> shown = PenAt(window, x, y, ghost);
            // The label of a gadget nearby may be written over the edge.
            for (const Rect &label : labels_) {
                shown = Contains(label, {x, y, 1, 1}) ? std::nullopt : shown;
            }
            if (shown && *shown != pen && faults.count++ == 0) {
                faults.first = " (the first at " + std::to_string(x) + "," + std::to_string(y) +
                               ": pen " + std::to_string(*shown) + " for " + std::to_string(pen) +
                               ")";
            }
        };
        const int right = box.left + box.width - 1;
        const int bottom = box.top + box.height - 1;
        for (int x = box.left; x <= right; x++) {
            expect(x, box.top, lit);
            if (x > box.left) {
                expect(x, bottom, dark);
            }
        }
        for (int y = box.top; y <= bottom; y++) {
            expect(box.left, y, lit);
            if (y > box.top) {
                expect(right, y, dark);
            }
        }
        return faults;
    }

    bool Raised(size_t window, const Rect &box, const std::optional<Rect> &ghost) const {
        return BevelFaults(window, box, host::ShinePen, host::ShadowPen, ghost).count == 0;
    }
    bool Recessed(size_t window, const Rect &box, const std::optional<Rect> &ghost) const {
        return BevelFaults(window, box, host::ShadowPen, host::ShinePen, ghost).count == 0;
    }

    Reading Read(const Rect &box, std::optional<int> top, const std::optional<Rect> &ghost) const {
        return ReadText(screen_, box, host::TextPen, {ghost, top});
    }

    void Problem(const std::string &what) { problems_ << what << "\n"; }

    void CheckWindow(size_t index) {
        const nlohmann::json &window = windows_[index];
        const Rect box = BoxOf(window);
        const std::string title = Latin1Of(window.value("title", ""));
        name_ = "window " + Quoted(title);
        if (windowsOnScreen_ && !Contains({0, 0, screen_.width, screen_.height}, box)) {
            Problem(name_ + " at " + std::to_string(box.left) + "," + std::to_string(box.top) +
                    " " + std::to_string(box.width) + "x" + std::to_string(box.height) +
                    " does not lie on the screen");
        }
        if (Faults faults = BevelFaults(index, box, host::ShinePen, host::ShadowPen);
            faults.count > 0) {
            Problem(name_ + ": " + std::to_string(faults.count) +
                    " pixels of its frame are not drawn where the dump has it" + faults.first);
        }
        const Rect inner = BoxOf(window["inner"]);
        if (inner.width > 0 && inner.height > 0) {
            const Rect edge{inner.left - 1, inner.top - 1, inner.width + 2, inner.height + 2};
            if (Faults faults = BevelFaults(index, edge, host::ShadowPen, host::ShinePen);
                faults.count > 0) {
                Problem(name_ + ": " + std::to_string(faults.count) +
                        " pixels of its inner area's edge are not drawn where the dump has it" +
                        faults.first);
            }
        }
        CheckTitle(index, box, inner, title);
        for (const nlohmann::json &gadget : window["gadgets"]) {
            if (std::optional<Rect> label = LabelBox(gadget)) {
                labels_.push_back(*label);
            }
        }
        for (const nlohmann::json &gadget : window["gadgets"]) {
            CheckGadget(index, gadget);
            CheckLabel(index, inner, gadget);
        }
        labels_.clear();
    }

    // Where the host writes a gadget's label beside it; nothing for none, or one inside it.
    static std::optional<Rect> LabelBox(const nlohmann::json &gadget) {
        const std::string label = Latin1Of(gadget.value("label", ""));
        const std::string place = gadget.value("labelPlace", "left");
        if (label.empty() || place == "in") {
            return std::nullopt;
        }
        constexpr int Gap = 4;
        const Rect box = BoxOf(gadget);
        const int width = static_cast<int>(label.size()) * FontWidth;
        const int middle = box.top + (box.height - FontHeight + 1) / 2;
        const int centre = box.left + (box.width - width) / 2;
        if (place == "right") {
            return Rect{box.left + box.width + Gap, middle, width, FontHeight};
        }
        if (place == "above") {
            return Rect{centre, box.top - FontHeight - Gap / 2, width, FontHeight};
        }
        if (place == "below") {
            return Rect{centre, box.top + box.height + Gap / 2, width, FontHeight};
        }
        return Rect{box.left - width - Gap, middle, width, FontHeight};
    }

    // A label in full view inside the window's inner area, where nothing clips it and no other
    // gadget draws over it, is written in the text pen or the highlight pen.
    void CheckLabel(size_t index, const Rect &inner, const nlohmann::json &gadget) {
        std::optional<Rect> box = LabelBox(gadget);
        if (!box || !Contains(inner, *box) || !InFullView(index, *box)) {
            return;
        }
        for (const nlohmann::json &other : windows_[index]["gadgets"]) {
            if (Overlap(BoxOf(other), *box)) {
                return;
            }
        }
        const std::string label = Latin1Of(gadget.value("label", ""));
        // The message names what the pen that shows anything there shows.
        std::string shown;
        for (uint8_t pen : {host::TextPen, host::HighlightTextPen}) {
            const std::string read = Joined(ReadText(screen_, *box, pen, {std::nullopt, box->top}));
            if (read == AsRead(label)) {
                return;
            }
            shown = shown.empty() ? read : shown;
        }
        Problem(name_ + ", gadget " + std::to_string(gadget.value("id", -1)) +
                ": its label shows " + Quoted(shown) + ", the dump has " + Quoted(label));
    }

    // The title bar between the system gadgets: the close gadget's box comes with the dump, the
    // depth gadget shows by the lit left edge of its box.
    void CheckTitle(size_t index, const Rect &box, const Rect &inner, const std::string &title) {
        const int barHeight = inner.top - box.top;
        const Rect bar{box.left, box.top, box.width, barHeight};
        if (barHeight < FontHeight + 2 || !InFullView(index, bar)) {
            return;
        }
        const Rect close = BoxOf(windows_[index]["closeGadget"]);
        constexpr int SystemGadgetWidth = 18;
        const int depthLeft = box.left + box.width - SystemGadgetWidth;
        const bool depth = PenAt(index, depthLeft, box.top + 2) == host::ShinePen;
        const int left = box.left + (close.width > 0 ? close.width : 0) + 4;
        const int right = depth ? depthLeft - 4 : box.left + box.width - 4;
        const int width = std::max(right - left, 0) / FontWidth * FontWidth;
        const std::string expected = AsRead(Fitted(title, width));
        const Reading reading = Read({left, box.top + 1, width, barHeight - 2},
                                     box.top + (barHeight - FontHeight) / 2, std::nullopt);
        if (Joined(reading) != expected) {
            Problem(name_ + ": its title bar shows " + Quoted(Joined(reading)));
        }
    }

    // A gadget in full view whose box it shares with no other gadget: where boxes overlap, the
    // one drawn last covers the other.
    void CheckGadget(size_t index, const nlohmann::json &gadget) {
        const Rect box = BoxOf(gadget);
        if (box.width <= 0 || box.height <= 0 || !InFullView(index, box)) {
            return;
        }
        for (const nlohmann::json &other : windows_[index]["gadgets"]) {
            if (&other != &gadget && Overlap(BoxOf(other), box)) {
                return;
            }
        }
        const std::string kind = gadget.value("kind", "");
        gadgetName_ = name_ + ", gadget " + std::to_string(gadget.value("id", -1)) + " (" + kind +
                      " " + Quoted(Latin1Of(gadget.value("label", ""))) + ")";
        ghost_ = gadget.value("disabled", false) ? std::optional<Rect>(box) : std::nullopt;
        if (ghost_) {
            CheckGhosting(index, box);
        }
        const int middle = box.top + (box.height - FontHeight + 1) / 2;
        const Rect face{box.left + 1, box.top + 1, box.width - 2, box.height - 2};
        if (kind == "button") {
            CheckBevel(index, box, true, true);
            CheckText(face, middle, Fitted(Latin1Of(gadget.value("label", "")), box.width - 4));
        } else if (kind == "checkbox") {
            CheckBevel(index, box, true, true);
            CheckCheckmark(index, box, gadget.value("checked", false));
        } else if (kind == "cycle") {
            // The cycle glyph and its separator take the first 20 pixels.
            CheckBevel(index, box, true, true);
            CheckText({box.left + 21, box.top + 1, box.width - 22, box.height - 2}, middle,
                      Fitted(Label(gadget, gadget.value("active", 0)), box.width - 24));
        } else if (kind == "mx") {
            CheckMx(index, box, gadget);
        } else if (kind == "string" || kind == "integer") {
            CheckBevel(index, box, true, false);
            CheckBevel(index, {box.left + 2, box.top + 1, box.width - 4, box.height - 2}, false,
                       true);
            const std::string text = gadget.contains("text")
                                         ? Latin1Of(gadget.value("text", ""))
                                         : std::to_string(gadget.value("number", 0L));
            CheckField({box.left + 3, box.top + 2, box.width - 6, box.height - 4}, middle, text,
                       std::max(1, (box.width - 12) / FontWidth));
        } else if (kind == "number") {
            if (gadget.value("border", false)) {
                CheckBevel(index, box, false, true);
            }
            CheckText(face, middle,
                      Fitted(std::to_string(gadget.value("number", 0L)), box.width - 8));
        } else if (kind == "text") {
            CheckText(face, middle, Fitted(Latin1Of(gadget.value("text", "")), box.width - 8));
        } else if (kind == "listview") {
            CheckList(index, box, gadget);
        }
    }

    std::string Label(const nlohmann::json &gadget, int index) const {
        const nlohmann::json &labels = gadget["labels"];
        if (!labels.is_array() || index < 0 || index >= static_cast<int>(labels.size())) {
            return "";
        }
        return Latin1Of(labels[index].get<std::string>());
    }

    // A gadget's box is raised, or recessed while it is pressed, as allowed.
    void CheckBevel(size_t index, const Rect &box, bool raised, bool recessed) {
        if (!((raised && Raised(index, box, ghost_)) ||
              (recessed && Recessed(index, box, ghost_)))) {
            Problem(gadgetName_ + ": its frame is not drawn where the dump has it");
        }
    }

    // A disabled gadget shows every dot of its ghosting, edges and face alike.
    void CheckGhosting(size_t index, const Rect &box) {
        int missing = 0;
        for (int y = box.top; y < box.top + box.height; y++) {
            for (int x = box.left; x < box.left + box.width; x++) {
                const bool underLabel =
                    std::any_of(labels_.begin(), labels_.end(), [&](const Rect &label) {
                        return Contains(label, {x, y, 1, 1});
                    });
                if (GhostDot(ghost_, x, y) && !underLabel) {
                    const std::optional<uint8_t> shown = PenAt(index, x, y);
                    missing += shown.has_value() && shown.value() != host::ShadowPen;
                }
            }
        }
        if (missing > 0) {
            Problem(gadgetName_ + ": " + std::to_string(missing) +
                    " dots of its ghosting are not drawn, the dump has it disabled");
        }
    }

    void CheckText(const Rect &face, int top, const std::string &expected) {
        const Reading reading = Read(face, top, ghost_);
        if (Joined(reading) != AsRead(expected, ghost_.has_value())) {
            Problem(gadgetName_ + ": shows " + Quoted(Joined(reading)) + ", the dump has " +
                    Quoted(expected));
        }
    }

    // A text field shows the columns of its text from some scroll position: the whole text when
    // it fits with the cursor after it.
    void CheckField(const Rect &face, int top, const std::string &text, int columns) {
        const Reading reading = Read(face, top, ghost_);
        const std::string shown = Joined(reading);
        const size_t longest =
            text.size() + 1 > size_t(columns) ? text.size() + 1 - size_t(columns) : 0;
        for (size_t scroll = 0; scroll <= longest; scroll++) {
            if (AsRead(text.substr(std::min(scroll, text.size()), columns), ghost_.has_value()) ==
                shown) {
                return;
            }
        }
        Problem(gadgetName_ + ": shows " + Quoted(shown) + ", the dump has " + Quoted(text));
    }

    void CheckCheckmark(size_t index, const Rect &box, bool checked) {
        bool marked = false;
        for (int y = box.top + 2; y < box.top + box.height - 2; y++) {
            for (int x = box.left + 2; x < box.left + box.width - 2; x++) {
                marked = marked || PenAt(index, x, y, ghost_) == host::TextPen;
            }
        }
        if (marked != checked) {
            Problem(gadgetName_ + (checked ? ": shows no check mark, the dump has it checked"
                                           : ": shows a check mark, the dump has it clear"));
        }
    }

    // The chosen radio button is filled; each label is written at the left of its button, or at
    // the right.
    void CheckMx(size_t index, const Rect &box, const nlohmann::json &gadget) {
        constexpr int ButtonWidth = 17;
        constexpr int ButtonHeight = 9;
        const int count = static_cast<int>(gadget["labels"].size());
        if (count == 0) {
            return;
        }
        const int spacing = count > 1 ? (box.height - ButtonHeight * count) / (count - 1) : 0;
        const int active = gadget.value("active", 0);
        for (int i = 0; i < count; i++) {
            const int top = box.top + i * (ButtonHeight + spacing);
            std::optional<uint8_t> centre;
            for (int x = box.left + 5; x < box.left + ButtonWidth - 5 && !centre; x++) {
                centre = PenAt(index, x, top + ButtonHeight / 2, ghost_);
            }
            if (centre && (*centre == host::FillPen) != (i == active)) {
                Problem(gadgetName_ + ": button " + std::to_string(i) +
                        (i == active ? " is not shown chosen" : " is shown chosen") +
                        ", the dump has " + std::to_string(active));
            }
            const std::string label = Label(gadget, i);
            const int width = static_cast<int>(label.size()) * FontWidth;
            const int left = gadget.value("choicesPlace", "left") == "right"
                                 ? box.left + ButtonWidth + 4
                                 : box.left - 4 - width;
            const Rect text{left, top + 1, width, FontHeight};
            if (InFullView(index, text)) {
                CheckText(text, text.top, label);
            }
        }
    }

    // The list's recessed box ends where the scroller's raised one begins; its rows show the
    // labels from the scroll position, the selected one on the fill pen where it is shown.
    void CheckList(size_t index, const Rect &box, const nlohmann::json &gadget) {
        int listRight = box.left;
        for (; listRight < box.left + box.width; listRight++) {
            std::optional<uint8_t> pen = PenAt(index, listRight, box.top, ghost_);
            if (pen && *pen != host::ShadowPen) {
                break;
            }
        }
        const int listWidth = listRight - box.left;
        if (listWidth < 8 || listWidth == box.width) {
            Problem(gadgetName_ + ": no list box is drawn where the dump has it");
            return;
        }
        CheckBevel(index, {box.left, box.top, listWidth, box.height}, false, true);

        const Rect face{box.left + 2, box.top + 2, listWidth - 4, box.height - 4};
        const Reading reading = Read(face, face.top, ghost_);
        int pitch = FontHeight;
        if (reading.lines.size() >= 2) {
            pitch = std::max(FontHeight, reading.lines[1].top - reading.lines[0].top);
        }
        const int rows = std::max(1, (box.height - 4) / pitch);
        const int count = static_cast<int>(gadget["labels"].size());
        const int scrollTop = gadget.value("scrollTop", 0);
        // A list view shows its selection only when it was made to.
        const int selected =
            gadget.value("showSelected", false) ? gadget.value("selected", -1) : -1;
        std::string expected;
        for (int row = 0; row < rows && scrollTop + row < count; row++) {
            const std::string label = Trimmed(
                AsRead(Fitted(Label(gadget, scrollTop + row), listWidth - 8), ghost_.has_value()));
            if (!label.empty()) {
                expected += (expected.empty() ? "" : "\n") + label;
            }
            std::optional<uint8_t> pen;
            for (int x = face.left; x < face.left + 2 && !pen; x++) {
                pen = PenAt(index, x, face.top + row * pitch, ghost_);
            }
            if (pen && (*pen == host::FillPen) != (scrollTop + row == selected)) {
                Problem(gadgetName_ + ": row " + std::to_string(row) +
                        (scrollTop + row == selected ? " is not shown selected"
                                                     : " is shown selected") +
                        ", the dump has entry " + std::to_string(selected) + " shown selected");
            }
        }
        if (Joined(reading) != expected) {
            Problem(gadgetName_ + ": lists " + Quoted(Joined(reading)) + ", the dump has " +
                    Quoted(expected) + " from entry " + std::to_string(scrollTop));
        }
    }

    const PixelBuffer &screen_;
    const nlohmann::json &windows_;
    bool windowsOnScreen_;
    std::ostringstream problems_;
    std::string name_;
    std::string gadgetName_;
    std::optional<Rect> ghost_;
    std::vector<Rect> labels_; // the label boxes of the window being checked
};

} // namespace

std::optional<PixelBuffer> ReadPens(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int levels = 0;
    if (!(in >> magic >> width >> height >> levels) || magic != "P5" || width <= 0 || height <= 0 ||
        levels != 255 || in.get() == EOF) {
        return std::nullopt;
    }
    PixelBuffer screen{width, height, std::vector<uint8_t>(size_t(width) * height)};
    if (!in.read(reinterpret_cast<char *>(screen.pens.data()),
                 static_cast<std::streamsize>(screen.pens.size()))) {
        return std::nullopt;
    }
    return screen;
}

Reading ReadText(const PixelBuffer &screen, const Rect &box, uint8_t pen,
                 const ReadOptions &options) {
    return TextReader(screen, box, pen, options).Read();
}

std::string AsRead(std::string_view latin1, bool ghosted) {
    const Font &font = TheFont();
    std::string shown;
    for (unsigned char c : latin1) {
        shown += ghosted ? font.ghostFirst[c] : font.first[c];
    }
    return Trimmed(shown);
}

std::string Latin1Of(std::string_view utf8) {
    std::string latin1;
    for (size_t i = 0; i < utf8.size(); i++) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
        } else if ((c == 0xc2 || c == 0xc3) && i + 1 < utf8.size()) {
            latin1 += static_cast<char>(((c & 0x03) << 6) | (utf8[++i] & 0x3f));
        } else {
            latin1 += '?';
        }
    }
    return latin1;
}

std::string CompareWithDump(const PixelBuffer &screen, const nlohmann::json &dump,
                            bool windowsOnScreen) {
    if (!dump.is_object() || !dump["screen"].is_object()) {
        return "the dump shows no screen\n";
    }
    const nlohmann::json &size = dump["screen"];
    if (size.value("width", 0) != screen.width || size.value("height", 0) != screen.height) {
        return "the dump's screen is not the size of the pixels'\n";
    }
    return ScreenCheck(screen, dump["windows"], windowsOnScreen).Run();
}

std::string CompareScreenFiles(const std::string &dumpPath, const std::string &pensPath,
                               bool windowsOnScreen) {
    std::ifstream in(dumpPath);
    const nlohmann::json dump = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    std::optional<PixelBuffer> screen = ReadPens(pensPath);
    if (dump.is_discarded() || dump.is_null()) {
        return "cannot read the dump " + dumpPath + "\n";
    }
    if (!screen) {
        return "cannot read the pens " + pensPath + "\n";
    }
    return CompareWithDump(*screen, dump, windowsOnScreen);
}

} // namespace testing_support
