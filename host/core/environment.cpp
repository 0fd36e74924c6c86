// Reads the host's AMIGA_HOST_* settings and refuses the values they cannot take.
#include "host/core/environment.h"

#include "host/core/fail.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace host {

const char *Setting(const char *variable) {
    const char *value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::vector<std::string_view> ListSetting(const char *variable) {
    std::vector<std::string_view> items;
    const char *env = Setting(variable);
    std::string_view list = env != nullptr ? env : "";
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

SettingItem SplitItem(std::string_view item, char separator) {
    size_t at = item.find(separator);
    if (at == std::string_view::npos) {
        return {item, {}, false};
    }
    return {item.substr(0, at), item.substr(at + 1), true};
}

std::optional<long> WholeNumber(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc::result_out_of_range ? LONG_MAX : value;
}

int ScaleSetting() {
    const char *setting = Setting("AMIGA_HOST_SCALE");
    if (setting == nullptr) {
        return 0;
    }
    const std::string takes = "a whole number from 1 to " + std::to_string(LargestScale);
    std::optional<long> scale = WholeNumber(setting);
    if (!scale) {
        RefuseSetting("AMIGA_HOST_SCALE", setting, "not a whole number", takes);
    }
    if (*scale < 1 || *scale > LargestScale) {
        RefuseSetting("AMIGA_HOST_SCALE", setting, "out of range", takes);
    }
    return static_cast<int>(*scale);
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

void RefuseSetting(const char *variable, std::string_view value, std::string_view why,
                   std::string_view takes) {
    // The line stays one line whatever the value holds.
    std::string shown(value);
    for (char &c : shown) {
        c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    std::fprintf(stderr, "%s=%s: %.*s; it takes %.*s\n", variable, shown.c_str(),
                 static_cast<int>(why.size()), why.data(), static_cast<int>(takes.size()),
                 takes.data());
    EndProgram(RefusedSettingStatus);
}

} // namespace host
