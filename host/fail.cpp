// Reads AMIGA_HOST_FAIL and keeps one call counter per operation name; ends the program on a
// programmer error or on a presenter's request.
#include "host/fail.h"

#include "host/environment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace host {
namespace {

struct FailRule {
    bool always = false;
    std::vector<long> calls; // the counted calls that fail, one for each NAME:N listed
};

// The rules for a name as the environment gives them now; tests change it between runs.
FailRule RuleFor(std::string_view name) {
    FailRule rule;
    for (std::string_view listed : ListSetting("AMIGA_HOST_FAIL")) {
        SettingItem item = SplitItem(listed, ':');
        if (item.name != name) {
            continue;
        }
        if (!item.hasValue) {
            rule.always = true;
        } else {
            long call = std::strtol(std::string(item.value).c_str(), nullptr, 10);
            if (call > 0) {
                rule.calls.push_back(call);
            }
        }
    }
    return rule;
}

bool EndedEarly = false;

std::map<std::string, long, std::less<>> &CallCounts() {
    static std::map<std::string, long, std::less<>> counts;
    return counts;
}

} // namespace

bool ShouldFail(std::string_view name) {
    auto &counts = CallCounts();
    auto it = counts.find(name);
    if (it == counts.end()) {
        it = counts.emplace(std::string(name), 0).first;
    }
    long call = ++it->second;
    FailRule rule = RuleFor(name);
    return rule.always || std::find(rule.calls.begin(), rule.calls.end(), call) != rule.calls.end();
}

bool FailureListed(std::string_view name) {
    FailRule rule = RuleFor(name);
    return rule.always || !rule.calls.empty();
}

void ProgrammerError(const char *file, int line, const char *message) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, message);
    std::abort();
}

void EndProgram(int status) {
    EndedEarly = true;
    std::exit(status);
}

bool ProgramEndedEarly() {
    return EndedEarly;
}

} // namespace host
