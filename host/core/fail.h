// Injected failures, for tests: AMIGA_HOST_FAIL is a comma-separated list of NAME (every call of
// that name fails) and NAME:N (only the Nth call of the run fails, counted from 1); a name may be
// listed with several counts ("Rename:1,Rename:3").
#pragma once

#include <string_view>

namespace host {

// Counts one call of the named operation and tells whether it is to fail.
bool ShouldFail(std::string_view name);

// Whether NAME (with or without a count) is listed at all, without counting a call.
bool FailureListed(std::string_view name);

} // namespace host
