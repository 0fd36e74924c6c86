// Runs the window of every gadget kind headless and plays the mouse and the keyboard on each
// kind: what the program was sent comes back on its standard output, what the gadgets show comes
// back in the screen dump. Positions come from a first run's dump.
#include "tests/support/process.h"
#include "tests/support/screen.h"
#include "tests/toolkit/gadget_window_ids.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::RunProcess;

// What the toolkit's builders fix, which the dump does not show: the MX buttons' spacing, the
// scroller's arrow width, and a list view row (the host font's eight pixels and the spacing of
// one) and the palette's indicator height.
constexpr int MxSpacing = 4;
constexpr int ScrollerArrowWidth = 13;
constexpr int ListRowHeight = 9;
constexpr int PaletteIndicatorHeight = 15;

// Between two rows of a run: a click beside every gadget takes the keyboard from any field,
// and the typed bar then reaches the window itself.
const std::string RowEnd = "VANILLAKEY gadget 0 code 124\n";
const std::string Closed = "CLOSEWINDOW gadget 0 code 0\n";

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width - 1; }
    int bottom() const { return top + height - 1; }
};

Box BoxOf(const json &record) {
    return {record.at("left"), record.at("top"), record.at("width"), record.at("height")};
}

std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

std::string Middle(const Box &box) {
    return At(box.left + box.width / 2, box.top + box.height / 2);
}

std::string Event(const char *name, int id, int code) {
    return std::string(name) + " gadget " + std::to_string(id) + " code " + std::to_string(code) +
           "\n";
}
std::string Up(int id, int code) {
    return Event("GADGETUP", id, code);
}
std::string Down(int id, int code) {
    return Event("GADGETDOWN", id, code);
}
std::string Moved(int id, int code) {
    return Event("MOUSEMOVE", id, code);
}

// One step of a run: its script lines, the events they send and what the gadget then holds.
struct Row {
    const char *name;
    std::vector<std::string> script;
    std::string events;
    int id;
    json state; // entries the gadget's dump record must have
};

class GadgetWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ =
            new fs::path(fs::temp_directory_path() / ("gadget-window-" + std::to_string(getpid())));
        fs::create_directories(*dir_);
        // Used up after the dump, the script ends this run with status 3. A failure here would
        // only skip the tests, so the probe's screen is compared in each test's SetUp instead.
        Play({"dump " + ProbeDump().string()});
        std::ifstream in(ProbeDump());
        json dump = in ? json::parse(in, nullptr, false) : json();
        window_ = new json(dump.is_object() ? dump["windows"][0] : json());
    }
    void SetUp() override {
        ASSERT_TRUE(window_->is_object()) << "the gadget window did not open";
        ASSERT_EQ(
            testing_support::CompareScreenFiles(
                ProbeDump().string(), fs::path(ProbeDump()).replace_extension(".pgm").string()),
            "")
            << "the screen of the opened gadget window shows something else than its dump";
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        delete window_;
    }

    static ProcessResult Play(const std::vector<std::string> &script, const char *failure = "") {
        // Each dump comes with the screen's pens at the same moment.
        std::ofstream input(*dir_ / "input.txt");
        for (const std::string &line : script) {
            input << line << "\n";
            if (line.starts_with("dump ")) {
                input << "pens " << fs::path(line.substr(5)).replace_extension(".pgm").string()
                      << "\n";
            }
        }
        input.close();
        return RunProcess({GADGET_WINDOW_PROGRAM}, {{"AMIGA_HOST_DISPLAY", "headless"},
                                                    {"AMIGA_HOST_INPUT", *dir_ / "input.txt"},
                                                    {"AMIGA_HOST_SCREEN", "640x480"},
                                                    {"AMIGA_HOST_FAIL", failure}});
    }

    // A dump, checked against the screen's pixels of the same moment.
    static json ReadJson(const fs::path &file) {
        std::ifstream in(file);
        json dump = in ? json::parse(in, nullptr, false) : json();
        if (dump.is_object()) {
            fs::path pens = file;
            EXPECT_EQ(testing_support::CompareScreenFiles(file.string(),
                                                          pens.replace_extension(".pgm").string()),
                      "")
                << "the screen of " << file << " shows something else than its dump";
        }
        return dump;
    }

    static json Record(const json &window, int id) {
        if (!window.is_object() || !window.contains("gadgets")) {
            return json();
        }
        for (const json &gadget : window["gadgets"]) {
            if (gadget["id"] == id) {
                return gadget;
            }
        }
        return json();
    }

    static Box Gadget(int id) { return BoxOf(Record(*window_, id)); }

    // Plays the rows one after the other in one run, then closes the window, and checks each
    // row's events and state.
    static void PlayRows(const std::vector<Row> &rows) {
        const Box inner = BoxOf(window_->at("inner"));
        std::vector<std::string> script;
        for (size_t i = 0; i < rows.size(); ++i) {
            script.insert(script.end(), rows[i].script.begin(), rows[i].script.end());
            script.push_back("dump " + RowDump(i).string());
            script.push_back("click " + At(inner.right() - 2, inner.bottom() - 2));
            script.push_back("type |");
        }
        script.push_back("click " + Middle(BoxOf(window_->at("closeGadget"))));
        const ProcessResult result = Play(script);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        // The host names at exit whatever library the program still holds.
        EXPECT_EQ(result.err, "");

        std::vector<std::string> pieces;
        size_t start = 0;
        for (size_t end; (end = result.out.find(RowEnd, start)) != std::string::npos;) {
            pieces.push_back(result.out.substr(start, end - start));
            start = end + RowEnd.size();
        }
        ASSERT_EQ(pieces.size(), rows.size()) << result.out;
        EXPECT_EQ(result.out.substr(start), Closed);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(pieces[i], rows[i].events) << rows[i].name;
            const json record = Record(ReadJson(RowDump(i))["windows"][0], rows[i].id);
            for (const auto &[key, value] : rows[i].state.items()) {
                EXPECT_EQ(record[key], value) << rows[i].name << ": " << key;
            }
        }
    }

    static fs::path ProbeDump() { return *dir_ / "probe.json"; }
    static fs::path RowDump(size_t row) { return *dir_ / ("row-" + std::to_string(row) + ".json"); }

    static fs::path *dir_;
    static json *window_;
};

