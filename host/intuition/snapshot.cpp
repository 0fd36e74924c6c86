// The screen as a picture: the composed pens in their colours, written as an RGB PNG file for the
// script's snapshot command.
#include "host/intuition.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace host {

bool WriteSnapshot(const std::string &path) {
    if (DefaultScreen() == nullptr) {
        return false;
    }
    const PixelBuffer &screen = ComposeScreen();
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(size_t(screen.width) * 3);
    // libpng reports a failed write by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, screen.width, screen.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < screen.height; y++) {
        for (int x = 0; x < screen.width; x++) {
            const Rgb &colour = PenColour(screen.pens[size_t(y) * screen.width + x]);
            row[size_t(x) * 3] = colour.r;
            row[size_t(x) * 3 + 1] = colour.g;
            row[size_t(x) * 3 + 2] = colour.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

} // namespace host
