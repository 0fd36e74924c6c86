// The host's file requester window (host/asl.cpp shows it for AslRequest): its gadgets, laid
// out from one table, the drawer or the volumes its list view shows, and the loop that reads
// its messages until the request is confirmed or cancelled. It is built on the public calls of
// exec, intuition and gadtools, made through the main interfaces the library registry hands out.
#include "host/asl/requester.h"

#include "host/asl/drawers.h"
#include "host/core/libraries.h"
#include "host/exec.h"
#include "host/graphics/canvas.h"

#include <interfaces/exec.h>
#include <interfaces/gadtools.h>
#include <interfaces/intuition.h>
#include <intuition/gadgetclass.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {
namespace {

// ---- the libraries the requester is built on: their main interfaces, from the registry

struct Toolbox {
    ExecIFace *exec = Exec();
    IntuitionIFace *intuition = reinterpret_cast<IntuitionIFace *>(IntuitionMainInterface());
    GadToolsIFace *gadtools = reinterpret_cast<GadToolsIFace *>(GadToolsMainInterface());
};

// What follows a drawer's name in the list, and what stands for the part of a long name that is
// cut so that the mark stays in view.
constexpr std::string_view DrawerMark = " (dir)";
constexpr std::string_view CutMark = "...";

// An entry's label in a list row of the given number of characters. A file's name is cut by the
// row's end like any label; a drawer's is cut before its mark, which tells it from a file.
std::string EntryLabel(const DrawerEntry &entry, size_t columns) {
    if (!entry.drawer || entry.name.back() == ':') {
        return entry.name;
    }
    std::string label = entry.name;
    if (label.size() + DrawerMark.size() > columns &&
        columns > DrawerMark.size() + CutMark.size()) {
        label.resize(columns - DrawerMark.size() - CutMark.size());
        label += CutMark;
    }
    label += DrawerMark;
    return label;
}

// The entries as a list view's labels. The list view keeps pointers into it, so it never moves.
struct LabelList {
    struct List list {};
    std::vector<std::string> texts;
    std::vector<struct Node> nodes;

    LabelList(ExecIFace *exec, const std::vector<DrawerEntry> &entries, size_t columns) {
        exec->NewList(&list);
        texts.reserve(entries.size());
        nodes.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            texts.push_back(EntryLabel(entries[i], columns));
            nodes[i].ln_Name = texts[i].data();
            exec->AddTail(&list, &nodes[i]);
        }
    }
    LabelList(const LabelList &) = delete;
    LabelList &operator=(const LabelList &) = delete;
};

// ---- the requester window

enum GadgetId : UWORD {
    EntriesId = 1,
    DrawerId,
    FileId,
    OkId,
    VolumesId,
    ParentId,
    CancelId,
    GadgetIdEnd,
};

enum class Outcome { Going, Confirmed, Cancelled };

constexpr int Margin = 6;
constexpr int Gap = 4;
constexpr int RowHeight = 16;
// The list's rows get a gap of this many pixels, so that they do not run into each other, and
// its scroller this width. Its labels start 4 pixels into the box and end 4 before the scroller.
constexpr LONG ListSpacing = 2;
constexpr LONG ListScrollWidth = 16;
constexpr int ListTextMargins = 8;
constexpr int FieldLabelWidth = 56; // "Drawer" and a gap
constexpr int WindowWidth = 340;
constexpr int WindowHeight = 300;
// The fields take any path the host can name, so that a drawer deep in the tree is shown whole;
// the requester does not go into a drawer whose path would not fit.
constexpr LONG FieldMaxChars = PATH_MAX;
constexpr UWORD TabCode = 0x09;                 // a string gadget left with Tab instead of Return
constexpr UWORD EscapeCode = 0x1B;              // IDCMP_VANILLAKEY of Escape: cancel
constexpr uint64_t DoubleClickMicros = 1000000; // the longest wait for the second click

