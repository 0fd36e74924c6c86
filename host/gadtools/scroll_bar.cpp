// The shared scroll bar: its track, knob and arrows, what a press hits and where a drag goes.
#include "host/gadtools/scroll_bar.h"

#include <algorithm>
#include <cstdint>

namespace host::gadtools {
namespace {

// The shortest knob, however large the whole.
constexpr int MinimumKnob = 6;

} // namespace

int ScrollBar::Along(const Rect &box, int x, int y) const {
    return vertical_ ? y - box.top : x - box.left;
}

int ScrollBar::Length(const Rect &box) const {
    return vertical_ ? box.height : box.width;
}

ScrollBar::Span ScrollBar::Track(int length) const {
    return {2, std::max(0, length - 2 * arrows_ - 4)};
}

ScrollBar::Span ScrollBar::Knob(int length, const Travel &travel) const {
    Span track = Track(length);
    int share = travel.shown >= travel.whole
                    ? track.length
                    : static_cast<int>(int64_t{track.length} * travel.shown / travel.whole);
    int knob = std::min(track.length, std::max(MinimumKnob, share));
    int offset =
        travel.range > 0
            ? static_cast<int>(int64_t{track.length - knob} * travel.position / travel.range)
            : 0;
    return {track.start + offset, knob};
}

void ScrollBar::Draw(const Canvas &canvas, const Rect &box, const Travel &travel) const {
    Span track = Track(Length(box));
    Span knob = Knob(Length(box), travel);
    int trackEnd = track.start + track.length + 2;
    if (vertical_) {
        DrawBevel(canvas, box.left, box.top, box.width, trackEnd, false);
        DrawBevel(canvas, box.left + 2, box.top + knob.start, box.width - 4, knob.length, false);
    } else {
        DrawBevel(canvas, box.left, box.top, trackEnd, box.height, false);
        DrawBevel(canvas, box.left + knob.start, box.top + 1, knob.length, box.height - 2, false);
    }
    if (arrows_ > 0) {
        DrawArrows(canvas, box, trackEnd);
    }
}

void ScrollBar::DrawArrows(const Canvas &canvas, const Rect &box, int trackEnd) const {
    for (int arrow = 0; arrow < 2; ++arrow) {
        int start = trackEnd + arrow * arrows_;
        Rect cell = vertical_ ? Rect{box.left, box.top + start, box.width, arrows_}
                              : Rect{box.left + start, box.top, arrows_, box.height};
        DrawBevel(canvas, cell.left, cell.top, cell.width, cell.height, false);
        int cx = cell.left + cell.width / 2;
        int cy = cell.top + cell.height / 2;
        // The first arrow points back (up or left), the second forward.
        int direction = arrow == 0 ? -1 : 1;
        for (int step = 0; step < 3; ++step) {
            int at = direction * (1 - step);
            if (vertical_) {
                DrawLine(canvas, cx - step, cy + at, cx + step, cy + at, TextPen);
            } else {
                DrawLine(canvas, cx + at, cy - step, cx + at, cy + step, TextPen);
            }
        }
    }
}

LONG ScrollBar::ArrowAt(const Rect &box, int x, int y) const {
    int along = Along(box, x, y);
    int across = vertical_ ? x - box.left : y - box.top;
    Span track = Track(Length(box));
    int trackEnd = track.start + track.length + 2;
    if (arrows_ == 0 || along < trackEnd || along >= Length(box) || across < 0 ||
        across >= (vertical_ ? box.width : box.height)) {
        return 0;
    }
    return along >= trackEnd + arrows_ ? 1 : -1;
}

LONG ScrollBar::Press(const Rect &box, int x, int y, const Travel &travel) {
    holding_ = false;
    int along = Along(box, x, y);
    Span track = Track(Length(box));
    int trackEnd = track.start + track.length + 2;
    if (along >= trackEnd) {
        arrowStep_ = ArrowAt(box, x, y);
        return along >= trackEnd + arrows_ ? 1 : -1;
    }
    arrowStep_ = 0;
    Span knob = Knob(Length(box), travel);
    LONG page = std::max<LONG>(1, travel.shown - 1);
    if (along < knob.start) {
        return -page;
    }
    if (along >= knob.start + knob.length) {
        return page;
    }
    holding_ = true;
    holdAlong_ = along;
    holdKnob_ = knob.start;
    holdPosition_ = travel.position;
    return 0;
}

LONG ScrollBar::Repeat(const Rect &box, int x, int y) const {
    return arrowStep_ != 0 && ArrowAt(box, x, y) == arrowStep_ ? arrowStep_ : 0;
}

LONG ScrollBar::Drag(const Rect &box, int x, int y, const Travel &travel) const {
    const Span track = Track(Length(box));
    int free = track.length - Knob(Length(box), travel).length;
    int along = Along(box, x, y) - holdAlong_;
    // A knob pushed to an end of its track stands for that end of the range, however many
    // positions share the pixels there.
    const int knobAt = holdKnob_ - track.start + along;
    if (free > 0 && knobAt <= 0) {
        return 0;
    }
    if (free > 0 && knobAt >= free) {
        return travel.range;
    }
    LONG moved =
        free > 0 ? static_cast<LONG>(
                       (int64_t{along} * travel.range + (along >= 0 ? free / 2 : -free / 2)) / free)
                 : 0;
    return holdPosition_ + moved;
}

} // namespace host::gadtools
