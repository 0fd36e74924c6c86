// The kinds that show one choice of several labels: the cycle gadget, which shows the chosen
// label and steps through them, and the MX gadget, a column of radio buttons.
#include "host/gadtools/kind.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace host::gadtools {
namespace {

// A caller's NULL-terminated label array, which stays the caller's.
class LabelArray {
public:
    void Set(const char *const *labels) {
        labels_ = labels;
        count_ = 0;
        while (labels_ != nullptr && labels_[count_] != nullptr) {
            ++count_;
        }
    }
    int count() const { return count_; }
    const char *const *array() const { return labels_; }
    const char *at(int index) const { return labels_[index]; }
    nlohmann::json ToJson() const {
        nlohmann::json out = nlohmann::json::array();
        for (int i = 0; i < count_; ++i) {
            out.push_back(labels_[i]);
        }
        return out;
    }
    // The index kept within the labels: 0 when there are none.
    int Clamp(LONG index) const {
        if (index < 0 || count_ == 0) {
            return 0;
        }
        return index >= count_ ? count_ - 1 : static_cast<int>(index);
    }

private:
    const char *const *labels_ = nullptr;
    int count_ = 0;
};

// What both kinds keep and show alike: their labels and the chosen one, each set by its own tag.
class Choice : public Kind {
public:
    Choice(const char *kindName, const struct NewGadget &ng, Tag labelsTag, Tag activeTag)
        : Kind(kindName, ng, PLACETEXT_LEFT), labelsTag_(labelsTag), activeTag_(activeTag) {}

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == activeTag_) {
            StoreLong(data, active_);
            return true;
        }
        return Kind::GetAttr(gadget, tag, data);
    }

protected:
    void SetLabels(const struct TagItem *tags) {
        if (const struct TagItem *item = FindTag(tags, labelsTag_)) {
            labels_.Set(reinterpret_cast<const char *const *>(item->ti_Data));
        }
    }
    // The chosen index stays within the labels, old or new.
    void SetActive(const struct TagItem *tags) {
        active_ = labels_.Clamp(TagNumber(tags, activeTag_, active_));
    }

    void DescribeState(const struct Gadget *, nlohmann::json &out) const override {
        out["labels"] = labels_.ToJson();
        out["active"] = active_;
    }

    LabelArray labels_;
    int active_ = 0;

private:
    Tag labelsTag_;
    Tag activeTag_;
};

// The width of the cycle glyph and its separator at the left of the box.
constexpr int CycleGlyphWidth = 20;

class Cycle : public Choice {
public:
    explicit Cycle(const struct NewGadget &ng) : Choice("cycle", ng, GTCY_Labels, GTCY_Active) {}

    void SetAttrs(struct Gadget *, const struct TagItem *tags) override {
        SetLabels(tags);
        SetActive(tags);
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == GTCY_Labels) {
            StorePointer(data, labels_.array());
            return true;
        }
        return Choice::GetAttr(gadget, tag, data);
    }

    void PointerDown(struct Gadget *, GadgetSite &site, const PointerEvent &) override {
        pressed_ = true;
        site.Redraw();
    }
    void PointerMove(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        if (Inside(gadget, event) != pressed_) {
            pressed_ = !pressed_;
            site.Redraw();
        }
    }
    // The next label on a click, the one before on a shift-click, wrapping at both ends.
    void PointerUp(struct Gadget *, GadgetSite &site, const PointerEvent &event,
                   bool inside) override {
        pressed_ = false;
        if (inside && labels_.count() > 0) {
            int step = event.shift ? labels_.count() - 1 : 1;
            active_ = (active_ + step) % labels_.count();
            site.Report(IDCMP_GADGETUP, static_cast<UWORD>(active_));
        }
        site.Redraw();
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        int bottom = box.top + box.height - 1;
        if (pressed_) {
            FillBox(canvas, box, FillPen);
        }
        DrawBevel(canvas, box.left, box.top, box.width, box.height, pressed_);
        DrawGlyph(canvas, box);
        int separator = box.left + CycleGlyphWidth - 1;
        DrawLine(canvas, separator, box.top + 2, separator, bottom - 2, ShadowPen);
        DrawLine(canvas, separator + 1, box.top + 2, separator + 1, bottom - 2, ShinePen);
        if (labels_.count() > 0) {
            Rect text{box.left + CycleGlyphWidth, box.top, box.width - CycleGlyphWidth, box.height};
            DrawCentredText(canvas, text, labels_.at(active_), pressed_ ? FillTextPen : TextPen);
        }
        DrawLabel(canvas, box);
    }

