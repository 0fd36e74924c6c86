// An end of the program before its main() returns (a script that ran out, a display that went
// away, a setting refused): what the program still holds then is no leak of its own, so the
// report at exit stays silent about it.
#pragma once

namespace host {

[[noreturn]] void EndProgram(int status);
// Whether EndProgram ended the run.
bool ProgramEndedEarly();

} // namespace host
