// What each gadget-up event does to Settings and to the settings files, driven through the
// editor's own gadgets on a recording gadtools and a file requester that answers as told.
#include "editor/editor.h"
#include "settings/settings.h"
#include "tests/editor/fake_gadtools.h"
#include "tests/support/temp_root.h"
#include "toolkit/gadgets.h"
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The answers the requester gives, one per request: a drawer and a file, or nothing (cancel).
std::deque<std::optional<std::pair<std::string, std::string>>> Answers;
std::string AnswerDrawer, AnswerFile;
FileRequester Requester{};
std::string AskedTitle;
int OpenRequesters = 0;

APTR AllocAslRequest(ULONG, const TagItem *) {
    ++OpenRequesters;
    return &Requester;
}
BOOL AslRequest(APTR, const TagItem *tags) {
    for (; tags->ti_Tag != TAG_DONE; ++tags) {
        if (tags->ti_Tag == ASLFR_TitleText) {
            AskedTitle = (const char *)tags->ti_Data;
        }
    }
    auto answer = Answers.front();
    Answers.pop_front();
    if (!answer) {
        return FALSE;
    }
    AnswerDrawer = answer->first;
    AnswerFile = answer->second;
    Requester.fr_Drawer = AnswerDrawer.data();
    Requester.fr_File = AnswerFile.data();
    return TRUE;
}
void FreeAslRequest(APTR) {
    --OpenRequesters;
}

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings;
        savedAsl_ = IAsl;
        asl_.AllocAslRequest = AllocAslRequest;
        asl_.AslRequest = AslRequest;
        asl_.FreeAslRequest = FreeAslRequest;
        IAsl = &asl_;
        Answers.clear();
        AskedTitle.clear();
        Settings.logoPath = strdup("gfx/logo.jpg");
        fake_gadtools::Install();
        ClearGadgetLists();
        LockedScreen = &screen_;
        ASSERT_EQ(BuildDelayLabels(), 1);
    }
    void TearDown() override {
        ClearGadgetLists();
        LockedScreen = nullptr;
        FreeDelayLabels();
        fake_gadtools::Uninstall();
        free(Settings.logoPath);
        Settings = saved_;
        IAsl = savedAsl_;
    }
    // Builds the window's gadgets from Settings as the editor does at start-up.
    void Open() {
        window_.GZZWidth = 300;
        window_.GZZHeight = 280;
        BuildEditorGadgets(&window_);
        NoteFieldContents(&window_);
    }
    Gadget *GadgetOf(UWORD id) { return FindGadget(EditorGadgetList, id); }
    int32_t Release(UWORD id, ULONG code = 0) {
        LastEvent.address = GadgetOf(id);
        LastEvent.code = code;
        LastEvent.window = &window_;
        return HandleGadgetUp();
    }

    testing_support::TempRoot root_;
    Screen screen_{};
    Window window_{};
    AslIFace asl_{};
    AslIFace *savedAsl_ = nullptr;
    SettingsRecord saved_{};
};

TEST_F(EventsTest, EachChoiceGadgetStoresItsCodeAndKeepsTheEditorRunning) {
    struct Row {
        UWORD id;
        int32_t SettingsRecord::*field;
        ULONG code;
    } const rows[] = {
        {1, &SettingsRecord::time, 1},         {2, &SettingsRecord::barSize, 1},
        {6, &SettingsRecord::showIcons, 1},    {8, &SettingsRecord::autoClose, 0},
        {12, &SettingsRecord::memory, 2},      {13, &SettingsRecord::showQuit, 0},
        {14, &SettingsRecord::showScreens, 0},
    };
    Open();
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "ID " << row.id);
        SettingsRecord before = Settings;
        EXPECT_EQ(Release(row.id, row.code), 0);
        EXPECT_EQ(Settings.*row.field, (int32_t)row.code);
        Settings.*row.field = before.*row.field;
        EXPECT_EQ(std::memcmp(&before, &Settings, sizeof Settings), 0) << "another field moved";
    }
    EXPECT_FALSE(std::filesystem::exists(root_.livePrefs()));
}

// The disabled gadgets, and IDs that belong to no gadget, change nothing.
TEST_F(EventsTest, GadgetsWithoutAnActionChangeNothing) {
    Open();
    SettingsRecord before = Settings;
    for (UWORD id : {4, 5, 7}) {
        EXPECT_EQ(Release(id, 1), 0) << "ID " << id;
    }
    Gadget stray{};
    for (UWORD id : {0, 3, 15, 200, 204, 65535}) {
        stray.GadgetID = id;
        LastEvent.address = &stray;
        LastEvent.code = 1;
        EXPECT_EQ(HandleGadgetUp(), 0) << "ID " << id;
    }
    EXPECT_EQ(std::memcmp(&before, &Settings, sizeof Settings), 0);
}

