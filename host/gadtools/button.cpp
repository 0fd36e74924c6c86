// The push button and the checkbox: a raised box that answers a release inside it.
#include "host/gadtools/kind.h"

#include <nlohmann/json.hpp>

namespace host::gadtools {
namespace {

// What both kinds share: the box looks pressed while the button is held inside it.
class PressKind : public Kind {
public:
    using Kind::Kind;

    void PointerDown(struct Gadget *gadget, GadgetSite &site, const PointerEvent &) override {
        pressed_ = true;
        Pressed(gadget, site);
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
    virtual void Pressed(struct Gadget *, GadgetSite &) {}
    virtual void Released(struct Gadget *gadget, GadgetSite &site) = 0;
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

class Button : public PressKind {
public:
    explicit Button(const struct NewGadget &ng) : PressKind("button", ng, PLACETEXT_IN) {}

    // With GA_Immediate the press is heard as well as the release.
    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        if (TagData(tags, GA_Immediate, FALSE) != 0) {
            gadget->Activation |= GACT_IMMEDIATE;
        }
    }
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
    void Pressed(struct Gadget *gadget, GadgetSite &site) override {
        if ((gadget->Activation & GACT_IMMEDIATE) != 0) {
            site.Report(IDCMP_GADGETDOWN, 0);
        }
    }
    void Released(struct Gadget *, GadgetSite &site) override { site.Report(IDCMP_GADGETUP, 0); }
    void DescribeState(const struct Gadget *, nlohmann::json &) const override {}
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

    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        if (TagData(tags, GTCB_Scaled, 0) != 0) {
            gadget->Width = scaledWidth_;
            gadget->Height = scaledHeight_;
        }
        SetAttrs(gadget, tags);
    }
    void SetAttrs(struct Gadget *gadget, const struct TagItem *tags) override {
        if (HasTag(tags, GTCB_Checked)) {
            Check(gadget, TagData(tags, GTCB_Checked, 0) != 0);
        }
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == GTCB_Checked) {
            StoreLong(data, Checked(gadget));
            return true;
        }
        return Kind::GetAttr(gadget, tag, data);
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        DrawBevel(canvas, box.left, box.top, box.width, box.height, pressed());
        if (Checked(gadget)) {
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
    void Released(struct Gadget *gadget, GadgetSite &site) override {
        Check(gadget, !Checked(gadget));
        site.Report(IDCMP_GADGETUP, Checked(gadget) ? 1 : 0);
    }
    void DescribeState(const struct Gadget *gadget, nlohmann::json &out) const override {
        out["checked"] = Checked(gadget);
    }

private:
    // The state is the gadget's GFLG_SELECTED flag, which a program may read.
    static bool Checked(const struct Gadget *gadget) {
        return (gadget->Flags & GFLG_SELECTED) != 0;
    }
    static void Check(struct Gadget *gadget, bool checked) {
        if (checked) {
            gadget->Flags |= GFLG_SELECTED;
        } else {
            gadget->Flags &= ~GFLG_SELECTED;
        }
    }

    WORD scaledWidth_;
    WORD scaledHeight_;
};

} // namespace

std::unique_ptr<Kind> MakeButton(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Button>(ng);
}

std::unique_ptr<Kind> MakeCheckbox(const struct NewGadget &ng, struct Gadget *gadget) {
    return std::make_unique<Checkbox>(ng, gadget);
}

} // namespace host::gadtools
