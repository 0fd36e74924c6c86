// The proportional kinds: the scroller (a knob sized by the visible part of a whole, with two
// arrows) and the slider (a knob over a range of levels, with the level shown beside it).
// Both lie horizontally or vertically by PGA_Freedom.
#include "host/gadtools/kind.h"
#include "host/gadtools/scroll_bar.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

namespace host::gadtools {
namespace {

// What scrollers and sliders share: a bar whose knob moves over positions 0 to Range(); the
// kinds map those positions to their own numbers.
class PropKind : public Kind {
public:
    PropKind(const char *kindName, const struct NewGadget &ng)
        : Kind(kindName, ng, PLACETEXT_LEFT) {}

    void PointerDown(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        LONG by = bar_.Press(LocalBoxOf(gadget), event.x, event.y, TravelOf());
        if (by != 0) {
            SetPosition(Position() + by);
        }
        if (immediate_) {
            site.Report(IDCMP_GADGETDOWN, Code());
        }
        site.Redraw();
    }

    void PointerMove(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        if (!bar_.holding()) {
            return;
        }
        LONG before = Position();
        SetPosition(bar_.Drag(LocalBoxOf(gadget), event.x, event.y, TravelOf()));
        if (Position() != before) {
            site.Report(IDCMP_MOUSEMOVE, Code());
            site.Redraw();
        }
    }

    // A held arrow steps again on each tick, reported as a drag's step is.
    void Tick(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        LONG before = Position();
        SetPosition(Position() + bar_.Repeat(LocalBoxOf(gadget), event.x, event.y));
        if (Position() != before) {
            site.Report(IDCMP_MOUSEMOVE, Code());
            site.Redraw();
        }
    }

    void PointerUp(struct Gadget *, GadgetSite &site, const PointerEvent &, bool) override {
        bar_.Release();
        if (relVerify_) {
            site.Report(IDCMP_GADGETUP, Code());
        }
        site.Redraw();
    }

protected:
    // What both kinds fix when they are made: the direction and the messages they send.
    void CreateProp(struct Gadget *gadget, const struct TagItem *tags) {
        bar_.SetVertical(TagNumber(tags, PGA_Freedom, LORIENT_HORIZ) == LORIENT_VERT);
        immediate_ = TagData(tags, GA_Immediate, FALSE) != 0;
        relVerify_ = TagData(tags, GA_RelVerify, FALSE) != 0;
        gadget->Activation = (immediate_ ? GACT_IMMEDIATE : 0) | (relVerify_ ? GACT_RELVERIFY : 0);
    }

    virtual LONG Range() const = 0;
    virtual LONG Position() const = 0;
    virtual void SetPosition(LONG position) = 0;
    // The knob's share of the track, and with it the page a click beside the knob moves (the
    // shown part less one).
    virtual LONG Shown() const = 0;
    virtual LONG Whole() const = 0;
    virtual UWORD Code() const = 0;

    void DrawProp(const struct Gadget *gadget, const Canvas &canvas) const {
        bar_.Draw(canvas, BoxOf(gadget), TravelOf());
    }

    ScrollBar bar_{false, 0};

private:
    Travel TravelOf() const { return {Position(), Range(), Shown(), Whole()}; }

    bool immediate_ = false;
    bool relVerify_ = false;
};

class ScrollerKind : public PropKind {
public:
    explicit ScrollerKind(const struct NewGadget &ng) : PropKind("scroller", ng) {}

    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        CreateProp(gadget, tags);
        bar_.SetArrows(std::max<LONG>(0, TagNumber(tags, GTSC_Arrows, 0)));
        SetAttrs(gadget, tags);
    }
    void SetAttrs(struct Gadget *, const struct TagItem *tags) override {
        total_ = std::max<LONG>(0, TagNumber(tags, GTSC_Total, total_));
        visible_ = std::max<LONG>(0, TagNumber(tags, GTSC_Visible, visible_));
        SetPosition(TagNumber(tags, GTSC_Top, top_));
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        // clang-format off
        static constexpr std::tuple attributes{
            Attribute{GTSC_Top, &ScrollerKind::top_},
            Attribute{GTSC_Total, &ScrollerKind::total_},
            Attribute{GTSC_Visible, &ScrollerKind::visible_},
        };
        // clang-format on
        return ReadAttribute(*this, attributes, tag, data) || Kind::GetAttr(gadget, tag, data);
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        DrawProp(gadget, canvas);
        DrawLabel(canvas, BoxOf(gadget));
    }

protected:
    void DescribeState(const struct Gadget *, nlohmann::json &out) const override {
        out["scrollTop"] = top_;
        out["total"] = total_;
        out["visible"] = visible_;
    }

