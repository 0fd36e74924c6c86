// asl.library of the host: its calls, which hand out file requesters and show them. The window
// is host/asl/requester.cpp, a modal window of GadTools gadgets on the default public screen,
// built like any other program on the platform's public interfaces. The drawers it lists are
// the host directories behind the platform's volume paths; the caller only ever sees platform
// paths ("Work:Pics", "ENV:").
#include "host/asl.h"

#include "host/asl/requester.h"
#include "host/core/fail.h"
#include "host/core/libraries.h"
#include "host/core/tags.h"

#include <interfaces/asl.h>

#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>

namespace host {
namespace {

// What AllocAslRequest hands out; the caller sees only the leading FileRequester.
struct HostFileRequester {
    struct FileRequester public_ {};
    FileRequest request; // fr_Drawer and fr_File point into its drawer and file
};
static_assert(std::is_standard_layout_v<HostFileRequester>);

// Never destroyed, so the report at exit still counts what is left.
std::unordered_set<const HostFileRequester *> &Requesters() {
    static std::unordered_set<const HostFileRequester *> &requesters =
        *new std::unordered_set<const HostFileRequester *>;
    return requesters;
}

HostFileRequester *HostRequesterOf(APTR requester, const char *call) {
    auto *host = reinterpret_cast<HostFileRequester *>(requester);
    if (Requesters().count(host) == 0) {
        ProgrammerError(__FILE__, __LINE__,
                        (std::string(call) + " of a requester AllocAslRequest did not give, or "
                                             "one freed already")
                            .c_str());
    }
    return host;
}

// Tags of AllocAslRequest set the request's defaults; those of AslRequest change them.
void ReadRequesterTags(FileRequest &request, const struct TagItem *tags) {
    while (const struct TagItem *tag = NextTag(&tags)) {
        const char *text = reinterpret_cast<const char *>(tag->ti_Data);
        switch (tag->ti_Tag) {
        case ASLFR_TitleText:
            request.title = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
            break;
        case ASLFR_DrawersOnly:
            request.drawersOnly = tag->ti_Data != 0;
            break;
        case ASLFR_InitialDrawer:
            request.initialDrawer =
                text != nullptr ? std::optional<std::string>(text) : std::nullopt;
            break;
        case ASLFR_InitialFile:
            request.initialFile = text != nullptr ? text : "";
            break;
        default:
            break;
        }
    }
}

// Both point at the answer of the last request confirmed, empty before the first.
void PointAtAnswer(HostFileRequester &requester) {
    requester.public_.fr_Drawer = requester.request.drawer.data();
    requester.public_.fr_File = requester.request.file.data();
}

APTR AllocAslRequest(ULONG requesterType, const struct TagItem *tags) {
    if (requesterType != ASL_FileRequest || ShouldFail("AllocAslRequest")) {
        return nullptr;
    }
    auto *requester = new HostFileRequester;
    Requesters().insert(requester);
    ReadRequesterTags(requester->request, tags);
    PointAtAnswer(*requester);
    return requester;
}

BOOL AslRequest(APTR handle, const struct TagItem *tags) {
    if (handle == nullptr) {
        return FALSE;
    }
    HostFileRequester &requester = *HostRequesterOf(handle, "AslRequest");
    ReadRequesterTags(requester.request, tags);
    const bool confirmed = RunFileRequester(requester.request);
    PointAtAnswer(requester);
    return confirmed ? TRUE : FALSE;
}

void FreeAslRequest(APTR requester) {
    if (requester == nullptr) {
        return;
    }
    HostFileRequester *host = HostRequesterOf(requester, "FreeAslRequest");
    Requesters().erase(host);
    delete host;
}

} // namespace

int FileRequesterCount() {
    return static_cast<int>(Requesters().size());
}

struct Interface *AslMainInterface() {
    static AslIFace iface = {
        .Data = {},
#define HOST_CALL(name, offset, function) .name = function,
#include "host/asl.def"
    };
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
