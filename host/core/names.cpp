// Names between the disk's UTF-8 and the platform's ISO-8859-1, with the escapes that map every
// name on the disk to one the program can show and back.
#include "host/core/names.h"

#include <algorithm>
#include <optional>

namespace host {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendEscape(std::string &out, char kind, unsigned value, int digits) {
    out += '\\';
    out += kind;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += HexDigits[(value >> shift) & 0xF];
    }
}

// A character of UTF-8 at the start of text: its code point and its length in bytes; length 0
// when the bytes there are no UTF-8 (a stray byte, a sequence cut short or too long, a UTF-16
// surrogate, beyond U+10FFFF).
struct Character {
    char32_t point;
    size_t length;
};

Character DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    size_t length = 0;
    char32_t point = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() < length) {
        return {0, 0};
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return {0, 0};
        }
        point = (point << 6) | (next & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return {0, 0};
    }
    return {point, length};
}

void AppendUtf8(std::string &out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The value of exactly digits hexadecimal digits at the start of text, in either letter case.
std::optional<unsigned> HexValue(std::string_view text, size_t digits) {
    if (text.size() < digits) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[i];
        const char *digit = std::find(HexDigits, HexDigits + 16, c >= 'a' ? c - 'a' + 'A' : c);
        if (digit == HexDigits + 16 || c == '\0') {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(digit - HexDigits);
    }
    return value;
}

bool IsSurrogate(unsigned value, unsigned first) {
    return value >= first && value <= first + 0x3FF;
}

// The code point of a "\uXXXX" escape (or a pair of them) at the start of text, and its length.
std::optional<Character> UnicodeEscape(std::string_view text) {
    std::optional<unsigned> value = HexValue(text.substr(2), 4);
    if (!value || IsSurrogate(*value, 0xDC00)) {
        return std::nullopt;
    }
    if (!IsSurrogate(*value, 0xD800)) {
        return Character{*value, 6};
    }
    std::string_view rest = text.substr(6);
    std::optional<unsigned> low =
        rest.substr(0, 2) == "\\u" ? HexValue(rest.substr(2), 4) : std::nullopt;
    if (!low || !IsSurrogate(*low, 0xDC00)) {
        return std::nullopt;
    }
    return Character{0x10000 + ((*value - 0xD800) << 10) + (*low - 0xDC00), 12};
}

// ISO-8859-1's letters in one case: A-Z and the accented capitals (not the multiplication sign).
unsigned char FoldCase(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    return c;
}

} // namespace

std::string PlatformName(std::string_view diskName) {
    std::string out;
    out.reserve(diskName.size());
    while (!diskName.empty()) {
        const Character character = DecodeUtf8(diskName);
        if (character.length == 0) {
            AppendEscape(out, 'x', static_cast<unsigned char>(diskName[0]), 2);
            diskName.remove_prefix(1);
            continue;
        }
        diskName.remove_prefix(character.length);
        const char32_t point = character.point;
        if (point == '\\') {
            out += "\\\\";
        } else if (point == ':') {
            AppendEscape(out, 'x', point, 2);
        } else if (point <= 0xFF) {
            out += static_cast<char>(point);
        } else if (point <= 0xFFFF) {
            AppendEscape(out, 'u', point, 4);
        } else {
            AppendEscape(out, 'u', 0xD800 + ((point - 0x10000) >> 10), 4);
            AppendEscape(out, 'u', 0xDC00 + ((point - 0x10000) & 0x3FF), 4);
        }
    }
    return out;
}

std::string DiskName(std::string_view platformName) {
    std::string out;
    out.reserve(platformName.size());
    while (!platformName.empty()) {
        if (platformName[0] == '\\' && platformName.size() > 1) {
            if (platformName[1] == '\\') {
                out += '\\';
                platformName.remove_prefix(2);
                continue;
            }
            if (platformName[1] == 'x') {
                if (std::optional<unsigned> byte = HexValue(platformName.substr(2), 2)) {
                    out += static_cast<char>(*byte);
                    platformName.remove_prefix(4);
                    continue;
                }
            }
            if (platformName[1] == 'u') {
                if (std::optional<Character> character = UnicodeEscape(platformName)) {
                    AppendUtf8(out, character->point);
                    platformName.remove_prefix(character->length);
                    continue;
                }
            }
        }
        AppendUtf8(out, static_cast<unsigned char>(platformName[0]));
        platformName.remove_prefix(1);
    }
    return out;
}

std::string NameKey(std::string_view diskName) {
    std::string key = PlatformName(diskName);
    for (char &c : key) {
        c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    }
    return key;
}

} // namespace host
