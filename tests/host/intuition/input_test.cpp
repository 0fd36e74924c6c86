// Tests of host/intuition/input.cpp: clicks on the close and depth gadgets and on windows,
// dragging by the title bar, the ticks of the active window, and the gadget holding the keyboard.
#include "tests/host/intuition/fixture.h"

#include "host/core/clock.h"

#include <interfaces/gadtools.h>
#include <libraries/gadtools.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using intuition_testing::Frame;
using intuition_testing::GadgetRouting;
using intuition_testing::Intuition;
using intuition_testing::IntuitionTest;
using intuition_testing::TakeAll;
using intuition_testing::Taken;
using intuition_testing::TestGadget;

TEST_F(IntuitionTest, CloseGadgetReportsOnReleaseInsideIt) {
    Window *window = Open(100, 100, 200, 100, Frame, IDCMP_CLOSEWINDOW);
    host::PointerPress(105, 105, false);
    host::PointerRelease(160, 160, false); // let go elsewhere: no close
    EXPECT_TRUE(TakeAll(window->UserPort).empty());

    host::PointerPress(105, 105, false);
    EXPECT_TRUE(IsListEmpty(&window->UserPort->mp_MsgList)); // nothing until the release
    host::PointerRelease(106, 106, false);
    ASSERT_FALSE(IsListEmpty(&window->UserPort->mp_MsgList));
    auto *message = reinterpret_cast<IntuiMessage *>(IExec->GetMsg(window->UserPort));
    EXPECT_EQ(message->Class, IDCMP_CLOSEWINDOW);
    EXPECT_EQ(message->IDCMPWindow, window);
    EXPECT_NE(message->ExecMessage.mn_ReplyPort, nullptr);
    IExec->ReplyMsg(&message->ExecMessage);

    const host::WindowView view = host::WindowViews().front();
    ASSERT_TRUE(view.closeGadget.has_value());
    EXPECT_EQ(view.closeGadget->left, 100);
    EXPECT_EQ(view.closeGadget->top, 100);
}

TEST_F(IntuitionTest, DepthGadgetAndClicksArrangeAndActivateWindows) {
    Window *back = Open(50, 50, 200, 150, Frame, IDCMP_CLOSEWINDOW, "back");
    Window *front = Open(100, 100, 200, 150, Frame, IDCMP_CLOSEWINDOW, "front");
    auto titles = [] {
        std::vector<std::string> order;
        for (const host::WindowView &view : host::WindowViews()) {
            order.push_back(view.title);
        }
        return order;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"front", "back"}));
    EXPECT_EQ(host::DefaultScreen()->FirstWindow, front);
    EXPECT_EQ(front->NextWindow, back);

    Click(100 + 200 - 5, 105); // the front window's depth gadget sends it back
    EXPECT_EQ(titles(), (std::vector<std::string>{"back", "front"}));
    EXPECT_EQ(ScreenPen(120, 120), host::BackgroundPen); // "back" now covers the overlap

    Click(50 + 200 - 5, 55); // and the other way round
    EXPECT_EQ(titles(), (std::vector<std::string>{"front", "back"}));

    // The clicked window's title bar is drawn active, the other's not.
    Click(160, 105);
    EXPECT_EQ(ScreenPen(160, 102), host::FillPen);
    EXPECT_EQ(ScreenPen(60, 52), host::BackgroundPen);
}

TEST_F(IntuitionTest, DraggingTheTitleBarMovesTheWindow) {
    Window *window = Open(100, 100, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW);
    host::PointerMove(150, 105);
    host::PointerPress(150, 105, false);
    host::PointerMove(0, 0);
    host::PointerMove(200, 300);
    host::PointerRelease(200, 300, false);
    EXPECT_EQ(window->LeftEdge, 150);
    EXPECT_EQ(window->TopEdge, 295);
    EXPECT_TRUE(TakeAll(window->UserPort).empty());
    EXPECT_EQ(ScreenPen(180, 297), host::FillPen); // its active title bar went along
}

TEST_F(IntuitionTest, ADraggedWindowStaysWhollyOnTheScreen) {
    // The window is 200 x 100; the screen is 640 x 480. The pointer holds the title bar 50
    // pixels from the window's left edge and 5 from its top.
    const struct {
        int x, y;
        int left, top;
    } rows[] = {
        {300, -300, 250, 0},    // above the screen: the window stops at the top
        {-1000, 200, 0, 195},   // far left: at the left edge
        {2000, 2000, 440, 380}, // far right and below: at the other edges
        {340, 245, 290, 240},   // anywhere between: where the pointer takes it
    };
    for (const auto &row : rows) {
        Window *window = Open(100, 100, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW);
        host::PointerMove(150, 105);
        host::PointerPress(150, 105, false);
        host::PointerMove(row.x, row.y);
        host::PointerRelease(row.x, row.y, false);
        EXPECT_EQ(window->LeftEdge, row.left) << row.x << "," << row.y;
        EXPECT_EQ(window->TopEdge, row.top) << row.x << "," << row.y;
        Close(window);
    }
}

