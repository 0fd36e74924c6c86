// The palette: a grid of colour boxes, one per pen of its depth, with the chosen colour shown in
// an indicator above (GTPA_IndicatorHeight) or to the left (GTPA_IndicatorWidth).
#include "host/gadtools/kind.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace host::gadtools {
namespace {

class Palette : public Kind {
public:
    explicit Palette(const struct NewGadget &ng) : Kind("palette", ng, PLACETEXT_ABOVE) {}

    // The depth and the indicator are fixed when the palette is made; its label goes above it,
    // or at the left when the indicator is.
    void Create(struct Gadget *gadget, const struct TagItem *tags) override {
        depth_ = std::clamp<LONG>(TagNumber(tags, GTPA_Depth, depth_), 0, 8);
        indicatorWidth_ = std::max<LONG>(0, TagNumber(tags, GTPA_IndicatorWidth, 0));
        indicatorHeight_ = std::max<LONG>(0, TagNumber(tags, GTPA_IndicatorHeight, 0));
        if (indicatorWidth_ > 0) {
            SetDefaultPlace(PLACETEXT_LEFT);
        }
        SetAttrs(gadget, tags);
    }

    // A colour table, which stays the caller's, names the pen of each colour; without one the
    // colours are the pens from the offset on, and the chosen one is held among them.
    void SetAttrs(struct Gadget *, const struct TagItem *tags) override {
        if (const struct TagItem *item = FindTag(tags, GTPA_ColorTable)) {
            table_ = reinterpret_cast<const UBYTE *>(item->ti_Data);
        }
        offset_ = std::clamp<LONG>(TagNumber(tags, GTPA_ColorOffset, offset_), 0, 255);
        color_ = TagNumber(tags, GTPA_Color, color_);
        color_ = table_ != nullptr ? std::clamp<LONG>(color_, 0, 255)
                                   : std::clamp<LONG>(color_, offset_, offset_ + Colours() - 1);
    }

    bool GetAttr(const struct Gadget *gadget, Tag tag, uintptr_t data) const override {
        // clang-format off
        static constexpr std::tuple attributes{
            Attribute{GTPA_Color, &Palette::color_},
            Attribute{GTPA_ColorOffset, &Palette::offset_},
            Attribute{GTPA_ColorTable, &Palette::table_},
        };
        // clang-format on
        return ReadAttribute(*this, attributes, tag, data) || Kind::GetAttr(gadget, tag, data);
    }

    void PointerUp(struct Gadget *gadget, GadgetSite &site, const PointerEvent &event,
                   bool inside) override {
        Rect grid = Grid(gadget);
        int columns = 0;
        int rows = 0;
        Layout(grid, columns, rows);
        int column = (event.x - grid.left) * columns / std::max(1, grid.width);
        int row = (event.y - grid.top) * rows / std::max(1, grid.height);
        if (!inside || event.x < grid.left || event.y < grid.top || column >= columns ||
            row >= rows) {
            return;
        }
        color_ = Pen(std::min(row * columns + column, Colours() - 1));
        site.Report(IDCMP_GADGETUP, static_cast<UWORD>(color_));
        site.Redraw();
    }

    void Render(const struct Gadget *gadget, const Canvas &canvas) override {
        Rect box = BoxOf(gadget);
        Rect grid = Grid(gadget);
        grid.left += box.left;
        grid.top += box.top;
        if (indicatorHeight_ > 0 || indicatorWidth_ > 0) {
            int width = indicatorWidth_ > 0 ? indicatorWidth_ : box.width;
            int height = indicatorWidth_ > 0 ? box.height : indicatorHeight_;
            DrawBevel(canvas, box.left, box.top, width, height, true);
            FillBox(canvas, {box.left + 2, box.top + 2, width - 4, height - 4},
                    static_cast<uint8_t>(color_));
        }
        int columns = 0;
        int rows = 0;
        Layout(grid, columns, rows);
        DrawBevel(canvas, grid.left - 1, grid.top - 1, grid.width + 2, grid.height + 2, false);
        for (int i = 0; i < Colours(); ++i) {
            int column = i % columns;
            int row = i / columns;
            int x0 = grid.left + column * grid.width / columns;
            int x1 = grid.left + (column + 1) * grid.width / columns - 1;
            int y0 = grid.top + row * grid.height / rows;
            int y1 = grid.top + (row + 1) * grid.height / rows - 1;
            LONG pen = Pen(i);
            FillRect(canvas, x0 + 1, y0 + 1, x1 - 1, y1 - 1, static_cast<uint8_t>(pen));
            if (pen == color_) {
                // The chosen colour is framed in the text pen and the shine pen around it.
                DrawBevel(canvas, x0, y0, x1 - x0 + 1, y1 - y0 + 1, true);
            }
        }
        DrawLabel(canvas, box);
    }

protected:
    void DescribeState(const struct Gadget *, nlohmann::json &out) const override {
        out["color"] = color_;
    }

private:
    // Depth d gives 2^d colours, as many as the pens from the offset on allow.
    int Colours() const {
        return table_ != nullptr ? 1 << depth_
                                 : std::min(256 - static_cast<int>(offset_), 1 << depth_);
    }
    LONG Pen(int colour) const { return table_ != nullptr ? table_[colour] : offset_ + colour; }

    // The grid's box relative to the gadget, beside or below the indicator.
    Rect Grid(const struct Gadget *gadget) const {
        Rect grid{1, 1, gadget->Width - 2, gadget->Height - 2};
        if (indicatorWidth_ > 0) {
            grid.left += indicatorWidth_ + 2;
            grid.width -= indicatorWidth_ + 2;
        } else if (indicatorHeight_ > 0) {
            grid.top += indicatorHeight_ + 2;
            grid.height -= indicatorHeight_ + 2;
        }
        grid.width = std::max(1, grid.width);
        grid.height = std::max(1, grid.height);
        return grid;
    }

    // As square a grid as the colours allow: columns double until the cells are no wider than high.
    void Layout(const Rect &grid, int &columns, int &rows) const {
        columns = 1;
        rows = Colours();
        while (rows > 1 && grid.width / (columns * 2) >= grid.height / std::max(1, rows / 2)) {
            columns *= 2;
            rows = (Colours() + columns - 1) / columns;
        }
    }

    LONG depth_ = 1;
    LONG color_ = 1;
    LONG offset_ = 0;
    const UBYTE *table_ = nullptr;
    LONG indicatorWidth_ = 0;
    LONG indicatorHeight_ = 0;
};

} // namespace

std::unique_ptr<Kind> MakePalette(const struct NewGadget &ng, struct Gadget *) {
    return std::make_unique<Palette>(ng);
}

} // namespace host::gadtools
