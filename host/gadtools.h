// Host-side hooks of the host's GadTools, for tests that check everything was given back.
#pragma once

namespace host {

// Visual information obtained with GetVisualInfoA and not yet freed.
int VisualInfoCount();
// Gadgets (context gadgets included) made by CreateContext/CreateGadgetA and not yet freed.
int GadToolsGadgetCount();

} // namespace host
