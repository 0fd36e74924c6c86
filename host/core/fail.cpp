// Reads AMIGA_HOST_FAIL and keeps one call counter per operation name.
#include "host/core/fail.h"

#include "host/core/environment.h"
#include "host/core/programmer_error.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {
namespace {

struct FailRule {
    bool always = false;
    std::vector<long> calls; // the counted calls that fail, one for each NAME:N listed
};

// The operations that can be made to fail; docs/host.md says what each does.
const std::string_view FailureNames[] = {"OpenWindow",      "CreateGadget", "GetVisualInfo",
                                         "AllocAslRequest", "DiskFull",     "Fsync",
                                         "Rename",          "Crash"};

bool KnownFailure(std::string_view name) {
    for (std::string_view known : FailureNames) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

[[noreturn]] void RefuseFailures(const std::string &why) {
    std::string takes = "NAME or NAME:N (the Nth call, from 1), comma-separated, of:";
    for (std::string_view known : FailureNames) {
        takes += (known == FailureNames[0] ? " " : ", ") + std::string(known);
    }
    RefuseSetting("AMIGA_HOST_FAIL", Setting("AMIGA_HOST_FAIL"), why, takes);
}

// The rules for a name as the environment gives them now; tests change it between runs. Every
// entry is checked, not only those of the name asked for.
FailRule RuleFor(std::string_view name) {
    if (!KnownFailure(name)) {
        HOST_PROGRAMMER_ERROR("a failure that AMIGA_HOST_FAIL cannot name");
    }
    FailRule rule;
    for (std::string_view listed : ListSetting("AMIGA_HOST_FAIL")) {
        SettingItem item = SplitItem(listed, ':');
        if (!KnownFailure(item.name)) {
            RefuseFailures(Quoted(item.name) + " is no operation that can fail");
        }
        long call = 0; // none: every call
        if (item.hasValue) {
            std::optional<long> counted = WholeNumber(item.value);
            if (!counted || *counted < 1) {
                RefuseFailures(Quoted(listed) + " has no count from 1 on");
            }
            call = *counted;
        }
        if (item.name != name) {
            continue;
        }
        if (call == 0) {
            rule.always = true;
        } else {
            rule.calls.push_back(call);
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
    return rule.always || std::find(rule.calls.begin(), rule.calls.end(), call) != rule.calls.end();
}

bool FailureListed(std::string_view name) {
    FailRule rule = RuleFor(name);
    return rule.always || !rule.calls.empty();
}

} // namespace host