// The wheel turns the gadget under the pointer, found at the pointer's place in its window: in a
// window away from the screen's top left corner, a turn over the list view scrolls it, and a turn
// elsewhere in the window, at a place whose screen coordinates are a point of the list view in
// the window's, does not.
TEST_F(IntuitionTest, TheWheelTurnsTheListViewUnderThePointerInAWindowAwayFromTheOrigin) {
    auto *gadTools = reinterpret_cast<GadToolsIFace *>(host::GadToolsMainInterface());
    const int left = 240;
    const int top = 150;
    Window *window = Open(left, top, 300, 200, Frame | WFLG_ACTIVATE, IDCMP_GADGETUP);
    ASSERT_NE(window, nullptr);
    // Thirty entries, of which the view shows fewer.
    std::vector<std::string> names(30);
    std::vector<Node> nodes(names.size());
    List list;
    IExec->NewList(&list);
    for (size_t i = 0; i < nodes.size(); i++) {
        names[i] = "entry " + std::to_string(i);
        nodes[i].ln_Name = names[i].data();
        IExec->AddTail(&list, &nodes[i]);
    }
    Screen *screen = Intuition()->LockPubScreen(nullptr);
    APTR visualInfo = gadTools->GetVisualInfo(screen, TAG_DONE);
    Gadget *context = nullptr;
    Gadget *view = gadTools->CreateContext(&context);
    // The list view covers the window from (20, 30) to (279, 179).
    NewGadget ng{};
    ng.ng_LeftEdge = 20;
    ng.ng_TopEdge = 30;
    ng.ng_Width = 260;
    ng.ng_Height = 150;
    ng.ng_VisualInfo = visualInfo;
    view = gadTools->CreateGadget(LISTVIEW_KIND, view, &ng, GTLV_Labels, &list, TAG_DONE);
    ASSERT_NE(view, nullptr);
    Intuition()->AddGList(window, context, 0, -1, nullptr);
    Intuition()->RefreshGList(context, window, nullptr, -1);

    const struct {
        const char *where;
        int x, y; // on the screen
        int notches;
        ULONG top; // the list view's top afterwards, from the top
    } rows[] = {
        {"over the list view", left + 60, top + 100, 1, 3},
        {"two notches near its bottom right corner", left + 270, top + 170, 2, 6},
        {"beside it in the window, at the list view's window coordinates", left + 10, top + 15, 1,
         0},
        {"off the window, at the list view's window coordinates", 60, 100, 1, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.where);
        gadTools->GT_SetGadgetAttrs(view, window, nullptr, GTLV_Top, 0, TAG_DONE);
        host::PointerWheel(row.x, row.y, row.notches);
        ULONG shownTop = ~0u;
        gadTools->GT_GetGadgetAttrs(view, window, nullptr, GTLV_Top, &shownTop, TAG_DONE);
        EXPECT_EQ(shownTop, row.top);
    }

    Close(window);
    gadTools->FreeGadgets(context);
    gadTools->FreeVisualInfo(visualInfo);
    Intuition()->UnlockPubScreen(nullptr, screen);
}

