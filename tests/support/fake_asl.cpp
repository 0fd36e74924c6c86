// The file requester that answers as told (tests/support/fake_asl.h): its three calls.
#include "tests/support/fake_asl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {
namespace {

FakeAsl *Living = nullptr;

} // namespace

struct FakeAslCalls {
    static APTR AllocAslRequest(ULONG type, const struct TagItem *tags) {
        FakeAsl &asl = *Living;
        EXPECT_EQ(type, static_cast<ULONG>(ASL_FileRequest));
        ++asl.allocs;
        asl.allocTags.clear();
        for (const struct TagItem *tag = tags; tag->ti_Tag != TAG_DONE; ++tag) {
            asl.allocTags.push_back(tag->ti_Tag);
        }
        if (asl.allocFails) {
            return nullptr;
        }
        ++asl.given_;
        return &asl.requester_;
    }

    static BOOL AslRequest(APTR requester, const struct TagItem *tags) {
        FakeAsl &asl = *Living;
        EXPECT_EQ(requester, &asl.requester_);
        ++asl.requests;
        asl.requestTags.clear();
        for (const struct TagItem *tag = tags; tag->ti_Tag != TAG_DONE; ++tag) {
            asl.requestTags.push_back(tag->ti_Tag);
            switch (tag->ti_Tag) {
            case ASLFR_TitleText:
                asl.title = reinterpret_cast<const char *>(tag->ti_Data);
                break;
            case ASLFR_DrawersOnly:
                asl.drawersOnly = tag->ti_Data;
                break;
            case ASLFR_InitialDrawer:
                asl.initialDrawer = reinterpret_cast<const char *>(tag->ti_Data);
                break;
            default:
                ADD_FAILURE() << "unexpected tag " << std::hex << tag->ti_Tag;
            }
        }
        if (asl.answers.empty()) {
            ADD_FAILURE() << "request number " << asl.requests << " has no answer queued";
            return FALSE;
        }
        std::optional<AslAnswer> answer = asl.answers.front();
        asl.answers.pop_front();
        if (!answer) {
            return FALSE;
        }
        asl.drawer_ = answer->drawer;
        asl.file_ = answer->file;
        asl.requester_.fr_Drawer = asl.drawer_.data();
        asl.requester_.fr_File = asl.file_.data();
        return TRUE;
    }

    // Scribbles over the answer, as a freed requester's memory may be reused.
    static void FreeAslRequest(APTR requester) {
        FakeAsl &asl = *Living;
        EXPECT_EQ(requester, &asl.requester_);
        ++asl.frees;
        std::fill(asl.drawer_.begin(), asl.drawer_.end(), 'X');
        std::fill(asl.file_.begin(), asl.file_.end(), 'X');
    }
};

FakeAsl::FakeAsl() : swap_(IAsl, &face_) {
    EXPECT_EQ(Living, nullptr) << "one fake asl.library at a time";
    Living = this;
    face_.AllocAslRequest = FakeAslCalls::AllocAslRequest;
    face_.AslRequest = FakeAslCalls::AslRequest;
    face_.FreeAslRequest = FakeAslCalls::FreeAslRequest;
}

FakeAsl::~FakeAsl() {
    Living = nullptr;
}

} // namespace testing_support
