// Host-side hooks of the host's GadTools: what Intuition and the report at exit ask of it, and
// what tests check was given back.
#pragma once

struct IntuiMessage;
struct Screen;

namespace host {

// Visual information obtained with GetVisualInfoA and not yet freed; of one screen.
int VisualInfoCount();
int VisualInfoCountOn(const struct Screen *screen);
// Gadgets (context gadgets included) made by CreateContext/CreateGadgetA and not yet freed, and
// the chains among them (each begun by CreateContext).
int GadToolsGadgetCount();
int GadgetChainCount();

// Intuition frees a message: the copies GT_GetIMsg made of it go with it.
void ForgetCopiesOf(const struct IntuiMessage *message);

} // namespace host
