// The host's pixels: the pen palette and the canvas primitives every host library draws with.
#include "host/graphics/canvas.h"
#include "host/graphics/font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace host {

namespace {

std::array<Rgb, 256> MakePalette() {
    std::array<Rgb, 256> palette{};
    palette[BackgroundPen] = {0xAA, 0xAA, 0xAA};
    palette[ShadowPen] = {0x00, 0x00, 0x00};
    palette[ShinePen] = {0xFF, 0xFF, 0xFF};
    palette[FillPen] = {0x66, 0x88, 0xBB};
    // The other pens get distinct colours so a palette gadget shows them apart: a 6x6x6 colour
    // cube, then a ramp of greys.
    for (int pen = 4; pen < 256; pen++) {
        const int index = pen - 4;
        if (index < 216) {
            palette[pen] = {static_cast<uint8_t>(index / 36 * 51),
                            static_cast<uint8_t>(index / 6 % 6 * 51),
                            static_cast<uint8_t>(index % 6 * 51)};
        } else {
            const auto level = static_cast<uint8_t>((index - 216) * 255 / 35);
            palette[pen] = {level, level, level};
        }
    }
    return palette;
}

// The part of the buffer a canvas may touch, in buffer coordinates.
Rect Writable(const Canvas &canvas) {
    const int left = std::max(canvas.clip.left, 0);
    const int top = std::max(canvas.clip.top, 0);
    const int right = std::min(canvas.clip.left + canvas.clip.width, canvas.pixels->width);
    const int bottom = std::min(canvas.clip.top + canvas.clip.height, canvas.pixels->height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

} // namespace

const Rgb &PenColour(uint8_t pen) {
    static const std::array<Rgb, 256> palette = MakePalette();
    return palette[pen];
}

int TextWidth(std::string_view text) {
    return static_cast<int>(text.size()) * FontWidth;
}

// Coordinates may be any int: the origin is added to them, and lines are measured, in 64 bits,
// wider than an int and than a long on a 32-bit CPU.
void SetPixel(const Canvas &canvas, int x, int y, uint8_t pen) {
    const Rect area = Writable(canvas);
    const int64_t bx = static_cast<int64_t>(canvas.originX) + x;
    const int64_t by = static_cast<int64_t>(canvas.originY) + y;
    if (bx >= area.left && bx < area.left + area.width && by >= area.top &&
        by < area.top + area.height) {
        canvas.pixels->pens[by * canvas.pixels->width + bx] = pen;
    }
}

void FillRect(const Canvas &canvas, int x0, int y0, int x1, int y1, uint8_t pen) {
    const Rect area = Writable(canvas);
    const int64_t left =
        std::max<int64_t>(static_cast<int64_t>(std::min(x0, x1)) + canvas.originX, area.left);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(std::max(x0, x1)) + canvas.originX,
                                            area.left + area.width - int64_t{1});
    const int64_t top =
        std::max<int64_t>(static_cast<int64_t>(std::min(y0, y1)) + canvas.originY, area.top);
    const int64_t bottom =
        std::min<int64_t>(static_cast<int64_t>(std::max(y0, y1)) + canvas.originY,
                          area.top + area.height - int64_t{1});
    if (left > right) {
        return;
    }
    for (int64_t y = top; y <= bottom; y++) {
        uint8_t *row = canvas.pixels->pens.data() + y * canvas.pixels->width;
        std::fill(row + left, row + right + 1, pen);
    }
}

void DrawLine(const Canvas &canvas, int x0, int y0, int x1, int y1, uint8_t pen) {
    // Bresenham over the whole line; the points outside the clip are dropped by SetPixel.
    const int64_t dx = std::abs(static_cast<int64_t>(x1) - x0);
    const int64_t dy = -std::abs(static_cast<int64_t>(y1) - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int64_t error = dx + dy;
    int64_t x = x0;
    int64_t y = y0;
    for (;;) {
        SetPixel(canvas, static_cast<int>(x), static_cast<int>(y), pen);
        if (x == x1 && y == y1) {
            break;
        }
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void DrawText(const Canvas &canvas, int x, int y, std::string_view text, uint8_t pen) {
    for (const char c : text) {
        const uint8_t *glyph = FontGlyphs[static_cast<unsigned char>(c)];
        for (int row = 0; row < FontHeight; row++) {
            for (int column = 0; column < FontWidth; column++) {
                if (glyph[row] & (0x80 >> column)) {
                    SetPixel(canvas, x + column, y + row, pen);
                }
            }
        }
        x += FontWidth;
    }
}

void DrawBevel(const Canvas &canvas, int left, int top, int width, int height, bool recessed) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const uint8_t lit = recessed ? ShadowPen : ShinePen;
    const uint8_t dark = recessed ? ShinePen : ShadowPen;
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    FillRect(canvas, left, top, right, top, lit);
    FillRect(canvas, left, top, left, bottom, lit);
    FillRect(canvas, left + 1, bottom, right, bottom, dark);
    FillRect(canvas, right, top + 1, right, bottom, dark);
}

void GhostRect(const Canvas &canvas, int left, int top, int width, int height) {
    // Every fourth pixel of every row, the odd rows shifted by two: the platform's sparse grid.
    for (int y = 0; y < height; y++) {
        for (int x = (y % 2) * 2; x < width; x += 4) {
            SetPixel(canvas, left + x, top + y, ShadowPen);
        }
    }
}

} // namespace host
