// The screen as a picture: the composed pens in their colours, written as an RGB PNG file for the
// script's snapshot command. libpng is opened at the first snapshot, so that a run which takes
// none does not load it.
#include "host/intuition.h"

#include "host/core/shared_object.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace host {

namespace {

// libpng's simplified writer, the one function of it the snapshot calls.
decltype(&png_image_write_to_stdio) WritePng = nullptr;

bool LoadPng(std::string &why) {
    static std::string problem;
    static const bool loaded = [] {
        void *library = OpenSharedObject(HOST_PNG_SONAME, problem);
        return library != nullptr &&
               TakeSharedFunction(library, HOST_PNG_SONAME, "png_image_write_to_stdio", WritePng,
                                  problem);
    }();
    why = "libpng cannot be loaded: " + problem;
    return loaded;
}

} // namespace

bool WriteSnapshot(const std::string &path, std::string &why) {
    if (!LoadPng(why) || DefaultScreen() == nullptr) {
        return false;
    }
    const PixelBuffer &screen = ComposeScreen();
    std::vector<png_byte> pixels(screen.pens.size() * 3);
    for (size_t at = 0; at < screen.pens.size(); at++) {
        const Rgb &colour = PenColour(screen.pens[at]);
        pixels[at * 3] = colour.r;
        pixels[at * 3 + 1] = colour.g;
        pixels[at * 3 + 2] = colour.b;
    }
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen.width);
    image.height = static_cast<png_uint_32>(screen.height);
    image.format = PNG_FORMAT_RGB;
    const bool written = WritePng(&image, file.get(), 0, pixels.data(), 0, nullptr) != 0;
    return std::fclose(file.release()) == 0 && written;
}

} // namespace host
