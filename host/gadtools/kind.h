// The shared part of the host's GadTools gadget kinds: what every kind keeps (its label and
// where it goes), how tags reach a kind, and the makers gadtools.cpp picks from by kind number.
// Texts a caller gives a gadget (its label, choice labels, list nodes, a text gadget's text) are
// kept by pointer, as the platform keeps them: they must live as long as the gadget.
#pragma once

#include "host/core/tags.h"
#include "host/intuition/gadget_class.h"

#include <intuition/gadgetclass.h>
#include <libraries/gadtools.h>

#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace host::gadtools {

// The box of a gadget as the kinds draw it, and as they hit-test it: pointer events come
// relative to the gadget's top left corner.
Rect BoxOf(const struct Gadget *gadget);
Rect LocalBoxOf(const struct Gadget *gadget);
bool Inside(const struct Gadget *gadget, const PointerEvent &event);

class Kind : public GadgetClass {
public:
    Kind(const char *kindName, const struct NewGadget &newGadget, ULONG defaultPlace);

    // The tags of CreateGadgetA: those only creation takes, then the ones SetAttrs takes.
    virtual void Create(struct Gadget *gadget, const struct TagItem *tags) {
        SetAttrs(gadget, tags);
    }
    // The tags GT_SetGadgetAttrsA changes for the kind; any other has no effect.
    virtual void SetAttrs(struct Gadget *gadget, const struct TagItem *tags) = 0;
    // One tag of GT_GetGadgetAttrsA: stores the attribute through data and says whether the
    // kind answers it. Every kind but the read-only ones answers GA_Disabled.
    virtual bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const;
    // Whether GA_Disabled applies to the kind: the text and number gadgets know no such tag.
    virtual bool Disables() const { return true; }

    void Describe(const struct Gadget *gadget, nlohmann::json &out) const override;

protected:
    // The label, placed by ng_Flags or by the kind's default (or at the given place), around
    // the given box.
    void DrawLabel(const Canvas &canvas, const Rect &box) const;
    void DrawLabel(const Canvas &canvas, const Rect &box, ULONG place) const;
    // The kind's own entries of the dump.
    virtual void DescribeState(const struct Gadget *gadget, nlohmann::json &out) const = 0;

    std::string_view label() const { return label_ != nullptr ? label_ : ""; }
    // A kind that shows its label only on request (the MX gadget) drops it.
    void DropLabel() { label_ = nullptr; }
    ULONG placement() const;
    // Where the label is drawn, for the dump: by placement() unless the kind places it itself.
    virtual ULONG LabelPlace() const { return placement(); }
    // The place of a label when ng_Flags names none.
    void SetDefaultPlace(ULONG place) { defaultPlace_ = place; }

private:
    const char *kindName_;
    const char *label_;
    ULONG flags_;
    ULONG defaultPlace_;
};

// Writes a LONG or a pointer through the data of a GT_GetGadgetAttrs tag.
void StoreLong(uintptr_t data, LONG value);
void StorePointer(uintptr_t data, const void *value);

// One row of a kind's attribute table: a tag GT_GetGadgetAttrs reads and the member of the kind
// that holds it, a number or a pointer.
template <typename K, typename M>
struct Attribute {
    Tag tag;
    M K::*member;
};
// Spelled out for compilers that deduce no aggregate's arguments by themselves (clang before 17).
template <typename K, typename M>
Attribute(Tag, M K::*) -> Attribute<K, M>;

// Stores the member of the table's row for tag through data; false when no row has the tag.
template <typename K, typename... M>
bool ReadAttribute(const K &kind, const std::tuple<Attribute<K, M>...> &table, Tag tag,
                   uintptr_t data) {
    const auto read = [&](const auto &row) {
        if (row.tag != tag) {
            return false;
        }
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(kind.*row.member)>>) {
            StorePointer(data, kind.*row.member);
        } else {
            StoreLong(data, kind.*row.member);
        }
        return true;
    };
    return std::apply([&](const auto &...rows) { return (read(rows) || ...); }, table);
}

// The top of a line of text centred in the height of a box.
int TextTop(const Rect &box);
// Where a text width pixels wide starts, placed around a box by PLACETEXT_RIGHT, _ABOVE, _BELOW
// or _IN with the classic gap; any other place puts it at the left.
struct TextSpot {
    int x;
    int y;
};
TextSpot PlaceText(const Rect &box, ULONG place, int width);
// A text drawn centred in a box, cut to what fits.
void DrawCentredText(const Canvas &canvas, const Rect &box, std::string_view text, uint8_t pen);
// A text cut to at most the given width in pixels.
std::string_view FitText(std::string_view text, int width);

using KindMaker = std::unique_ptr<Kind> (*)(const struct NewGadget &, struct Gadget *);

std::unique_ptr<Kind> MakeButton(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeCheckbox(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeInteger(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeString(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeListview(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeMx(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeNumber(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeText(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeCycle(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakePalette(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeScroller(const struct NewGadget &, struct Gadget *);
std::unique_ptr<Kind> MakeSlider(const struct NewGadget &, struct Gadget *);

} // namespace host::gadtools
