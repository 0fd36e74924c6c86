// exec as the program sees it: its base, its main interface, and the opening of libraries and
// their interfaces, which newlib's start-up does on the program's behalf too.
#pragma once

#include <cstdint>

namespace host::loader {

// The platform's struct Library: ln_Name at 10, lib_Version at 20, lib_Revision at 22,
// lib_OpenCnt at 32, 34 bytes in all; its ExecBase keeps the main interface at 632.
constexpr uint32_t LibNameOffset = 10;
constexpr uint32_t LibVersionOffset = 20;
constexpr uint32_t LibRevisionOffset = 22;
constexpr uint32_t LibOpenCountOffset = 32;
constexpr uint32_t LibrarySize = 34;
constexpr uint32_t MainInterfaceOffset = 632;
constexpr uint32_t ExecBaseSize = 678;

// The exec base the program's start-up code is entered with, its main interface at the
// platform's offset; made once per run.
uint32_t MakeExecBase();

uint32_t OpenLibraryForProgram(const char *name, uint32_t version);
void CloseLibraryForProgram(uint32_t base);
// The platform interface of an open library, or 0.
uint32_t GetInterfaceForProgram(uint32_t base, const char *name, uint32_t version, uint32_t tags);
void DropInterfaceForProgram(uint32_t iface);

} // namespace host::loader
