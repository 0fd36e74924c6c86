// intuition's message requester, EasyRequestArgs: a window centred on the default public screen
// with the formatted text in lines and a row of buttons, that holds the caller until one of them
// is clicked. Like the file requester it is made of GadTools gadgets, text gadgets for the lines
// and buttons for the choices, so the dump shows them as it shows any window's gadgets.
#include "host/intuition/state.h"

#include "host/core/libraries.h"
#include "host/exec.h"
#include "host/exec/format.h"

#include <interfaces/exec.h>
#include <interfaces/gadtools.h>
#include <interfaces/intuition.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace host::intuition {

namespace {

constexpr int Margin = 8;
constexpr int LineHeight = FontHeight + 2;
constexpr int ButtonHeight = FontHeight + 6;
constexpr int ButtonPadding = 2 * FontWidth; // beside a label, both sides together
constexpr int SmallestButton = 8 * FontWidth;
constexpr int ButtonGap = FontWidth;

// The arguments of both formats, one pointer-sized slot each, taken in turn.
class Arguments {
public:
    explicit Arguments(const APTR args) : slots_(static_cast<const APTR *>(args)) {}
    uintptr_t Next() {
        return slots_ != nullptr ? reinterpret_cast<uintptr_t>(slots_[taken_++]) : 0;
    }

private:
    const APTR *slots_;
    size_t taken_ = 0;
};

std::vector<std::string> Split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

int TextWidth(const std::string &text) {
    return static_cast<int>(text.size()) * FontWidth;
}

// The answer of the button at index of count: 1, 2, ... from the left, 0 for the rightmost.
LONG AnswerOf(size_t index, size_t count) {
    return index + 1 == count ? 0 : static_cast<LONG>(index + 1);
}

struct Layout {
    int innerWidth = 0;
    int innerHeight = 0;
    std::vector<int> buttonLefts;
    std::vector<int> buttonWidths;
    int buttonsTop = 0;
};

// The text from the top, the buttons in a row below it: a lone one in the middle, else the first
// at the left edge, the last at the right and the others spread evenly between them.
Layout LayOut(const std::vector<std::string> &lines, const std::vector<std::string> &labels,
              int widest) {
    Layout layout;
    int buttonsWidth = 0;
    for (const std::string &label : labels) {
        layout.buttonWidths.push_back(std::max(SmallestButton, TextWidth(label) + ButtonPadding));
        buttonsWidth += layout.buttonWidths.back();
    }
    buttonsWidth += ButtonGap * static_cast<int>(labels.size() - 1);
    int textWidth = 0;
    for (const std::string &line : lines) {
        textWidth = std::max(textWidth, TextWidth(line));
    }
    layout.innerWidth = std::min(std::max(textWidth, buttonsWidth) + 2 * Margin, widest);
    layout.buttonsTop = Margin + static_cast<int>(lines.size()) * LineHeight + Margin;
    layout.innerHeight = layout.buttonsTop + ButtonHeight + Margin;

    const size_t count = labels.size();
    if (count == 1) {
        layout.buttonLefts.push_back((layout.innerWidth - layout.buttonWidths[0]) / 2);
        return layout;
    }
    const int gaps = static_cast<int>(count - 1);
    const int gap = (layout.innerWidth - 2 * Margin - (buttonsWidth - ButtonGap * gaps)) / gaps;
    int left = Margin;
    for (size_t i = 0; i < count; ++i) {
        layout.buttonLefts.push_back(left);
        left += layout.buttonWidths[i] + gap;
    }
    layout.buttonLefts.back() = layout.innerWidth - Margin - layout.buttonWidths.back();
    return layout;
}

// What the requester holds while it is shown; given back in reverse order.
struct Shown {
    IntuitionIFace *intuition = reinterpret_cast<IntuitionIFace *>(IntuitionMainInterface());
    GadToolsIFace *gadtools = reinterpret_cast<GadToolsIFace *>(GadToolsMainInterface());
    Screen *screen = nullptr;
    APTR visualInfo = nullptr;
    Gadget *gadgets = nullptr;
    Window *window = nullptr;