// Ticks come ten a second, timed from when the window became active, to the active window
// only and only when it asks for them; one waiting in its port holds back the next.
TEST_F(IntuitionTest, TicksGoToTheActiveWindowThatAsksForThemOneAtATime) {
    Window *quiet = Open(0, 20, 200, 100, Frame, IDCMP_CLOSEWINDOW | IDCMP_MOUSEBUTTONS);
    Window *ticking = Open(300, 20, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_INTUITICKS);
    auto ticksIn = [](Window *window) {
        int ticks = 0;
        for (const Taken &taken : TakeAll(window->UserPort)) {
            ticks += taken.cls == IDCMP_INTUITICKS;
        }
        return ticks;
    };
    host::TickOutcome outcome = host::DeliverTicks();
    EXPECT_FALSE(outcome.delivered);
    EXPECT_EQ(outcome.untilNextMicros, std::optional<uint64_t>(100000));

    const struct {
        uint32_t ticks; // of 1/50 s, before the presenter's next call
        bool delivered;
        uint64_t untilNext;
        bool take; // the program takes its messages after the call
        int taken;
    } rows[] = {
        {4, false, 20000, true, 0},  {1, true, 100000, false, 0}, // the first, left waiting
        {25, true, 100000, true, 1},                              // five more: still one
        {7, true, 60000, true, 1},   {3, true, 100000, true, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ticks);
        host::SleepTicks(row.ticks);
        outcome = host::DeliverTicks();
        EXPECT_EQ(outcome.delivered, row.delivered);
        EXPECT_EQ(outcome.untilNextMicros, std::optional<uint64_t>(row.untilNext));
        if (row.take) {
            EXPECT_EQ(ticksIn(ticking), row.taken);
        }
    }

    // Another window active: no ticks, and nothing for the presenter to wake up for.
    Click(100, 60);
    TakeAll(quiet->UserPort);
    host::SleepTicks(50);
    outcome = host::DeliverTicks();
    EXPECT_FALSE(outcome.delivered);
    EXPECT_FALSE(outcome.untilNextMicros.has_value());
    EXPECT_EQ(ticksIn(ticking), 0);
    EXPECT_EQ(ticksIn(quiet), 0);

    // Active again, it is timed from now.
    Click(400, 60);
    EXPECT_FALSE(host::DeliverTicks().delivered);
    host::SleepTicks(4);
    EXPECT_FALSE(host::DeliverTicks().delivered);
    host::SleepTicks(1);
    EXPECT_TRUE(host::DeliverTicks().delivered);
    EXPECT_EQ(ticksIn(ticking), 1);
}

TEST_F(GadgetRouting, KeysGoToTheGadgetHoldingTheKeyboard) {
    host::KeyDown({host::KeyPress::Key::Character, 'a', false});
    EXPECT_TRUE(field_.calls.empty()); // nobody holds it yet

    Click(X(15), Y(45));
    host::KeyDown({host::KeyPress::Key::Character, 'b', false});
    host::KeyDown({host::KeyPress::Key::Tab, 0, false});
    host::KeyDown({host::KeyPress::Key::Character, 'c', false});
    host::KeyDown({host::KeyPress::Key::Return, 0, false});
    host::KeyDown({host::KeyPress::Key::Character, 'd', false});
    // A field that ends its editing gives the keyboard up, and is told so, as for a press
    // elsewhere: it no longer shows a cursor. The press that gives it the keyboard comes first.
    EXPECT_EQ(field_.calls,
              (std::vector<std::string>{"down 5,5", "focus", "up inside", "key b", "tab", "blur"}));
    EXPECT_EQ(otherField_.calls, (std::vector<std::string>{"focus", "key c", "return", "blur"}));

    // A press elsewhere takes the keyboard away.
    Click(X(15), Y(75));
    Click(X(200), Y(150));
    EXPECT_EQ(otherField_.calls.back(), "blur");
    host::KeyDown({host::KeyPress::Key::Character, 'e', false});
    EXPECT_EQ(otherField_.calls.back(), "blur");
}

// A press held on a gadget is ticked, with the pointer where it is now, only in a window that
// asks for ticks, and only until the button comes up.
TEST_F(GadgetRouting, AHeldGadgetIsTickedOnlyInAWindowThatAsksForTicks) {
    host::PointerMove(X(15), Y(12));
    host::PointerPress(X(15), Y(12), false);
    host::DeliverTicks();
    host::SleepTicks(10);
    host::DeliverTicks();
    EXPECT_EQ(button_.calls, (std::vector<std::string>{"down 5,2"}));

    ASSERT_TRUE(Intuition()->ModifyIDCMP(window_, window_->IDCMPFlags | IDCMP_INTUITICKS));
    host::DeliverTicks();
    host::SleepTicks(5);
    host::DeliverTicks();
    host::PointerMove(X(100), Y(12)); // held, but off the gadget
    host::SleepTicks(5);
    host::DeliverTicks();
    host::PointerRelease(X(100), Y(12), false);
    host::SleepTicks(10);
    host::DeliverTicks();
    EXPECT_EQ(button_.calls,
              (std::vector<std::string>{"down 5,2", "tick 5,2", "tick 90,2", "up outside"}));
}

