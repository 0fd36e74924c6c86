// Tests of the toolkit's window slots and polls on recording fakes of intuition and gadtools and
// on the host's exec with the calls the toolkit makes written down: which message a poll takes,
// what it leaves queued, and the calls each step makes.
#include "toolkit/windows.h"

#include "host/exec.h"
#include "tests/support/interface_swap.h"
#include "toolkit/library_set.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Calls;
std::vector<TagItem> OpenTags;
Window *WindowToOpen = nullptr;

// Standard output turned into a pipe for as long as it lives, so that what the toolkit prints
// is recorded among the calls at the place it was printed.
class PrintedOutput {
public:
    PrintedOutput() {
        std::fflush(stdout);
        EXPECT_EQ(pipe(fds_), 0);
        EXPECT_EQ(fcntl(fds_[0], F_SETFL, O_NONBLOCK), 0);
        saved_ = dup(STDOUT_FILENO);
        dup2(fds_[1], STDOUT_FILENO);
    }
    ~PrintedOutput() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        close(fds_[0]);
        close(fds_[1]);
    }
    // What was printed since the last call.
    std::string Take() {
        std::fflush(stdout);
        std::string text;
        char buffer[256];
        ssize_t length;
        while ((length = read(fds_[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(length));
        }
        return text;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};
PrintedOutput *Printed = nullptr;

// Records what was printed since the last call, if anything, as "print <text>".
void RecordPrinted() {
    if (Printed == nullptr) {
        return;
    }
    std::string text = Printed->Take();
    if (!text.empty()) {
        Calls.push_back("print " + text);
    }
}

void Record(const std::string &call) {
    RecordPrinted();
    Calls.push_back(call);
}

std::string WindowName(const Window *window) {
    return window != nullptr && window->Title != nullptr ? window->Title : "?";
}

// The host's exec but for the calls that would wait or would treat the fake windows' messages
// as the host's own: those are only written down.
ExecIFace FakeExec() {
    ExecIFace exec = *host::Exec();
    exec.Wait = [](ULONG mask) {
        Record("Wait " + std::to_string(mask));
        return mask;
    };
    exec.SetSignal = [](ULONG value, ULONG mask) {
        Record("SetSignal " + std::to_string(value) + " " + std::to_string(mask));
        return mask;
    };
    exec.Forbid = [] { Record("Forbid"); };
    exec.Permit = [] { Record("Permit"); };
    exec.Remove = [](Node *node) {
        Record("Remove");
        host::Exec()->Remove(node);
    };
    exec.ReplyMsg = [](Message *message) {
        Record("ReplyMsg " + std::to_string(reinterpret_cast<IntuiMessage *>(message)->Code));
    };
    exec.FreeSysObject = [](ULONG type, APTR object) {
        Record("FreeSysObject " + std::to_string(type) + " " +
               std::to_string(static_cast<MsgPort *>(object)->mp_SigBit));
    };
    return exec;
}

IntuitionIFace FakeIntuition() {
    IntuitionIFace intuition{};
    intuition.OpenWindowTagList = [](const NewWindow *, const TagItem *tags) {
        Record("OpenWindowTagList");
        OpenTags.clear();
        for (; tags->ti_Tag != TAG_DONE; tags++) {
            OpenTags.push_back(*tags);
        }
        OpenTags.push_back(*tags);
        return WindowToOpen;
    };
    intuition.CloseWindow = [](Window *window) { Record("CloseWindow " + WindowName(window)); };
    intuition.ModifyIDCMP = [](Window *window, ULONG flags) -> BOOL {
        Record("ModifyIDCMP " + WindowName(window) + " " + std::to_string(flags) +
               (window->UserPort == nullptr ? " no port" : " port"));
        return TRUE;
    };
    return intuition;
}

GadToolsIFace FakeGadTools() {
    GadToolsIFace gadtools{};
    gadtools.GT_GetIMsg = [](MsgPort *port) -> IntuiMessage * {
        if (IsListEmpty(&port->mp_MsgList)) {
            return nullptr;
        }
        return reinterpret_cast<IntuiMessage *>(host::Exec()->RemHead(&port->mp_MsgList));
    };
    gadtools.GT_ReplyIMsg = [](IntuiMessage *message) {
        Record("GT_ReplyIMsg " + std::to_string(message->Code));
    };
    gadtools.GT_BeginRefresh = [](Window *window) {
        Record("GT_BeginRefresh " + WindowName(window));
    };
    gadtools.GT_EndRefresh = [](Window *window, BOOL complete) {
        Record("GT_EndRefresh " + WindowName(window) + " " + std::to_string(complete));
    };
    return gadtools;
}

// A window with its own port, as far as the toolkit reads one.
struct FakeWindow {
    Window window{};
    MsgPort port{};
    std::vector<IntuiMessage> messages = std::vector<IntuiMessage>(4);

    FakeWindow(const char *name, UBYTE sigBit) {
        window.Title = const_cast<STRPTR>(name);
        window.UserPort = &port;
        port.mp_SigBit = sigBit;
        host::Exec()->NewList(&port.mp_MsgList);
    }
    // Queues message number index with the given class and code, for this or another window.
    void Queue(int index, ULONG cls, UWORD code, Window *of = nullptr) {
        IntuiMessage &message = messages[index];
        message = {};
        message.Class = cls;
        message.Code = code;
        message.IAddress = &messages[index];
        message.IDCMPWindow = of != nullptr ? of : &window;
        host::Exec()->AddTail(&port.mp_MsgList, &message.ExecMessage.mn_Node);
    }
    bool Empty() const { return IsListEmpty(&port.mp_MsgList); }
};

class WindowSlotsTest : public testing::Test {
protected:
    void SetUp() override {
        WindowTable = {};
        LastEvent = {};
        Calls.clear();
        WindowToOpen = nullptr;
    }
    void TearDown() override { WindowTable = {}; }

    ExecIFace exec_ = FakeExec();
    IntuitionIFace intuition_ = FakeIntuition();
    GadToolsIFace gadtools_ = FakeGadTools();
    testing_support::InterfaceSwap<ExecIFace> execSwap_{IExec, &exec_};
    testing_support::InterfaceSwap<IntuitionIFace> intuitionSwap_{IIntuition, &intuition_};
    testing_support::InterfaceSwap<GadToolsIFace> gadtoolsSwap_{IGadTools, &gadtools_};
    FakeWindow first_{"first", 5};
    FakeWindow second_{"second", 9};
};

TEST_F(WindowSlotsTest, SlotZeroIsServedFirstAndOneMessageIsTakenPerCall) {
    WindowTable.windows[0] = &first_.window;
    WindowTable.windows[1] = &second_.window;
    first_.Queue(0, IDCMP_GADGETUP, 3);
    second_.Queue(0, IDCMP_MOUSEBUTTONS, SELECTDOWN);

    EXPECT_EQ(WaitEvent(), IDCMP_GADGETUP);
    EXPECT_EQ(WindowTable.signalMask, (1u << 5) | (1u << 9));
    EXPECT_EQ(LastEvent.code, 3u);
    EXPECT_EQ(LastEvent.address, &first_.messages[0]);
    EXPECT_EQ(LastEvent.window, &first_.window);
    EXPECT_FALSE(second_.Empty());

    // The queued message is served without waiting for a new signal.
    EXPECT_EQ(WaitEvent(), IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(LastEvent.window, &second_.window);
    EXPECT_EQ(LastEvent.code, SELECTDOWN);
    EXPECT_EQ(Calls, (std::vector<std::string>{"SetSignal 0 544", "GT_ReplyIMsg 3",
                                               "SetSignal 0 544", "GT_ReplyIMsg 104"}));

    // With both ports empty the poll waits, and finds nothing when the signal was spurious.
    Calls.clear();
    EXPECT_EQ(WaitEvent(), 0u);
    EXPECT_EQ(Calls, (std::vector<std::string>{"Wait 544"}));
    EXPECT_EQ(LastEvent.window, nullptr);
}

TEST_F(WindowSlotsTest, OnlyPollEventRecordsTheSlot) {
    WindowTable.windows[1] = &second_.window;
    second_.Queue(0, IDCMP_GADGETDOWN, 7);
    second_.Queue(1, IDCMP_GADGETUP, 8);
    LastEvent.slot = 42;
    EXPECT_EQ(WaitEvent(), IDCMP_GADGETDOWN);
    EXPECT_EQ(LastEvent.slot, 42);
    EXPECT_EQ(WindowTable.signalMask, 1u << 9);

    EXPECT_EQ(PollEvent(), IDCMP_GADGETUP);
    EXPECT_EQ(LastEvent.slot, 1);
    EXPECT_EQ(LastEvent.code, 8u);
    EXPECT_EQ(LastEvent.window, &second_.window);
}

TEST_F(WindowSlotsTest, EmptyPollClearsTheRecordAndNeverWaits) {
    WindowTable.windows[0] = &first_.window;
    LastEvent = {9, &first_, &second_.window, 1};
    EXPECT_EQ(PollEvent(), 0u);
    EXPECT_EQ(LastEvent.code, 0u);
    EXPECT_EQ(LastEvent.address, nullptr);
    EXPECT_EQ(LastEvent.window, nullptr);
    EXPECT_EQ(LastEvent.slot, 0);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(WindowSlotsTest, RefreshIsAnsweredAndStillReturned) {
    WindowTable.windows[0] = &first_.window;
    first_.Queue(0, IDCMP_REFRESHWINDOW, 0);
    EXPECT_EQ(PollEvent(), IDCMP_REFRESHWINDOW);
    EXPECT_EQ(LastEvent.window, &first_.window);
    EXPECT_EQ(LastEvent.address, &first_.messages[0]);
    EXPECT_EQ(Calls, (std::vector<std::string>{"GT_ReplyIMsg 0", "GT_BeginRefresh first",
                                               "GT_EndRefresh first 1"}));
}

TEST_F(WindowSlotsTest, OpenWindowInSlotPassesItsTagsAndSelectsTheSlot) {
    WindowToOpen = &second_.window;
    WindowTable.current = 1;
    EXPECT_EQ(OpenWindowInSlot(1, -10, 20, 300, 200, WFLG_CLOSEGADGET), 1);
    EXPECT_EQ(WindowTable.windows[1], &second_.window);
    EXPECT_EQ(WindowTable.current, 1);
    const std::vector<std::pair<Tag, uintptr_t>> expected = {
        {WA_Title, 0},     {WA_Left, static_cast<uintptr_t>(-10)},
        {WA_Top, 20},      {WA_Width, 300},
        {WA_Height, 200},  {WA_Flags, WFLG_CLOSEGADGET | WFLG_REPORTMOUSE},
        {WA_IDCMP, 0x278}, {TAG_DONE, 0},
    };
    ASSERT_EQ(OpenTags.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(OpenTags[i].ti_Tag, expected[i].first) << "tag " << i;
        EXPECT_EQ(static_cast<LONG>(OpenTags[i].ti_Data), static_cast<LONG>(expected[i].second))
            << "tag " << i;
    }

    // An occupied slot keeps its window and opens nothing; a refused window leaves it empty.
    Calls.clear();
    EXPECT_EQ(OpenWindowInSlot(1, 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(WindowTable.windows[1], &second_.window);
    EXPECT_EQ(WindowTable.current, 0);
    EXPECT_TRUE(Calls.empty());
    WindowToOpen = nullptr;
    SelectWindow(1);
    EXPECT_EQ(OpenWindowInSlot(0, 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(WindowTable.windows[0], nullptr);
    EXPECT_EQ(WindowTable.current, 0);
}

TEST_F(WindowSlotsTest, GeometryOfTheCurrentWindow) {
    first_.window.LeftEdge = -30;
    first_.window.TopEdge = -2;
    first_.window.Width = 320;
    first_.window.Height = 200;
    SelectWindow(1);
    EXPECT_EQ(CurrentWindowLeft(), -1);
    EXPECT_EQ(CurrentWindowTop(), -1);
    EXPECT_EQ(CurrentWindowWidth(), -1);
    EXPECT_EQ(CurrentWindowHeight(), -1);
    WindowTable.windows[1] = &first_.window;
    EXPECT_EQ(CurrentWindowLeft(), -30);
    EXPECT_EQ(CurrentWindowTop(), -2);
    EXPECT_EQ(CurrentWindowWidth(), 320);
    EXPECT_EQ(CurrentWindowHeight(), 200);
}

TEST_F(WindowSlotsTest, ClearingForgetsAndClosingClosesSlots) {
    WindowTable.windows[0] = &first_.window;
    WindowTable.windows[1] = &second_.window;
    WindowTable.current = 1;
    WindowTable.signalMask = 77;
    ClearWindows();
    EXPECT_EQ(WindowTable.windows[0], nullptr);
    EXPECT_EQ(WindowTable.windows[1], nullptr);
    EXPECT_EQ(WindowTable.current, 1);
    EXPECT_EQ(WindowTable.signalMask, 77u);
    EXPECT_TRUE(Calls.empty());

    WindowTable.windows[1] = &second_.window;
    CloseWindowSlot(0);
    CloseWindowSlot(1);
    EXPECT_EQ(WindowTable.windows[1], nullptr);
    EXPECT_EQ(Calls, (std::vector<std::string>{"CloseWindow second"}));
}

TEST_F(WindowSlotsTest, DrainAndCloseAnswersOnlyTheWindowsMessagesUnderForbid) {
    first_.Queue(0, IDCMP_GADGETUP, 1);
    first_.Queue(1, IDCMP_GADGETUP, 2, &second_.window);
    first_.Queue(2, IDCMP_GADGETUP, 3);
    first_.Queue(3, IDCMP_GADGETUP, 4, &second_.window);
    MsgPort *port = first_.window.UserPort;

    {
        PrintedOutput printed;
        Printed = &printed;
        DrainAndCloseWindow(&first_.window);
        RecordPrinted();
        Printed = nullptr;
    }
    // The message is printed once the window takes no more messages, and before it goes.
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"Forbid", "Remove", "ReplyMsg 1", "Remove", "ReplyMsg 3",
                                        "ModifyIDCMP first 0 no port", "Permit",
                                        "print close window now!!\n", "CloseWindow first"}));
    // The other window's messages stay, in their order.
    ASSERT_FALSE(IsListEmpty(&port->mp_MsgList));
    EXPECT_EQ(port->mp_MsgList.lh_Head, &first_.messages[1].ExecMessage.mn_Node);
    EXPECT_EQ(port->mp_MsgList.lh_Head->ln_Succ, &first_.messages[3].ExecMessage.mn_Node);
    EXPECT_EQ(port->mp_MsgList.lh_TailPred, &first_.messages[3].ExecMessage.mn_Node);
}

} // namespace
