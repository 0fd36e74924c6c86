// The platform's rules of ownership and order as the host keeps them: each rule broken on purpose
// ends the program with its programmer error, and the orders the platform allows, some of them
// easy to take for faults, pass and leave nothing held.
#include "host/core/libraries.h"
#include "host/exec.h"
#include "host/gadtools.h"
#include "host/intuition.h"
#include "tests/support/headless_screen.h"

#include <gtest/gtest.h>
#include <interfaces/gadtools.h>
#include <interfaces/intuition.h>
#include <intuition/gadgetclass.h>
#include <proto/exec.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

IntuitionIFace *Intuition() {
    return reinterpret_cast<IntuitionIFace *>(host::IntuitionMainInterface());
}

GadToolsIFace *GadTools() {
    return reinterpret_cast<GadToolsIFace *>(host::GadToolsMainInterface());
}

// A window on the default public screen that reports its mouse buttons.
Window *OpenWindow() {
    return Intuition()->OpenWindowTags(nullptr, WA_Left, 0, WA_Top, 20, WA_Width, 100, WA_Height,
                                       100, WA_IDCMP, IDCMP_MOUSEBUTTONS, TAG_DONE);
}

// A click inside the window of OpenWindow: two messages wait in its port.
void Click() {
    host::PointerMove(50, 50);
    host::PointerPress(50, 50, false);
    host::PointerRelease(50, 50, false);
}

// A context and one button made with the visual information; the chain's head.
Gadget *MakeChain(APTR visualInfo) {
    Gadget *head = nullptr;
    Gadget *context = GadTools()->CreateContext(&head);
    NewGadget ng{};
    ng.ng_Width = 40;
    ng.ng_Height = 14;
    ng.ng_VisualInfo = visualInfo;
    GadTools()->CreateGadget(BUTTON_KIND, context, &ng, TAG_DONE);
    return head;
}

class OwnershipTest : public testing_support::HeadlessScreenTest {
protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        ports_ = host::MessagePortCount();
        signals_ = host::SignalCount();
    }
    void TearDown() override {
        EXPECT_EQ(host::PubScreenLockCount(), 0);
        EXPECT_TRUE(host::OpenWindowTitles().empty());
        EXPECT_EQ(host::GadgetChainCount(), 0);
        EXPECT_EQ(host::VisualInfoCount(), 0);
        HeadlessScreenTest::TearDown();
        EXPECT_EQ(host::MessagePortCount(), ports_);
        EXPECT_EQ(host::SignalCount(), signals_);
    }

    int ports_ = 0;
    int signals_ = 0;
};

struct BrokenRule {
    const char *rule;
    std::function<void()> breakIt;
    const char *error; // what the programmer error says, as a regular expression
};

