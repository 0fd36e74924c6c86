// The string and integer fields: a ridged box whose text the user edits once a click gives it
// the keyboard. The integer field takes only a number's characters and reads its text as one.
#include "host/gadtools/kind.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace host::gadtools {
namespace {

// The ridge and the margin inside it, at each side of the text.
constexpr int FieldInset = 6;

bool Printable(char c) {
    auto code = static_cast<unsigned char>(c);
    return code >= 0x20 && code != 0x7F && (code < 0x80 || code >= 0xA0);
}

class TextField : public Kind {
public:
    TextField(const char *kindName, const struct NewGadget &ng, bool integer)
        : Kind(kindName, ng, PLACETEXT_LEFT), integer_(integer), maxChars_(integer ? 10 : 64) {}

    // The length, the Tab cycle (on unless GA_TabCycle is FALSE) and GA_Immediate are fixed when
    // the field is made.
    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        Tag maxTag = integer_ ? GTIN_MaxChars : GTST_MaxChars;
        maxChars_ = std::max<LONG>(0, TagNumber(tags, maxTag, maxChars_));
        if (TagData(tags, GA_TabCycle, TRUE) != 0) {
            gadget->Flags |= GFLG_TABCYCLE;
        }
        if (TagData(tags, GA_Immediate, FALSE) != 0) {
            gadget->Activation |= GACT_IMMEDIATE;
        }
        SetAttrs(gadget, tags);
    }

    void SetAttrs(struct Gadget *gadget, const struct TagItem *tags) override {
        if (integer_ && HasTag(tags, GTIN_Number)) {
            // The whole number is kept even when it has more digits than the field takes.
            text_ = std::to_string(TagNumber(tags, GTIN_Number, 0));
            cursor_ = text_.size();
        }
        if (!integer_ && HasTag(tags, GTST_String)) {
            // The text is copied into the field.
            const char *text = reinterpret_cast<const char *>(TagData(tags, GTST_String, 0));
            text_ = text != nullptr ? text : "";
            if (text_.size() > static_cast<size_t>(maxChars_)) {
                text_.resize(maxChars_);
            }
            cursor_ = text_.size();
        }
        cursor_ = std::min(cursor_, text_.size());
        Scroll(gadget);
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (integer_ && tag == GTIN_Number) {
            StoreLong(data, Number());
            return true;
        }
        if (!integer_ && tag == GTST_String) {
            StorePointer(data, text_.c_str());
            return true;
        }
        return Kind::GetAttr(gadget, tag, data);
    }

    bool TakesKeys() const override { return true; }

    void GainFocus(struct Gadget *gadget, GadgetSite &site) override {
        focused_ = true;
        Scroll(gadget);
        site.Redraw();
    }
    void LoseFocus(struct Gadget *gadget, GadgetSite &site) override {
        focused_ = false;
        // Left, an integer field shows the number it holds: an empty field or a lone sign shows
        // 0, digits past the 32-bit range the nearest number within it.
        if (integer_) {
            text_ = std::to_string(Number());
            cursor_ = std::min(cursor_, text_.size());
        }
        Scroll(gadget);
        site.Redraw();
    }

    // The cursor goes to the character boundary nearest the click. With GA_Immediate, the click
    // that gives the field the keyboard is heard.
    void PointerDown(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        if ((gadget->Activation & GACT_IMMEDIATE) != 0 && !focused_) {
            site.Report(IDCMP_GADGETDOWN, 0);
        }
        int column = (event.x - FieldInset + FontWidth / 2) / FontWidth;
        size_t position = scroll_ + static_cast<size_t>(std::max(0, column));
        cursor_ = std::min(position, text_.size());
        Scroll(gadget);
        site.Redraw();
    }

