// Reads the host's AMIGA_HOST_* settings.
#include "host/environment.h"

#include <cstdlib>

namespace host {

std::vector<std::string_view> ListSetting(const char *variable) {
    std::vector<std::string_view> items;
    const char *env = std::getenv(variable);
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

} // namespace host
