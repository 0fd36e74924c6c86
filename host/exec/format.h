// exec's formatting routine as dos's Printf and intuition's message requester use it: printf-like
// directives, %[-][0][width][.limit][l]type, where a number without "l" is a 16-bit value and
// one with it a 32-bit one.
#pragma once

#include <exec/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace host {

// How a format is read where the platform would misread it or knows no such directive.
enum class FormatRules {
    // Shown as it stands; a number without "l" is formatted as the platform does, from its low
    // 16 bits.
    Lenient,
    // A programmer error: %i, a number or character without "l", %X, a limit on anything but a
    // text, %b and anything else the platform's Printf does not take.
    Strict,
};

// The argument of each conversion in turn, told the conversion letter: a text's address for
// 's', else the number (a character's code for 'c').
using NextArgument = std::function<uintptr_t(char conversion)>;

std::string FormatText(CONST_STRPTR format, const NextArgument &next, FormatRules rules);

} // namespace host
