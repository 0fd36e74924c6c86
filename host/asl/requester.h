// The host's file requester: what one request asks for and gives back, and the modal window
// that answers it. host/asl.cpp keeps a FileRequest in each requester it hands out.
#pragma once

#include <optional>
#include <string>

namespace host {

// Set by the tags of AllocAslRequest and AslRequest; drawer and file are the answer of the last
// request confirmed.
struct FileRequest {
    std::optional<std::string> title; // none: the window has no title
    std::optional<std::string> initialDrawer;
    std::string initialFile;
    bool drawersOnly = false;
    std::string drawer;
    std::string file;
};

// Shows the requester on the default public screen until it is confirmed or cancelled. True,
// with drawer and file set, when it is confirmed; false and both left alone when it is
// cancelled or cannot be shown.
bool RunFileRequester(FileRequest &request);

} // namespace host
