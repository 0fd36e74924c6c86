// The scroll bar the scroller, the slider and the list view share: a framed track with a knob
// and, if asked, two arrow boxes after it, lying along one axis of a box. It draws itself, says
// how far a press moves the knob and follows a drag; the kinds keep the position.
#pragma once

#include "host/graphics/canvas.h"

#include <exec/types.h>

namespace host::gadtools {

// What the knob stands for: a position from 0 to range, and a knob covering shown of whole
// parts of the track (all of it when shown is at least whole). A page is shown positions less
// one, so that successive views overlap by one, and at least one.
struct Travel {
    LONG position;
    LONG range;
    LONG shown;
    LONG whole;
};

class ScrollBar {
public:
    ScrollBar(bool vertical, int arrows) : vertical_(vertical), arrows_(arrows) {}

    bool vertical() const { return vertical_; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    // The length of each arrow box along the axis; 0 for none.
    int arrows() const { return arrows_; }
    void SetArrows(int arrows) { arrows_ = arrows; }

    // The bar filling box, in the canvas's coordinates.
    void Draw(const Canvas &canvas, const Rect &box, const Travel &travel) const;

    // A press at (x, y), in the coordinates of box: how far it moves the position. The arrow
    // nearer the track steps back by one and the other on by one, the track before or after
    // the knob by a page; a press on the knob takes hold of it and moves nothing.
    LONG Press(const Rect &box, int x, int y, const Travel &travel);
    bool holding() const { return holding_; }
    // A tick of a press held on an arrow, the pointer now at (x, y): the arrow's step again
    // while the pointer is on that arrow, else 0.
    LONG Repeat(const Rect &box, int x, int y) const;
    // Where the held knob goes with the pointer at (x, y): the position it was taken at, moved
    // by the positions nearest to how far the pointer went, and the first or the last position
    // once the knob would reach an end of the track. Not kept in range.
    LONG Drag(const Rect &box, int x, int y, const Travel &travel) const;
    void Release() {
        holding_ = false;
        arrowStep_ = 0;
    }

private:
    struct Span {
        int start; // along the axis, from the start of the box
        int length;
    };

    int Along(const Rect &box, int x, int y) const;
    int Length(const Rect &box) const;
    // The knob's room: the box inside its frame, less the arrows.
    Span Track(int length) const;
    // The step of the arrow at (x, y) in the box, 0 where there is none.
    LONG ArrowAt(const Rect &box, int x, int y) const;
    Span Knob(int length, const Travel &travel) const;
    void DrawArrows(const Canvas &canvas, const Rect &box, int trackEnd) const;

    bool vertical_;
    int arrows_;
    bool holding_ = false;
    LONG arrowStep_ = 0; // of the arrow a press is held on
    int holdAlong_ = 0;
    int holdKnob_ = 0; // where the knob started when it was taken
    LONG holdPosition_ = 0;
};

} // namespace host::gadtools
