// A file requester that answers as a test tells it, installed into IAsl for as long as it lives
// by the tests of the toolkit's requesters and of the editor's buttons that open one: it gives
// the queued answers one a request and writes down what each call was asked.
#pragma once

#include <interfaces/asl.h>
#include <libraries/asl.h>
#include <proto/asl.h>

#include "tests/support/interface_swap.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct AslAnswer {
    std::string drawer;
    std::string file;
};

// One lives at a time, and the fake's calls reach it.
class FakeAsl {
public:
    FakeAsl();
    ~FakeAsl();
    FakeAsl(const FakeAsl &) = delete;
    FakeAsl &operator=(const FakeAsl &) = delete;

    // What it answers: each request takes the next answer, and nothing cancels it. A request
    // with none left is a failure of the test, and cancelled.
    std::deque<std::optional<AslAnswer>> answers;
    bool allocFails = false;

    // What it was asked. The tags are those of the last allocation and the last request, in
    // their order, and the three values those the last request to give each of them gave; a tag
    // of the request the toolkit does not give is a failure of the test.
    int allocs = 0; // tried, also those that failed
    int requests = 0;
    int frees = 0;
    std::vector<Tag> allocTags;
    std::vector<Tag> requestTags;
    std::optional<std::string> title;
    std::optional<uintptr_t> drawersOnly;
    std::optional<const char *> initialDrawer;

    // Requesters allocated and not yet freed.
    int held() const { return given_ - frees; }

private:
    friend struct FakeAslCalls;
    struct FileRequester requester_ {};
    int given_ = 0;      // allocations that gave the requester
    std::string drawer_; // the answer given, which fr_Drawer and fr_File point into
    std::string file_;
    AslIFace face_{};
    InterfaceSwap<AslIFace> swap_;
};

} // namespace testing_support
