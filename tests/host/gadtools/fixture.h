// The fixture of the host's GadTools tests: a context with a visual information, gadgets made
// on it, a site that records what they report, the calls the tests drive them with, and a
// gadget's drawing read back.
#pragma once

#include "host/core/libraries.h"
#include "host/gadtools.h"
#include "host/intuition/gadget_class.h"

#include <interfaces/gadtools.h>
#include <intuition/gadgetclass.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gadtools_testing {

// Labels for the cycle and MX gadgets.
const char *const Colours[] = {"Red", "Green", "Blue", nullptr};

inline struct GadToolsIFace *GT() {
    return reinterpret_cast<struct GadToolsIFace *>(host::GadToolsMainInterface());
}

// Records what a gadget reports while it handles input.
class RecordingSite : public host::GadgetSite {
public:
    struct Report {
        ULONG idcmpClass;
        UWORD code;
    };
    struct Window *window() override {
        return nullptr;
    }
    void Report(ULONG idcmpClass, UWORD code) override { reports.push_back({idcmpClass, code}); }
    void Redraw() override { ++redraws; }

    std::vector<struct Report> reports;
    int redraws = 0;
};

// A List of "Entry 0", "Entry 1", ... as a caller of a list view keeps one.
struct Entries {
    explicit Entries(int count) : names(count), nodes(count) {
        struct Node *tail = reinterpret_cast<struct Node *>(&list.lh_Tail);
        struct Node *head = reinterpret_cast<struct Node *>(&list);
        for (int i = 0; i < count; ++i) {
            names[i] = "Entry " + std::to_string(i);
            nodes[i].ln_Name = names[i].data();
            nodes[i].ln_Pred = i == 0 ? head : &nodes[i - 1];
            nodes[i].ln_Succ = i == count - 1 ? tail : &nodes[i + 1];
        }
        list.lh_Head = count > 0 ? &nodes[0] : tail;
        list.lh_TailPred = count > 0 ? &nodes[count - 1] : head;
    }
    Entries(const Entries &) = delete;
    Entries &operator=(const Entries &) = delete;

    struct List list {};
    std::vector<std::string> names;
    std::vector<struct Node> nodes;
};

