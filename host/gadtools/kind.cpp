// Label placement and the dump record shared by every GadTools kind.
#include "host/gadtools/kind.h"

#include <nlohmann/json.hpp>

namespace host::gadtools {

Rect BoxOf(const struct Gadget *gadget) {
    return {gadget->LeftEdge, gadget->TopEdge, gadget->Width, gadget->Height};
}

Rect LocalBoxOf(const struct Gadget *gadget) {
    return {0, 0, gadget->Width, gadget->Height};
}

bool Inside(const struct Gadget *gadget, const PointerEvent &event) {
    return event.x >= 0 && event.y >= 0 && event.x < gadget->Width && event.y < gadget->Height;
}

Kind::Kind(const char *kindName, const struct NewGadget &newGadget, ULONG defaultPlace)
    : kindName_(kindName), label_(newGadget.ng_GadgetText), flags_(newGadget.ng_Flags),
      defaultPlace_(defaultPlace) {}

bool Kind::GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const {
    if (tag == GA_Disabled && Disables()) {
        StoreLong(data, (gadget->Flags & GFLG_DISABLED) != 0);
        return true;
    }
    return false;
}

void Kind::Describe(const struct Gadget *gadget, nlohmann::json &out) const {
    out["kind"] = kindName_;
    out["label"] = label();
    const ULONG place = LabelPlace();
    out["labelPlace"] = place == PLACETEXT_RIGHT   ? "right"
                        : place == PLACETEXT_ABOVE ? "above"
                        : place == PLACETEXT_BELOW ? "below"
                        : place == PLACETEXT_IN    ? "in"
                                                   : "left";
    DescribeState(gadget, out);
}

ULONG Kind::placement() const {
    constexpr ULONG places =
        PLACETEXT_LEFT | PLACETEXT_RIGHT | PLACETEXT_ABOVE | PLACETEXT_BELOW | PLACETEXT_IN;
    ULONG place = flags_ & places;
    return place != 0 ? place : defaultPlace_;
}

void Kind::DrawLabel(const Canvas &canvas, const Rect &box) const {
    DrawLabel(canvas, box, placement());
}

void Kind::DrawLabel(const Canvas &canvas, const Rect &box, ULONG place) const {
    if (label().empty()) {
        return;
    }
    uint8_t pen = (flags_ & NG_HIGHLABEL) != 0 ? HighlightTextPen : TextPen;
    if (place == PLACETEXT_IN) {
        DrawCentredText(canvas, box, label(), pen);
        return;
    }
    TextSpot at = PlaceText(box, place, TextWidth(label()));
    DrawText(canvas, at.x, at.y, label(), pen);
}

void StoreLong(uintptr_t data, LONG value) {
    if (data != 0) {
        *reinterpret_cast<LONG *>(data) = value;
    }
}

void StorePointer(uintptr_t data, const void *value) {
    if (data != 0) {
        *reinterpret_cast<const void **>(data) = value;
    }
}

int TextTop(const Rect &box) {
    return box.top + (box.height - FontHeight + 1) / 2;
}

TextSpot PlaceText(const Rect &box, ULONG place, int width) {
    // The classic gap between a label and its gadget.
    constexpr int gap = 4;
    int centreX = box.left + (box.width - width) / 2;
    switch (place) {
    case PLACETEXT_RIGHT:
        return {box.left + box.width + gap, TextTop(box)};
    case PLACETEXT_ABOVE:
        return {centreX, box.top - FontHeight - gap / 2};
    case PLACETEXT_BELOW:
        return {centreX, box.top + box.height + gap / 2};
    case PLACETEXT_IN:
        return {centreX, TextTop(box)};
    default:
        return {box.left - width - gap, TextTop(box)};
    }
}

std::string_view FitText(std::string_view text, int width) {
    size_t fits = width > 0 ? static_cast<size_t>(width / FontWidth) : 0;
    return text.substr(0, fits);
}

void DrawCentredText(const Canvas &canvas, const Rect &box, std::string_view text, uint8_t pen) {
    std::string_view shown = FitText(text, box.width - 4);
    int x = box.left + (box.width - TextWidth(shown)) / 2;
    DrawText(canvas, x, TextTop(box), shown, pen);
}

} // namespace host::gadtools
