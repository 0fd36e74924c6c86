// The calls of intuition, graphics, gadtools, asl and icon at their offsets in the platform's
// interfaces, each the host's call of the same name as it stands, and the tables of the libraries
// of which the host serves nothing, which name their calls only: every table here is made from
// its rows alone. The platform's variadic forms (OpenWindowTags, CreateGadget, ...) are linear:
// their tags lie on the caller's stack, and stand for the host's tag-list forms.
#include "host/amiga_run/slot_calls.h"

#include <proto/asl.h>
#include <proto/gadtools.h>
#include <proto/graphics.h>
#include <proto/icon.h>
#include <proto/intuition.h>

namespace host::amiga_run {

#define IFACE IntuitionIFace
#define CALL_TABLE "host/intuition.def"
const CallRow IntuitionCalls[] = {
#include "host/amiga_run/rows.h"
};

#define IFACE GraphicsIFace
#define CALL_TABLE "host/graphics.def"
const CallRow GraphicsCalls[] = {
#include "host/amiga_run/rows.h"
};

#define IFACE GadToolsIFace
#define CALL_TABLE "host/gadtools.def"
const CallRow GadToolsCalls[] = {
#include "host/amiga_run/rows.h"
};

#define IFACE AslIFace
#define CALL_TABLE "host/asl.def"
const CallRow AslCalls[] = {
#include "host/amiga_run/rows.h"
};

#define CALL_TABLE "host/Picasso96API.def"
const CallRow Picasso96APICalls[] = {
#include "host/amiga_run/rows.h"
};

#define CALL_TABLE "host/datatypes.def"
const CallRow DataTypesCalls[] = {
#include "host/amiga_run/rows.h"
};

#define IFACE IconIFace
#define CALL_TABLE "host/icon.def"
const CallRow IconCalls[] = {
#include "host/amiga_run/rows.h"
};

#define CALL_TABLE "host/commodities.def"
const CallRow CommoditiesCalls[] = {
#include "host/amiga_run/rows.h"
};

#define CALL_TABLE "host/amiga_run/utility.def"
const CallRow UtilityCalls[] = {
#include "host/amiga_run/rows.h"
};

} // namespace host::amiga_run
