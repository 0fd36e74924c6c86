// A misuse of the platform by the program (a double close, a Wait that can never end) is a
// programmer error: the host prints where and why on standard error and aborts, so that the
// misuse is found where it happens.
#pragma once

namespace host {

[[noreturn]] void ProgrammerError(const char *file, int line, const char *message);
#define HOST_PROGRAMMER_ERROR(message) ::host::ProgrammerError(__FILE__, __LINE__, (message))

} // namespace host
