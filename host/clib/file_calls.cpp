// The record of the file calls made on volume paths: nothing is kept until a test starts it, so
// a long run does not grow it.
#include "host/clib/file_calls.h"
#include "host/clib.h"

#include <mutex>
#include <optional>

namespace host {
namespace {

std::mutex &FileCallsLock() {
    static std::mutex lock;
    return lock;
}

// Nothing until a test starts the record.
std::optional<std::vector<std::string>> &FileCallRecord() {
    static std::optional<std::vector<std::string>> record;
    return record;
}

} // namespace

void NoteFileCall(std::initializer_list<std::string_view> words, bool succeeded) {
    std::lock_guard<std::mutex> guard(FileCallsLock());
    if (!FileCallRecord()) {
        return;
    }
    std::string call;
    for (std::string_view word : words) {
        call += call.empty() ? "" : " ";
        call += word;
    }
    FileCallRecord()->push_back(call + (succeeded ? "" : " failed"));
}

void StartFileCallRecord() {
    std::lock_guard<std::mutex> guard(FileCallsLock());
    FileCallRecord().emplace();
}

std::vector<std::string> FileCalls() {
    std::lock_guard<std::mutex> guard(FileCallsLock());
    return FileCallRecord().value_or(std::vector<std::string>{});
}

} // namespace host
