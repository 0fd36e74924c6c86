// The platform's window frame on the host: the borders' sizes, where the close and depth gadgets
// sit, and how the frame is drawn into the window's buffer.
#include "host/intuition/state.h"

#include <algorithm>

namespace host::intuition {

namespace {

// The frame: a title bar one text line high with room for the gadgets' bevels.
constexpr int TitleBarHeight = FontHeight + 3;
constexpr int SideBorder = 4;
constexpr int BottomBorder = 2;
constexpr int ThinTopBorder = 2;
constexpr int SystemGadgetWidth = 18;

bool HasTitleBar(const Window &window) {
    return window.Title != nullptr ||
           (window.Flags & (WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_DEPTHGADGET));
}

} // namespace

Rect CloseBox(const Window &window) {
    return {0, 0, SystemGadgetWidth, window.BorderTop};
}

Rect DepthBox(const Window &window) {
    return {window.Width - SystemGadgetWidth, 0, SystemGadgetWidth, window.BorderTop};
}

Rect InnerBox(const Window &window) {
    return {window.BorderLeft, window.BorderTop, window.GZZWidth, window.GZZHeight};
}

void FitFrame(Window &window) {
    if (!(window.Flags & WFLG_BORDERLESS)) {
        window.BorderLeft = SideBorder;
        window.BorderRight = SideBorder;
        window.BorderBottom = BottomBorder;
        window.BorderTop = HasTitleBar(window) ? TitleBarHeight : ThinTopBorder;
    }
    window.GZZWidth =
        static_cast<WORD>(std::max(window.Width - window.BorderLeft - window.BorderRight, 0));
    window.GZZHeight =
        static_cast<WORD>(std::max(window.Height - window.BorderTop - window.BorderBottom, 0));
}

Rect SmallestFrame(const Window &window) {
    int gadgets = 0;
    gadgets += (window.Flags & WFLG_CLOSEGADGET) ? SystemGadgetWidth : 0;
    gadgets += (window.Flags & WFLG_DEPTHGADGET) ? SystemGadgetWidth : 0;
    return {0, 0, std::max(window.BorderLeft + window.BorderRight, gadgets) + 1,
            window.BorderTop + window.BorderBottom + 1};
}

void DrawTitleBar(HostWindow &host, bool active) {
    const Window &window = host.window;
    if (window.Flags & WFLG_BORDERLESS) {
        return;
    }
    const Canvas whole{&host.pixels, 0, 0, {0, 0, host.pixels.width, host.pixels.height}};
    FillRect(whole, 1, 1, window.Width - 2, window.BorderTop - 2, active ? FillPen : BackgroundPen);
    DrawBevel(whole, 0, 0, window.Width, window.Height, false);
    if (!HasTitleBar(window)) {
        return;
    }
    int textLeft = 4;
    int textRight = window.Width - 4;
    if (window.Flags & WFLG_CLOSEGADGET) {
        const Rect box = CloseBox(window);
        FillRect(whole, box.left + 1, box.top + 1, box.left + box.width - 2,
                 box.top + box.height - 2, BackgroundPen);
        DrawBevel(whole, box.left, box.top, box.width, box.height, false);
        const int middleX = box.left + box.width / 2;
        const int middleY = box.top + box.height / 2;
        FillRect(whole, middleX - 3, middleY - 2, middleX + 2, middleY + 2, ShadowPen);
        FillRect(whole, middleX - 2, middleY - 1, middleX + 1, middleY + 1, ShinePen);
        textLeft = box.left + box.width + 4;
    }
    if (window.Flags & WFLG_DEPTHGADGET) {
        const Rect box = DepthBox(window);
        FillRect(whole, box.left + 1, box.top + 1, box.left + box.width - 2,
                 box.top + box.height - 2, BackgroundPen);
        DrawBevel(whole, box.left, box.top, box.width, box.height, false);
        const int x = box.left + 4;
        const int y = box.top + 2;
        FillRect(whole, x, y, x + 6, y + 4, ShadowPen);
        FillRect(whole, x + 4, y + 3, x + 10, y + 7, ShadowPen);
        FillRect(whole, x + 5, y + 4, x + 9, y + 6, ShinePen);
        textRight = box.left - 4;
    }
    if (!host.title.empty()) {
        const Canvas titleArea{
            &host.pixels,
            0,
            0,
            {textLeft, 1, std::max(textRight - textLeft, 0), window.BorderTop - 2}};
        DrawText(titleArea, textLeft, (window.BorderTop - FontHeight) / 2, host.title, TextPen);
    }
}

void DrawFrame(HostWindow &host, bool active) {
    const Window &window = host.window;
    if (window.Flags & WFLG_BORDERLESS) {
        return;
    }
    const Canvas whole{&host.pixels, 0, 0, {0, 0, host.pixels.width, host.pixels.height}};
    DrawTitleBar(host, active);
    if (window.GZZWidth > 0 && window.GZZHeight > 0) {
        DrawBevel(whole, window.BorderLeft - 1, window.BorderTop - 1, window.GZZWidth + 2,
                  window.GZZHeight + 2, true);
    }
}

void DragTo(Window &window, const Screen &screen, int left, int top) {
    window.LeftEdge =
        static_cast<WORD>(std::clamp(left, 0, std::max(0, screen.Width - window.Width)));
    window.TopEdge =
        static_cast<WORD>(std::clamp(top, 0, std::max(0, screen.Height - window.Height)));
}

} // namespace host::intuition