TEST_F(OwnershipTest, EachBrokenRuleEndsTheProgramWithItsError) {
    const BrokenRule rows[] = {
        // exec
        {"a message replied while still queued in its port",
         [] {
             MsgPort *port = IExec->CreateMsgPort();
             static Message message{};
             IExec->PutMsg(port, &message);
             IExec->ReplyMsg(&message);
         },
         "ReplyMsg of a message that was not taken from its port, or was replied already"},
        {"a message replied twice",
         [] {
             MsgPort *port = IExec->CreateMsgPort();
             static Message message{};
             message.mn_ReplyPort = IExec->CreateMsgPort();
             IExec->PutMsg(port, &message);
             IExec->ReplyMsg(IExec->GetMsg(port));
             IExec->ReplyMsg(&message);
         },
         "ReplyMsg of a message that was not taken from its port, or was replied already"},
        {"a node removed that was never in a list",
         [] {
             static Node node{};
             IExec->Remove(&node);
         },
         "Remove of a node that is in no list"},
        {"a node removed twice",
         [] {
             static List list{};
             static Node node{};
             IExec->NewList(&list);
             IExec->AddTail(&list, &node);
             IExec->Remove(&node);
             IExec->Remove(&node);
         },
         "Remove of a node that is in no list"},
        {"Permit without Forbid", [] { IExec->Permit(); }, "Permit without Forbid"},
        {"a port deleted while a message waits in it",
         [] {
             MsgPort *port = IExec->CreateMsgPort();
             static Message message{};
             IExec->PutMsg(port, &message);
             IExec->DeleteMsgPort(port);
         },
         "DeleteMsgPort of a port while messages wait in it"},
        {"a library closed while its interface is held",
         [] {
             Library *base = IExec->OpenLibrary("graphics.library", 48);
             IExec->GetInterface(base, "main", 1, nullptr);
             IExec->CloseLibrary(base);
         },
         "CloseLibrary while an interface got from that library is still held"},
        {"an interface dropped twice",
         [] {
             Library *base = IExec->OpenLibrary("graphics.library", 48);
             Interface *iface = IExec->GetInterface(base, "main", 1, nullptr);
             IExec->DropInterface(iface);
             IExec->DropInterface(iface);
         },
         "DropInterface of an interface that is not held"},
        // intuition
        {"a window closed twice",
         [] {
             Window *window = OpenWindow();
             Intuition()->CloseWindow(window);
             Intuition()->CloseWindow(window);
         },
         "CloseWindow of a window that is not open"},
        {"a window closed that intuition never opened",
         [] {
             static Window window{};
             Intuition()->CloseWindow(&window);
         },
         "CloseWindow of a window that is not open"},
        {"the screen unlocked once more than locked",
         [] {
             Screen *screen = Intuition()->LockPubScreen(nullptr);
             Intuition()->UnlockPubScreen(nullptr, screen);
             Intuition()->UnlockPubScreen(nullptr, screen);
         },
         "UnlockPubScreen without a matching lock"},
        {"the screen's last lock given up while a visual information of it is held",
         [] {
             Screen *screen = Intuition()->LockPubScreen(nullptr);
             GadTools()->GetVisualInfo(screen, TAG_DONE);
             Intuition()->UnlockPubScreen(nullptr, screen);
         },
         "UnlockPubScreen gives up the last lock while a visual information of the screen is "
         "still held"},
        // gadtools
        {"a chain freed while an open window holds it",
         [] {
             Screen *screen = Intuition()->LockPubScreen(nullptr);
             Gadget *chain = MakeChain(GadTools()->GetVisualInfo(screen, TAG_DONE));
             Window *window = OpenWindow();
             Intuition()->AddGList(window, chain, 0, -1, nullptr);
             GadTools()->FreeGadgets(chain);
         },
         "FreeGadgets of a chain still attached to an open window"},
        {"a visual information freed while gadgets made with it live",
         [] {
             Screen *screen = Intuition()->LockPubScreen(nullptr);
             APTR visualInfo = GadTools()->GetVisualInfo(screen, TAG_DONE);
             MakeChain(visualInfo);
             GadTools()->FreeVisualInfo(visualInfo);
         },
         "FreeVisualInfo while gadgets made with it still exist"},
        {"a message got with GetMsg replied with GT_ReplyIMsg",
         [] {
             Window *window = OpenWindow();
             Click();
             GadTools()->GT_ReplyIMsg(
                 reinterpret_cast<IntuiMessage *>(IExec->GetMsg(window->UserPort)));
         },
         "GT_ReplyIMsg of a message not got with GT_GetIMsg"},
        {"a message got with GT_GetIMsg replied twice",
         [] {
             Window *window = OpenWindow();
             Click();
             IntuiMessage *message = GadTools()->GT_GetIMsg(window->UserPort);
             GadTools()->GT_ReplyIMsg(message);
             GadTools()->GT_ReplyIMsg(message);
         },
         "GT_ReplyIMsg of a message not got with GT_GetIMsg, or replied already"},
        {"a message got with GT_GetIMsg replied with ReplyMsg",
         [] {
             Window *window = OpenWindow();
             Click();
             IExec->ReplyMsg(&GadTools()->GT_GetIMsg(window->UserPort)->ExecMessage);
         },
         "ReplyMsg of a message that was not taken from its port"},
        {"a message got with GT_GetIMsg replied after its window closed",
         [] {
             Window *window = OpenWindow();
             Click();
             IntuiMessage *message = GadTools()->GT_GetIMsg(window->UserPort);
             Intuition()->CloseWindow(window);
             GadTools()->GT_ReplyIMsg(message);
         },
         "GT_ReplyIMsg of a message not got with GT_GetIMsg, or replied already, or of a window "
         "closed since"},
        {"a message taken with GetMsg replied after its window closed",
         [] {
             Window *window = OpenWindow();
             Click();
             Message *message = IExec->GetMsg(window->UserPort);
             Intuition()->CloseWindow(window);
             IExec->ReplyMsg(message);
         },
         "ReplyMsg of a message that was not taken from its port"},
        {"a chain freed twice",
         [] {
             Screen *screen = Intuition()->LockPubScreen(nullptr);
             Gadget *chain = MakeChain(GadTools()->GetVisualInfo(screen, TAG_DONE));
             GadTools()->FreeGadgets(chain);
             GadTools()->FreeGadgets(chain);
         },
         "FreeGadgets on a gadget already freed"},
        {"a freed gadget changed",
         [] {
             Screen *screen = Intuition()->LockPubScreen(nullptr);
             Gadget *chain = MakeChain(GadTools()->GetVisualInfo(screen, TAG_DONE));
             Gadget *button = chain->NextGadget;
             GadTools()->FreeGadgets(chain);
             GadTools()->GT_SetGadgetAttrs(button, nullptr, nullptr, GA_Disabled, TRUE, TAG_DONE);
         },
         "GT_SetGadgetAttrsA on a gadget already freed"},
        {"a freed gadget read",
         [] {
             Screen *screen = Intuition()->LockPubScreen(nullptr);
             Gadget *chain = MakeChain(GadTools()->GetVisualInfo(screen, TAG_DONE));
             Gadget *button = chain->NextGadget;
             GadTools()->FreeGadgets(chain);
             ULONG disabled = 0;
             GadTools()->GT_GetGadgetAttrs(button, nullptr, nullptr, GA_Disabled, &disabled,
                                           TAG_DONE);
         },
         "GT_GetGadgetAttrsA on a gadget already freed"},
        {"a gadget made after a freed one",
         [] {
             Screen *screen = Intuition()->LockPubScreen(nullptr);
             APTR visualInfo = GadTools()->GetVisualInfo(screen, TAG_DONE);
             Gadget *chain = MakeChain(visualInfo);
             Gadget *button = chain->NextGadget;
             GadTools()->FreeGadgets(chain);
             NewGadget ng{};
             ng.ng_VisualInfo = visualInfo;
             GadTools()->CreateGadget(BUTTON_KIND, button, &ng, TAG_DONE);
         },
         "CreateGadgetA on a gadget already freed"},
    };
    for (const BrokenRule &row : rows) {
        SCOPED_TRACE(row.rule);
        EXPECT_DEATH(row.breakIt(), row.error);
    }
}

