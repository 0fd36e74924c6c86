// The read-only kinds: the number gadget, its number, and the text gadget, its text (if any),
// each in a recessed box on request. Neither takes input, nor GA_Disabled.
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

    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        border_ = TagData(tags, GTNM_Border, FALSE) != 0;
        SetAttrs(gadget, tags);
    }
    void SetAttrs(struct Gadget *, const struct TagItem *tags) override {
        number_ = TagNumber(tags, GTNM_Number, number_);
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        // clang-format off
        static constexpr std::tuple attributes{
            Attribute{GTNM_Number, &Number::number_},
        };
        // clang-format on
        return ReadAttribute(*this, attributes, tag, data) || Kind::GetAttr(gadget, tag, data);
    }
    bool Disables() const override { return false; }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        DrawShown(canvas, box, border_, std::to_string(number_));
        DrawLabel(canvas, box);
    }

protected:
    void DescribeState(const struct Gadget *, nlohmann::json &out) const override {
        out["number"] = number_;
        out["border"] = border_;
    }

private:
    LONG number_ = 0;
    bool border_ = false;
};

class Text : public Kind {
public:
    explicit Text(const struct NewGadget &ng) : Kind("text", ng, PLACETEXT_LEFT) {}

    // The text is the caller's and must live as long as it is shown, unless GTTX_CopyText asks
    // for a copy of the text given here; a text set later is the caller's again.
    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        border_ = TagData(tags, GTTX_Border, FALSE) != 0;
        SetAttrs(gadget, tags);
        if (TagData(tags, GTTX_CopyText, FALSE) != 0 && text_ != nullptr) {
            copy_ = text_;
            text_ = copy_.c_str();
        }
    }
    void SetAttrs(struct Gadget *, const struct TagItem *tags) override {
        if (const struct TagItem *item = FindTag(tags, GTTX_Text)) {
            text_ = reinterpret_cast<const char *>(item->ti_Data);
        }
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        // clang-format off
        static constexpr std::tuple attributes{
            Attribute{GTTX_Text, &Text::text_},
        };
        // clang-format on
        return ReadAttribute(*this, attributes, tag, data) || Kind::GetAttr(gadget, tag, data);
    }
    bool Disables() const override { return false; }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        DrawShown(canvas, box, border_, Shown());
        DrawLabel(canvas, box);
    }

protected:
    void DescribeState(const struct Gadget *, nlohmann::json &out) const override {
        out["text"] = Shown();
        out["border"] = border_;
    }

private:
    std::string_view Shown() const { return text_ != nullptr ? text_ : ""; }

    const char *text_ = nullptr;
    std::string copy_;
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
