// The host's C library: fopen, remove and rename of the whole program are linked to these
// (-Wl,--wrap), so a platform path such as "ENV:Brindmark/BrindmarkSetup.prefs" reaches the file
// it stands for under the host root. Paths without a colon pass unchanged.
#include "host/fail.h"
#include "host/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

extern "C" FILE *__real_fopen(const char *path, const char *mode);
extern "C" int __real_remove(const char *path);
extern "C" int __real_rename(const char *from, const char *to);

namespace {

// How much a stream opened for writing takes under AMIGA_HOST_FAIL=DiskFull before the volume
// is "full": enough that the failure comes part-way through a settings file.
constexpr size_t DiskFullAfter = 40;

struct FillingStream {
    FILE *file;
    size_t room;
};

ssize_t ReadFillingStream(void *cookie, char *buffer, size_t size) {
    FILE *file = static_cast<FillingStream *>(cookie)->file;
    size_t got = std::fread(buffer, 1, size, file);
    return std::ferror(file) ? -1 : static_cast<ssize_t>(got);
}

// Takes what still fits and refuses the rest, as a full volume does.
ssize_t WriteFillingStream(void *cookie, const char *buffer, size_t size) {
    auto *stream = static_cast<FillingStream *>(cookie);
    size_t taken = std::fwrite(buffer, 1, std::min(size, stream->room), stream->file);
    stream->room -= taken;
    if (taken < size) {
        errno = ENOSPC;
    }
    return static_cast<ssize_t>(taken);
}

int SeekFillingStream(void *cookie, off64_t *offset, int whence) {
    FILE *file = static_cast<FillingStream *>(cookie)->file;
    if (fseeko(file, *offset, whence) != 0) {
        return -1;
    }
    *offset = ftello(file);
    return 0;
}

int CloseFillingStream(void *cookie) {
    auto *stream = static_cast<FillingStream *>(cookie);
    int result = std::fclose(stream->file);
    delete stream;
    return result;
}

// A stream over file that fails with ENOSPC once DiskFullAfter bytes have been written.
FILE *OpenFillingStream(FILE *file, const char *mode) {
    auto *stream = new FillingStream{file, DiskFullAfter};
    cookie_io_functions_t functions = {ReadFillingStream, WriteFillingStream, SeekFillingStream,
                                       CloseFillingStream};
    FILE *filling = fopencookie(stream, mode, functions);
    if (filling == nullptr) {
        std::fclose(file);
        delete stream;
    }
    return filling;
}

bool OpensForWriting(const char *mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

// The host path of a platform path, or nothing (errno ENOENT) when it names no place on the host.
std::optional<std::string> HostPathOf(const char *path) {
    if (std::strchr(path, ':') == nullptr) {
        return std::string(path);
    }
    std::optional<std::filesystem::path> resolved = host::ResolvePath(path);
    if (!resolved) {
        errno = ENOENT;
        return std::nullopt;
    }
    return resolved->string();
}

} // namespace

extern "C" FILE *__wrap_fopen(const char *path, const char *mode) {
    std::optional<std::string> hostPath = HostPathOf(path);
    if (!hostPath) {
        return nullptr;
    }
    FILE *file = __real_fopen(hostPath->c_str(), mode);
    // Only the platform's volumes fill up; the host's own files (pictures, logs) are left alone.
    bool onVolume = std::strchr(path, ':') != nullptr;
    if (file != nullptr && onVolume && OpensForWriting(mode) && host::FailureListed("DiskFull")) {
        return OpenFillingStream(file, mode);
    }
    return file;
}

extern "C" int __wrap_remove(const char *path) {
    std::optional<std::string> hostPath = HostPathOf(path);
    return hostPath ? __real_remove(hostPath->c_str()) : -1;
}

extern "C" int __wrap_rename(const char *from, const char *to) {
    std::optional<std::string> hostFrom = HostPathOf(from);
    std::optional<std::string> hostTo = HostPathOf(to);
    return hostFrom && hostTo ? __real_rename(hostFrom->c_str(), hostTo->c_str()) : -1;
}
