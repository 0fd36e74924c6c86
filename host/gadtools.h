// Host-side face of the host's GadTools: what the report at exit asks of it, and what tests check
// was given back. Intuition, below GadTools, asks nothing of it by name: GadTools sets intuition's
// hooks itself (gadtools.cpp).
#pragma once

namespace host {

// Visual information obtained with GetVisualInfoA and not yet freed.
int VisualInfoCount();
// Gadgets (context gadgets included) made by CreateContext/CreateGadgetA and not yet freed, and
// the chains among them (each begun by CreateContext).
int GadToolsGadgetCount();
int GadgetChainCount();

} // namespace host
