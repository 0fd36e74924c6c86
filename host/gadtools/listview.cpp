// The list view: a recessed list of the ln_Name texts of a caller's List, with a scroller and
// its two arrows at the right. A click on an entry selects it; the scroller only moves the view.
#include "host/gadtools/kind.h"

#include "host/libraries.h"

#include <interfaces/gadtools.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace host::gadtools {
namespace {

// The height of each arrow box under the scroller's track.
constexpr int ArrowHeight = 11;
constexpr int MinimumKnob = 6;

// GTLV_Labels ~0 detaches the list while the caller changes it.
const struct List *const DetachedList = reinterpret_cast<const struct List *>(~uintptr_t{0});

class Listview : public Kind {
public:
    explicit Listview(const struct NewGadget &ng) : Kind("listview", ng, PLACETEXT_LEFT) {}

    void SetAttrs(struct Gadget *gadget, const struct TagItem *tags) override {
        if (const struct TagItem *item = FindTag(tags, GTLV_Labels)) {
            auto *list = reinterpret_cast<const struct List *>(item->ti_Data);
            labels_ = list == DetachedList ? nullptr : list;
        }
        scrollWidth_ = std::max<LONG>(8, TagNumber(tags, GTLV_ScrollWidth, scrollWidth_));
        spacing_ = std::max<LONG>(0, TagNumber(tags, LAYOUTA_Spacing, spacing_));
        readOnly_ = TagData(tags, GTLV_ReadOnly, readOnly_) != 0;
        if (const struct TagItem *item = FindTag(tags, GTLV_ShowSelected)) {
            showIn_ = reinterpret_cast<struct Gadget *>(item->ti_Data);
        }
        selected_ = TagNumber(tags, GTLV_Selected, selected_);
        if (selected_ < 0) {
            selected_ = -1;
        }
        top_ = ClampTop(gadget, TagNumber(tags, GTLV_Top, top_));
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        if (tag == GTLV_Top) {
            StoreLong(data, top_);
        } else if (tag == GTLV_Selected) {
            StoreLong(data, selected_);
        } else if (tag == GTLV_Labels) {
            StorePointer(data, labels_);
        } else {
            return Kind::GetAttr(gadget, tag, data);
        }
        return true;
    }

    void PointerDown(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        grab_ = Grab::None;
        int scrollerLeft = gadget->Width - scrollWidth_;
        if (event.x < scrollerLeft) {
            int index = top_ + (event.y - 2) / ItemHeight();
            if (!readOnly_ && event.y >= 2 && index < Count()) {
                selected_ = index;
                grab_ = Grab::Entry;
                ShowSelection(site);
            }
        } else if (event.y >= gadget->Height - ArrowHeight) {
            top_ = ClampTop(gadget, top_ + 1);
        } else if (event.y >= gadget->Height - 2 * ArrowHeight) {
            top_ = ClampTop(gadget, top_ - 1);
        } else {
            Knob knob = KnobOf(gadget);
            if (event.y < knob.top) {
                top_ = ClampTop(gadget, top_ - Rows(gadget));
            } else if (event.y >= knob.top + knob.height) {
                top_ = ClampTop(gadget, top_ + Rows(gadget));
            } else {
                grab_ = Grab::Knob;
                grabY_ = event.y;
                grabTop_ = top_;
            }
        }
        site.Redraw();
    }

    void PointerMove(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        if (grab_ != Grab::Knob) {
            return;
        }
        int track = TrackHeight(gadget);
        int shift = track > 0 ? (event.y - grabY_) * Count() / track : 0;
        LONG top = ClampTop(gadget, grabTop_ + shift);
        if (top != top_) {
            top_ = top;
            site.Redraw();
        }
    }

    void PointerUp(struct Gadget *, GadgetSite &site, const PointerEvent &, bool inside) override {
        if (grab_ == Grab::Entry && inside) {
            site.Report(IDCMP_GADGETUP, static_cast<UWORD>(selected_));
        }
        grab_ = Grab::None;
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        int listWidth = box.width - scrollWidth_;
        DrawBevel(canvas, box.left, box.top, listWidth, box.height, true);
        int row = 0;
        int index = 0;
        for (const struct Node *node = First(); node != nullptr && row < Rows(gadget);
             node = Next(node), ++index) {
            if (index < top_) {
                continue;
            }
            int y = box.top + 2 + row * ItemHeight();
            uint8_t pen = TextPen;
            if (index == selected_) {
                FillBox(canvas, {box.left + 2, y, listWidth - 4, ItemHeight()}, FillPen);
                pen = FillTextPen;
            }
            std::string_view name = node->ln_Name != nullptr ? node->ln_Name : "";
            DrawText(canvas, box.left + 4, y + spacing_ / 2, FitText(name, listWidth - 8), pen);
            ++row;
        }
        DrawScroller(gadget, canvas, box);
        DrawLabel(canvas, box);
    }

protected:
    void DescribeState(nlohmann::json &out) const override {
        nlohmann::json labels = nlohmann::json::array();
        for (const struct Node *node = First(); node != nullptr; node = Next(node)) {
            labels.push_back(node->ln_Name != nullptr ? node->ln_Name : "");
        }
        out["labels"] = labels;
        out["scrollTop"] = top_;
        out["selected"] = selected_;
    }

private:
    enum class Grab { None, Entry, Knob };
    struct Knob {
        int top;
        int height;
    };