// Where a gadget stands across the inner area: the whole width between the margins, right of
// the field labels, or one of the button columns, which share the width evenly.
enum class Across { Whole, Field, Button };
// And down it, laid out from the bottom up: the buttons, the File and Drawer fields, and the
// list view taking what is left above them.
enum class Down { Rest, Drawer, File, Buttons };

struct RequesterGadget {
    GadgetId id;
    ULONG kind;
    const char *label;
    ULONG place; // where the label goes
    Across across;
    int column; // a button's column, from the left
    Down down;
    bool filesOnly;                   // left out when only drawers are asked for
    std::string FileRequest::*starts; // what a string gadget starts with; none is empty
};

// The gadgets in the order they are made, which is their order in the window.
/* clang-format off */
constexpr RequesterGadget RequesterGadgetTable[] = {
    // ID       kind           label      label place     across          column  down           files only  starts with
    {EntriesId, LISTVIEW_KIND, nullptr,   0,              Across::Whole,  0,      Down::Rest,    false,      nullptr},
    {DrawerId,  STRING_KIND,   "Drawer",  PLACETEXT_LEFT, Across::Field,  0,      Down::Drawer,  false,      nullptr},
    {FileId,    STRING_KIND,   "File",    PLACETEXT_LEFT, Across::Field,  0,      Down::File,    true,       &FileRequest::initialFile},
    {OkId,      BUTTON_KIND,   "OK",      PLACETEXT_IN,   Across::Button, 0,      Down::Buttons, false,      nullptr},
    {VolumesId, BUTTON_KIND,   "Volumes", PLACETEXT_IN,   Across::Button, 1,      Down::Buttons, false,      nullptr},
    {ParentId,  BUTTON_KIND,   "Parent",  PLACETEXT_IN,   Across::Button, 2,      Down::Buttons, false,      nullptr},
    {CancelId,  BUTTON_KIND,   "Cancel",  PLACETEXT_IN,   Across::Button, 3,      Down::Buttons, false,      nullptr},
};
/* clang-format on */
static_assert(std::size(RequesterGadgetTable) == GadgetIdEnd - 1, "a row for every gadget ID");
static_assert(RequesterGadgetTable[0].id == EntriesId, "the list view's row comes first");

constexpr int CountButtonColumns() {
    int columns = 0;
    for (const RequesterGadget &gadget : RequesterGadgetTable) {
        columns += gadget.across == Across::Button ? 1 : 0;
    }
    return columns;
}
constexpr int ButtonColumns = CountButtonColumns();

struct Box {
    int left;
    int top;
    int width;
    int height;
};

Box PlaceGadget(const RequesterGadget &gadget, int innerWidth, int innerHeight, bool drawersOnly) {
    const int buttonsTop = innerHeight - Margin - RowHeight;
    const int fileTop = buttonsTop - Gap - RowHeight;
    const int drawerTop = (drawersOnly ? buttonsTop : fileTop) - Gap - RowHeight;
    const int fieldLeft = Margin + FieldLabelWidth;
    const int buttonWidth = (innerWidth - 2 * Margin - (ButtonColumns - 1) * Gap) / ButtonColumns;
    Box box{};
    switch (gadget.across) {
    case Across::Whole:
        box.left = Margin;
        box.width = innerWidth - 2 * Margin;
        break;
    case Across::Field:
        box.left = fieldLeft;
        box.width = innerWidth - fieldLeft - Margin;
        break;
    case Across::Button:
        box.left = Margin + gadget.column * (buttonWidth + Gap);
        box.width = buttonWidth;
        break;
    }
    box.height = RowHeight;
    switch (gadget.down) {
    case Down::Rest:
        box.top = Margin;
        box.height = drawerTop - Gap - Margin;
        break;
    case Down::Drawer:
        box.top = drawerTop;
        break;
    case Down::File:
        box.top = fileTop;
        break;
    case Down::Buttons:
        box.top = buttonsTop;
        break;
    }
    return box;
}

