// The fixture of the host's GadTools tests: a context with a visual information, gadgets made
// on it, a site that records what they report, and the calls the tests drive them with.
#pragma once

#include "host/gadget_class.h"
#include "host/gadtools.h"
#include "host/libraries.h"

#include <interfaces/gadtools.h>
#include <intuition/gadgetclass.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gadtools_testing {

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

} // namespace gadtools_testing
