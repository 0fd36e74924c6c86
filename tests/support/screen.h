// The screen as a user sees it, read from its pens: the texts drawn in the host's font, recovered
// by matching its glyphs, and the frames by their pens; and the comparison of that with a dump
// of the same moment, so a test sees a gadget whose state changed while its pixels did not.
#pragma once

#include "host/graphics/canvas.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The screen of a file the script's pens command wrote; nothing when it cannot be read.
std::optional<host::PixelBuffer> ReadPens(const std::string &path);

// One line of text found in a box: the top left corner of its first glyph's cell and its
// characters (Latin-1), without the blank cells at either end.
struct TextLine {
    int left = 0;
    int top = 0;
    std::string text;
};

struct Reading {
    std::vector<TextLine> lines; // top to bottom
    // Every pixel of the pen in the box belongs to a glyph of a line.
    bool clean = true;
};

struct ReadOptions {
    // A disabled gadget's box: the dots of its ghosting hide what lies under them.
    std::optional<host::Rect> ghost;
    // Where the first line's cell is expected to begin, for the few glyphs that are one
    // another moved up or down (x and the multiplication sign); later lines a cell below.
    std::optional<int> top;
};

// The text drawn with the pen inside the box (screen coordinates).
Reading ReadText(const host::PixelBuffer &screen, const host::Rect &box, uint8_t pen,
                 const ReadOptions &options = {});

// The text as the reader gives it back: each character replaced by the first one drawn with the
// same glyph; under ghosting, with the same visible pixels.
std::string AsRead(std::string_view latin1, bool ghosted = false);

// The dump's UTF-8 texts in the screen's Latin-1.
std::string Latin1Of(std::string_view utf8);

// Why the screen does not show what the dump says, a line for each disagreement: a window not
// where its frame and its inner area's edge are drawn (or, with windowsOnScreen, not wholly on
// the screen), its title, and
// for each gadget in full view its frame, its label and what it shows (a button's, cycle's or
// field's text, a number, a check mark, an MX choice, a list's rows and selection). Empty when
// they agree.
std::string CompareWithDump(const host::PixelBuffer &screen, const nlohmann::json &dump,
                            bool windowsOnScreen = true);

// The same for the files of the script's dump and pens commands; a file that cannot be read
// is a disagreement too.
std::string CompareScreenFiles(const std::string &dumpPath, const std::string &pensPath,
                               bool windowsOnScreen = true);

} // namespace testing_support
