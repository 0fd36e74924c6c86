// The proportional kinds: the scroller (a knob sized by the visible part of a whole, with two
// arrows) and the slider (a knob over a range of levels, with the level shown beside it).
// Both lie horizontally or vertically by PGA_Freedom.
#include "host/gadtools/kind.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

namespace host::gadtools {
namespace {

constexpr int MinimumKnob = 6;

// What scrollers and sliders share: a track with a knob that moves over positions 0 to
// Range(); the kinds map those positions to their own numbers.
class PropKind : public Kind {
public:
    PropKind(const char *kindName, const struct NewGadget &ng)
        : Kind(kindName, ng, PLACETEXT_LEFT) {}

    void PointerDown(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        grabbing_ = false;
        int along = vertical_ ? event.y : event.x;
        Span track = Track(gadget);
        if (along >= track.start + track.length) {
            // The arrows follow the track: the one nearer the track steps back.
            bool forward = along >= track.start + track.length + arrows_;
            Step(forward ? 1 : -1);
        } else {
            Span knob = KnobOf(gadget);
            if (along < knob.start) {
                Step(-PageStep());
            } else if (along >= knob.start + knob.length) {
                Step(PageStep());
            } else {
                grabbing_ = true;
                grabAlong_ = along;
                grabPosition_ = Position();
            }
        }
        if (immediate_) {
            site.Report(IDCMP_GADGETDOWN, Code());
        }
        site.Redraw();
    }

    void PointerMove(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        if (!grabbing_) {
            return;
        }
        Span track = Track(gadget);
        int free = track.length - KnobOf(gadget).length;
        int along = (vertical_ ? event.y : event.x) - grabAlong_;
        LONG range = Range();
        LONG moved = free > 0 ? static_cast<LONG>((static_cast<int64_t>(along) * range +
                                                   (along >= 0 ? free / 2 : -free / 2)) /
                                                  free)
                              : 0;
        LONG before = Position();
        SetPosition(grabPosition_ + moved);
        if (Position() != before) {
            site.Report(IDCMP_MOUSEMOVE, Code());
            site.Redraw();
        }
    }

    void PointerUp(struct Gadget *, GadgetSite &site, const PointerEvent &, bool) override {
        grabbing_ = false;
        if (relVerify_) {
            site.Report(IDCMP_GADGETUP, Code());
        }
        site.Redraw();
    }

protected:
    struct Span {
        int start; // along the axis, relative to the gadget
        int length;
    };

    // Tags both kinds take; arrows is 0 for a slider.
    void SetPropAttrs(struct Gadget *gadget, const struct TagItem *tags) {
        if (HasTag(tags, PGA_Freedom)) {
            vertical_ = TagNumber(tags, PGA_Freedom, LORIENT_HORIZ) == LORIENT_VERT;
        }
        immediate_ = TagData(tags, GA_Immediate, immediate_) != 0;
        relVerify_ = TagData(tags, GA_RelVerify, relVerify_) != 0;
        gadget->Activation = (immediate_ ? GACT_IMMEDIATE : 0) | (relVerify_ ? GACT_RELVERIFY : 0);
    }

    virtual LONG Range() const = 0;
    virtual LONG Position() const = 0;
    virtual void SetPosition(LONG position) = 0;
    virtual int KnobLength(int trackLength) const = 0;
    virtual LONG PageStep() const = 0;
    virtual UWORD Code() const = 0;

    void Step(LONG by) { SetPosition(Position() + by); }

    // The knob's room: the box inside its frame, less the arrows.
    Span Track(const struct Gadget *gadget) const {
        int length = (vertical_ ? gadget->Height : gadget->Width) - 2 * arrows_;
        return {2, std::max(0, length - 4)};
    }
    Span KnobOf(const struct Gadget *gadget) const {
        Span track = Track(gadget);
        int knob = std::min(track.length, std::max(MinimumKnob, KnobLength(track.length)));
        LONG range = Range();
        int offset =
            range > 0
                ? static_cast<int>(static_cast<int64_t>(track.length - knob) * Position() / range)
                : 0;
        return {track.start + offset, knob};
    }

