/* The toolkit's two window slots, the current window and the polls that take input from the
   slots one message at a time. The editor stores its window in slot 0 and calls WaitEvent once
   in every turn of its loop; the rest serves the toolkit's other callers. */
#include "toolkit/windows.h"

#include "toolkit/library_set.h"

#include <cstdio>

WindowSlots WindowTable;
EventRecord LastEvent;

static const int32_t SlotCount = 2;
static const ULONG SlotIDCMP =
    IDCMP_CLOSEWINDOW | IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE | IDCMP_MOUSEBUTTONS;
static_assert(SlotIDCMP == 0x278, "the classes every slot window reports");
static_assert(sizeof(WindowTable.windows) / sizeof(WindowTable.windows[0]) == SlotCount,
              "the polls walk every slot");

void ClearWindows(void) {
    for (int32_t slot = 0; slot < SlotCount; slot++) {
        WindowTable.windows[slot] = NULL;
    }
}

int32_t OpenWindowInSlot(int32_t slot, int32_t left, int32_t top, int32_t width, int32_t height,
                         int32_t flags) {
    WindowTable.current = 0;
    if (WindowTable.windows[slot] != NULL) {
        return 0;
    }
    ULONG windowFlags = (ULONG)flags | WFLG_REPORTMOUSE;
    WindowTable.windows[slot] = IIntuition->OpenWindowTags(
        NULL, WA_Title, (CONST_STRPTR)NULL, WA_Left, left, WA_Top, top, WA_Width, width, WA_Height,
        height, WA_Flags, windowFlags, WA_IDCMP, SlotIDCMP, TAG_DONE);
    if (WindowTable.windows[slot] == NULL) {
        return 0;
    }
    WindowTable.current = slot;
    return 1;
}

void CloseWindowSlot(int32_t slot) {
    if (WindowTable.windows[slot] != NULL) {
        IIntuition->CloseWindow(WindowTable.windows[slot]);
        WindowTable.windows[slot] = NULL;
    }
}

void DrainWindowMessages(struct MsgPort *port, struct Window *window) {
    struct Node *node = port->mp_MsgList.lh_Head;
    while (node->ln_Succ != NULL) {
        /* The successor first: replying hands the message back and unlinks it. */
        struct Node *next = node->ln_Succ;
        struct IntuiMessage *message = (struct IntuiMessage *)node;
        if (message->IDCMPWindow == window) {
            IExec->Remove(node);
            IExec->ReplyMsg(&message->ExecMessage);
        }
        node = next;
    }
}

/* The port stays with whoever made it: a program that serves several windows through one port
   closes them one by one this way and deletes the port itself once the last is gone. */
void DrainAndCloseWindow(struct Window *window) {
    /* No message may arrive between the drain and the end of the window's classes. */
    IExec->Forbid();
    DrainWindowMessages(window->UserPort, window);
    window->UserPort = NULL;
    IIntuition->ModifyIDCMP(window, 0);
    IExec->Permit();
    printf("close window now!!\n");
    IIntuition->CloseWindow(window);
}

void SelectWindow(int32_t index) {
    WindowTable.current = index;
}

int32_t CurrentWindowLeft(void) {
    struct Window *window = WindowTable.windows[WindowTable.current];
    return window != NULL ? window->LeftEdge : -1;
}

int32_t CurrentWindowTop(void) {
    struct Window *window = WindowTable.windows[WindowTable.current];
    return window != NULL ? window->TopEdge : -1;
}

int32_t CurrentWindowWidth(void) {
    struct Window *window = WindowTable.windows[WindowTable.current];
    return window != NULL ? window->Width : -1;
}

int32_t CurrentWindowHeight(void) {
    struct Window *window = WindowTable.windows[WindowTable.current];
    return window != NULL ? window->Height : -1;
}

void UpdateSignalMask(void) {
    WindowTable.signalMask = 0;
    for (int32_t slot = 0; slot < SlotCount; slot++) {
        if (WindowTable.windows[slot] != NULL) {
            WindowTable.signalMask |= 1UL << WindowTable.windows[slot]->UserPort->mp_SigBit;
        }
    }
}

/* Takes at most one message, slot 0 first, into LastEvent; answers a refresh at once. */
static ULONG TakeOneMessage(int32_t recordSlot) {
    for (int32_t slot = 0; slot < SlotCount; slot++) {
        ULONG eventClass = 0;
        struct Window *window = WindowTable.windows[slot];
        if (window == NULL) {
            continue;
        }
        struct IntuiMessage *message = IGadTools->GT_GetIMsg(window->UserPort);
        if (message != NULL) {
            LastEvent.window = window;
            eventClass = message->Class;
            LastEvent.code = message->Code;
            LastEvent.address = message->IAddress;
            if (recordSlot) {
                LastEvent.slot = slot;
            }
            IGadTools->GT_ReplyIMsg(message);
        }
        if (eventClass == IDCMP_REFRESHWINDOW) {
            IGadTools->GT_BeginRefresh(LastEvent.window);
            IGadTools->GT_EndRefresh(LastEvent.window, TRUE);
        }
        if (message != NULL) {
            return eventClass;
        }
    }
    return 0;
}

/* Whether a slot's port holds a message that an earlier poll left behind. */
static int32_t MessageWaiting(void) {
    for (int32_t slot = 0; slot < SlotCount; slot++) {
        struct Window *window = WindowTable.windows[slot];
        if (window != NULL && !IsListEmpty(&window->UserPort->mp_MsgList)) {
            return 1;
        }
    }
    return 0;
}

ULONG PollEvent(void) {
    LastEvent.code = 0;
    LastEvent.address = NULL;
    LastEvent.window = NULL;
    LastEvent.slot = 0;
    return TakeOneMessage(1);
}

ULONG WaitEvent(void) {
    LastEvent.code = 0;
    LastEvent.address = NULL;
    LastEvent.window = NULL;
    UpdateSignalMask();
    /* Messages that came under one signal (a press and its release) are served before the
       next wait, or the second would sit in its port until new input arrived; their signal is
       taken as the wait would have taken it. */
    if (MessageWaiting()) {
        IExec->SetSignal(0, WindowTable.signalMask);
    } else {
        IExec->Wait(WindowTable.signalMask);
    }
    return TakeOneMessage(0);
}
