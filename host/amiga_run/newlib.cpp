// newlib.library: the C library of the platform, whose calls libc.a's stubs forward by their
// offsets in its interface, without the interface as an argument. Each is the host's own C
// library call (so the host's volume paths, injected failures and file record apply to them),
// with the program's own errno, in newlib's values, carried over to the host's before the call
// and back after it; and its start-up opens dos.library for the program, runs its constructors,
// calls main() with the arguments of its command line, or with the Workbench's start-up message
// when it was started from its icon, runs its destructors and gives it all back.
#include "host/amiga_run/command_line.h"
#include "host/amiga_run/exec_calls.h"
#include "host/amiga_run/slot_calls.h"

#include <dos/dosextens.h>
#include <proto/exec.h>
#include <workbench/startup.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace host::amiga_run {
namespace {

// A variadic call's arguments as the host's va_list takes them: the count of argument registers
// the fixed arguments used, then the stack's parameter area and the register save area (r3..r10
// and f1..f8, as the crossing keeps them).
struct VariadicArguments {
    unsigned char gpr;
    unsigned char fpr;
    unsigned short reserved;
    const void *overflowArea;
    const void *saveArea;
};

template <typename Call>
uint32_t WithArguments(const CallFrame &frame, unsigned char fixed, Call call) {
    VariadicArguments given{fixed, 0, 0, frame.stack, frame.regs};
    va_list arguments;
    static_assert(sizeof arguments == sizeof given);
    std::memcpy(arguments, &given, sizeof given);
    return ToWord(call(arguments));
}

uint32_t PrintfForProgram(const Slot &, const CallFrame &frame) {
    return WithArguments(frame, 1, [&](va_list arguments) {
        return std::vprintf(FromWord<const char *>(frame.regs[0]), arguments);
    });
}

uint32_t FprintfForProgram(const Slot &, const CallFrame &frame) {
    return WithArguments(frame, 2, [&](va_list arguments) {
        return std::vfprintf(FromWord<FILE *>(frame.regs[0]), FromWord<const char *>(frame.regs[1]),
                             arguments);
    });
}

uint32_t SnprintfForProgram(const Slot &, const CallFrame &frame) {
    return WithArguments(frame, 3, [&](va_list arguments) {
        return std::vsnprintf(FromWord<char *>(frame.regs[0]), frame.regs[1],
                              FromWord<const char *>(frame.regs[2]), arguments);
    });
}

// The C++ library overloads these; the program calls the C ones.
const void *MemChr(const void *block, int c, size_t size) {
    return std::memchr(block, c, size);
}

const char *StrChr(const char *text, int c) {
    return std::strchr(text, c);
}

const char *StrRChr(const char *text, int c) {
    return std::strrchr(text, c);
}

// The program's errno, in newlib's values: what __errno gives it the address of.
int ProgramErrno = 0;

int *ProgramErrnoAddress() {
    return &ProgramErrno;
}

struct ErrnoRow {
    int host;
    int program;
    const char *text;
};

constexpr ErrnoRow ErrnoRows[] = {
#define ERRNO(name, value, text) {name, value, text},
#include "host/amiga_run/errno.def"
#undef ERRNO
};

// A host value that newlib has no name for reads as an input/output error.
int ProgramErrnoOf(int host) {
    for (const ErrnoRow &row : ErrnoRows) {
        if (row.host == host) {
            return row.program;
        }
    }
    return host == EIO ? host : ProgramErrnoOf(EIO);
}

// A program value without a host one stays as it is: the host's call never reads it, and the
// program's errno changes only when the call sets the host's.
int HostErrnoOf(int program) {
    if (program == 0) {
        return 0;
    }
    for (const ErrnoRow &row : ErrnoRows) {
        if (row.program == program) {
            return row.host;
        }
    }
    return program;
}

// A call of kind Kind with the program's errno the host's for the call's time.
template <typename Kind>
struct WithErrno {
    static uint32_t Call(const Slot &slot, const CallFrame &frame) {
        const int before = HostErrnoOf(ProgramErrno);
        errno = before;
        const uint32_t result = Kind::Call(slot, frame);
        if (errno != before) {
            ProgramErrno = errno == 0 ? 0 : ProgramErrnoOf(errno);
        }
        return result;
    }
    static void Show(const CallFrame &frame, const uint32_t *result, std::string &line) {
        Kind::Show(frame, result, line);
    }
};

// newlib's text for an errno value; an unknown value reads as an empty text.
const char *ProgramStrerror(int program) {
    for (const ErrnoRow &row : ErrnoRows) {
        if (row.program == program) {
            return row.text;
        }
    }
    return "";
}

// newlib's struct stat as the program has it: 60 bytes, the mode 4 bytes in, the size 16. The
// file type bits of the mode are the same values on both sides.
struct NewlibStat {
    int16_t st_dev;
    uint16_t st_ino;
    uint32_t st_mode;
    uint16_t st_nlink;
    uint16_t st_uid;
    uint16_t st_gid;
    int16_t st_rdev;
    int32_t st_size;
    int32_t accessed; // newlib's st_atime, st_mtime and st_ctime, each with a spare word after it
    int32_t spare1;
    int32_t modified;
    int32_t spare2;
    int32_t changed;
    int32_t spare3;
    int32_t st_blksize;
    int32_t st_blocks;
    int32_t spare4[2];
};
static_assert(sizeof(NewlibStat) == 60 && offsetof(NewlibStat, st_mode) == 4 &&
              offsetof(NewlibStat, st_size) == 16);

void ToNewlibStat(const struct stat &host, NewlibStat *status) {
    *status = NewlibStat{};
    status->st_dev = static_cast<int16_t>(host.st_dev);
    status->st_ino = static_cast<uint16_t>(host.st_ino);
    status->st_mode = host.st_mode;
    status->st_nlink = static_cast<uint16_t>(host.st_nlink);
    status->st_uid = static_cast<uint16_t>(host.st_uid);
    status->st_gid = static_cast<uint16_t>(host.st_gid);
    status->st_rdev = static_cast<int16_t>(host.st_rdev);
    status->st_size = static_cast<int32_t>(host.st_size);
    status->accessed = static_cast<int32_t>(host.st_atime);
    status->modified = static_cast<int32_t>(host.st_mtime);
    status->changed = static_cast<int32_t>(host.st_ctime);
    status->st_blksize = static_cast<int32_t>(host.st_blksize);
    status->st_blocks = static_cast<int32_t>(host.st_blocks);
}

int ProgramStat(const char *path, NewlibStat *status) {
    struct stat host;
    if (stat(path, &host) != 0) {
        return -1;
    }
    ToNewlibStat(host, status);
    return 0;
}

int ProgramFstat(int descriptor, NewlibStat *status) {
    struct stat host;
    if (fstat(descriptor, &host) != 0) {
        return -1;
    }
    ToNewlibStat(host, status);
    return 0;
}

// newlib's struct dirent as the program has it: 264 bytes, the name 8 in; the type values are
// the same on both sides. Each open listing has one, which readdir fills, as newlib's does,
// until the next readdir of that listing.
struct NewlibDirent {
    uint32_t d_ino;
    uint16_t d_reclen;
    uint8_t d_type;
    uint8_t d_namlen;
    char d_name[256];
};
static_assert(sizeof(NewlibDirent) == 264 && offsetof(NewlibDirent, d_name) == 8);

std::map<DIR *, NewlibDirent> &ProgramListings() {
    static std::map<DIR *, NewlibDirent> listings;
    return listings;
}

NewlibDirent *ProgramReaddir(DIR *listing) {
    const struct dirent *host = readdir(listing);
    if (host == nullptr) {
        return nullptr;
    }
    NewlibDirent &entry = ProgramListings()[listing];
    entry = NewlibDirent{};
    entry.d_ino = static_cast<uint32_t>(host->d_ino);
    entry.d_type = host->d_type;
    size_t length = strnlen(host->d_name, sizeof entry.d_name - 1);
    std::memcpy(entry.d_name, host->d_name, length);
    entry.d_namlen = static_cast<uint8_t>(length);
    entry.d_reclen = static_cast<uint16_t>(sizeof entry);
    return &entry;
}

int ProgramClosedir(DIR *listing) {
    ProgramListings().erase(listing);
    return closedir(listing);
}

// A constructor or destructor list: a first word the list begins with, then the functions,
// ended by 0.
std::vector<uint32_t> FunctionList(uint32_t address) {
    std::vector<uint32_t> functions;
    if (address == 0) {
        return functions;
    }
    for (const uint32_t *word = FromWord<const uint32_t *>(address) + 1; *word != 0; ++word) {
        functions.push_back(*word);
    }
    return functions;
}

const char *ProgramName = "";

// Its arguments: r3 the newlib version the program was linked for, r4 and r5 the argument
// string and its length, r6 and r7 where DOSBase and IDOS go, r8 main(), r9 the description of
// the console window for the stdio of a program started from the Workbench (its __stdiowin), r10
// its path settings (nothing here), and on the stack a flag, the constructor list and the
// destructor list.
//
// A program started from the Workbench has no shell: its start-up message comes to its process's
// port, is taken before dos.library is used, as that port is dos.library's, and is main()'s argv,
// with argc 0. The host's standard output stands for the console window, so none is opened. The
// message is replied last, under Forbid, which only the end of the process ends: the Workbench
// unloads the program once it has the reply, and no code of the program may run after that.
uint32_t StartProgram(const Slot &, const CallFrame &frame) {
    auto *process = reinterpret_cast<Process *>(IExec->FindTask(nullptr));
    WBStartup *startup = nullptr;
    if (process->pr_CLI == ZERO) {
        IExec->WaitPort(&process->pr_MsgPort);
        startup = reinterpret_cast<WBStartup *>(IExec->GetMsg(&process->pr_MsgPort));
    }
    auto *dosBase = FromWord<struct Library **>(frame.regs[3]);
    auto *dos = FromWord<struct Interface **>(frame.regs[4]);
    *dosBase = OpenLibraryForProgram("dos.library", 0);
    *dos = GetInterfaceForProgram(*dosBase, "main", 1, nullptr);

    std::vector<uint32_t> constructors = FunctionList(frame.stack[1]);
    for (auto it = constructors.rbegin(); it != constructors.rend(); ++it) {
        CallProgram(*it);
    }
    std::vector<std::string> words;
    std::vector<char *> argv;
    uint32_t argc = 0;
    uint32_t argvWord = ToWord(startup);
    if (startup == nullptr) {
        words = CommandWords(FromWord<const char *>(frame.regs[1]), frame.regs[2]);
        words.insert(words.begin(), ProgramName);
        for (std::string &word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        argc = static_cast<uint32_t>(words.size());
        argvWord = ToWord(argv.data());
    }
    const uint32_t status = CallProgram(frame.regs[5], argc, argvWord);
    for (uint32_t destructor : FunctionList(frame.stack[2])) {
        CallProgram(destructor);
    }

    DropInterfaceForProgram(*dos);
    CloseLibraryForProgram(*dosBase);
    *dos = nullptr;
    *dosBase = nullptr;
    if (startup != nullptr) {
        IExec->Forbid();
        IExec->ReplyMsg(&startup->sm_Message);
    }
    return status;
}

} // namespace

void SetProgramName(const char *name) {
    ProgramName = name;
}

#define HOST_CALL(name, offset, function)                                                          \
    HOST_LOADER_ROW(offset, #name, WithErrno<Plain<&function>>)
#define LOADER_CALL(name, offset, ...) HOST_LOADER_ROW(offset, #name, WithErrno<__VA_ARGS__>)
#define START_CALL(name, offset, ...) HOST_LOADER_ROW(offset, #name, __VA_ARGS__)
#define NO_CALL(name, offset) {offset, #name, nullptr, nullptr},
const CallRow NewlibCalls[] = {
#include "host/amiga_run/newlib.def"
    {0, nullptr, nullptr, nullptr},
};

} // namespace host::amiga_run