TEST_F(EventsTest, SaveUseAndCancelEndTheEditorWithTheirWrites) {
    struct Row {
        UWORD id;
        bool persistent, live;
    } const rows[] = {{201, true, true}, {202, false, true}, {203, false, false}};
    Open();
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "ID " << row.id);
        std::filesystem::remove(root_.livePrefs());
        std::filesystem::remove(root_.persistentPrefs());
        EXPECT_EQ(Release(row.id), 1);
        EXPECT_EQ(std::filesystem::exists(root_.persistentPrefs()), row.persistent);
        EXPECT_EQ(std::filesystem::exists(root_.livePrefs()), row.live);
    }
}

// The first chosen path is released when the second replaces it (the sanitizer run sees a
// leak otherwise), and the field shows the newest.
TEST_F(EventsTest, TheLogoButtonTakesTheChosenPathIntoSettingsAndTheField) {
    Open();
    Answers = {std::make_pair("Work:Pics", "first.png"), std::make_pair("Work:", "second.png")};
    EXPECT_EQ(Release(9), 0);
    EXPECT_EQ(AskedTitle, "Change startup path");
    EXPECT_STREQ(Settings.logoPath, "Work:Pics/first.png");
    EXPECT_EQ(Release(9), 0);
    EXPECT_STREQ(Settings.logoPath, "Work:second.png");
    EXPECT_EQ(fake_gadtools::FieldText(GadgetOf(10)), "Work:second.png");
    const fake_gadtools::AttrsChange &last = fake_gadtools::AttrsChanges().back();
    EXPECT_EQ(last.gadget, GadgetOf(10));
    EXPECT_EQ(last.window, &window_);
    EXPECT_EQ(OpenRequesters, 0);
}

TEST_F(EventsTest, ACancelledLogoRequestChangesNothing) {
    Open();
    size_t changes = fake_gadtools::AttrsChanges().size();
    Answers = {std::nullopt};
    EXPECT_EQ(Release(9), 0);
    EXPECT_STREQ(Settings.logoPath, "gfx/logo.jpg");
    EXPECT_EQ(fake_gadtools::FieldText(GadgetOf(10)), "gfx/logo.jpg");
    EXPECT_EQ(fake_gadtools::AttrsChanges().size(), changes);
}

// The text fields are read back on their own gadget-up and again just before writing, so
// an edit ended without Return still counts.
TEST_F(EventsTest, TypedFieldsAreTakenOnTheirEventAndBeforeWriting) {
    Open();
    fake_gadtools::TypeInto(GadgetOf(10), "Work:typed.png");
    EXPECT_EQ(Release(10), 0);
    EXPECT_STREQ(Settings.logoPath, "Work:typed.png");

    fake_gadtools::TypeInto(GadgetOf(10), "Work:unreturned.png");
    fake_gadtools::TypeInto(GadgetOf(11), "12345");
    EXPECT_EQ(Release(202), 1);
    EXPECT_STREQ(Settings.logoPath, "Work:unreturned.png");
    EXPECT_EQ(Settings.stack, 12345);
    std::string written = testing_support::TempRoot::Read(root_.livePrefs());
    EXPECT_NE(written.find("Logo=Work:unreturned.png\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Stack=12345\n"), std::string::npos) << written;
}

// A path longer than the field, or a number wider than it, shows cut; unless the user edits
// the field, the setting goes back to the file whole.
TEST_F(EventsTest, FieldsTheUserLeftAloneKeepTheirWholeSetting) {
    std::string longPath = "Work:" + std::string(295, 'p');
    free(Settings.logoPath);
    Settings.logoPath = strdup(longPath.c_str());
    Settings.stack = INT32_MIN;
    Open();
    ASSERT_EQ(fake_gadtools::FieldText(GadgetOf(10)).size(), 200u);
    ASSERT_NE(fake_gadtools::FieldText(GadgetOf(11)), "-2147483648");
    EXPECT_EQ(Release(10), 0);
    EXPECT_EQ(Release(11), 0);
    EXPECT_EQ(Release(201), 1);
    EXPECT_EQ(Settings.logoPath, longPath);
    EXPECT_EQ(Settings.stack, INT32_MIN);
    std::string written = testing_support::TempRoot::Read(root_.persistentPrefs());
    EXPECT_NE(written.find("Logo=" + longPath + "\n"), std::string::npos);
    EXPECT_NE(written.find("Stack=-2147483648\n"), std::string::npos);
}

// A path chosen with the Logo button is what the field was given: left alone afterwards, it is
// written whole even when the field shows only its start.
TEST_F(EventsTest, AChosenLongPathIsNotCutByTheField) {
    Open();
    std::string file(250, 'f');
    Answers = {std::make_pair("Work:", file)};
    EXPECT_EQ(Release(9), 0);
    EXPECT_EQ(Release(202), 1);
    EXPECT_EQ(Settings.logoPath, "Work:" + file);
}

} // namespace
