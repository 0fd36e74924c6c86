// The printf-like formats of the platform, which reads every number as 16 bits unless the
// directive says "l". Each conversion is printed by the C library with the directive's flags,
// width and limit, after the argument is cut to the width the platform would read.
#include "host/exec/format.h"

#include "host/core/programmer_error.h"

#include <cstdio>
#include <string_view>

namespace host {
namespace {

template <typename Value>
std::string Printed(const std::string &directive, Value value) {
    int size = std::snprintf(nullptr, 0, directive.c_str(), value);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, directive.c_str(), value);
    return text;
}

// Why the platform's Printf cannot take a directive, or nullptr when it can.
const char *Refusal(char conversion, bool wide, bool limited) {
    switch (conversion) {
    case 's':
        return nullptr;
    case 'd':
    case 'u':
    case 'x':
    case 'c':
        if (!wide) {
            return "a number without \"l\" is read as 16 bits on the platform: give a LONG to "
                   "%ld, %lu, %lx or %lc";
        }
        return limited ? "a limit (\".N\") is for a text only" : nullptr;
    case 'i':
        return "the platform has no %i: give a LONG to %ld";
    case 'X':
        return "the platform has no %X: %lx prints hexadecimal";
    case 'b':
        return "%b takes a BCPL string, which the host has none of";
    case '\0':
        return "the format ends inside a directive";
    default:
        return "no conversion the platform knows";
    }
}

[[noreturn]] void RefuseDirective(const char *start, const char *end, const char *why) {
    const std::string message = "Printf of \"" + std::string(start, end) + "\": " + why;
    HOST_PROGRAMMER_ERROR(message.c_str());
}

} // namespace

std::string FormatText(CONST_STRPTR format, const NextArgument &next, FormatRules rules) {
    std::string out;
    if (format == nullptr) {
        return out;
    }
    for (const char *at = format; *at != '\0'; ++at) {
        if (*at != '%') {
            out += *at;
            continue;
        }
        const char *start = at++;
        if (*at == '%') {
            out += '%';
            continue;
        }
        std::string directive = "%";
        while (*at == '-' || *at == '0') {
            directive += *at++;
        }
        bool limited = false;
        while ((*at >= '0' && *at <= '9') || *at == '.') {
            limited = limited || *at == '.';
            directive += *at++;
        }
        const bool wide = *at == 'l';
        if (wide) {
            ++at;
        }
        const char conversion = *at;
        if (rules == FormatRules::Strict) {
            if (const char *why = Refusal(conversion, wide, limited)) {
                RefuseDirective(start, at + (conversion != '\0' ? 1 : 0), why);
            }
        } else if (conversion == '\0' ||
                   std::string_view("sducxX").find(conversion) == std::string_view::npos) {
            out.append(start, at + (conversion != '\0' ? 1 : 0));
            if (conversion == '\0') {
                break;
            }
            continue;
        }
        const uintptr_t argument = next(conversion);
        if (conversion == 's') {
            const char *text = reinterpret_cast<const char *>(argument);
            out += Printed(directive + "s", text != nullptr ? text : "");
        } else if (conversion == 'c') {
            out += Printed(directive + "c", static_cast<int>(argument & 0xff));
        } else if (conversion == 'd') {
            const long number = wide ? long{static_cast<int32_t>(argument)}
                                     : long{static_cast<int16_t>(argument & 0xffff)};
            out += Printed(directive + "ld", number);
        } else {
            const unsigned long number =
                wide ? static_cast<uint32_t>(argument) : (argument & 0xffff);
            out += Printed(directive + "l" + conversion, number);
        }
    }
    return out;
}

} // namespace host
