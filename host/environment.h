// The host's own settings come from AMIGA_HOST_* environment variables; this reads them.
#pragma once

#include <string_view>
#include <vector>

namespace host {

// The non-empty items of a comma-separated setting, in order; none when the variable is unset.
// Read anew at each call, so a test may change the variable between runs.
std::vector<std::string_view> ListSetting(const char *variable);

// An item split at the first separator: "name=value" gives {"name", "value"}; without the
// separator the value is absent.
struct SettingItem {
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
};
SettingItem SplitItem(std::string_view item, char separator);

} // namespace host