    Shown() = default;
    Shown(const Shown &) = delete;
    Shown &operator=(const Shown &) = delete;
    ~Shown() {
        if (window != nullptr) {
            intuition->CloseWindow(window);
        }
        if (gadgets != nullptr) {
            gadtools->FreeGadgets(gadgets);
        }
        if (visualInfo != nullptr) {
            gadtools->FreeVisualInfo(visualInfo);
        }
        if (screen != nullptr) {
            intuition->UnlockPubScreen(nullptr, screen);
        }
    }
};

// Button IDs count from 1 in the order of the labels.
bool MakeGadgets(Shown &shown, const std::vector<std::string> &lines,
                 const std::vector<std::string> &labels, const Layout &layout) {
    Gadget *previous = shown.gadtools->CreateContext(&shown.gadgets);
    NewGadget ng{};
    ng.ng_VisualInfo = shown.visualInfo;
    // A text gadget draws its text half a glyph in from its box.
    ng.ng_LeftEdge = Margin - FontWidth / 2;
    ng.ng_Width = static_cast<WORD>(layout.innerWidth - 2 * Margin + FontWidth);
    ng.ng_Height = LineHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        ng.ng_TopEdge = static_cast<WORD>(Margin + static_cast<int>(i) * LineHeight);
        previous = shown.gadtools->CreateGadget(TEXT_KIND, previous, &ng, GTTX_Text,
                                                lines[i].c_str(), TAG_DONE);
    }
    ng.ng_TopEdge = static_cast<WORD>(layout.buttonsTop);
    ng.ng_Height = ButtonHeight;
    ng.ng_Flags = PLACETEXT_IN;
    for (size_t i = 0; i < labels.size(); ++i) {
        ng.ng_LeftEdge = static_cast<WORD>(layout.buttonLefts[i]);
        ng.ng_Width = static_cast<WORD>(layout.buttonWidths[i]);
        ng.ng_GadgetText = const_cast<STRPTR>(labels[i].c_str());
        ng.ng_GadgetID = static_cast<UWORD>(i + 1);
        previous = shown.gadtools->CreateGadget(BUTTON_KIND, previous, &ng, TAG_DONE);
    }
    // A failure anywhere leaves previous NULL from there on.
    return previous != nullptr;
}

// Only the requester's port is read: the caller's windows keep their messages until it returns.
LONG WaitForButton(Shown &shown, size_t count) {
    MsgPort *port = shown.window->UserPort;
    for (;;) {
        Exec()->Wait(1UL << port->mp_SigBit);
        while (IntuiMessage *message = shown.gadtools->GT_GetIMsg(port)) {
            const ULONG messageClass = message->Class;
            const APTR address = message->IAddress;
            shown.gadtools->GT_ReplyIMsg(message);
            if (messageClass == IDCMP_REFRESHWINDOW) {
                shown.gadtools->GT_BeginRefresh(shown.window);
                shown.gadtools->GT_EndRefresh(shown.window, TRUE);
            } else if (messageClass == IDCMP_GADGETUP && address != nullptr) {
                const UWORD id = static_cast<const Gadget *>(address)->GadgetID;
                if (id >= 1 && id <= count) {
                    return AnswerOf(id - 1, count);
                }
            }
        }
    }
}

} // namespace

// The caller's window, its IDCMP classes that would end the request and the easy structure's
// screen and tags are not looked at: the requester opens on the default public screen and ends
// only by a button. When it cannot be shown the answer is 0, as for the rightmost button.
LONG EasyRequestArgs(Window *, const EasyStruct *easyStruct, ULONG *, const APTR args) {
    if (easyStruct == nullptr) {
        return 0;
    }
    Arguments arguments(args);
    const NextArgument next = [&arguments](char) { return arguments.Next(); };
    const std::vector<std::string> lines =
        Split(FormatText(easyStruct->es_TextFormat, next, FormatRules::Lenient), '\n');
    const std::vector<std::string> labels =
        Split(FormatText(easyStruct->es_GadgetFormat, next, FormatRules::Lenient), '|');

    Shown shown;
    shown.screen = shown.intuition->LockPubScreen(nullptr);
    if (shown.screen == nullptr) {
        return 0;
    }
    Window frame{};
    frame.Flags = WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE;
    frame.Title = const_cast<STRPTR>(easyStruct->es_Title);
    FitFrame(frame);
    const int borders = frame.BorderLeft + frame.BorderRight;
    const Layout layout = LayOut(lines, labels, shown.screen->Width - borders);
    const int width = layout.innerWidth + borders;
    const int height = layout.innerHeight + frame.BorderTop + frame.BorderBottom;
    shown.window = shown.intuition->OpenWindowTags(
        nullptr, WA_Left, std::max(0, (shown.screen->Width - width) / 2), WA_Top,
        std::max(0, (shown.screen->Height - height) / 2), WA_Width, width, WA_Height, height,
        WA_Title, easyStruct->es_Title, WA_PubScreen, shown.screen, WA_Flags, frame.Flags, WA_IDCMP,
        IDCMP_REFRESHWINDOW | BUTTONIDCMP, TAG_DONE);
    if (shown.window == nullptr) {
        return 0;
    }
    shown.visualInfo = shown.gadtools->GetVisualInfo(shown.screen, TAG_DONE);
    if (shown.visualInfo == nullptr || !MakeGadgets(shown, lines, labels, layout)) {
        return 0;
    }
    shown.intuition->AddGList(shown.window, shown.gadgets, static_cast<UWORD>(~0), -1, nullptr);
    shown.intuition->RefreshGList(shown.gadgets, shown.window, nullptr, -1);
    shown.gadtools->GT_RefreshWindow(shown.window, nullptr);
    return WaitForButton(shown, labels.size());
}

} // namespace host::intuition
