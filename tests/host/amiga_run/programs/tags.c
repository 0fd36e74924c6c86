/* The calls whose tags lie on the caller's stack, where the platform's compiler puts a variadic
   interface call's arguments, of intuition, gadtools and asl, with a few of graphics between:
   a window with a cycle gadget, the gadget's attributes set and read back, and a file requester
   shown once, its tags in effect while it is shown. Each result is printed; everything is given
   back. */
#include <proto/asl.h>
#include <proto/exec.h>
#include <proto/gadtools.h>
#include <proto/graphics.h>
#include <proto/intuition.h>

#include <stdio.h>

struct Library *IntuitionBase = NULL, *GfxBase = NULL, *GadToolsBase = NULL, *AslBase = NULL;
struct IntuitionIFace *IIntuition = NULL;
struct GraphicsIFace *IGraphics = NULL;
struct GadToolsIFace *IGadTools = NULL;
struct AslIFace *IAsl = NULL;

static struct Interface *Open(const char *name, ULONG version, struct Library **base) {
    *base = IExec->OpenLibrary(name, version);
    return *base != NULL ? IExec->GetInterface(*base, "main", 1, NULL) : NULL;
}

static void Close(struct Interface *iface, struct Library *base) {
    IExec->DropInterface(iface);
    IExec->CloseLibrary(base);
}

static ULONG Active(struct Gadget *gadget, struct Window *window) {
    ULONG active = 99;
    LONG read = IGadTools->GT_GetGadgetAttrs(gadget, window, NULL, GTCY_Active, &active, TAG_END);
    return read == 1 ? active : 100 + active;
}

static CONST_STRPTR Labels[] = {"One", "Two", "Three", NULL};

int main(void) {
    IIntuition = (struct IntuitionIFace *)Open("intuition.library", 50, &IntuitionBase);
    IGraphics = (struct GraphicsIFace *)Open("graphics.library", 48, &GfxBase);
    IGadTools = (struct GadToolsIFace *)Open("gadtools.library", 50, &GadToolsBase);
    IAsl = (struct AslIFace *)Open("asl.library", 51, &AslBase);
    if (IIntuition == NULL || IGraphics == NULL || IGadTools == NULL || IAsl == NULL) {
        puts("a library did not open");
        return 20;
    }

    struct Screen *screen = IIntuition->LockPubScreen(NULL);
    APTR visual = IGadTools->GetVisualInfo(screen, TAG_END);
    struct Gadget *gadgets = NULL;
    struct Gadget *context = IGadTools->CreateContext(&gadgets);
    struct NewGadget cycleGadget = {80,     30,  120, 14, (STRPTR) "Count", NULL, 7, PLACETEXT_LEFT,
                                    visual, NULL};
    struct Gadget *cycle = IGadTools->CreateGadget(CYCLE_KIND, context, &cycleGadget, GTCY_Labels,
                                                   Labels, GTCY_Active, 2, TAG_END);
    struct Window *window =
        IIntuition->OpenWindowTags(NULL, WA_Left, 30, WA_Top, 40, WA_Width, 240, WA_Height, 90,
                                   WA_Title, "Tags", WA_IDCMP, IDCMP_GADGETUP, TAG_END);
    if (window == NULL) {
        puts("no window");
        return 20;
    }
    IIntuition->AddGList(window, gadgets, (UWORD)~0, -1, NULL);
    IIntuition->RefreshGList(gadgets, window, NULL, -1);
    IGadTools->GT_RefreshWindow(window, NULL);
    printf("window \"%s\", %d x %d at %d, %d\n", window->Title, window->Width, window->Height,
           window->LeftEdge, window->TopEdge);
    printf("cycle gadget %u made at %lu\n", cycle->GadgetID, Active(cycle, window));
    IGadTools->GT_SetGadgetAttrs(cycle, window, NULL, GTCY_Active, 1, TAG_END);
    printf("cycle gadget set to %lu\n", Active(cycle, window));

    IGraphics->SetAPen(window->RPort, 3);
    IGraphics->SetBPen(window->RPort, 2);
    IGraphics->Move(window->RPort, 10, 60);
    IGraphics->Draw(window->RPort, 50, 60);
    IGraphics->RectFill(window->RPort, 60, 55, 70, 65);
    printf("pens %d and %d, drawing at %d, %d\n", window->RPort->FgPen, window->RPort->BgPen,
           window->RPort->cp_x, window->RPort->cp_y);

    struct FileRequester *request = IAsl->AllocAslRequestTags(
        ASL_FileRequest, ASLFR_TitleText, "Pick a file", ASLFR_InitialFile, "start.txt", TAG_END);
    BOOL chosen = IAsl->AslRequestTags(request, ASLFR_InitialDrawer, "ENV:", TAG_END);
    printf("file requester answered %d\n", chosen);
    IAsl->FreeAslRequest(request);

    IIntuition->CloseWindow(window);
    IGadTools->FreeGadgets(gadgets);
    IGadTools->FreeVisualInfo(visual);
    IIntuition->UnlockPubScreen(NULL, screen);
    Close((struct Interface *)IAsl, AslBase);
    Close((struct Interface *)IGadTools, GadToolsBase);
    Close((struct Interface *)IGraphics, GfxBase);
    Close((struct Interface *)IIntuition, IntuitionBase);
    return 0;
}
