// How the host fails on purpose and on misuse.
//
// Injected failures for tests: AMIGA_HOST_FAIL is a comma-separated list of NAME (every call of
// that name fails) and NAME:N (only the Nth call of the run fails, counted from 1); a name may be
// listed with several counts ("Rename:1,Rename:3").
//
// A misuse of the platform by the program (a double close, a Wait that can never end) is a
// programmer error: it prints where and why and aborts.
#pragma once

#include <string_view>

namespace host {

// Counts one call of the named operation and tells whether it is to fail.
bool ShouldFail(std::string_view name);

// Whether NAME (with or without a count) is listed at all, without counting a call.
bool FailureListed(std::string_view name);

[[noreturn]] void ProgrammerError(const char *file, int line, const char *message);
#define HOST_PROGRAMMER_ERROR(message) ::host::ProgrammerError(__FILE__, __LINE__, (message))

// Ends the program before its main() returns (a script that ran out, a display that went away):
// what the program still holds then is no leak of its own, so it is not reported at exit.
[[noreturn]] void EndProgram(int status);
// Whether EndProgram ended the run.
bool ProgramEndedEarly();

} // namespace host