// When a message was sent, from its time stamp.
uint64_t MicrosOf(const struct IntuiMessage &message) {
    return uint64_t(message.Seconds) * 1000000 + message.Micros;
}

class RequesterWindow {
public:
    RequesterWindow(Toolbox &toolbox, FileRequest &request) : tools_(toolbox), request_(request) {}
    ~RequesterWindow();
    RequesterWindow(const RequesterWindow &) = delete;
    RequesterWindow &operator=(const RequesterWindow &) = delete;

    bool Open();
    bool Run();

private:
    bool MakeGadgets();
    void Show(std::optional<std::string> drawer);
    std::string FieldText(struct Gadget *field);
    void SetFieldText(struct Gadget *field, const std::string &text);
    Outcome EntryClicked(UWORD index, uint64_t when);
    void GoToTypedDrawer(bool keepTyped);
    Outcome Confirm();
    Outcome Handle(ULONG messageClass, UWORD code, APTR address, uint64_t when);

    Toolbox &tools_;
    FileRequest &request_;
    struct Screen *screen_ = nullptr;
    struct Window *window_ = nullptr;
    APTR visualInfo_ = nullptr;
    struct Gadget *gadgets_ = nullptr;
    struct Gadget *gadgetOf_[GadgetIdEnd] = {}; // by ID; none for a gadget left out

    std::optional<std::string> place_; // the drawer shown; nothing while the volumes are
    std::vector<DrawerEntry> entries_;
    std::unique_ptr<LabelList> labels_;
    size_t columns_ = 0;     // the characters a row of the list shows
    int clicked_ = -1;       // the entry clicked last, for the second click that opens it
    uint64_t clickedAt_ = 0; // and when, from its message
};

RequesterWindow::~RequesterWindow() {
    // The window goes first: it must not show gadgets or labels that are about to be freed.
    if (window_ != nullptr) {
        tools_.intuition->CloseWindow(window_);
    }
    if (gadgets_ != nullptr) {
        tools_.gadtools->FreeGadgets(gadgets_);
    }
    if (visualInfo_ != nullptr) {
        tools_.gadtools->FreeVisualInfo(visualInfo_);
    }
    if (screen_ != nullptr) {
        tools_.intuition->UnlockPubScreen(nullptr, screen_);
    }
}

bool RequesterWindow::Open() {
    screen_ = tools_.intuition->LockPubScreen(nullptr);
    if (screen_ == nullptr) {
        return false;
    }
    int width = std::min<int>(WindowWidth, screen_->Width);
    int height = std::min<int>(WindowHeight, screen_->Height);
    window_ = tools_.intuition->OpenWindowTags(
        nullptr, WA_Left, (screen_->Width - width) / 2, WA_Top, (screen_->Height - height) / 2,
        WA_Width, width, WA_Height, height, WA_Title,
        request_.title ? request_.title->c_str() : nullptr, WA_PubScreen, screen_, WA_Flags,
        WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE,
        WA_IDCMP,
        IDCMP_CLOSEWINDOW | IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY | LISTVIEWIDCMP | STRINGIDCMP |
            BUTTONIDCMP,
        TAG_DONE);
    if (window_ == nullptr) {
        return false;
    }
    visualInfo_ = tools_.gadtools->GetVisualInfo(screen_, TAG_DONE);
    if (visualInfo_ == nullptr || !MakeGadgets()) {
        return false;
    }
    tools_.intuition->AddGList(window_, gadgets_, static_cast<UWORD>(~0), -1, nullptr);
    tools_.intuition->RefreshGList(gadgets_, window_, nullptr, -1);
    tools_.gadtools->GT_RefreshWindow(window_, nullptr);
    Show(StartingDrawer(request_.initialDrawer));
    return true;
}

