// A small pixel buffer with a canvas on it that has an origin and a clip of its own, for the
// host's graphics tests to draw on and read back.
#pragma once

#include "host/graphics/canvas.h"

#include <cstdint>
#include <vector>

namespace graphics_testing {

// A 16 x 12 buffer of the background pen.
struct Board {
    host::PixelBuffer pixels{16, 12, std::vector<uint8_t>(16 * 12, host::BackgroundPen)};
    // Draws at an origin of (2, 1), clipped to columns 1..12 and rows 1..9 of the buffer.
    host::Canvas canvas{&pixels, 2, 1, {1, 1, 12, 9}};

    uint8_t At(int x, int y) const { return pixels.pens[size_t(y) * pixels.width + x]; }
    int Count(uint8_t pen) const {
        int count = 0;
        for (uint8_t p : pixels.pens) {
            count += p == pen;
        }
        return count;
    }
};

} // namespace graphics_testing
