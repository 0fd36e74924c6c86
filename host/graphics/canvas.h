// Pixels of the host: pen-indexed buffers and the drawing primitives every host library uses.
// Windows draw into buffers of their own; the screen is composed from them and the presenters
// only show the result.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

// Pens of the screen palette, in the platform's classic four-colour look.
enum Pen : uint8_t {
    BackgroundPen = 0, // grey
    ShadowPen = 1,     // black
    ShinePen = 2,      // white
    FillPen = 3,       // blue: active title bar, selected entries
    TextPen = 1,
    HighlightTextPen = 2,
    FillTextPen = 1,
};

struct Rgb {
    uint8_t r, g, b;
};
// The colours of the 256 pens; the first four are the classic ones.
const Rgb &PenColour(uint8_t pen);

// The bitmap font: 8 pixels wide, FontHeight high.
constexpr int FontWidth = 8;
constexpr int FontHeight = 8;
int TextWidth(std::string_view text);

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pens; // width * height, row by row
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A view of a buffer: (0, 0) is the buffer's (originX, originY); nothing is drawn outside clip,
// which is given in buffer coordinates.
struct Canvas {
    PixelBuffer *pixels = nullptr;
    int originX = 0;
    int originY = 0;
    Rect clip;
};

void SetPixel(const Canvas &canvas, int x, int y, uint8_t pen);
// Corners are inclusive and may come in any order.
void FillRect(const Canvas &canvas, int x0, int y0, int x1, int y1, uint8_t pen);
// Fills a box; one without width or height fills nothing.
inline void FillBox(const Canvas &canvas, const Rect &box, uint8_t pen) {
    if (box.width > 0 && box.height > 0) {
        FillRect(canvas, box.left, box.top, box.left + box.width - 1, box.top + box.height - 1,
                 pen);
    }
}
void DrawLine(const Canvas &canvas, int x0, int y0, int x1, int y1, uint8_t pen);
// Text with its cell's top left corner at (x, y); the background is left as it is.
void DrawText(const Canvas &canvas, int x, int y, std::string_view text, uint8_t pen);
// The classic 3D frame: shine at top and left, shadow at bottom and right; recessed swaps them.
void DrawBevel(const Canvas &canvas, int left, int top, int width, int height, bool recessed);
// The dot pattern laid over disabled gadgets.
void GhostRect(const Canvas &canvas, int left, int top, int width, int height);

} // namespace host

// Where a RastPort draws: its Layer points at one of these, owned by the window or screen.
struct Layer {
    host::Canvas canvas;
};