// What looks close to a fault but is the platform's own order.
TEST_F(OwnershipTest, TheOrdersThePlatformAllowsPassAndLeaveNothingHeld) {
    // The screen may be unlocked while a window on it stays open, and the window's gadgets are
    // freed once it is closed, then their visual information, then the last lock.
    Screen *screen = Intuition()->LockPubScreen(nullptr);
    ASSERT_NE(screen, nullptr);
    Screen *second = Intuition()->LockPubScreen(nullptr);
    APTR visualInfo = GadTools()->GetVisualInfo(screen, TAG_DONE);
    Gadget *chain = MakeChain(visualInfo);
    Window *window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Intuition()->AddGList(window, chain, 0, -1, nullptr);
    Intuition()->UnlockPubScreen(nullptr, second);
    Intuition()->CloseWindow(window);
    GadTools()->FreeGadgets(chain);
    GadTools()->FreeVisualInfo(visualInfo);
    GadTools()->FreeVisualInfo(nullptr);
    Intuition()->UnlockPubScreen(nullptr, screen);
    Intuition()->UnlockPubScreen(nullptr, nullptr);

    // Each pair of message calls, kept to itself; a message taken out with Remove is taken.
    window = OpenWindow();
    Click();
    IntuiMessage *copy = GadTools()->GT_GetIMsg(window->UserPort);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Class, IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(copy->Code, SELECTDOWN);
    GadTools()->GT_ReplyIMsg(copy);
    Node *queued = window->UserPort->mp_MsgList.lh_Head;
    ASSERT_NE(queued->ln_Succ, nullptr);
    IExec->Remove(queued);
    IExec->ReplyMsg(reinterpret_cast<Message *>(queued));
    EXPECT_TRUE(IsListEmpty(&window->UserPort->mp_MsgList));
    IExec->Forbid();
    IExec->Permit();
    Intuition()->CloseWindow(window);

    // A library closed after its interface is dropped; one open more keeps it open.
    Library *base = IExec->OpenLibrary("graphics.library", 48);
    Library *again = IExec->OpenLibrary("graphics.library", 48);
    Interface *iface = IExec->GetInterface(base, "main", 1, nullptr);
    IExec->CloseLibrary(again);
    IExec->DropInterface(iface);
    IExec->CloseLibrary(base);
    EXPECT_EQ(host::OpenLibraryCount("graphics.library"), 0);
}

