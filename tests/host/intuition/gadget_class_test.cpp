// Tests of host/intuition/gadget_class.cpp, the one registry of gadgets: a library's record of a
// gadget lives exactly as long as its entry, a class is found while bound, and a gadget unbound
// while it was pressed or held the keyboard gets no more input.
#include "tests/host/intuition/fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using intuition_testing::Frame;
using intuition_testing::IntuitionTest;
using intuition_testing::TestGadget;

// A library's record of a gadget that says when it goes.
class NotedRecord final : public host::GadgetRecord {
public:
    explicit NotedRecord(bool *gone) : gone_(gone) {}
    ~NotedRecord() override { *gone_ = true; }

private:
    bool *gone_;
};

TEST(GadgetRegistryTest, ARecordLivesUntilItsGadgetIsUnboundAndOnlyRecordsAreCounted) {
    const int before = host::GadgetRecordCount();
    Gadget made{};  // entered by a library, with its record
    Gadget own{};   // a program's own gadget: a class and no record
    Gadget never{}; // never entered
    TestGadget implementation;
    bool gone = false;

    host::AddGadgetRecord(&made, std::make_unique<NotedRecord>(&gone));
    host::GadgetRecord *record = host::GadgetRecordOf(&made);
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(host::GadgetClassOf(&made), nullptr) << "no class until one is bound";
    host::SetGadgetClass(&made, &implementation);
    host::SetGadgetClass(&own, &implementation);
    EXPECT_EQ(host::GadgetRecordOf(&made), record) << "binding keeps the record";
    EXPECT_EQ(host::GadgetClassOf(&made), &implementation);
    EXPECT_EQ(host::GadgetClassOf(&own), &implementation);
    EXPECT_EQ(host::GadgetRecordOf(&own), nullptr);
    EXPECT_EQ(host::GadgetClassOf(&never), nullptr);
    EXPECT_EQ(host::GadgetRecordOf(&never), nullptr);
    EXPECT_EQ(host::GadgetRecordCount(), before + 1);
    EXPECT_TRUE(
        host::AnyGadgetRecord([record](const host::GadgetRecord *r) { return r == record; }));

    host::SetGadgetClass(&own, nullptr);
    EXPECT_FALSE(gone);
    host::SetGadgetClass(&made, nullptr);
    EXPECT_TRUE(gone) << "unbinding lets the record go";
    EXPECT_EQ(host::GadgetRecordOf(&made), nullptr);
    EXPECT_EQ(host::GadgetClassOf(&made), nullptr);
    EXPECT_EQ(host::GadgetClassOf(&own), nullptr);
    EXPECT_EQ(host::GadgetRecordCount(), before);
    EXPECT_FALSE(
        host::AnyGadgetRecord([record](const host::GadgetRecord *r) { return r == record; }));
}

// A gadget freed while the user still has it is forgotten: when a new gadget takes its place
// (GadTools reuses the memory), the release of the old press and the keys typed after are not
// the new one's.
TEST_F(IntuitionTest, AGadgetUnboundLosesThePressAndTheKeyboard) {
    Window *window = Open(100, 100, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_GADGETUP);
    ASSERT_NE(window, nullptr);
    Gadget field{};
    field.LeftEdge = 20;
    field.TopEdge = 20;
    field.Width = 40;
    field.Height = 20;
    TestGadget oldField(true);
    host::SetGadgetClass(&field, &oldField);
    intuition_testing::Intuition()->AddGList(window, &field, 0, -1, nullptr);
    const int x = window->LeftEdge + 30;
    const int y = window->TopEdge + 25;

    host::PointerMove(x, y);
    host::PointerPress(x, y, false);
    ASSERT_EQ(oldField.calls, (std::vector<std::string>{"down 10,5", "focus"}));
    host::SetGadgetClass(&field, nullptr);
    TestGadget newField(true);
    host::SetGadgetClass(&field, &newField);
    host::PointerRelease(x, y, false);
    host::KeyDown({host::KeyPress::Key::Character, 'x', false});
    EXPECT_EQ(newField.calls, std::vector<std::string>{});
    host::SetGadgetClass(&field, nullptr);
    window->FirstGadget = nullptr;
}

} // namespace