    LONG Range() const override { return std::max<LONG>(0, total_ - visible_); }
    LONG Position() const override { return top_; }
    void SetPosition(LONG position) override { top_ = std::clamp<LONG>(position, 0, Range()); }
    LONG Shown() const override { return visible_; }
    LONG Whole() const override { return total_; }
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

// A level is placed as a label is: any place but the four others stands for the left.
ULONG LevelPlace(ULONG place) {
    bool other = place == PLACETEXT_RIGHT || place == PLACETEXT_ABOVE || place == PLACETEXT_BELOW ||
                 place == PLACETEXT_IN;
    return other ? place : PLACETEXT_LEFT;
}

class SliderKind : public PropKind {
public:
    explicit SliderKind(const struct NewGadget &ng) : PropKind("slider", ng) {}

    // Where the level stands and how long it may be are fixed when the slider is made; the
    // format may change later.
    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        CreateProp(gadget, tags);
        levelPlace_ = LevelPlace(TagData(tags, GTSL_LevelPlace, PLACETEXT_LEFT));
        maxLevelLen_ = std::max<LONG>(0, TagNumber(tags, GTSL_MaxLevelLen, maxLevelLen_));
        SetAttrs(gadget, tags);
    }
    void SetAttrs(struct Gadget *, const struct TagItem *tags) override {
        min_ = TagNumber(tags, GTSL_Min, min_);
        max_ = std::max(min_, TagNumber(tags, GTSL_Max, max_));
        if (const struct TagItem *item = FindTag(tags, GTSL_LevelFormat)) {
            const char *format = reinterpret_cast<const char *>(item->ti_Data);
            format_ = format != nullptr && LevelFormatUsable(format) ? format : "";
        }
        level_ = std::clamp(TagNumber(tags, GTSL_Level, level_), min_, max_);
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        // clang-format off
        static constexpr std::tuple attributes{
            Attribute{GTSL_Level, &SliderKind::level_},
            Attribute{GTSL_Min, &SliderKind::min_},
            Attribute{GTSL_Max, &SliderKind::max_},
        };
        // clang-format on
        return ReadAttribute(*this, attributes, tag, data) || Kind::GetAttr(gadget, tag, data);
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        DrawProp(gadget, canvas);
        Rect box = BoxOf(gadget);
        Rect labelBox = box;
        if (!format_.empty()) {
            std::string level = LevelText();
            int width = std::max(TextWidth(level), static_cast<int>(maxLevelLen_) * FontWidth);
            // At the left, right-aligned in its room, as "%2ld" pads it.
            TextSpot at = PlaceText(box, levelPlace_, TextWidth(level));
            DrawText(canvas, at.x, at.y, level, TextPen);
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
    void DescribeState(const struct Gadget *, nlohmann::json &out) const override {
        out["level"] = level_;
    }

    // The knob's place along the bar: a vertical slider has its minimum at the bottom.
    LONG Range() const override { return max_ - min_; }
    LONG Position() const override { return bar_.vertical() ? max_ - level_ : level_ - min_; }
    void SetPosition(LONG position) override {
        LONG along = std::clamp<LONG>(position, 0, Range());
        level_ = bar_.vertical() ? max_ - along : min_ + along;
    }
    // A knob one level long.
    LONG Shown() const override { return 1; }
    LONG Whole() const override {
        return static_cast<LONG>(std::min<int64_t>(int64_t{Range()} + 1, 1 << 20));
    }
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
    return std::make_unique<ScrollerKind>(ng);
}

std::unique_ptr<Kind> MakeSlider(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<SliderKind>(ng);
}

} // namespace host::gadtools
