// Tests of toolkit/drawing.cpp against a fake graphics.library installed into IGraphics: which
// calls reach the current window's RastPort, and how pens and coordinates are cut to the
// platform's 8 and 16 bits.
#include "toolkit/drawing.h"

#include "tests/support/interface_swap.h"
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call {
    struct RastPort *rp;
    std::string text; // "SetAPen 3", "Move -1 2", ...
};
std::vector<Call> Calls;

void Record(struct RastPort *rp, std::string text) {
    Calls.push_back({rp, std::move(text)});
}
void FakeSetAPen(struct RastPort *rp, UBYTE pen) {
    Record(rp, "SetAPen " + std::to_string(pen));
}
void FakeSetBPen(struct RastPort *rp, UBYTE pen) {
    Record(rp, "SetBPen " + std::to_string(pen));
}
void FakeMove(struct RastPort *rp, WORD x, WORD y) {
    Record(rp, "Move " + std::to_string(x) + " " + std::to_string(y));
}
void FakeDraw(struct RastPort *rp, WORD x, WORD y) {
    Record(rp, "Draw " + std::to_string(x) + " " + std::to_string(y));
}
void FakeRectFill(struct RastPort *rp, WORD x0, WORD y0, WORD x1, WORD y1) {
    Record(rp, "RectFill " + std::to_string(x0) + " " + std::to_string(y0) + " " +
                   std::to_string(x1) + " " + std::to_string(y1));
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const Call &call : Calls) {
        texts.push_back(call.text);
    }
    return texts;
}

// Two windows in the slots, the second one current, and the fake graphics installed.
class DrawingTest : public testing::Test {
protected:
    void SetUp() override {
        Calls.clear();
        fake_.SetAPen = FakeSetAPen;
        fake_.SetBPen = FakeSetBPen;
        fake_.Move = FakeMove;
        fake_.Draw = FakeDraw;
        fake_.RectFill = FakeRectFill;
        savedSlots_ = WindowTable;
        windows_[0].RPort = &rastPorts_[0];
        windows_[1].RPort = &rastPorts_[1];
        WindowTable.windows[0] = &windows_[0];
        WindowTable.windows[1] = &windows_[1];
        WindowTable.current = 1;
    }
    void TearDown() override { WindowTable = savedSlots_; }

    struct RastPort rastPorts_[2]{};
    struct Window windows_[2]{};

private:
    GraphicsIFace fake_{};
    testing_support::InterfaceSwap<GraphicsIFace> swap_{IGraphics, &fake_};
    WindowSlots savedSlots_{};
};

TEST_F(DrawingTest, EachRoutineMakesItsCallsOnTheCurrentWindow) {
    struct Row {
        const char *name;
        void (*draw)();
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"DrawLine", [] { DrawLine(1, 2, 30, 40, 3); }, {"SetAPen 3", "Move 1 2", "Draw 30 40"}},
        {"FillRectangle", [] { FillRectangle(5, 6, 7, 8, 2); }, {"SetAPen 2", "RectFill 5 6 7 8"}},
        {"SetPens", [] { SetPens(1, 2); }, {"SetAPen 1", "SetBPen 2"}},
        {"MoveTo", [] { MoveTo(9, 10); }, {"Move 9 10"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Calls.clear();
        row.draw();
        EXPECT_EQ(Texts(), row.expected);
        for (const Call &call : Calls) {
            EXPECT_EQ(call.rp, &rastPorts_[1]);
        }
    }
}

TEST_F(DrawingTest, PensKeepTheirLowEightBitsAndCoordinatesTheirLowSixteen) {
    struct Row {
        int32_t in;
        int expectedPen;
        int expectedCoordinate;
    };
    const Row rows[] = {
        {257, 1, 257},        {255, 255, 255},      {-1, 255, -1},        {32767, 255, 32767},
        {32768, 0, -32768},   {65535, 255, -1},     {65536 + 12, 12, 12}, {70000, 112, 4464},
        {-32769, 255, 32767}, {-40000, 192, 25536},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.in);
        Calls.clear();
        DrawLine(row.in, 0, row.in, row.in, row.in);
        FillRectangle(row.in, row.in, 0, row.in, 0);
        SetPens(row.in, row.in);
        const std::string pen = std::to_string(row.expectedPen);
        const std::string c = std::to_string(row.expectedCoordinate);
        const std::vector<std::string> expected = {
            "SetAPen " + pen,
            "Move " + c + " 0",
            "Draw " + c + " " + c,
            "SetAPen 0",
            "RectFill " + c + " " + c + " 0 " + c,
            "SetAPen " + pen,
            "SetBPen " + pen,
        };
        EXPECT_EQ(Texts(), expected);
    }
}

TEST_F(DrawingTest, AnEmptyCurrentSlotDrawsNothing) {
    WindowTable.windows[1] = nullptr;
    DrawLine(1, 2, 3, 4, 1);
    FillRectangle(1, 2, 3, 4, 1);
    SetPens(1, 2);
    MoveTo(1, 2);
    EXPECT_TRUE(Calls.empty());

    WindowTable.current = 0;
    MoveTo(1, 2);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].rp, &rastPorts_[0]);
}

} // namespace