    const struct Node *First() const {
        if (labels_ == nullptr || labels_->lh_Head == nullptr ||
            labels_->lh_Head->ln_Succ == nullptr) {
            return nullptr;
        }
        return labels_->lh_Head;
    }
    static const struct Node *Next(const struct Node *node) {
        return node->ln_Succ->ln_Succ != nullptr ? node->ln_Succ : nullptr;
    }
    LONG Count() const {
        LONG count = 0;
        for (const struct Node *node = First(); node != nullptr; node = Next(node)) {
            ++count;
        }
        return count;
    }
    int ItemHeight() const { return FontHeight + spacing_; }
    int Rows(const struct Gadget *gadget) const {
        return std::max(1, (gadget->Height - 4) / ItemHeight());
    }
    LONG ClampTop(const struct Gadget *gadget, LONG top) const {
        return std::clamp<LONG>(top, 0, std::max<LONG>(0, Count() - Rows(gadget)));
    }
    int TrackHeight(const struct Gadget *gadget) const {
        return std::max(0, gadget->Height - 2 * ArrowHeight - 4);
    }
    // The knob's place in the scroller, relative to the gadget's top.
    Knob KnobOf(const struct Gadget *gadget) const {
        int track = TrackHeight(gadget);
        LONG count = Count();
        if (count <= Rows(gadget)) {
            return {2, track};
        }
        int height = std::max(MinimumKnob, track * Rows(gadget) / static_cast<int>(count));
        height = std::min(height, track);
        int range = static_cast<int>(count) - Rows(gadget);
        return {2 + (track - height) * top_ / range, height};
    }

    void DrawScroller(const struct Gadget *gadget, const Canvas &canvas, const Rect &box) const {
        int left = box.left + box.width - scrollWidth_;
        int trackBottom = box.height - 2 * ArrowHeight;
        DrawBevel(canvas, left, box.top, scrollWidth_, trackBottom, false);
        Knob knob = KnobOf(gadget);
        DrawBevel(canvas, left + 2, box.top + knob.top, scrollWidth_ - 4, knob.height, false);
        for (int arrow = 0; arrow < 2; ++arrow) {
            int top = box.top + trackBottom + arrow * ArrowHeight;
            DrawBevel(canvas, left, top, scrollWidth_, ArrowHeight, false);
            int centre = left + scrollWidth_ / 2;
            for (int step = 0; step < 3; ++step) {
                // Up arrow first, its point at the top; the down arrow below it.
                int y = arrow == 0 ? top + 4 + step : top + ArrowHeight - 5 - step;
                DrawLine(canvas, centre - step, y, centre + step, y, TextPen);
            }
        }
    }

    // With GTLV_ShowSelected naming a string gadget, that gadget shows the selected entry.
    void ShowSelection(GadgetSite &site) const {
        if (showIn_ == nullptr) {
            return;
        }
        const struct Node *node = First();
        for (LONG i = 0; node != nullptr && i < selected_; ++i) {
            node = Next(node);
        }
        if (node != nullptr) {
            const struct TagItem tags[] = {
                {GTST_String, reinterpret_cast<uintptr_t>(node->ln_Name)}, {TAG_DONE, 0}};
            auto *gadtools = reinterpret_cast<struct GadToolsIFace *>(GadToolsMainInterface());
            gadtools->GT_SetGadgetAttrsA(showIn_, site.window(), nullptr, tags);
        }
    }

    const struct List *labels_ = nullptr;
    LONG top_ = 0;
    LONG selected_ = -1;
    LONG scrollWidth_ = 16;
    LONG spacing_ = 0;
    bool readOnly_ = false;
    struct Gadget *showIn_ = nullptr;
    Grab grab_ = Grab::None;
    int grabY_ = 0;
    LONG grabTop_ = 0;
};

} // namespace

std::unique_ptr<Kind> MakeListview(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Listview>(ng);
}

} // namespace host::gadtools
