// Tests of host/graphics/canvas.cpp: the canvas primitives' clipping and shapes.
#include "tests/host/graphics/board.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using graphics_testing::Board;

TEST(Canvas, FillRectTakesCornersInAnyOrderAndStaysInItsClip) {
    const struct {
        int x0, y0, x1, y1;
        int filled;
    } rows[] = {
        {0, 0, 1, 1, 4},              // buffer (2..3, 1..2)
        {1, 1, 0, 0, 4},              // the same, corners swapped
        {-100, -100, 100, 100, 108},  // the whole clip, 12 x 9
        {-100000, 5, 100000, 5, 12},  // one row across
        {20, 20, 30, 30, 0},          // outside
        {-50, 2, -40, 4, 0},          // left of the clip, across its rows
        {40, 2, 50, 4, 0},            // right of it
        {2, -50, 4, -40, 0},          // above it, across its columns
        {INT_MIN, 5, INT_MAX, 5, 12}, // one row across from the ends of int, the origin added
        {INT_MAX - 1, INT_MIN, INT_MAX, INT_MAX, 0}, // far right, not wrapped round into the clip
    };
    for (const auto &row : rows) {
        Board board;
        host::FillRect(board.canvas, row.x0, row.y0, row.x1, row.y1, host::FillPen);
        EXPECT_EQ(board.Count(host::FillPen), row.filled)
            << row.x0 << "," << row.y0 << " " << row.x1 << "," << row.y1;
        EXPECT_EQ(board.At(0, 0), host::BackgroundPen);
        EXPECT_EQ(board.At(13, 10), host::BackgroundPen);
    }
}

TEST(Canvas, FillBoxCoversItsWidthAndHeightAndNothingWhenEmpty) {
    const struct {
        host::Rect box;
        int filled;
    } rows[] = {
        {{0, 0, 2, 3}, 6},   // buffer (2..3, 1..3)
        {{3, 2, 1, 1}, 1},   // one pixel
        {{0, 0, 0, 5}, 0},   // no width: not the column before it either
        {{0, 0, 5, -2}, 0},  // a negative height
        {{8, 6, 10, 10}, 9}, // cut by the clip to buffer columns 10..12, rows 7..9
    };
    for (const auto &row : rows) {
        Board board;
        host::FillBox(board.canvas, row.box, host::FillPen);
        EXPECT_EQ(board.Count(host::FillPen), row.filled)
            << row.box.left << "," << row.box.top << " " << row.box.width << "x" << row.box.height;
    }
    Board board;
    host::FillBox(board.canvas, {0, 0, 2, 3}, host::FillPen);
    EXPECT_EQ(board.At(2, 1), host::FillPen);
    EXPECT_EQ(board.At(3, 3), host::FillPen);
    EXPECT_EQ(board.At(4, 1), host::BackgroundPen);
    EXPECT_EQ(board.At(2, 4), host::BackgroundPen);
}

TEST(Canvas, LinesReachBothEndsAndAreClipped) {
    Board board;
    host::DrawLine(board.canvas, 0, 0, 5, 3, host::ShinePen);
    EXPECT_EQ(board.At(2, 1), host::ShinePen);
    EXPECT_EQ(board.At(7, 4), host::ShinePen);
    EXPECT_EQ(board.Count(host::ShinePen), 6); // one pixel per column of a flat line

    Board clipped;
    host::DrawLine(clipped.canvas, -50, 3, 50, 3, host::ShinePen);
    EXPECT_EQ(clipped.Count(host::ShinePen), 12);
}

TEST(Canvas, TextUsesTheFontCellAndLeavesTheBackground) {
    EXPECT_EQ(host::TextWidth("Cancell"), 7 * host::FontWidth);
    host::PixelBuffer pixels{24, 8, std::vector<uint8_t>(24 * 8, host::BackgroundPen)};
    const host::Canvas canvas{&pixels, 0, 0, {0, 0, 24, 8}};
    host::DrawText(canvas, 8, 0, "H", host::TextPen);
    int inked = 0;
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 24; x++) {
            const bool ink = pixels.pens[size_t(y) * 24 + x] == host::TextPen;
            inked += ink;
            EXPECT_FALSE(ink && (x < 8 || x >= 16)) << x << "," << y;
        }
    }
    EXPECT_GT(inked, 10);
}

TEST(Canvas, BevelAndGhost) {
    host::PixelBuffer pixels{8, 8, std::vector<uint8_t>(64, host::BackgroundPen)};
    const host::Canvas canvas{&pixels, 0, 0, {0, 0, 8, 8}};
    auto at = [&](int x, int y) { return pixels.pens[size_t(y) * 8 + x]; };
    host::DrawBevel(canvas, 0, 0, 8, 8, false);
    EXPECT_EQ(at(0, 0), host::ShinePen);
    EXPECT_EQ(at(0, 7), host::ShinePen);
    EXPECT_EQ(at(7, 7), host::ShadowPen);
    EXPECT_EQ(at(7, 1), host::ShadowPen);
    host::DrawBevel(canvas, 0, 0, 8, 8, true);
    EXPECT_EQ(at(3, 0), host::ShadowPen);
    EXPECT_EQ(at(3, 7), host::ShinePen);

    host::PixelBuffer ghost{8, 2, std::vector<uint8_t>(16, host::BackgroundPen)};
    host::GhostRect({&ghost, 0, 0, {0, 0, 8, 2}}, 0, 0, 8, 2);
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    EXPECT_EQ(ghost.pens, expected);
}

} // namespace
