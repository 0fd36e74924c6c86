// Tests of host/graphics.cpp, graphics.library's RastPort calls: they draw through the layer and
// cut coordinates and pens as their types do.
#include "host/core/libraries.h"
#include "tests/host/graphics/board.h"

#include <gtest/gtest.h>
#include <interfaces/graphics.h>

namespace {

using graphics_testing::Board;

TEST(RastPort, CallsCutCoordinatesToSixteenBitsAndPensToEight) {
    auto *graphics = reinterpret_cast<GraphicsIFace *>(host::GraphicsMainInterface());
    Board board;
    Layer layer{board.canvas};
    RastPort rp{};
    rp.Layer = &layer;

    const int pen = 257; // reaches the platform as pen 1
    graphics->SetAPen(&rp, static_cast<UBYTE>(pen));
    graphics->SetBPen(&rp, static_cast<UBYTE>(0x1FF));
    EXPECT_EQ(static_cast<UBYTE>(rp.FgPen), 1);
    EXPECT_EQ(static_cast<UBYTE>(rp.BgPen), 0xFF);
    const int far = 65536 + 3; // low 16 bits: 3
    graphics->RectFill(&rp, static_cast<WORD>(far), 2, static_cast<WORD>(far), 2);
    EXPECT_EQ(board.At(2 + 3, 1 + 2), 1);
    EXPECT_EQ(board.Count(1), 1);

    graphics->Move(&rp, 0, 0);
    graphics->Draw(&rp, static_cast<WORD>(0x10004), 0); // a line to x = 4
    EXPECT_EQ(rp.cp_x, 4);
    EXPECT_EQ(rp.cp_y, 0);
    EXPECT_EQ(board.Count(1), 6);
    graphics->Move(&rp, static_cast<WORD>(40000), 0); // read back as signed: -25536
    EXPECT_EQ(rp.cp_x, -25536);

    RastPort nowhere{}; // without a layer nothing is drawn, but the position still moves
    graphics->Draw(&nowhere, 3, 3);
    EXPECT_EQ(nowhere.cp_x, 3);
}

} // namespace