bool RequesterWindow::MakeGadgets() {
    struct Gadget *previous = tools_.gadtools->CreateContext(&gadgets_);
    const Box list = PlaceGadget(RequesterGadgetTable[0], window_->GZZWidth, window_->GZZHeight,
                                 request_.drawersOnly);
    columns_ = static_cast<size_t>(std::max(
        0, (list.width - static_cast<int>(ListScrollWidth) - ListTextMargins) / FontWidth));
    labels_ = std::make_unique<LabelList>(tools_.exec, entries_, columns_);
    for (const RequesterGadget &gadget : RequesterGadgetTable) {
        if (gadget.filesOnly && request_.drawersOnly) {
            continue;
        }
        const Box box =
            PlaceGadget(gadget, window_->GZZWidth, window_->GZZHeight, request_.drawersOnly);
        struct NewGadget ng {};
        ng.ng_LeftEdge = static_cast<WORD>(box.left);
        ng.ng_TopEdge = static_cast<WORD>(box.top);
        ng.ng_Width = static_cast<WORD>(box.width);
        ng.ng_Height = static_cast<WORD>(box.height);
        ng.ng_GadgetText = const_cast<STRPTR>(gadget.label);
        ng.ng_GadgetID = gadget.id;
        ng.ng_Flags = gadget.place;
        ng.ng_VisualInfo = visualInfo_;
        switch (gadget.kind) {
        case LISTVIEW_KIND:
            previous = tools_.gadtools->CreateGadget(
                gadget.kind, previous, &ng, GTLV_Labels, &labels_->list, GTLV_ShowSelected, nullptr,
                GTLV_ScrollWidth, ListScrollWidth, LAYOUTA_Spacing, ListSpacing, TAG_DONE);
            break;
        case STRING_KIND: {
            const char *text = gadget.starts != nullptr ? (request_.*gadget.starts).c_str() : "";
            previous = tools_.gadtools->CreateGadget(gadget.kind, previous, &ng, GTST_String, text,
                                                     GTST_MaxChars, FieldMaxChars, TAG_DONE);
            break;
        }
        default:
            previous = tools_.gadtools->CreateGadget(gadget.kind, previous, &ng, TAG_DONE);
            break;
        }
        gadgetOf_[gadget.id] = previous;
    }
    // A failure anywhere leaves previous NULL from there on.
    return previous != nullptr;
}

// Shows a drawer's entries, or the volumes for nothing. A drawer whose path the Drawer field
// could not hold whole is not gone into: the field would name another drawer.
void RequesterWindow::Show(std::optional<std::string> drawer) {
    if (drawer && drawer->size() > static_cast<size_t>(FieldMaxChars)) {
        return;
    }
    place_ = std::move(drawer);
    entries_ = place_ ? ListDrawer(*place_, request_.drawersOnly) : ListVolumeEntries();
    clicked_ = -1;
    // The new labels are in place before the old ones go.
    auto labels = std::make_unique<LabelList>(tools_.exec, entries_, columns_);
    tools_.gadtools->GT_SetGadgetAttrs(gadgetOf_[EntriesId], window_, nullptr, GTLV_Labels,
                                       &labels->list, GTLV_Top, 0, GTLV_Selected, ~0, TAG_DONE);
    labels_ = std::move(labels);
    SetFieldText(gadgetOf_[DrawerId], place_.value_or(""));
}

std::string RequesterWindow::FieldText(struct Gadget *field) {
    STRPTR text = nullptr;
    tools_.gadtools->GT_GetGadgetAttrs(field, window_, nullptr, GTST_String, &text, TAG_DONE);
    return text != nullptr ? text : "";
}

void RequesterWindow::SetFieldText(struct Gadget *field, const std::string &text) {
    tools_.gadtools->GT_SetGadgetAttrs(field, window_, nullptr, GTST_String, text.c_str(),
                                       TAG_DONE);
}