    void DrawProp(const struct Gadget *gadget, const Canvas &canvas) const {
        Rect box = BoxOf(gadget);
        Span track = Track(gadget);
        Span knob = KnobOf(gadget);
        if (vertical_) {
            DrawBevel(canvas, box.left, box.top, box.width, track.length + 4, false);
            DrawBevel(canvas, box.left + 2, box.top + knob.start, box.width - 4, knob.length,
                      false);
        } else {
            DrawBevel(canvas, box.left, box.top, track.length + 4, box.height, false);
            DrawBevel(canvas, box.left + knob.start, box.top + 1, knob.length, box.height - 2,
                      false);
        }
        if (arrows_ > 0) {
            DrawArrows(canvas, box, track.length + 4);
        }
    }

    bool vertical_ = false;
    int arrows_ = 0;

private:
    void DrawArrows(const Canvas &canvas, const Rect &box, int trackEnd) const {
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

    bool immediate_ = false;
    bool relVerify_ = false;
    bool grabbing_ = false;
    int grabAlong_ = 0;
    LONG grabPosition_ = 0;
};

class Scroller : public PropKind {
public:
    explicit Scroller(const struct NewGadget &ng) : PropKind("scroller", ng) {}

    void SetAttrs(struct Gadget *gadget, const struct TagItem *tags) override {
        SetPropAttrs(gadget, tags);
        arrows_ = std::max<LONG>(0, TagNumber(tags, GTSC_Arrows, arrows_));
        total_ = std::max<LONG>(0, TagNumber(tags, GTSC_Total, total_));
        visible_ = std::max<LONG>(0, TagNumber(tags, GTSC_Visible, visible_));
        SetPosition(TagNumber(tags, GTSC_Top, top_));
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == GTSC_Top) {
            StoreLong(data, top_);
        } else if (tag == GTSC_Total) {
            StoreLong(data, total_);
        } else if (tag == GTSC_Visible) {
            StoreLong(data, visible_);
        } else {
            return Kind::GetAttr(gadget, tag, data);
        }
        return true;
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        DrawProp(gadget, canvas);
        DrawLabel(canvas, BoxOf(gadget));
    }

protected:
    void DescribeState(nlohmann::json &out) const override {
        out["scrollTop"] = top_;
        out["total"] = total_;
        out["visible"] = visible_;
    }

    LONG Range() const override { return std::max<LONG>(0, total_ - visible_); }
    LONG Position() const override { return top_; }
    void SetPosition(LONG position) override { top_ = std::clamp<LONG>(position, 0, Range()); }
    int KnobLength(int trackLength) const override {
        if (total_ <= visible_) {
            return trackLength;
        }
        return static_cast<int>(static_cast<int64_t>(trackLength) * visible_ / total_);
    }
    LONG PageStep() const override { return std::max<LONG>(1, visible_); }
    UWORD Code() const override { return static_cast<UWORD>(top_); }

private:
    LONG top_ = 0;
    LONG total_ = 0;
    LONG visible_ = 2;
};

// A level format the slider can hand to snprintf with one long: a single %d/%u/%x-style
// conversion with the l size, flags and width allowed, nothing else after a '%' but "%%".
bool LevelFormatUsable(const char *format) {
    int conversions = 0;
    for (const char *p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        if (p[1] == '%') {
            ++p;
            continue;
        }
        ++p;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '0' || *p == '#') {
            ++p;
        }
        while (*p >= '0' && *p <= '9') {
            ++p;
        }
        if (p[0] != 'l' || (p[1] != 'd' && p[1] != 'u' && p[1] != 'x' && p[1] != 'X')) {
            return false;
        }
        ++p;
        ++conversions;
    }
    return conversions == 1;
}

class Slider : public PropKind {
public:
    explicit Slider(const struct NewGadget &ng) : PropKind("slider", ng) {}

