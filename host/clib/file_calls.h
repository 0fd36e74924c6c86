// The record of the file calls made on volume paths (host/clib.h), kept by the wrapped calls of
// the C library as they go.
#pragma once

#include <initializer_list>
#include <string_view>

namespace host {

// Notes one call, its words joined by blanks and " failed" after them unless it succeeded, while
// a record is kept.
void NoteFileCall(std::initializer_list<std::string_view> words, bool succeeded);

} // namespace host
