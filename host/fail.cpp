// Reads AMIGA_HOST_FAIL and keeps one call counter per operation name.
#include "host/fail.h"

#include <cstdlib>
#include <map>
#include <string>

namespace host {
namespace {

struct FailRule {
    bool always = false;
    long nth = 0; // 0: no count given
};

// The rules for a name as the environment gives them now; tests change it between runs.
FailRule RuleFor(std::string_view name) {
    FailRule rule;
    const char *env = std::getenv("AMIGA_HOST_FAIL");
    if (env == nullptr) {
        return rule;
    }
    std::string_view list(env);
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        size_t colon = item.find(':');
        if (item.substr(0, colon) != name) {
            continue;
        }
        if (colon == std::string_view::npos) {
            rule.always = true;
        } else {
            rule.nth = std::strtol(std::string(item.substr(colon + 1)).c_str(), nullptr, 10);
        }
    }
    return rule;
}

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
    return rule.always || (rule.nth > 0 && call == rule.nth);
}

bool FailureListed(std::string_view name) {
    FailRule rule = RuleFor(name);
    return rule.always || rule.nth > 0;
}

} // namespace host