// A replied message is its sender's again at once; closing a window frees every message sent to
// it, also one taken and not yet replied; GT_GetIMsg hands out GadTools' own copy.
TEST_F(OwnershipTest, MessagesGoBackTheMomentTheyAreRepliedOrTheirWindowCloses) {
    Window *window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Click();
    Message *first = IExec->GetMsg(window->UserPort);
    ASSERT_NE(first, nullptr);
    IExec->ReplyMsg(first);
    EXPECT_TRUE(IsListEmpty(&window->WindowPort->mp_MsgList))
        << "a replied message does not wait for the next input";

    Node *queued = window->UserPort->mp_MsgList.lh_Head;
    IntuiMessage *copy = GadTools()->GT_GetIMsg(window->UserPort);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(&copy->ExecMessage.mn_Node, queued) << "the caller gets a copy";
    EXPECT_EQ(copy->Code, SELECTUP);
    EXPECT_EQ(copy->IDCMPWindow, window);
    Intuition()->CloseWindow(window); // takes the copy with it; replying it would be refused
}

// A caller that takes the window's port out of UserPort before ModifyIDCMP(window, 0) takes it
// over: Intuition leaves it alone, also at CloseWindow, and the caller deletes it.
TEST_F(OwnershipTest, APortTakenOutOfUserPortBecomesTheCallers) {
    Window *window = OpenWindow();
    ASSERT_NE(window, nullptr);
    MsgPort *port = window->UserPort;
    const int ports = host::MessagePortCount();
    window->UserPort = nullptr;
    EXPECT_TRUE(Intuition()->ModifyIDCMP(window, 0));
    Intuition()->CloseWindow(window);
    EXPECT_EQ(host::MessagePortCount(), ports) << "the port outlives its window";
    Message probe{};
    IExec->PutMsg(port, &probe);
    EXPECT_EQ(IExec->GetMsg(port), &probe);
    IExec->DeleteMsgPort(port);

    window = OpenWindow();
    EXPECT_TRUE(Intuition()->ModifyIDCMP(window, 0));
    EXPECT_EQ(window->UserPort, nullptr);
    EXPECT_EQ(host::MessagePortCount(), ports - 1) << "a port left in UserPort goes at once";
    Intuition()->CloseWindow(window);
}

} // namespace
