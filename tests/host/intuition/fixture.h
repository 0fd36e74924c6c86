// The fixture of the host's intuition tests: windows opened on a headless screen and closed
// after each test, a small gadget class that writes down what reached it, and a window with
// three such gadgets for the tests of gadget routing.
#pragma once

#include "host/core/libraries.h"
#include "host/intuition.h"
#include "host/intuition/gadget_class.h"
#include "tests/support/headless_screen.h"

#include <gtest/gtest.h>
#include <interfaces/intuition.h>
#include <nlohmann/json.hpp>
#include <proto/exec.h>

#include <cstdint>
#include <string>
#include <vector>

namespace intuition_testing {

inline IntuitionIFace *Intuition() {
    return reinterpret_cast<IntuitionIFace *>(host::IntuitionMainInterface());
}

// A gadget that paints its box in one pen and writes down what reached it.
class TestGadget final : public host::GadgetClass {
public:
    explicit TestGadget(bool takesKeys = false) : takesKeys_(takesKeys) {}

    void Render(const Gadget *gadget, const host::Canvas &canvas) override {
        host::FillRect(canvas, gadget->LeftEdge, gadget->TopEdge,
                       gadget->LeftEdge + gadget->Width - 1, gadget->TopEdge + gadget->Height - 1,
                       host::FillPen);
    }
    void PointerDown(Gadget *, host::GadgetSite &site, const host::PointerEvent &event) override {
        Note("down " + std::to_string(event.x) + "," + std::to_string(event.y) +
             (event.shift ? " shift" : ""));
        site.Report(IDCMP_GADGETDOWN, 1);
    }
    void PointerUp(Gadget *, host::GadgetSite &site, const host::PointerEvent &,
                   bool inside) override {
        Note(inside ? "up inside" : "up outside");
        if (inside) {
            site.Report(IDCMP_GADGETUP, 2);
        }
    }
    void Tick(Gadget *, host::GadgetSite &, const host::PointerEvent &event) override {
        Note("tick " + std::to_string(event.x) + "," + std::to_string(event.y));
    }
    bool TakesKeys() const override { return takesKeys_; }
    void GainFocus(Gadget *, host::GadgetSite &) override { Note("focus"); }
    void LoseFocus(Gadget *, host::GadgetSite &) override { Note("blur"); }
    host::KeyResult Key(Gadget *, host::GadgetSite &, const host::KeyPress &key) override {
        switch (key.key) {
        case host::KeyPress::Key::Return:
            Note("return");
            return host::KeyResult::EndEdit;
        case host::KeyPress::Key::Tab:
            Note(key.shift ? "shift tab" : "tab");
            return key.shift ? host::KeyResult::PreviousField : host::KeyResult::NextField;
        default:
            Note(std::string("key ") + key.character);
            return host::KeyResult::Handled;
        }
    }
    void Describe(const Gadget *, nlohmann::json &out) const override { out["kind"] = "test"; }

    std::vector<std::string> calls;

private:
    void Note(const std::string &call) { calls.push_back(call); }
    bool takesKeys_;
};

struct Taken {
    ULONG cls;
    UWORD code;
    APTR address;
    WORD mouseX;
    WORD mouseY;
};

// Takes and replies every message queued in a port.
inline std::vector<Taken> TakeAll(MsgPort *port) {
    std::vector<Taken> taken;
    while (Message *message = IExec->GetMsg(port)) {
        auto *im = reinterpret_cast<IntuiMessage *>(message);
        taken.push_back({im->Class, im->Code, im->IAddress, im->MouseX, im->MouseY});
        IExec->ReplyMsg(message);
    }
    return taken;
}

class IntuitionTest : public testing_support::HeadlessScreenTest {
protected:
    void TearDown() override {
        for (Window *window : opened_) {
            Intuition()->CloseWindow(window);
        }
        HeadlessScreenTest::TearDown();
    }

    Window *Open(LONG left, LONG top, LONG width, LONG height, ULONG flags, ULONG idcmp,
                 const char *title = nullptr) {
        Window *window = Intuition()->OpenWindowTags(
            nullptr, WA_Title, title, WA_Left, left, WA_Top, top, WA_Width, width, WA_Height,
            height, WA_Flags, flags, WA_IDCMP, idcmp, TAG_DONE);
        if (window != nullptr) {
            opened_.push_back(window);
        }
        return window;
    }
    void Close(Window *window) {
        std::erase(opened_, window);
        Intuition()->CloseWindow(window);
    }
    static uint8_t ScreenPen(int x, int y) {
        const host::PixelBuffer &screen = host::ComposeScreen();
        return screen.pens[size_t(y) * screen.width + x];
    }
    static void Click(int x, int y, bool shift = false) {
        host::PointerMove(x, y);
        host::PointerPress(x, y, shift);
        host::PointerRelease(x, y, shift);
    }

    std::vector<Window *> opened_;
};

constexpr ULONG Frame = WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET;

class GadgetRouting : public IntuitionTest {
protected:
    void SetUp() override {
        IntuitionTest::SetUp();
        window_ = Open(100, 100, 300, 200, Frame | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE,
                       IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEBUTTONS);
        ASSERT_NE(window_, nullptr);
        const Gadget boxes[] = {
            {nullptr, 10, 10, 40, 20, 0, 0, 0, {}, {}, {}, 0, {}, 1, {}},
            {nullptr, 10, 40, 40, 20, 0, 0, 0, {}, {}, {}, 0, {}, 2, {}},
            {nullptr, 10, 70, 40, 20, 0, 0, 0, {}, {}, {}, 0, {}, 3, {}},
        };
        for (int i = 0; i < 3; i++) {
            gadgets_[i] = boxes[i];
            gadgets_[i].NextGadget = i < 2 ? &gadgets_[i + 1] : nullptr;
        }
        // The two fields are in the window's Tab cycle.
        gadgets_[1].Flags = GFLG_TABCYCLE;
        gadgets_[2].Flags = GFLG_TABCYCLE;
        host::SetGadgetClass(&gadgets_[0], &button_);
        host::SetGadgetClass(&gadgets_[1], &field_);
        host::SetGadgetClass(&gadgets_[2], &otherField_);
        Intuition()->AddGList(window_, gadgets_, 0, -1, nullptr);
        Intuition()->RefreshGList(gadgets_, window_, nullptr, -1);
        TakeAll(window_->UserPort);
    }
    void TearDown() override {
        for (const Gadget &gadget : gadgets_) {
            host::SetGadgetClass(&gadget, nullptr);
        }
        IntuitionTest::TearDown();
    }
    // Screen coordinates of a point of the inner area.
    int X(int innerX) const { return window_->LeftEdge + window_->BorderLeft + innerX; }
    int Y(int innerY) const { return window_->TopEdge + window_->BorderTop + innerY; }

    Window *window_ = nullptr;
    Gadget gadgets_[3]{};
    TestGadget button_;
    TestGadget field_{true};
    TestGadget otherField_{true};
};

} // namespace intuition_testing