fs::path *GadgetWindow::dir_;
json *GadgetWindow::window_;

TEST_F(GadgetWindow, OpensWithEveryKindShowingItsStartingState) {
    // clang-format off
    const struct {
        int id;
        const char *kind;
        const char *label;
        json state;
    } rows[] = {
        // gadget         kind        label       what its record holds
        {ButtonId,        "button",   "Button",   json::object()},
        {CycleId,         "cycle",    "Cycle",    {{"labels", {"One", "Two", "Three"}}, {"active", 0}}},
        {IntegerId,       "integer",  "Integer",  {{"number", 42}}},
        {StringId,        "string",   "String",   {{"text", "Hello"}}},
        {TextId,          "text",     "Text",     {{"text", ""}}},
        {CheckboxId,      "checkbox", "Checkbox", {{"checked", false}}},
        {ScrollerId,      "scroller", "Scroller", {{"scrollTop", 0}, {"total", 10}, {"visible", 3}}},
        {FixedButtonId,   "button",   "OK",       {{"width", 70}, {"height", 30}}},
        {SliderId,        "slider",   "",         {{"level", 5}}},
        {NumberId,        "number",   "Number",   {{"number", 314159}}},
        {MxId,            "mx",       "",         {{"labels", {"Alpha", "Beta", "Gamma"}}, {"active", 0}}},
        {GhostedStringId, "string",   "Ghosted",  {{"text", "no input"}, {"disabled", true}}},
        {ListviewId,      "listview", "List",     {{"labels", {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"}}, {"scrollTop", 1}, {"selected", 3}}},
        // Depth 0 is one colour, pen 0: the chosen colour 1 is held within it.
        {PaletteId,       "palette",  "Palette",  {{"color", 0}}},
    };
    // clang-format on
    ASSERT_TRUE(window_->is_object());
    EXPECT_EQ((*window_)["title"], "Gadgets");
    EXPECT_EQ((*window_)["gadgets"].size(), std::size(rows));
    for (const auto &row : rows) {
        const json record = Record(*window_, row.id);
        ASSERT_TRUE(record.is_object()) << row.id;
        EXPECT_EQ(record["kind"], row.kind) << row.id;
        EXPECT_EQ(record["label"], row.label) << row.id;
        EXPECT_EQ(record["disabled"], row.id == GhostedStringId) << row.id;
        for (const auto &[key, value] : row.state.items()) {
            EXPECT_EQ(record[key], value) << row.label << ": " << key;
        }
    }
}

// A creation that fails, in the list or in the chain after it, leaves the window without
// gadgets; what was made before it is given back all the same (the leak checker of the
// sanitizer build sees to the gadgets, the host names any library still held).
TEST_F(GadgetWindow, FailedCreationsEndTheRunWithNothingHeld) {
    const struct {
        const char *failure;
        const char *out;
    } rows[] = {
        {"CreateGadget:1", "gadgets missing\n"},
        {"CreateGadget:6", "gadgets missing\n"},
        {"CreateGadget:9", "gadgets missing\n"},
        {"CreateGadget:11", "gadgets missing\n"},
        {"CreateGadget:14", "gadgets missing\n"},
        {"GetVisualInfo:12", "gadgets missing\n"},
        {"OpenWindow", "no window\n"},
    };
    for (const auto &row : rows) {
        const ProcessResult result = Play({}, row.failure);
        EXPECT_EQ(result.exitStatus, 1) << row.failure << ": " << result.err;
        EXPECT_EQ(result.out, row.out) << row.failure;
        EXPECT_EQ(result.err, "") << row.failure;
    }
}

TEST_F(GadgetWindow, ChoicesAndButtonsAnswerClicks) {
    const Box cycle = Gadget(CycleId);
    const Box mx = Gadget(MxId);
    const int mxPitch = (mx.height + MxSpacing) / 3;
    const Box palette = Gadget(PaletteId);
    const int paletteGrid = palette.top + PaletteIndicatorHeight + 2;
    const std::string gridMiddle = std::to_string((paletteGrid + palette.bottom()) / 2);
    const Box button = Gadget(ButtonId);
    // clang-format off
    PlayRows({
        // what the step shows, its script lines, the events they send, the gadget, what it then holds
        {"a click steps the cycle on, wrapping after the last label", {"click " + Middle(cycle), "click " + Middle(cycle), "click " + Middle(cycle)}, Up(CycleId, 1) + Up(CycleId, 2) + Up(CycleId, 0), CycleId, {{"active", 0}}},
        {"a shift-click steps the cycle back, wrapping before the first", {"click " + Middle(cycle) + " shift", "click " + Middle(cycle) + " shift"}, Up(CycleId, 2) + Up(CycleId, 1), CycleId, {{"active", 1}}},
        {"a press on the cycle released beside it changes nothing", {"press " + Middle(cycle), "move " + At(cycle.left - 10, cycle.top + 3), "release " + At(cycle.left - 10, cycle.top + 3)}, "", CycleId, {{"active", 1}}},
        {"each click toggles the checkbox", {"click " + Middle(Gadget(CheckboxId)), "click " + Middle(Gadget(CheckboxId)), "click " + Middle(Gadget(CheckboxId))}, Up(CheckboxId, 1) + Up(CheckboxId, 0) + Up(CheckboxId, 1), CheckboxId, {{"checked", true}}},
        {"an MX button is chosen as it is pressed; the gap between buttons is no button", {"click " + At(mx.left + 8, mx.top + mxPitch - 2), "click " + At(mx.left + 8, mx.top + 2 * mxPitch + 4)}, Down(MxId, 2), MxId, {{"active", 2}}},
        {"both buttons report their release, and a release beside a button nothing", {"click " + Middle(button), "click " + Middle(Gadget(FixedButtonId)), "press " + Middle(button), "move " + At(button.right() + 3, button.top), "release " + At(button.right() + 3, button.top)}, Up(ButtonId, 0) + Up(FixedButtonId, 0), ButtonId, json::object()},
        {"a palette click chooses the colour under the pointer, not on the indicator", {"click " + At(palette.left + palette.width / 2, palette.top + 5), "click " + std::to_string(palette.left + palette.width / 4) + " " + gridMiddle}, Up(PaletteId, 0), PaletteId, {{"color", 0}}},
        {"the palette of depth 0 has its one colour all over", {"click " + std::to_string(palette.right() - palette.width / 4) + " " + gridMiddle}, Up(PaletteId, 0), PaletteId, {{"color", 0}}},
        {"the text and number gadgets only show, and send nothing", {"click " + Middle(Gadget(TextId)), "click " + Middle(Gadget(NumberId))}, "", NumberId, {{"number", 314159}}},
    });
    // clang-format on
}

TEST_F(GadgetWindow, TextFieldsAreEditedFromTheKeyboard) {
    const Box string = Gadget(StringId);
    const Box integer = Gadget(IntegerId);
    // A click near the right end puts the cursor after the text.
    const std::string intoString = "click " + At(string.right() - 3, string.top + 5);
    const std::string intoInteger = "click " + At(integer.right() - 3, integer.top + 5);
    // clang-format off
    PlayRows({
        // what the step shows, its script lines, the events they send, the gadget, what it then holds
        {"typed text goes in at the cursor; Return ends with GADGETUP 13", {intoString, "type  you", "key Return"}, Up(StringId, '\r'), StringId, {{"text", "Hello you"}}},
        {"right Amiga X empties the field", {intoString, "key RAmiga-X", "type Amiga", "key Return"}, Up(StringId, '\r'), StringId, {{"text", "Amiga"}}},
        {"the cursor keys move the insertion point", {intoString, "key RAmiga-X", "type bd", "key Left", "type c", "key Home", "type a", "key End", "type e", "key Return"}, Up(StringId, '\r'), StringId, {{"text", "abcde"}}},
        {"Backspace takes the character before the cursor, Delete the one under it", {intoString, "key RAmiga-X", "type abcdef", "key Left", "key Left", "key Backspace", "key Delete", "key Return"}, Up(StringId, '\r'), StringId, {{"text", "abcf"}}},
        {"the field takes its 12 characters and no more", {intoString, "key RAmiga-X", "type 0123456789ABCDEF", "key Return"}, Up(StringId, '\r'), StringId, {{"text", "0123456789AB"}}},
        {"a click at the left end puts the cursor before the text", {intoString, "key RAmiga-X", "type xyz", "click " + At(string.left + 2, string.top + 5), "type >", "key Return"}, Up(StringId, '\r'), StringId, {{"text", ">xyz"}}},
        {"the integer field takes a leading minus and digits only", {intoInteger, "key RAmiga-X", "type -1a2-3 4", "key Return"}, Up(IntegerId, '\r'), IntegerId, {{"number", -1234}}},
        {"the integer field takes its 10 characters and no more", {intoInteger, "key RAmiga-X", "type 123456789012", "key Return"}, Up(IntegerId, '\r'), IntegerId, {{"number", 1234567890}}},
        {"Backspace in the integer field", {intoInteger, "key Backspace", "key Backspace", "key Return"}, Up(IntegerId, '\r'), IntegerId, {{"number", 12345678}}},
        {"Tab ends with GADGETUP 9 and hands the keyboard to the next field", {intoInteger, "key Tab", "key RAmiga-X", "type Tabbed", "key Return"}, Up(IntegerId, '\t') + Up(StringId, '\r'), StringId, {{"text", "Tabbed"}}},
        {"Tab from the string field wraps round past the ghosted one to the integer field", {intoString, "key Tab", "key RAmiga-X", "type 77", "key Return"}, Up(StringId, '\t') + Up(IntegerId, '\r'), IntegerId, {{"number", 77}}},
        {"shift-Tab goes back, wrapping round past the first field to the last", {intoInteger, "key Tab shift", "key RAmiga-X", "type Back", "key Return"}, Up(IntegerId, '\t') + Up(StringId, '\r'), StringId, {{"text", "Back"}}},
        {"the ghosted field takes no click, so the keys reach the window", {"click " + Middle(Gadget(GhostedStringId)), "type x"}, Event("VANILLAKEY", 0, 'x'), GhostedStringId, {{"text", "no input"}}},
        {"with no field holding the keyboard, the keys of a character of their own reach the window", {"click " + Middle(Gadget(GhostedStringId)), "key Return", "key Tab", "key Escape", "key Backspace", "key Delete", "key Left"}, Event("VANILLAKEY", 0, '\r') + Event("VANILLAKEY", 0, '\t') + Event("VANILLAKEY", 0, 0x1B) + Event("VANILLAKEY", 0, 0x08) + Event("VANILLAKEY", 0, 0x7F), GhostedStringId, {{"text", "no input"}}},
        {"Escape, which a field does not take, reaches the window and leaves the edit as it is", {intoString, "key RAmiga-X", "type kept", "key Escape", "type on", "key Return"}, Event("VANILLAKEY", 0, 0x1B) + Up(StringId, '\r'), StringId, {{"text", "kepton"}}},
    });
    // clang-format on
}

TEST_F(GadgetWindow, KnobsArrowsAndListsFollowThePointer) {
    const Box slider = Gadget(SliderId);
    const int sliderY = slider.top + slider.height / 2;
    const Box scroller = Gadget(ScrollerId);
    const int scrollerY = scroller.top + scroller.height / 2;
    const std::string backArrow =
        "click " + At(scroller.right() - ScrollerArrowWidth - ScrollerArrowWidth / 2, scrollerY);
    const std::string forwardArrow =
        "click " + At(scroller.right() - ScrollerArrowWidth / 2, scrollerY);
    const std::string trackStart = "click " + At(scroller.left + 3, scrollerY);
    const Box list = Gadget(ListviewId);
    auto listRow = [&](int row) {
        return "click " + At(list.left + 20, list.top + 2 + row * ListRowHeight + 4);
    };
    const std::string downArrow = "click " + At(list.right() - 8, list.bottom() - 3);
    // clang-format off
    PlayRows({
        // what the step shows, its script lines, the events they send, the gadget, what it then holds
        {"a click beside the slider's knob steps one level", {"click " + At(slider.left + 3, sliderY), "click " + At(slider.right() - 3, sliderY)}, Down(SliderId, 4) + Up(SliderId, 4) + Down(SliderId, 5) + Up(SliderId, 5), SliderId, {{"level", 5}}},
        // At the middle level the knob is in the middle of the slider.
        {"the slider's knob follows a drag to either end", {"press " + Middle(slider), "move " + At(slider.right() + 20, sliderY), "move " + At(slider.left - 20, sliderY), "release " + At(slider.left - 20, sliderY)}, Down(SliderId, 5) + Moved(SliderId, 10) + Moved(SliderId, 0) + Up(SliderId, 0), SliderId, {{"level", 0}}},
        // At the top the knob starts the track.
        {"the scroller's knob follows a drag to the far end", {"press " + At(scroller.left + 4, scrollerY), "move " + At(scroller.right() + 40, scrollerY), "release " + At(scroller.right() + 40, scrollerY)}, Down(ScrollerId, 0) + Moved(ScrollerId, 7) + Up(ScrollerId, 7), ScrollerId, {{"scrollTop", 7}}},
        {"the scroller's arrows step by one: the inner one back, the outer one on", {backArrow, forwardArrow, forwardArrow}, Down(ScrollerId, 6) + Up(ScrollerId, 6) + Down(ScrollerId, 7) + Up(ScrollerId, 7) + Down(ScrollerId, 7) + Up(ScrollerId, 7), ScrollerId, {{"scrollTop", 7}}},
        {"a click in the track before the knob pages back by the visible part less one", {trackStart, trackStart, trackStart, trackStart}, Down(ScrollerId, 5) + Up(ScrollerId, 5) + Down(ScrollerId, 3) + Up(ScrollerId, 3) + Down(ScrollerId, 1) + Up(ScrollerId, 1) + Down(ScrollerId, 0) + Up(ScrollerId, 0), ScrollerId, {{"scrollTop", 0}}},
        {"a click on a list entry selects it and reports its index", {listRow(0), listRow(2)}, Up(ListviewId, 1) + Up(ListviewId, 3), ListviewId, {{"selected", 3}, {"scrollTop", 1}}},
        {"the list's down arrow scrolls the view, not the selection, and stops at the end", {downArrow, downArrow, downArrow, downArrow}, "", ListviewId, {{"selected", 3}, {"scrollTop", 4}}},
        {"the entry clicked in a scrolled list is counted from the list's start", {listRow(0)}, Up(ListviewId, 4), ListviewId, {{"selected", 4}, {"scrollTop", 4}}},
        {"a click above the list's knob pages back", {"click " + At(list.right() - 8, list.top + 3)}, "", ListviewId, {{"selected", 4}, {"scrollTop", 0}}},
        {"a list entry pressed and released beside the list picks nothing", {"press " + At(list.left + 20, list.top + 2 + ListRowHeight + 4), "move " + At(list.right() + 4, list.top + 2 + ListRowHeight + 4), "release " + At(list.right() + 4, list.top + 2 + ListRowHeight + 4), "press " + At(list.left + 20, list.top + 2 + 2 * ListRowHeight + 4), "move " + At(list.left + 20, list.bottom() + 3), "release " + At(list.left + 20, list.bottom() + 3)}, "", ListviewId, {{"selected", 4}, {"scrollTop", 0}}},
    });
    // clang-format on
}

} // namespace
