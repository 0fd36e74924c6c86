// The read-only kinds: the number gadget, its number in a recessed box, and the text gadget,
// its text (if any) with a recessed box on request.
#include "host/gadtools/kind.h"

#include <nlohmann/json.hpp>

#include <string>

namespace host::gadtools {
namespace {

void DrawShown(const Canvas &canvas, const Rect &box, bool border, std::string_view text) {
    if (border) {
        DrawBevel(canvas, box.left, box.top, box.width, box.height, true);
    }
    DrawText(canvas, box.left + 4, TextTop(box), FitText(text, box.width - 8), TextPen);
}

class Number : public Kind {
public:
    explicit Number(const struct NewGadget &ng) : Kind("number", ng, PLACETEXT_LEFT) {}

    void SetAttrs(struct Gadget *, const struct TagItem *tags) override {
        number_ = TagNumber(tags, GTNM_Number, number_);
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == GTNM_Number) {
            StoreLong(data, number_);
            return true;
        }
        return Kind::GetAttr(gadget, tag, data);
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        DrawShown(canvas, box, true, std::to_string(number_));
        DrawLabel(canvas, box);
    }

protected:
    void DescribeState(nlohmann::json &out) const override { out["number"] = number_; }

private:
    LONG number_ = 0;
};

class Text : public Kind {
public:
    explicit Text(const struct NewGadget &ng) : Kind("text", ng, PLACETEXT_LEFT) {}

    // The text is copied: the caller's may be a buffer it reuses.
    void SetAttrs(struct Gadget *, const struct TagItem *tags) override {
        if (const struct TagItem *item = FindTag(tags, GTTX_Text)) {
            const char *text = reinterpret_cast<const char *>(item->ti_Data);
            text_ = text != nullptr ? text : "";
        }
        border_ = TagData(tags, GTTX_Border, border_) != 0;
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == GTTX_Text) {
            StorePointer(data, text_.c_str());
            return true;
        }
        return Kind::GetAttr(gadget, tag, data);
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        DrawShown(canvas, box, border_, text_);
        DrawLabel(canvas, box);
    }

protected:
    void DescribeState(nlohmann::json &out) const override { out["text"] = text_; }

private:
    std::string text_;
    bool border_ = false;
};

} // namespace

std::unique_ptr<Kind> MakeNumber(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Number>(ng);
}

std::unique_ptr<Kind> MakeText(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Text>(ng);
}

} // namespace host::gadtools