private:
    // The circular arrow: a loop open at the top right, with its head pointing down into it.
    static void DrawGlyph(const Canvas &canvas, const Rect &box) {
        int x = box.left + 6;
        int top = box.top + box.height / 2 - 4;
        int bottom = top + 8;
        DrawLine(canvas, x + 1, top, x + 6, top, TextPen);
        DrawLine(canvas, x, top + 1, x, bottom - 1, TextPen);
        DrawLine(canvas, x + 1, bottom, x + 6, bottom, TextPen);
        DrawLine(canvas, x + 7, bottom - 1, x + 7, bottom - 2, TextPen);
        DrawLine(canvas, x + 7, top + 1, x + 7, top + 2, TextPen);
        DrawLine(canvas, x + 5, top + 3, x + 9, top + 3, TextPen);
        DrawLine(canvas, x + 6, top + 4, x + 8, top + 4, TextPen);
        SetPixel(canvas, x + 7, top + 5, TextPen);
    }

    bool pressed_ = false;
};

// The classic size of one radio button of an MX gadget.
constexpr int MxButtonWidth = 17;
constexpr int MxButtonHeight = 9;

class Mx : public Choice {
public:
    explicit Mx(const struct NewGadget &ng) : Choice("mx", ng, GTMX_Labels, GTMX_Active) {}

    // The labels, their spacing and the title's place are fixed when the gadget is made; the
    // gadget's own text shows only with GTMX_TitlePlace.
    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        SetLabels(tags);
        spacing_ = std::max<LONG>(0, TagNumber(tags, GTMX_Spacing, spacing_));
        titlePlace_ = TagData(tags, GTMX_TitlePlace, 0);
        if (titlePlace_ == 0) {
            DropLabel();
        }
        gadget->Width = MxButtonWidth;
        if (labels_.count() > 0) {
            gadget->Height = static_cast<WORD>((labels_.count() - 1) * pitch() + MxButtonHeight);
        }
        SetAttrs(gadget, tags);
    }
    void SetAttrs(struct Gadget *, const struct TagItem *tags) override { SetActive(tags); }

    ULONG LabelPlace() const override { return titlePlace_; }

    // A press on a button chooses it at once, as the platform's MX gadgets do.
    void PointerDown(struct Gadget *, GadgetSite &site, const PointerEvent &event) override {
        int index = event.y / pitch();
        if (index < 0 || index >= labels_.count() || event.y % pitch() >= MxButtonHeight) {
            return;
        }
        active_ = index;
        site.Report(IDCMP_GADGETDOWN, static_cast<UWORD>(active_));
        site.Redraw();
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        int widest = 0;
        for (int i = 0; i < labels_.count(); ++i) {
            Rect button{box.left, box.top + i * pitch(), MxButtonWidth, MxButtonHeight};
            bool chosen = i == active_;
            DrawBevel(canvas, button.left, button.top, button.width, button.height, chosen);
            if (chosen) {
                FillBox(canvas,
                        {button.left + 5, button.top + 3, button.width - 10, button.height - 6},
                        FillPen);
            }
            int width = TextWidth(labels_.at(i));
            widest = std::max(widest, width);
            int x = LabelsRight() ? button.left + button.width + LabelGap
                                  : button.left - LabelGap - width;
            DrawText(canvas, x, TextTop(button), labels_.at(i), TextPen);
        }
        // The title stands beside the buttons and their labels together.
        Rect whole = box;
        whole.width += widest + LabelGap;
        if (!LabelsRight()) {
            whole.left -= widest + LabelGap;
        }
        DrawLabel(canvas, whole, titlePlace_);
    }

protected:
    void DescribeState(const struct Gadget *gadget, nlohmann::json &out) const override {
        Choice::DescribeState(gadget, out);
        out["choicesPlace"] = LabelsRight() ? "right" : "left";
    }

private:
    static constexpr int LabelGap = 4;

    // Each button is one line of the font below the one before, and the spacing more.
    int pitch() const { return FontHeight + spacing_; }
    // The choices' labels go at the left of their buttons unless ng_Flags asks for the right.
    bool LabelsRight() const { return placement() == PLACETEXT_RIGHT; }

    LONG spacing_ = 1;
    ULONG titlePlace_ = 0;
};

} // namespace

std::unique_ptr<Kind> MakeCycle(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Cycle>(ng);
}

std::unique_ptr<Kind> MakeMx(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Mx>(ng);
}

} // namespace host::gadtools