// Tab and shift-Tab move the keyboard along the gadgets of the Tab cycle in list order, wrapping
// round, and end the edit with GADGETUP code 9; a field alone in the cycle, or out of it, keeps
// the keyboard and nothing is sent.
TEST_F(GadgetRouting, TabMovesTheKeyboardAlongTheTabCycleOnly) {
    const struct {
        const char *name;
        int from; // the field clicked into, 1 or 2
        bool shift;
        UWORD flags[2]; // of fields 1 and 2
        int to;         // the field then holding the keyboard, 0: the one it was in
    } rows[] = {
        {"Tab goes on to the next field", 1, false, {GFLG_TABCYCLE, GFLG_TABCYCLE}, 2},
        {"Tab from the last field wraps round", 2, false, {GFLG_TABCYCLE, GFLG_TABCYCLE}, 1},
        {"shift-Tab goes back", 2, true, {GFLG_TABCYCLE, GFLG_TABCYCLE}, 1},
        {"shift-Tab from the first field wraps round", 1, true, {GFLG_TABCYCLE, GFLG_TABCYCLE}, 2},
        {"a field alone in the cycle keeps it", 1, false, {GFLG_TABCYCLE, 0}, 0},
        {"a field out of the cycle keeps it", 1, false, {0, GFLG_TABCYCLE}, 0},
        {"a disabled field is no part of the cycle",
         1,
         false,
         {GFLG_TABCYCLE, GFLG_TABCYCLE | GFLG_DISABLED},
         0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        gadgets_[1].Flags = row.flags[0];
        gadgets_[2].Flags = row.flags[1];
        Click(X(15), Y(row.from == 1 ? 45 : 75));
        TakeAll(window_->UserPort);
        TestGadget &from = row.from == 1 ? field_ : otherField_;
        from.calls.clear();
        host::KeyDown({host::KeyPress::Key::Tab, 0, row.shift});
        host::KeyDown({host::KeyPress::Key::Character, 'x', false});
        const std::vector<Taken> taken = TakeAll(window_->UserPort);
        const int holder = row.to != 0 ? row.to : row.from;
        TestGadget &typedInto = holder == 1 ? field_ : otherField_;
        EXPECT_EQ(typedInto.calls.back(), "key x");
        if (row.to == 0) {
            EXPECT_TRUE(taken.empty());
        } else {
            ASSERT_EQ(taken.size(), 1u);
            EXPECT_EQ(taken[0].cls, IDCMP_GADGETUP);
            EXPECT_EQ(taken[0].code, '\t');
            EXPECT_EQ(taken[0].address, &gadgets_[row.from]);
            EXPECT_EQ(from.calls.back(), "blur");
        }
        Click(X(200), Y(150)); // takes the keyboard away
        TakeAll(window_->UserPort);
    }
}

// With three fields in the cycle the two directions land on different fields: Tab goes to the
// next in list order and shift-Tab to the one before, each wrapping round at the list's ends.
TEST_F(GadgetRouting, ShiftTabGoesBackAlongACycleOfThree) {
    TestGadget firstField{true};
    host::SetGadgetClass(&gadgets_[0], &firstField);
    for (Gadget &gadget : gadgets_) {
        gadget.Flags = GFLG_TABCYCLE;
    }
    TestGadget *const fields[] = {&firstField, &field_, &otherField_};
    const int tops[] = {15, 45, 75};
    const struct {
        int from; // the gadget clicked into, 0 to 2
        bool shift;
        int to;
    } rows[] = {
        {0, false, 1}, {0, true, 2}, {1, false, 2}, {1, true, 0}, {2, false, 0}, {2, true, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE("from " + std::to_string(row.from) + (row.shift ? ", shift-Tab" : ", Tab"));
        Click(X(15), Y(tops[row.from]));
        TakeAll(window_->UserPort);
        for (TestGadget *field : fields) {
            field->calls.clear();
        }
        host::KeyDown({host::KeyPress::Key::Tab, 0, row.shift});
        host::KeyDown({host::KeyPress::Key::Character, 'x', false});
        for (int i = 0; i < 3; i++) {
            if (i == row.to) {
                EXPECT_EQ(fields[i]->calls, (std::vector<std::string>{"focus", "key x"}));
            } else {
                EXPECT_EQ(std::count(fields[i]->calls.begin(), fields[i]->calls.end(), "key x"), 0)
                    << "field " << i;
            }
        }
        const std::vector<Taken> taken = TakeAll(window_->UserPort);
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].code, '\t');
        EXPECT_EQ(taken[0].address, &gadgets_[row.from]);
        Click(X(200), Y(150)); // takes the keyboard away
        TakeAll(window_->UserPort);
    }
    host::SetGadgetClass(&gadgets_[0], nullptr);
}

} // namespace
