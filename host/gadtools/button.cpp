// The push button and the checkbox: a raised box that answers a release inside it.
#include "host/gadtools/kind.h"

#include <nlohmann/json.hpp>

namespace host::gadtools {
namespace {

// What both kinds share: the box looks pressed while the button is held inside it.
class PressKind : public Kind {
public:
    using Kind::Kind;

    void PointerDown(struct Gadget *, GadgetSite &site, const PointerEvent &) override {
        pressed_ = true;
        site.Redraw();
    }
    void PointerMove(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        bool inside = Inside(gadget, event);
        if (inside != pressed_) {
            pressed_ = inside;
            site.Redraw();
        }
    }
    void PointerUp(struct Gadget *gadget, GadgetSite &site, const PointerEvent &,
                   bool inside) override {
        pressed_ = false;
        if (inside) {
            Released(gadget, site);
        }
        site.Redraw();
    }

protected:
    virtual void Released(struct Gadget *gadget, GadgetSite &site) = 0;
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

class Button : public PressKind {
public:
    explicit Button(const struct NewGadget &ng) : PressKind("button", ng, PLACETEXT_IN) {}

    void SetAttrs(struct Gadget *, const struct TagItem *) override {}

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        if (pressed()) {
            FillBox(canvas, box, FillPen);
        }
        DrawBevel(canvas, box.left, box.top, box.width, box.height, pressed());
        DrawLabel(canvas, box);
    }

protected:
    void Released(struct Gadget *, GadgetSite &site) override { site.Report(IDCMP_GADGETUP, 0); }
    void DescribeState(nlohmann::json &) const override {}
};

// The classic size of an unscaled checkbox.
constexpr int CheckboxWidth = 26;
constexpr int CheckboxHeight = 11;

class Checkbox : public PressKind {
public:
    Checkbox(const struct NewGadget &ng, struct Gadget *gadget)
        : PressKind("checkbox", ng, PLACETEXT_LEFT), scaledWidth_(ng.ng_Width),
          scaledHeight_(ng.ng_Height) {
        gadget->Width = CheckboxWidth;
        gadget->Height = CheckboxHeight;
    }

    void SetAttrs(struct Gadget *gadget, const struct TagItem *tags) override {
        if (TagData(tags, GTCB_Scaled, 0) != 0) {
            gadget->Width = scaledWidth_;
            gadget->Height = scaledHeight_;
        }
        if (HasTag(tags, GTCB_Checked)) {
            checked_ = TagData(tags, GTCB_Checked, 0) != 0;
        }
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == GTCB_Checked) {
            StoreLong(data, checked_);
            return true;
        }
        return Kind::GetAttr(gadget, tag, data);
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        DrawBevel(canvas, box.left, box.top, box.width, box.height, pressed());
        if (checked_) {
            // A tick: a short stroke down to the lower third, then a long one up to the right.
            int left = box.left + box.width / 4;
            int right = box.left + box.width * 3 / 4;
            int bottom = box.top + box.height - 3;
            int middle = box.top + box.height / 2;
            int turn = left + (right - left) / 3;
            for (int thick = 0; thick < 2; ++thick) {
                DrawLine(canvas, left + thick, middle, turn + thick, bottom, TextPen);
                DrawLine(canvas, turn + thick, bottom, right + thick, box.top + 2, TextPen);
            }
        }
        DrawLabel(canvas, box);
    }

protected:
    void Released(struct Gadget *, GadgetSite &site) override {
        checked_ = !checked_;
        site.Report(IDCMP_GADGETUP, checked_ ? 1 : 0);
    }
    void DescribeState(nlohmann::json &out) const override { out["checked"] = checked_; }

private:
    WORD scaledWidth_;
    WORD scaledHeight_;
    bool checked_ = false;
};

} // namespace

std::unique_ptr<Kind> MakeButton(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Button>(ng);
}

std::unique_ptr<Kind> MakeCheckbox(const struct NewGadget &ng, struct Gadget *gadget) {
    return std::make_unique<Checkbox>(ng, gadget);
}

} // namespace host::gadtools
