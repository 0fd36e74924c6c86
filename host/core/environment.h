// The host's own settings come from AMIGA_HOST_* environment variables; this reads them, and
// refuses, in one way for all of them, a value a setting cannot take.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The value of a setting, or nullptr when it is unset or empty: an empty setting is no setting.
// Read anew at each call, so a test may change the variable between runs.
const char *Setting(const char *variable);

// The non-empty items of a comma-separated setting, in order; none when the variable is unset.
std::vector<std::string_view> ListSetting(const char *variable);

// An item split at the first separator: "name=value" gives {"name", "value"}; without the
// separator the value is absent.
struct SettingItem {
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
};
SettingItem SplitItem(std::string_view item, char separator);

// A whole number written in decimal digits alone (no sign, blank or other text), or none; a
// number too large for a long is taken as the largest long, so that a range test refuses it.
std::optional<long> WholeNumber(std::string_view text);

// AMIGA_HOST_SCALE, the factor by which the desktop window shows the screen, from 1 to
// LargestScale; 0 when it is not set. A value it cannot take is refused whichever presenter
// runs, as every other setting is, and before any display is needed.
int ScaleSetting();
// 8 already makes a 640x480 screen 5120x3840.
constexpr long LargestScale = 8;

// The text in double quotes, as a refusal names one item of a list.
std::string Quoted(std::string_view text);

// Ends the program over a setting it cannot take, with one line on standard error that names
// the variable, the value, what is wrong with it and what the setting takes:
//   AMIGA_HOST_SCALE=2abc: not a whole number; it takes a whole number from 1 to 8
// What the program holds then is not reported: the run never really began.
[[noreturn]] void RefuseSetting(const char *variable, std::string_view value, std::string_view why,
                                std::string_view takes);
constexpr int RefusedSettingStatus = 2;

} // namespace host
