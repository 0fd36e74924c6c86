// The list view: a recessed list of the ln_Name texts of a caller's List, with a scroll bar and
// its two arrows at the right. A click on an entry selects it; the bar and the mouse wheel only
// move the view.
#include "host/gadtools/kind.h"
#include "host/gadtools/scroll_bar.h"

#include "host/core/libraries.h"

#include <interfaces/gadtools.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace host::gadtools {
namespace {

// The height of each arrow box under the bar's track.
constexpr int ArrowHeight = 11;
// The entries one notch of the mouse wheel scrolls.
constexpr LONG WheelEntries = 3;

// GTLV_Labels ~0 detaches the list while the caller changes it.
const struct List *const DetachedList = reinterpret_cast<const struct List *>(~uintptr_t{0});

class Listview : public Kind {
public:
    explicit Listview(const struct NewGadget &ng) : Kind("listview", ng, PLACETEXT_ABOVE) {}

    // The scroll bar's width, the spacing, read-only and where the selection shows are fixed when
    // the list view is made. Without GTLV_ShowSelected the selection is kept but not shown;
    // with it, the selected entry is highlighted, and copied into the string gadget it names.
    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        scrollWidth_ = std::max<LONG>(8, TagNumber(tags, GTLV_ScrollWidth, scrollWidth_));
        spacing_ = std::max<LONG>(0, TagNumber(tags, LAYOUTA_Spacing, spacing_));
        readOnly_ = TagData(tags, GTLV_ReadOnly, FALSE) != 0;
        if (const struct TagItem *item = FindTag(tags, GTLV_ShowSelected)) {
            showSelected_ = true;
            showIn_ = reinterpret_cast<struct Gadget *>(item->ti_Data);
        }
        SetAttrs(gadget, tags);
    }

    void SetAttrs(struct Gadget *gadget, const struct TagItem *tags) override {
        if (const struct TagItem *item = FindTag(tags, GTLV_Labels)) {
            auto *list = reinterpret_cast<const struct List *>(item->ti_Data);
            labels_ = list == DetachedList ? nullptr : list;
        }
        selected_ = TagNumber(tags, GTLV_Selected, selected_);
        if (selected_ < 0) {
            selected_ = -1;
        }
        top_ = ClampTop(gadget, TagNumber(tags, GTLV_Top, top_));
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        // clang-format off
        static constexpr std::tuple attributes{
            Attribute{GTLV_Top, &Listview::top_},
            Attribute{GTLV_Selected, &Listview::selected_},
            Attribute{GTLV_Labels, &Listview::labels_},
        };
        // clang-format on
        return ReadAttribute(*this, attributes, tag, data) || Kind::GetAttr(gadget, tag, data);
    }

    void PointerDown(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        selecting_ = false;
        bar_.Release();
        if (event.x < gadget->Width - scrollWidth_) {
            int index = top_ + (event.y - 2) / ItemHeight();
            if (!readOnly_ && event.y >= 2 && index < Count()) {
                selectedBefore_ = selected_;
                selected_ = index;
                selecting_ = true;
            }
        } else if (LONG by =
                       bar_.Press(Bar(LocalBoxOf(gadget)), event.x, event.y, TravelOf(gadget))) {
            top_ = ClampTop(gadget, top_ + by);
        }
        site.Redraw();
    }

    void PointerMove(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        if (!bar_.holding()) {
            return;
        }
        LONG top = ClampTop(gadget,
                            bar_.Drag(Bar(LocalBoxOf(gadget)), event.x, event.y, TravelOf(gadget)));
        if (top != top_) {
            top_ = top;
            site.Redraw();
        }
    }

    // A held arrow scrolls on by one entry on each tick.
    void Tick(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event) override {
        LONG top = ClampTop(gadget, top_ + bar_.Repeat(Bar(LocalBoxOf(gadget)), event.x, event.y));
        if (top != top_) {
            top_ = top;
            site.Redraw();
        }
    }

    // An entry pressed is picked only by a release over the list view; let go elsewhere, the
    // selection goes back to what it was, and nothing is reported.
    void PointerUp(struct Gadget *, GadgetSite &site, const PointerEvent &, bool inside) override {
        if (selecting_ && inside) {
            ShowSelection(site);
            site.Report(IDCMP_GADGETUP, static_cast<UWORD>(selected_));
        } else if (selecting_) {
            selected_ = selectedBefore_;
            site.Redraw();
        }
        selecting_ = false;
        bar_.Release();
    }

    // Each notch of the wheel scrolls the view by WheelEntries, without moving the selection.
    void Wheel(struct Gadget *gadget, GadgetSite &site, int notches) override {
        LONG top = ClampTop(gadget, top_ + LONG{notches} * WheelEntries);
        if (top != top_) {
            top_ = top;
            site.Redraw();
        }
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
            if (showSelected_ && index == selected_) {
                FillBox(canvas, {box.left + 2, y, listWidth - 4, ItemHeight()}, FillPen);
                pen = FillTextPen;
            }
            std::string_view name = node->ln_Name != nullptr ? node->ln_Name : "";
            DrawText(canvas, box.left + 4, y + spacing_ / 2, FitText(name, listWidth - 8), pen);
            ++row;
        }
        bar_.Draw(canvas, Bar(box), TravelOf(gadget));
        DrawLabel(canvas, box);
    }

protected:
    void DescribeState(const struct Gadget *, nlohmann::json &out) const override {
        nlohmann::json labels = nlohmann::json::array();
        for (const struct Node *node = First(); node != nullptr; node = Next(node)) {
            labels.push_back(node->ln_Name != nullptr ? node->ln_Name : "");
        }
        out["labels"] = labels;
        out["scrollTop"] = top_;
        out["selected"] = selected_;
        out["showSelected"] = showSelected_;
    }

private:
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
    // The scroll bar at the right of the gadget's box.
    Rect Bar(const Rect &box) const {
        return {box.left + box.width - scrollWidth_, box.top, scrollWidth_, box.height};
    }
    Travel TravelOf(const struct Gadget *gadget) const {
        LONG count = Count();
        LONG rows = Rows(gadget);
        return {top_, std::max<LONG>(0, count - rows), rows, count};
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
    bool showSelected_ = false;
    struct Gadget *showIn_ = nullptr;
    bool selecting_ = false;   // a press on an entry, reported on its release
    LONG selectedBefore_ = -1; // and the selection before it, for a release elsewhere
    ScrollBar bar_{true, ArrowHeight};
};

} // namespace

std::unique_ptr<Kind> MakeListview(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Listview>(ng);
}

} // namespace host::gadtools
