// Tests of host/intuition/frame.cpp: the frame and the border sizes each window's flags ask for.
#include "tests/host/intuition/fixture.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using intuition_testing::Frame;
using intuition_testing::IntuitionTest;

TEST_F(IntuitionTest, WindowsHaveTheFrameTheirFlagsAskFor) {
    const struct {
        const char *name;
        ULONG flags;
        const char *title;
        BYTE left, top, right, bottom;
    } rows[] = {
        {"editor-like", Frame | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE, " Setup", 4, 11, 4, 2},
        {"title only", 0, "Title", 4, 11, 4, 2},
        {"close gadget only", WFLG_CLOSEGADGET, nullptr, 4, 11, 4, 2},
        {"no title bar", 0, nullptr, 4, 2, 4, 2},
        {"borderless", WFLG_BORDERLESS | Frame, nullptr, 0, 0, 0, 0},
    };
    for (const auto &row : rows) {
        Window *window = Open(50, 70, 320, 200, row.flags, IDCMP_CLOSEWINDOW, row.title);
        ASSERT_NE(window, nullptr) << row.name;
        EXPECT_EQ(window->LeftEdge, 50) << row.name;
        EXPECT_EQ(window->TopEdge, 70) << row.name;
        EXPECT_EQ(window->Width, 320) << row.name;
        EXPECT_EQ(window->Height, 200) << row.name;
        EXPECT_EQ(window->BorderLeft, row.left) << row.name;
        EXPECT_EQ(window->BorderTop, row.top) << row.name;
        EXPECT_EQ(window->BorderRight, row.right) << row.name;
        EXPECT_EQ(window->BorderBottom, row.bottom) << row.name;
        EXPECT_EQ(window->GZZWidth, 320 - row.left - row.right) << row.name;
        EXPECT_EQ(window->GZZHeight, 200 - row.top - row.bottom) << row.name;
        ASSERT_NE(window->UserPort, nullptr) << row.name;
        EXPECT_TRUE(IsListEmpty(&window->UserPort->mp_MsgList)) << row.name;
        EXPECT_NE(window->RPort, nullptr) << row.name;
        EXPECT_EQ(window->WScreen, host::DefaultScreen()) << row.name;
        Close(window);
    }
}

} // namespace