    KeyResult Key(struct Gadget *gadget, GadgetSite &site, const KeyPress &press) override {
        using K = KeyPress::Key;
        switch (press.key) {
        case K::Return:
            site.Report(IDCMP_GADGETUP, '\r');
            return KeyResult::EndEdit;
        case K::Tab:
            return press.shift ? KeyResult::PreviousField : KeyResult::NextField;
        case K::Character:
            if (!Accepts(press.character)) {
                return KeyResult::Handled;
            }
            text_.insert(cursor_++, 1, press.character);
            break;
        case K::Left:
            cursor_ = press.shift || cursor_ == 0 ? 0 : cursor_ - 1;
            break;
        case K::Right:
            cursor_ = press.shift ? text_.size() : std::min(cursor_ + 1, text_.size());
            break;
        case K::Home:
            cursor_ = 0;
            break;
        case K::End:
            cursor_ = text_.size();
            break;
        case K::Backspace:
            if (cursor_ > 0) {
                text_.erase(--cursor_, 1);
            }
            break;
        case K::Delete:
            if (cursor_ < text_.size()) {
                text_.erase(cursor_, 1);
            }
            break;
        case K::ClearField:
            text_.clear();
            cursor_ = 0;
            break;
        default:
            return KeyResult::Ignored;
        }
        Scroll(gadget);
        site.Redraw();
        return KeyResult::Handled;
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        DrawBevel(canvas, box.left, box.top, box.width, box.height, false);
        DrawBevel(canvas, box.left + 2, box.top + 1, box.width - 4, box.height - 2, true);
        int x = box.left + FieldInset;
        int y = TextTop(box);
        std::string_view shown = std::string_view(text_).substr(scroll_, Columns(gadget));
        DrawText(canvas, x, y, shown, TextPen);
        if (focused_) {
            int cursorX = x + static_cast<int>(cursor_ - scroll_) * FontWidth;
            FillBox(canvas, {cursorX, y, FontWidth, FontHeight}, FillPen);
            if (cursor_ < text_.size()) {
                DrawText(canvas, cursorX, y, std::string_view(text_).substr(cursor_, 1),
                         FillTextPen);
            }
        }
        DrawLabel(canvas, box);
    }

protected:
    void DescribeState(const struct Gadget *, nlohmann::json &out) const override {
        // An integer field's text differs from its number while it is edited ("007", "-").
        if (integer_) {
            out["number"] = Number();
        }
        out["text"] = text_;
    }

private:
    bool Accepts(char c) const {
        if (text_.size() >= static_cast<size_t>(maxChars_)) {
            return false;
        }
        if (!integer_) {
            return Printable(c);
        }
        if (c == '-') {
            return cursor_ == 0 && (text_.empty() || text_[0] != '-');
        }
        // Nothing goes in front of the sign.
        return c >= '0' && c <= '9' && !(cursor_ == 0 && !text_.empty() && text_[0] == '-');
    }

    // The text's value, held within 32 bits; an empty field or a lone sign is 0.
    LONG Number() const {
        bool negative = !text_.empty() && text_[0] == '-';
        int64_t value = 0;
        for (size_t i = negative ? 1 : 0; i < text_.size() && text_[i] >= '0' && text_[i] <= '9';
             ++i) {
            value = std::min<int64_t>(value * 10 + (text_[i] - '0'), int64_t{INT32_MAX} + 1);
        }
        value = negative ? -value : std::min<int64_t>(value, INT32_MAX);
        return static_cast<LONG>(value);
    }

    size_t Columns(const struct Gadget *gadget) const {
        return static_cast<size_t>(std::max(1, (gadget->Width - 2 * FieldInset) / FontWidth));
    }

    // Keeps the cursor's cell inside the box.
    void Scroll(const struct Gadget *gadget) {
        size_t columns = Columns(gadget);
        if (cursor_ < scroll_) {
            scroll_ = cursor_;
        } else if (cursor_ >= scroll_ + columns) {
            scroll_ = cursor_ - columns + 1;
        }
        size_t longest = text_.size() + 1 > columns ? text_.size() + 1 - columns : 0;
        scroll_ = std::min(scroll_, longest);
    }

    bool integer_;
    LONG maxChars_;
    std::string text_;
    size_t cursor_ = 0;
    size_t scroll_ = 0;
    bool focused_ = false;
};

} // namespace

std::unique_ptr<Kind> MakeString(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<TextField>("string", ng, false);
}

std::unique_ptr<Kind> MakeInteger(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<TextField>("integer", ng, true);
}

} // namespace host::gadtools
