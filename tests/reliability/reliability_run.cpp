// The helpers of the reliability tests.
#include "tests/reliability/reliability_run.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>

namespace reliability {

namespace fs = std::filesystem;
using testing_support::TempRoot;

std::optional<std::string> Contents(const fs::path &file) {
    std::error_code error;
    if (!fs::exists(file, error)) {
        return std::nullopt;
    }
    return TempRoot::Read(file);
}

SettingsFiles ReadSettingsFiles(const TempRoot &root) {
    return {Contents(root.persistentPrefs()), Contents(root.livePrefs())};
}

void WriteSettingsFiles(const TempRoot &root, const SettingsFiles &files) {
    const std::pair<fs::path, const std::optional<std::string> *> targets[] = {
        {root.persistentPrefs(), &files.persistent}, {root.livePrefs(), &files.live}};
    for (const auto &[path, text] : targets) {
        fs::remove(path);
        if (*text) {
            TempRoot::Write(path, **text);
        }
    }
}

std::vector<std::string> DrawerEntries(const TempRoot &root) {
    std::vector<std::string> names;
    for (const char *volume : {"ENV", "ENVARC"}) {
        fs::path drawer = root.path() / volume / "Brindmark";
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(drawer, error)) {
            names.push_back(std::string(volume) + "/Brindmark/" + entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string FindProgram(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

namespace {

using Labels = std::vector<std::string>;
const Labels OffOn = {"Off", "On"};
const std::string SeparatorLine = ";------------------------------------------";

enum class Value { Separator, Label, Number, Text };

// The lines of a settings file in their order, and the gadget that shows each.
// {key, value, labels, gadget ID (0: none), only with a logo path}
struct FileLine {
    const char *key;
    Value value;
    Labels labels;
    int gadget;
    bool onlyWithLogo;
};
const FileLine FileLines[] = {
    {"Time=", Value::Label, OffOn, 1, false},
    {"Bar size=", Value::Label, {"Large", "Small"}, 2, false},
    {"Memory=", Value::Label, {"Off", "Classic", "RGB"}, 12, false},
    {"Show screens=", Value::Label, OffOn, 14, false},
    {"", Value::Separator, {}, 0, true},
    {"Logo=", Value::Text, {}, 10, true},
    {"", Value::Separator, {}, 0, false},
    {"Show Icons=", Value::Label, OffOn, 6, false},
    {"Only Icons=", Value::Label, {"All files", "Only Icons"}, 7, false},
    {"Auto Close=", Value::Label, {"Never", "When you select"}, 8, false},
    {"Show Quit=", Value::Label, OffOn, 13, false},
    {"Open Delay=", Value::Number, {}, 4, false},
    {"Close Delay=", Value::Number, {}, 5, false},
    {"", Value::Separator, {}, 0, false},
    {"Stack=", Value::Number, {}, 11, false},
};

// The file's lines, each paired with its row of FileLines; an empty list with why in problem.
std::vector<std::pair<const FileLine *, std::string>> SplitFile(const std::string &text,
                                                                std::string &problem) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start != text.size()) {
        problem = "text after the last newline";
        return {};
    }
    if (lines.size() != 15 && lines.size() != 13) {
        problem = std::to_string(lines.size()) + " lines";
        return {};
    }
    bool withLogo = lines.size() == 15;
    std::vector<std::pair<const FileLine *, std::string>> values;
    size_t next = 0;
    for (const FileLine &row : FileLines) {
        if (row.onlyWithLogo && !withLogo) {
            continue;
        }
        const std::string &line = lines[next++];
        if (row.value == Value::Separator) {
            if (line != SeparatorLine) {
                problem = "line " + std::to_string(next) + " is not a separator: " + line;
                return {};
            }
            continue;
        }
        if (line.compare(0, std::strlen(row.key), row.key) != 0) {
            problem = "line " + std::to_string(next) + " does not start with " + row.key;
            return {};
        }
        values.emplace_back(&row, line.substr(std::strlen(row.key)));
    }
    return values;
}

bool IsDecimal(const std::string &text) {
    if (text.empty() || text == "-") {
        return false;
    }
    size_t digits = text[0] == '-' ? 1 : 0;
    return text.find_first_not_of("0123456789", digits) == std::string::npos &&
           (text.size() == digits + 1 || text[digits] != '0');
}

} // namespace

std::string CheckSettingsFile(const std::string &text) {
    std::string problem;
    auto values = SplitFile(text, problem);
    for (const auto &[row, value] : values) {
        bool fits = row->value == Value::Text ||
                    (row->value == Value::Number && IsDecimal(value)) ||
                    std::find(row->labels.begin(), row->labels.end(), value) != row->labels.end();
        if (!fits) {
            return std::string(row->key) + value + " holds no value of its kind";
        }
    }
    return problem;
}

std::string CheckWindowShows(const nlohmann::json &gadgets, const std::string &text) {
    std::string problem;
    auto values = SplitFile(text, problem);
    for (const auto &[row, value] : values) {
        nlohmann::json shown;
        for (const nlohmann::json &gadget : gadgets) {
            if (gadget.value("id", -1) == row->gadget) {
                shown = gadget;
            }
        }
        if (!shown.is_object()) {
            return std::string("no gadget for ") + row->key;
        }
        std::string showing;
        if (row->value == Value::Text) {
            showing = shown.value("text", "");
        } else if (row->gadget == 11) {
            showing = std::to_string(shown.value("number", 0L));
        } else {
            int active = shown.value("active", -1);
            Labels labels = shown.value("labels", Labels{});
            if (active < 0 || static_cast<size_t>(active) >= labels.size()) {
                return std::string("no label shown for ") + row->key;
            }
            showing = labels[active];
        }
        std::string expected = value;
        if (row->value == Value::Number && row->gadget != 11) {
            long delay = std::strtol(value.c_str(), nullptr, 10) / 5;
            expected = delay <= 0 ? "off" : std::to_string(std::min(delay, 10L) * 5);
        }
        if (showing != expected) {
            return std::string(row->key) + value + " but the window shows " + showing;
        }
    }
    return problem;
}

} // namespace reliability
