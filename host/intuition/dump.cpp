// The screen as data: its size, the ticks passed and its windows front to back with their
// frames and gadgets, for the script's dump command and for tests; and its pens as a plain
// greyscale picture, for the script's pens command, readable without a picture library.
#include "host/core/clock.h"
#include "host/intuition.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace host {

namespace {

nlohmann::json BoxJson(const Rect &box) {
    return {{"left", box.left}, {"top", box.top}, {"width", box.width}, {"height", box.height}};
}

// The screen's texts are Latin-1, as its font is; JSON texts are UTF-8.
std::string Latin1ToUtf8(const std::string &text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xc0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return utf8;
}

void TextsToUtf8(nlohmann::json &value) {
    if (value.is_string()) {
        value = Latin1ToUtf8(value.get<std::string>());
    } else if (value.is_structured()) {
        for (nlohmann::json &member : value) {
            TextsToUtf8(member);
        }
    }
}

} // namespace

nlohmann::json DumpScreen() {
    nlohmann::json dump;
    const Screen *screen = DefaultScreen();
    dump["screen"] = screen != nullptr
                         ? nlohmann::json{{"width", screen->Width}, {"height", screen->Height}}
                         : nlohmann::json(nullptr);
    dump["ticks"] = TicksPassed();
    dump["windows"] = nlohmann::json::array();
    for (const WindowView &view : WindowViews()) {
        nlohmann::json window = BoxJson(view.box);
        window["title"] = view.title;
        window["inner"] = BoxJson(view.inner);
        window["closeGadget"] = view.closeGadget ? BoxJson(*view.closeGadget) : nullptr;
        window["gadgets"] = nlohmann::json::array();
        for (const GadgetView &gadget : view.gadgets) {
            nlohmann::json entry = BoxJson(gadget.box);
            entry["id"] = gadget.gadget->GadgetID;
            entry["disabled"] = gadget.disabled;
            GadgetClassOf(gadget.gadget)->Describe(gadget.gadget, entry);
            window["gadgets"].push_back(std::move(entry));
        }
        dump["windows"].push_back(std::move(window));
    }
    TextsToUtf8(dump);
    return dump;
}

namespace {

// Writes the parts one after the other to the file, replacing what it held; false when any of
// it failed.
bool WriteFile(const std::string &path, std::initializer_list<std::string_view> parts) {
    std::unique_ptr<FILE, int (*)(FILE *)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out) {
        return false;
    }
    bool written = true;
    for (std::string_view part : parts) {
        written = written && std::fwrite(part.data(), 1, part.size(), out.get()) == part.size();
    }
    return std::fclose(out.release()) == 0 && written;
}

} // namespace

bool WriteDump(const std::string &path) {
    const std::string text = DumpScreen().dump(2) + '\n';
    return WriteFile(path, {text});
}

// A binary PGM: its header, then one byte a pixel, row by row, the byte being the pixel's pen.
bool WritePens(const std::string &path) {
    if (DefaultScreen() == nullptr) {
        return false;
    }
    const PixelBuffer &screen = ComposeScreen();
    const std::string header =
        "P5\n" + std::to_string(screen.width) + ' ' + std::to_string(screen.height) + "\n255\n";
    const std::string_view pens(reinterpret_cast<const char *>(screen.pens.data()),
                                screen.pens.size());
    return WriteFile(path, {header, pens});
}

} // namespace host
