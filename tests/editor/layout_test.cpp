// The editor window's gadget table: boxes for several inner sizes, what each gadget is given,
// the delay labels' index and the three disabled gadgets; then the real window's dump.
#include "editor/editor.h"
#include "settings/settings.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/gadgets_fixture.h"
#include "tests/support/recording_gadtools.h"
#include "toolkit/gadgets.h"

#include <intuition/gadgetclass.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>

namespace {

struct Box {
    int left, top, width;
};

class LayoutTest : public EditorGadgetsTest {
protected:
    void SetUp() override {
        saved_ = Settings;
        EditorGadgetsTest::SetUp();
    }
    void TearDown() override {
        EditorGadgetsTest::TearDown();
        Settings = saved_;
    }
    void Build(WORD width, WORD height) {
        window_.GZZWidth = width;
        window_.GZZHeight = height;
        BuildEditorGadgets(&window_);
    }

    SettingsRecord saved_{};
};

// Boxes by ID for inner sizes whose rows and middles are worked out by hand.
TEST_F(LayoutTest, PlacesEveryGadgetByTheInnerSize) {
    struct Case {
        WORD width, height;
        std::map<UWORD, Box> boxes;
    };
    const Case cases[] = {
        {300,
         280,
         {{2, {60, 20, 90}},
          {1, {60, 40, 90}},
          {12, {60, 60, 90}},
          {14, {60, 80, 55}},
          {11, {60, 100, 90}},
          {4, {235, 20, 55}},
          {5, {235, 40, 55}},
          {6, {235, 60, 55}},
          {13, {235, 80, 55}},
          {7, {120, 120, 170}},
          {8, {120, 140, 170}},
          {9, {210, 180, 80}},
          {10, {10, 180, 200}},
          {201, {10, 240, 90}},
          {202, {105, 240, 90}},
          {203, {200, 240, 90}}}},
        // Rows multiply before they divide: row 12 is 247 here, not (289 / 14) * 12 = 240.
        {308,
         289,
         {{2, {64, 20, 90}},
          {1, {64, 41, 90}},
          {12, {64, 61, 90}},
          {14, {64, 82, 55}},
          {11, {64, 103, 90}},
          {4, {243, 20, 55}},
          {7, {124, 123, 174}},
          {8, {124, 144, 174}},
          {9, {218, 185, 80}},
          {10, {10, 185, 208}},
          {201, {10, 247, 90}},
          {202, {109, 247, 90}},
          {203, {208, 247, 90}}}},
        // An odd width: the middle is 150, the wide gadgets end one pixel short of W - 10.
        {301,
         280,
         {{2, {60, 20, 90}},
          {4, {236, 20, 55}},
          {7, {120, 120, 170}},
          {9, {211, 180, 80}},
          {10, {10, 180, 201}},
          {202, {105, 240, 90}},
          {203, {201, 240, 90}}}},
        // Negative sizes divide toward zero: the middle of -3 is -1, row 1 of -15 is -1.
        {-3,
         -15,
         {{2, {-91, -1, 90}}, {7, {-31, -6, 19}}, {10, {10, -9, -103}}, {201, {10, -12, 90}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "W=" << c.width << " H=" << c.height);
        recording_gadtools::Install();
        ClearGadgetLists();
        Build(c.width, c.height);
        ASSERT_EQ(recording_gadtools::Creations().size(), 16u);
        for (const auto &[id, box] : c.boxes) {
            const recording_gadtools::Creation *made = recording_gadtools::CreationOf(id);
            ASSERT_NE(made, nullptr) << "ID " << id;
            EXPECT_EQ(made->description.ng_LeftEdge, box.left) << "ID " << id;
            EXPECT_EQ(made->description.ng_TopEdge, box.top) << "ID " << id;
            EXPECT_EQ(made->description.ng_Width, box.width) << "ID " << id;
            EXPECT_EQ(made->description.ng_Height, 20) << "ID " << id;
        }
    }
}

// The order of creation is the order of the gadgets in the list and of Tab between fields.
TEST_F(LayoutTest, CreatesEachGadgetWithItsKindLabelAndContents) {
    Settings.barSize = 1;
    Settings.time = 1;
    Settings.memory = 2;
    Settings.showScreens = 0;
    Settings.stack = 4096;
    Settings.openDelay = 25;
    Settings.closeDelay = 0;
    Settings.showIcons = 1;
    Settings.showQuit = 0;
    Settings.onlyIcons = 0;
    Settings.autoClose = 0;
    char path[] = "Work:Pics/logo.png";
    Settings.logoPath = path;
    Build(300, 280);

    struct Row {
        UWORD id;
        ULONG kind;
        const char *label;
        const char *const *labels; // cycle gadgets
        uintptr_t active;          // cycle: active index; integer: number
    };
    const Row rows[] = {
        {2, CYCLE_KIND, "Bar size", BarSizeLabels, 1},
        {1, CYCLE_KIND, "Time", OffOnLabels, 1},
        {12, CYCLE_KIND, "Memory", MemoryLabels, 2},
        {14, CYCLE_KIND, "Screens", OffOnLabels, 0},
        {11, INTEGER_KIND, "Stack", nullptr, 4096},
        {4, CYCLE_KIND, "Open delay", DelayLabels, 5},
        {5, CYCLE_KIND, "Close delay", DelayLabels, 0},
        {6, CYCLE_KIND, "Show icons", OffOnLabels, 1},
        {13, CYCLE_KIND, "Show Quit", OffOnLabels, 0},
        {7, CYCLE_KIND, "Show", OnlyIconsLabels, 0},
        {8, CYCLE_KIND, "Close menu", AutoCloseLabels, 0},
        {9, BUTTON_KIND, "Logo", nullptr, 0},
        {10, STRING_KIND, "", nullptr, 0},
        {201, BUTTON_KIND, "Save", nullptr, 0},
        {202, BUTTON_KIND, "Use", nullptr, 0},
        {203, BUTTON_KIND, "Cancell", nullptr, 0},
    };
    const auto &made = recording_gadtools::Creations();
    ASSERT_EQ(made.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(testing::Message() << "gadget " << i + 1 << ", ID " << row.id);
        EXPECT_EQ(made[i].description.ng_GadgetID, row.id);
        EXPECT_EQ(made[i].kind, row.kind);
        ASSERT_NE(made[i].description.ng_GadgetText, nullptr);
        EXPECT_STREQ(made[i].description.ng_GadgetText, row.label);
        if (row.kind == CYCLE_KIND) {
            EXPECT_EQ(recording_gadtools::TagData(made[i].tags, GTCY_Labels),
                      (uintptr_t)row.labels);
            EXPECT_EQ(recording_gadtools::TagData(made[i].tags, GTCY_Active), row.active);
        } else if (row.kind == INTEGER_KIND) {
            EXPECT_EQ(recording_gadtools::TagData(made[i].tags, GTIN_Number), row.active);
        } else if (row.kind == STRING_KIND) {
            // The field holds every path the file carries, so that editing it cuts none.
            EXPECT_EQ(recording_gadtools::TagData(made[i].tags, GTST_MaxChars),
                      uintptr_t(LogoPathMax));
            EXPECT_STREQ((const char *)recording_gadtools::TagData(made[i].tags, GTST_String),
                         path);
        }
    }
    Settings.logoPath = nullptr;
}

TEST(DelayIndexTest, ShowsTheNearestLabelForEveryStoredDelay) {
    struct Row {
        int32_t delay;
        int32_t index;
    } const rows[] = {
        {0, 0},   {4, 0},     {5, 1},  {7, 1},  {25, 5},  {49, 9},         {50, 10},       {54, 10},
        {55, 10}, {1000, 10}, {-1, 0}, {-7, 0}, {-50, 0}, {INT32_MAX, 10}, {INT32_MIN, 0},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(DelayIndex(row.delay), row.index) << "delay " << row.delay;
    }
}

TEST_F(LayoutTest, ADelayOutsideTheLabelsStartsOnTheNearestOne) {
    Settings.openDelay = 54;
    Settings.closeDelay = -20;
    Build(300, 280);
    EXPECT_EQ(recording_gadtools::TagData(recording_gadtools::CreationOf(4)->tags, GTCY_Active),
              10u);
    EXPECT_EQ(recording_gadtools::TagData(recording_gadtools::CreationOf(5)->tags, GTCY_Active),
              0u);
    EXPECT_EQ(Settings.openDelay, 54);
    EXPECT_EQ(Settings.closeDelay, -20);
}

// Only the two delays and "Show" are disabled, after the last gadget and before any window
// holds the list.
TEST_F(LayoutTest, DisablesTheDelaysAndShowWithoutAWindow) {
    Build(300, 280);
    const auto &changes = recording_gadtools::AttrsChanges();
    ASSERT_EQ(changes.size(), 3u);
    const UWORD ids[] = {4, 5, 7};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "ID " << ids[i]);
        ASSERT_NE(changes[i].gadget, nullptr);
        EXPECT_EQ(changes[i].gadget, recording_gadtools::CreationOf(ids[i])->gadget);
        EXPECT_EQ(changes[i].window, nullptr);
        ASSERT_EQ(changes[i].tags.size(), 1u);
        EXPECT_EQ(changes[i].tags[0].ti_Tag, (Tag)GA_Disabled);
        EXPECT_EQ(changes[i].tags[0].ti_Data, 1u);
    }
}

// After the fifth creation fails the list holds the first four only; the disabling finds
// none of its three and leaves them be.
TEST_F(LayoutTest, AFailedCreationLeavesNothingToDisable) {
    recording_gadtools::Install(5);
    ClearGadgetLists();
    Build(300, 280);
    EXPECT_EQ(GadgetListTable.last[EditorGadgetList], nullptr);
    EXPECT_EQ(FindGadget(EditorGadgetList, 14), recording_gadtools::CreationOf(14)->gadget);
    EXPECT_EQ(FindGadget(EditorGadgetList, 4), nullptr);
    EXPECT_TRUE(recording_gadtools::AttrsChanges().empty());
}

} // namespace

