// Build-time generator of the host's bitmap font: reads a PSF1 console font (gzip-compressed, 8
// pixels wide, with a Unicode table) and writes a C++ table of the glyphs of the 256 Latin-1
// characters, so the host never needs the font file at run time. Run by the host's build.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint8_t Psf1Magic0 = 0x36;
constexpr uint8_t Psf1Magic1 = 0x04;
constexpr uint8_t Psf1Mode512 = 0x01;
constexpr uint8_t Psf1ModeHasTab = 0x02;
constexpr uint16_t Psf1Separator = 0xFFFF; // ends the code points of one glyph
constexpr uint16_t Psf1StartSequence = 0xFFFE;
constexpr int GlyphHeight = 8;

bool ReadGzip(const char *path, std::vector<uint8_t> &out) {
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t chunk[4096];
    int got;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
        out.insert(out.end(), chunk, chunk + got);
    }
    gzclose(file);
    return got == 0;
}

int Fail(const char *what, const char *path) {
    std::fprintf(stderr, "make_font_table: %s: %s\n", path, what);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_font_table FONT.psf.gz OUTPUT.cpp\n");
        return 2;
    }
    std::vector<uint8_t> font;
    if (!ReadGzip(argv[1], font)) {
        return Fail("cannot read the font", argv[1]);
    }
    if (font.size() < 4 || font[0] != Psf1Magic0 || font[1] != Psf1Magic1) {
        return Fail("not a PSF1 font", argv[1]);
    }
    const uint8_t mode = font[2];
    const size_t charSize = font[3];
    const size_t glyphCount = (mode & Psf1Mode512) ? 512 : 256;
    if (charSize != GlyphHeight || !(mode & Psf1ModeHasTab)) {
        return Fail("needs 8 pixel high glyphs and a Unicode table", argv[1]);
    }
    const size_t tableStart = 4 + glyphCount * charSize;
    if (font.size() < tableStart) {
        return Fail("glyphs cut short", argv[1]);
    }

    // Code point -> glyph, from the Unicode table; sequences (combining forms) are skipped.
    std::map<uint32_t, size_t> glyphOf;
    size_t glyph = 0;
    bool inSequence = false;
    for (size_t at = tableStart; at + 1 < font.size() && glyph < glyphCount; at += 2) {
        const uint16_t value = static_cast<uint16_t>(font[at] | (font[at + 1] << 8));
        if (value == Psf1Separator) {
            glyph++;
            inSequence = false;
        } else if (value == Psf1StartSequence) {
            inSequence = true;
        } else if (!inSequence) {
            glyphOf.emplace(value, glyph);
        }
    }

    const auto fallback = glyphOf.find('?');
    if (fallback == glyphOf.end()) {
        return Fail("has no '?' to stand in for missing characters", argv[1]);
    }
    std::ofstream out(argv[2]);
    out << "// Generated from " << argv[1] << " by make_font_table; do not edit.\n"
        << "#include \"host/graphics/font.h\"\n\n"
        << "namespace host {\n\n"
        << "const uint8_t FontGlyphs[256][8] = {\n";
    for (uint32_t code = 0; code < 256; code++) {
        // Control characters have no picture; a printable character the font lacks shows '?'.
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        std::array<uint8_t, GlyphHeight> rows{};
        if (!control) {
            const auto found = glyphOf.find(code);
            const size_t index = (found != glyphOf.end() ? found : fallback)->second;
            for (int row = 0; row < GlyphHeight; row++) {
                rows[row] = font[4 + index * charSize + row];
            }
        }
        out << "    {";
        for (int row = 0; row < GlyphHeight; row++) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", rows[row]);
            out << hex << (row + 1 < GlyphHeight ? ", " : "");
        }
        out << "}, // " << code << "\n";
    }
    out << "};\n\n} // namespace host\n";
    return out ? 0 : Fail("cannot write", argv[2]);
}
