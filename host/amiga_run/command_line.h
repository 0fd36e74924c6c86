// The shell's command line, both ways.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::amiga_run {

// The argument string of a command's words: each word quoted when it holds a blank, a quote, a
// star or a new line, or is empty, with the shell's escapes inside the quotes; ended by a new line.
std::string ArgumentString(const std::vector<std::string> &arguments);

// The words of an argument string of length bytes: blanks part them, a word in double quotes may
// hold blanks, and in one "*" escapes: *" a quote, *N a new line, *E an escape, ** a star. The
// string ends at its new line.
std::vector<std::string> CommandWords(const char *line, uint32_t length);

} // namespace host::amiga_run
