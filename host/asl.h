// Host-side face of the host's asl, for the report of what a program still holds at exit.
#pragma once

namespace host {

// Requesters made by AllocAslRequest and not yet freed with FreeAslRequest.
int FileRequesterCount();

} // namespace host
