// Host-side face of the C library's file calls: the record of the calls made on volume paths,
// which tests read to see what reached the disk and in which order.
#pragma once

#include <string>
#include <vector>

namespace host {

// Starts the record of file calls afresh; before the first start nothing is kept, so a long run
// does not grow it.
void StartFileCallRecord();

// The file calls on volume paths since the record was started, oldest first, one line each with
// the platform paths as the program gave them:
//   "fopen PATH MODE"; for a file opened for writing "fsync PATH" and "fclose PATH" when it is
//   closed; "rename FROM TO" and "fsync DRAWER" for the drawer it went into; "remove PATH".
// A call that failed ends in " failed".
std::vector<std::string> FileCalls();

} // namespace host