    void SetAttrs(struct Gadget *gadget, const struct TagItem *tags) override {
        SetPropAttrs(gadget, tags);
        min_ = TagNumber(tags, GTSL_Min, min_);
        max_ = std::max(min_, TagNumber(tags, GTSL_Max, max_));
        if (const struct TagItem *item = FindTag(tags, GTSL_LevelFormat)) {
            const char *format = reinterpret_cast<const char *>(item->ti_Data);
            format_ = format != nullptr && LevelFormatUsable(format) ? format : "";
        }
        if (HasTag(tags, GTSL_LevelPlace)) {
            levelPlace_ = TagData(tags, GTSL_LevelPlace, PLACETEXT_LEFT);
        }
        maxLevelLen_ = std::max<LONG>(0, TagNumber(tags, GTSL_MaxLevelLen, maxLevelLen_));
        SetPosition(TagNumber(tags, GTSL_Level, level_) - min_);
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == GTSL_Level) {
            StoreLong(data, level_);
        } else if (tag == GTSL_Min) {
            StoreLong(data, min_);
        } else if (tag == GTSL_Max) {
            StoreLong(data, max_);
        } else {
            return Kind::GetAttr(gadget, tag, data);
        }
        return true;
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        DrawProp(gadget, canvas);
        Rect box = BoxOf(gadget);
        Rect labelBox = box;
        if (!format_.empty()) {
            std::string level = LevelText();
            int width = std::max(TextWidth(level), static_cast<int>(maxLevelLen_) * FontWidth);
            int y = box.top + (box.height - FontHeight + 1) / 2;
            int x = box.left - width - 4;
            if (levelPlace_ == PLACETEXT_RIGHT) {
                x = box.left + box.width + 4;
            } else if (levelPlace_ == PLACETEXT_ABOVE || levelPlace_ == PLACETEXT_BELOW) {
                x = box.left + (box.width - TextWidth(level)) / 2;
                y = levelPlace_ == PLACETEXT_ABOVE ? box.top - FontHeight - 2
                                                   : box.top + box.height + 2;
            } else if (levelPlace_ == PLACETEXT_IN) {
                x = box.left + (box.width - TextWidth(level)) / 2;
            }
            // Right-aligned in its room, as "%2ld" pads it.
            int pad = levelPlace_ == PLACETEXT_LEFT ? width - TextWidth(level) : 0;
            DrawText(canvas, x + pad, y, level, TextPen);
            // A label on the level's side stands beyond the level.
            if (levelPlace_ == PLACETEXT_LEFT && placement() == PLACETEXT_LEFT) {
                labelBox.left -= width + 4;
                labelBox.width += width + 4;
            } else if (levelPlace_ == PLACETEXT_RIGHT && placement() == PLACETEXT_RIGHT) {
                labelBox.width += width + 4;
            }
        }
        DrawLabel(canvas, labelBox);
    }

protected:
    void DescribeState(nlohmann::json &out) const override { out["level"] = level_; }

    LONG Range() const override { return max_ - min_; }
    LONG Position() const override { return level_ - min_; }
    void SetPosition(LONG position) override {
        level_ = min_ + std::clamp<LONG>(position, 0, Range());
    }
    int KnobLength(int trackLength) const override {
        return trackLength / static_cast<int>(std::min<int64_t>(int64_t{Range()} + 1, 1 << 20));
    }
    LONG PageStep() const override { return 1; }
    UWORD Code() const override { return static_cast<UWORD>(level_); }

private:
    std::string LevelText() const {
        char text[64];
        std::snprintf(text, sizeof text, format_.c_str(), static_cast<long>(level_));
        return text;
    }

    LONG min_ = 0;
    LONG max_ = 15;
    LONG level_ = 0;
    std::string format_; // empty: no level shown
    ULONG levelPlace_ = PLACETEXT_LEFT;
    LONG maxLevelLen_ = 2;
};

} // namespace

std::unique_ptr<Kind> MakeScroller(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Scroller>(ng);
}

std::unique_ptr<Kind> MakeSlider(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Slider>(ng);
}

} // namespace host::gadtools