// One context with gadgets built on it, freed at the end of each test.
class GadToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gadgetsBefore_ = host::GadToolsGadgetCount();
        GT()->CreateContext(&context_);
        ASSERT_NE(context_, nullptr);
        last_ = context_;
        visualInfo_ = GT()->GetVisualInfo(&screen_, TAG_DONE);
        ASSERT_NE(visualInfo_, nullptr);
    }
    void TearDown() override {
        GT()->FreeGadgets(context_);
        GT()->FreeVisualInfo(visualInfo_);
        EXPECT_EQ(host::GadToolsGadgetCount(), gadgetsBefore_);
    }

    template <typename... Tags>
    struct Gadget *Make(ULONG kind, int width, int height, const char *label, Tags... tags) {
        struct NewGadget ng {};
        ng.ng_LeftEdge = 50;
        ng.ng_TopEdge = 10;
        ng.ng_Width = static_cast<WORD>(width);
        ng.ng_Height = static_cast<WORD>(height);
        ng.ng_GadgetText = const_cast<STRPTR>(label);
        ng.ng_GadgetID = 7;
        ng.ng_VisualInfo = visualInfo_;
        struct Gadget *gadget = GT()->CreateGadget(kind, last_, &ng, tags...);
        EXPECT_NE(gadget, nullptr);
        last_ = gadget;
        return gadget;
    }

    struct Gadget *MakeA(ULONG kind, int width, int height, const char *label,
                         const struct TagItem *tags, ULONG flags = 0) {
        struct NewGadget ng {};
        ng.ng_Flags = flags;
        ng.ng_LeftEdge = 50;
        ng.ng_TopEdge = 30;
        ng.ng_Width = static_cast<WORD>(width);
        ng.ng_Height = static_cast<WORD>(height);
        ng.ng_GadgetText = const_cast<STRPTR>(label);
        ng.ng_GadgetID = 7;
        ng.ng_VisualInfo = visualInfo_;
        struct Gadget *gadget = GT()->CreateGadgetA(kind, last_, &ng, tags);
        EXPECT_NE(gadget, nullptr);
        last_ = gadget;
        return gadget;
    }

    // The pens of the gadget drawn alone on the background of a 320 x 200 canvas.
    static std::vector<uint8_t> Pens(struct Gadget *gadget) {
        host::PixelBuffer pixels{320, 200, std::vector<uint8_t>(320 * 200, host::BackgroundPen)};
        host::Canvas canvas{&pixels, 0, 0, {0, 0, 320, 200}};
        ClassOf(gadget).Render(gadget, canvas);
        return pixels.pens;
    }

    // Where the gadget, drawn alone, draws outside its box: "above", "below", "left" and
    // "right", in that order, joined by blanks.
    static std::string DrawnOutside(struct Gadget *gadget) {
        const std::vector<uint8_t> pens = Pens(gadget);
        bool sides[4] = {false, false, false, false};
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (pens[y * 320 + x] == host::BackgroundPen) {
                    continue;
                }
                sides[0] |= y < gadget->TopEdge;
                sides[1] |= y >= gadget->TopEdge + gadget->Height;
                sides[2] |= x < gadget->LeftEdge;
                sides[3] |= x >= gadget->LeftEdge + gadget->Width;
            }
        }
        const char *const names[] = {"above", "below", "left", "right"};
        std::string out;
        for (int i = 0; i < 4; ++i) {
            if (!sides[i]) {
                continue;
            }
            // Appended piece by piece: a temporary string added to "" trips GCC 12's
            // -Wrestrict in an optimised build.
            if (!out.empty()) {
                out += ' ';
            }
            out += names[i];
        }
        return out;
    }

    static host::GadgetClass &ClassOf(struct Gadget *gadget) {
        host::GadgetClass *implementation = host::GadgetClassOf(gadget);
        EXPECT_NE(implementation, nullptr);
        return *implementation;
    }
    static nlohmann::json Dump(struct Gadget *gadget) {
        nlohmann::json out;
        ClassOf(gadget).Describe(gadget, out);
        return out;
    }
    // A press and a release at (x, y) of the gadget.
    static void Click(struct Gadget *gadget, RecordingSite &site, int x, int y,
                      bool shift = false) {
        host::PointerEvent event{x, y, shift};
        ClassOf(gadget).PointerDown(gadget, site, event);
        ClassOf(gadget).PointerUp(gadget, site, event,
                                  x >= 0 && y >= 0 && x < gadget->Width && y < gadget->Height);
    }
    static host::KeyResult Type(struct Gadget *gadget, RecordingSite &site,
                                const std::string &text) {
        host::KeyResult result = host::KeyResult::Ignored;
        for (char c : text) {
            result = ClassOf(gadget).Key(gadget, site, {host::KeyPress::Key::Character, c, false});
        }
        return result;
    }
    static host::KeyResult Press(struct Gadget *gadget, RecordingSite &site,
                                 host::KeyPress::Key key, bool shift = false) {
        return ClassOf(gadget).Key(gadget, site, {key, 0, shift});
    }
    static LONG GetLong(struct Gadget *gadget, Tag tag) {
        LONG value = -12345;
        EXPECT_EQ(GT()->GT_GetGadgetAttrs(gadget, nullptr, nullptr, tag, &value, TAG_DONE), 1);
        return value;
    }
    static std::string GetString(struct Gadget *gadget) {
        STRPTR text = nullptr;
        EXPECT_EQ(GT()->GT_GetGadgetAttrs(gadget, nullptr, nullptr, GTST_String, &text, TAG_DONE),
                  1);
        return text != nullptr ? text : "(null)";
    }

    struct Screen screen_ {};
    APTR visualInfo_ = nullptr;
    struct Gadget *context_ = nullptr;
    struct Gadget *last_ = nullptr;
    int gadgetsBefore_ = 0;
};

// A gadget of the fixture drawn on the background, read back relative to the gadget.
class Drawing {
public:
    explicit Drawing(struct Gadget *gadget) : gadget_(gadget) {
        host::Canvas canvas{&pixels_, 0, 0, {0, 0, pixels_.width, pixels_.height}};
        host::GadgetClassOf(gadget)->Render(gadget, canvas);
    }
    const std::vector<uint8_t> &pens() const { return pixels_.pens; }
    uint8_t At(int x, int y) const {
        return pixels_.pens[size_t(gadget_->TopEdge + y) * pixels_.width + gadget_->LeftEdge + x];
    }
    // Where the knob starts: the first lit pixel along the axis past the frame's edge at 0, on
    // the line across it at across.
    int KnobStart(int across, bool vertical) const {
        for (int at = 1; at < (vertical ? gadget_->Height : gadget_->Width); ++at) {
            if (At(vertical ? across : at, vertical ? at : across) == host::ShinePen) {
                return at;
            }
        }
        return -1;
    }
    // Where the knob ends: its first dark pixel along the axis, its far edge.
    int KnobEnd(int across, bool vertical) const {
        const int length = vertical ? gadget_->Height : gadget_->Width;
        for (int at = KnobStart(across, vertical); at > 0 && at < length; ++at) {
            if (At(vertical ? across : at, vertical ? at : across) == host::ShadowPen) {
                return at;
            }
        }
        return -1;
    }

private:
    struct Gadget *gadget_;
    host::PixelBuffer pixels_{320, 200, std::vector<uint8_t>(320 * 200, host::BackgroundPen)};
};

} // namespace gadtools_testing