// The first click selects an entry (a file goes into the File field); a second click on the
// same entry soon after opens the drawer or picks the file. A later one counts as a first again.
Outcome RequesterWindow::EntryClicked(UWORD index, uint64_t when) {
    if (index >= entries_.size()) {
        return Outcome::Going;
    }
    const DrawerEntry entry = entries_[index];
    const bool again =
        clicked_ == index && when >= clickedAt_ && when - clickedAt_ <= DoubleClickMicros;
    clicked_ = index;
    clickedAt_ = when;
    if (!entry.drawer) {
        SetFieldText(gadgetOf_[FileId], entry.name);
        return again ? Confirm() : Outcome::Going;
    }
    if (again) {
        Show(place_ ? ChildPath(*place_, entry.name) : entry.name);
    }
    return Outcome::Going;
}

// Leaving the Drawer field lists the drawer typed. One that does not exist leaves the list as it
// is; Return puts the field back at the drawer listed, Tab keeps what was typed, to be mended.
void RequesterWindow::GoToTypedDrawer(bool keepTyped) {
    std::string typed = FieldText(gadgetOf_[DrawerId]);
    if (IsDrawer(typed)) {
        Show(typed);
    } else if (!keepTyped) {
        SetFieldText(gadgetOf_[DrawerId], place_.value_or(""));
    }
}

// What the request gives back is what its two fields hold as it closes: a drawer typed there
// without Return is the drawer confirmed, whether or not it exists, as on the platform.
Outcome RequesterWindow::Confirm() {
    request_.drawer = FieldText(gadgetOf_[DrawerId]);
    request_.file = gadgetOf_[FileId] != nullptr ? FieldText(gadgetOf_[FileId]) : "";
    return Outcome::Confirmed;
}

Outcome RequesterWindow::Handle(ULONG messageClass, UWORD code, APTR address, uint64_t when) {
    if (messageClass == IDCMP_CLOSEWINDOW ||
        (messageClass == IDCMP_VANILLAKEY && code == EscapeCode)) {
        return Outcome::Cancelled;
    }
    if (messageClass != IDCMP_GADGETUP || address == nullptr) {
        return Outcome::Going;
    }
    switch (static_cast<const struct Gadget *>(address)->GadgetID) {
    case EntriesId:
        return EntryClicked(code, when);
    case DrawerId:
        GoToTypedDrawer(code == TabCode);
        return Outcome::Going;
    case FileId:
        return code == TabCode ? Outcome::Going : Confirm();
    case OkId:
        return Confirm();
    case VolumesId:
        Show(std::nullopt);
        return Outcome::Going;
    case ParentId:
        if (place_) {
            Show(ParentPath(*place_));
        }
        return Outcome::Going;
    case CancelId:
        return Outcome::Cancelled;
    default:
        return Outcome::Going;
    }
}

// Only this window's port is read: the caller's windows keep their messages until it returns.
bool RequesterWindow::Run() {
    const ULONG signal = 1UL << window_->UserPort->mp_SigBit;
    for (;;) {
        tools_.exec->Wait(signal);
        while (struct IntuiMessage *message = tools_.gadtools->GT_GetIMsg(window_->UserPort)) {
            const ULONG messageClass = message->Class;
            const UWORD code = message->Code;
            const APTR address = message->IAddress;
            const uint64_t when = MicrosOf(*message);
            tools_.gadtools->GT_ReplyIMsg(message);
            if (messageClass == IDCMP_REFRESHWINDOW) {
                tools_.gadtools->GT_BeginRefresh(window_);
                tools_.gadtools->GT_EndRefresh(window_, TRUE);
                continue;
            }
            Outcome outcome = Handle(messageClass, code, address, when);
            if (outcome != Outcome::Going) {
                return outcome == Outcome::Confirmed;
            }
        }
    }
}

} // namespace

bool RunFileRequester(FileRequest &request) {
    Toolbox toolbox;
    RequesterWindow window(toolbox, request);
    return window.Open() && window.Run();
}

} // namespace host
