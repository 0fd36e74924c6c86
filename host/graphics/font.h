// The host's bitmap font: one 8x8 glyph per Latin-1 character, generated at build time from a
// console font. Used by the canvas's text drawing.
#pragma once

#include <cstdint>

namespace host {

// Row by row from the top; the highest bit of a row is its leftmost pixel.
extern const uint8_t FontGlyphs[256][8];

} // namespace host