// The real window, run headless and read back from the screen dump.
namespace {

using editor_run::EditorWindow;
using testing_support::TempRoot;

// Every gadget stands where the layout puts it in the window's inner area, and only the two
// delays and "Show" are disabled; on a screen too small for the window, in the inner area of the
// window as the platform shrank it.
TEST(EditorWindowTest, TheDumpsGadgetBoxesFollowTheLayout) {
    for (const char *screen : {"640x480", "1024x768", "640x256", "200x150"}) {
        SCOPED_TRACE(screen);
        TempRoot root;
        EditorWindow window = editor_run::Probe(root, {{"AMIGA_HOST_SCREEN", screen}});
        ASSERT_EQ(window.gadgets.size(), 16u);
        for (const nlohmann::json &record : window.gadgets) {
            int id = record.value("id", -1);
            SCOPED_TRACE(testing::Message() << "ID " << id);
            editor_run::Box box =
                editor_run::LayoutBox(id, window.inner.width, window.inner.height);
            EXPECT_EQ(record.value("left", 0), window.inner.left + box.left);
            EXPECT_EQ(record.value("top", 0), window.inner.top + box.top);
            EXPECT_EQ(record.value("width", 0), box.width);
            EXPECT_EQ(record.value("height", 0), 20);
            EXPECT_EQ(record.value("disabled", false), id == 4 || id == 5 || id == 7);
        }
    }
}

struct Shown {
    int id;
    const char *what; // "active", "number" or "text"
    nlohmann::json value;
};

void ExpectShown(const EditorWindow &window, const std::vector<Shown> &rows) {
    for (const Shown &row : rows) {
        nlohmann::json record = editor_run::GadgetRecord(window, row.id);
        ASSERT_TRUE(record.is_object()) << "ID " << row.id;
        EXPECT_EQ(record[row.what], row.value) << "ID " << row.id << ": " << record.dump();
    }
}

TEST(EditorWindowTest, WithoutASettingsFileTheWindowShowsTheDefaults) {
    TempRoot root;
    EditorWindow window = editor_run::Probe(root);
    ExpectShown(window, {{2, "active", 0},
                         {1, "active", 0},
                         {12, "active", 1},
                         {14, "active", 1},
                         {11, "number", 30000},
                         {4, "active", 5},
                         {5, "active", 0},
                         {6, "active", 0},
                         {13, "active", 1},
                         {7, "active", 1},
                         {8, "active", 1},
                         {10, "text", "gfx/logo.jpg"}});
    nlohmann::json delay = editor_run::GadgetRecord(window, 4);
    EXPECT_EQ(delay["labels"],
              nlohmann::json({"off", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}));
}

TEST(EditorWindowTest, EverySettingOfTheFileIsShownInItsGadget) {
    TempRoot root;
    TempRoot::Write(root.livePrefs(), "Time=On\nBar size=Small\nMemory=RGB\nShow screens=Off\n"
                                      "Logo=Work:Pics/bar.png\nShow Icons=On\n"
                                      "Only Icons=All files\nAuto Close=Never\nShow Quit=Off\n"
                                      "Open Delay=40\nClose Delay=54\nStack=65536\n");
    EditorWindow window = editor_run::Probe(root);
    ExpectShown(window, {{2, "active", 1},
                         {1, "active", 1},
                         {12, "active", 2},
                         {14, "active", 0},
                         {11, "number", 65536},
                         {4, "active", 8},
                         {5, "active", 10},
                         {6, "active", 1},
                         {13, "active", 0},
                         {7, "active", 0},
                         {8, "active", 0},
                         {10, "text", "Work:Pics/bar.png"}});
}

} // namespace
