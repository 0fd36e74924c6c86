// What each gadget-up event does to Settings and to the settings files: first through the
// editor's own gadgets on a recording gadtools and a file requester that answers as told, then
// by clicks and typing into the real editor.
#include "editor/editor.h"
#include "settings/settings.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/gadgets_fixture.h"
#include "tests/support/default_settings.h"
#include "tests/support/fake_asl.h"
#include "tests/support/interface_swap.h"
#include "tests/support/recording_gadtools.h"
#include "tests/support/settings_record.h"
#include "tests/support/temp_root.h"
#include "toolkit/gadgets.h"
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The messages the editor showed, as the message requester was given them.
struct Message {
    Window *window;
    std::string title, textFormat, gadgetFormat, text;
};
std::vector<Message> Messages;

LONG EasyRequestArgs(Window *window, const EasyStruct *easy, ULONG *, const APTR args) {
    Messages.push_back({window, easy->es_Title, easy->es_TextFormat, easy->es_GadgetFormat,
                        static_cast<const char *>(static_cast<const APTR *>(args)[0])});
    return 0;
}

class EventsTest : public EditorGadgetsTest {
protected:
    void SetUp() override {
        saved_ = Settings;
        intuition_.EasyRequestArgs = EasyRequestArgs;
        Messages.clear();
        Settings.logoPath = strdup("gfx/logo.jpg");
        EditorGadgetsTest::SetUp();
    }
    void TearDown() override {
        EditorGadgetsTest::TearDown();
        free(Settings.logoPath);
        Settings = saved_;
        unsetenv("AMIGA_HOST_FAIL");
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
    testing_support::FakeAsl asl_;
    IntuitionIFace intuition_{};
    testing_support::InterfaceSwap<IntuitionIFace> intuitionSwap_{IIntuition, &intuition_};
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
        EXPECT_EQ(testing_support::SettingsDifferences(Settings, before), "")
            << "another field moved";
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
    EXPECT_EQ(testing_support::SettingsDifferences(Settings, before), "");
}

// The settings files written when each pause of the editor began.
std::vector<std::string> FilesAtEachPause;
const testing_support::TempRoot *PausedRoot = nullptr;

void RecordDelay(ULONG ticks) {
    std::string files = std::to_string(ticks) + " tick:";
    files += std::filesystem::exists(PausedRoot->persistentPrefs()) ? " persistent" : "";
    files += std::filesystem::exists(PausedRoot->livePrefs()) ? " live" : "";
    FilesAtEachPause.push_back(files);
}

// Each write follows a pause of one tick: Save pauses twice, Use once, Cancel not at all.
TEST_F(EventsTest, SaveUseAndCancelEndTheEditorWithTheirWrites) {
    struct Row {
        UWORD id;
        bool persistent, live;
        std::vector<std::string> pauses;
    } const rows[] = {{201, true, true, {"1 tick:", "1 tick: persistent"}},
                      {202, false, true, {"1 tick:"}},
                      {203, false, false, {}}};
    DOSIFace recordingDos = *IDOS;
    recordingDos.Delay = RecordDelay;
    PausedRoot = &root_;
    Open();
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "ID " << row.id);
        std::filesystem::remove(root_.livePrefs());
        std::filesystem::remove(root_.persistentPrefs());
        FilesAtEachPause.clear();
        {
            testing_support::InterfaceSwap<DOSIFace> swap(IDOS, &recordingDos);
            EXPECT_EQ(Release(row.id), 1);
        }
        EXPECT_EQ(std::filesystem::exists(root_.persistentPrefs()), row.persistent);
        EXPECT_EQ(std::filesystem::exists(root_.livePrefs()), row.live);
        EXPECT_EQ(FilesAtEachPause, row.pauses);
    }
}

// The first chosen path is released when the second replaces it (the sanitizer run sees a
// leak otherwise), and the field shows the newest.
TEST_F(EventsTest, TheLogoButtonTakesTheChosenPathIntoSettingsAndTheField) {
    Open();
    asl_.answers = {testing_support::AslAnswer{"Work:Pics", "first.png"},
                    testing_support::AslAnswer{"Work:", "second.png"}};
    EXPECT_EQ(Release(9), 0);
    EXPECT_EQ(asl_.title, "Change startup path");
    EXPECT_STREQ(Settings.logoPath, "Work:Pics/first.png");
    EXPECT_EQ(Release(9), 0);
    EXPECT_STREQ(Settings.logoPath, "Work:second.png");
    EXPECT_EQ(recording_gadtools::FieldText(GadgetOf(10)), "Work:second.png");
    const recording_gadtools::AttrsChange &last = recording_gadtools::AttrsChanges().back();
    EXPECT_EQ(last.gadget, GadgetOf(10));
    EXPECT_EQ(last.window, &window_);
    EXPECT_EQ(asl_.held(), 0);
}

// A chosen path that the "Logo=" line could not carry whole is refused, and the message says
// why; a path of the longest length the line carries is taken.
TEST_F(EventsTest, ALogoPathTheFileCannotCarryIsRefusedWithAMessage) {
    const std::string deep = "Work:" + std::string(2000, 'd');
    struct Row {
        std::string drawer, file;
        bool taken;
    } const rows[] = {
        {deep, "logo.png", false},
        {"Work:Pics", "logo\nTime=On", false},
        {deep.substr(0, LogoPathMax - 9), "logo.png", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        Open();
        Messages.clear();
        asl_.answers = {testing_support::AslAnswer{row.drawer, row.file}};
        EXPECT_EQ(Release(9), 0);
        EXPECT_EQ(asl_.held(), 0);
        if (row.taken) {
            EXPECT_EQ(Settings.logoPath, row.drawer + "/" + row.file);
            EXPECT_EQ(std::strlen(Settings.logoPath), size_t(LogoPathMax));
            EXPECT_TRUE(Messages.empty());
            continue;
        }
        EXPECT_STREQ(Settings.logoPath, "gfx/logo.jpg");
        EXPECT_EQ(recording_gadtools::FieldText(GadgetOf(10)), "gfx/logo.jpg");
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].window, &window_);
        EXPECT_EQ(Messages[0].title, "Brindmark Setup");
        EXPECT_EQ(Messages[0].textFormat, "%s");
        EXPECT_EQ(Messages[0].gadgetFormat, "OK");
        EXPECT_EQ(Messages[0].text, "The chosen logo path cannot be kept:\nthe settings file "
                                    "carries a path of at most\n994 characters, on one line.");
        ClearGadgetLists();
    }
}

// A write that fails keeps the editor running with its settings, and the message names each
// file that could not be written and why; the text reaches the requester through "%s".
TEST_F(EventsTest, AFailedWriteKeepsTheEditorRunningAndSaysWhy) {
    Open();
    Settings.time = 1;
    std::filesystem::remove_all(root_.persistentPrefs().parent_path());
    EXPECT_EQ(Release(201), 0);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].textFormat, "%s");
    // The copy in use was written, the lasting one not: the message says where the settings are.
    EXPECT_EQ(Messages[0].text,
              "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs:\nNo such file or directory\n"
              "The settings are in use now,\nbut will not survive a restart.");
    EXPECT_EQ(Settings.time, 1);
    EXPECT_TRUE(std::filesystem::exists(root_.livePrefs())) << "the live copy is still written";

    setenv("AMIGA_HOST_FAIL", "DiskFull", 1);
    EXPECT_EQ(Release(202), 0);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].text,
              "Could not write ENV:Brindmark/BrindmarkSetup.prefs:\nNo space left on device");
    // Neither copy written: nothing is in use that was not before.
    EXPECT_EQ(Release(201), 0);
    ASSERT_EQ(Messages.size(), 3u);
    EXPECT_EQ(Messages[2].text,
              "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs:\nNo such file or directory\n"
              "Could not write ENV:Brindmark/BrindmarkSetup.prefs:\nNo space left on device");
    unsetenv("AMIGA_HOST_FAIL");

    std::filesystem::create_directories(root_.persistentPrefs().parent_path());
    EXPECT_EQ(Release(201), 1) << "once the cause is mended, Save ends the editor";
    EXPECT_EQ(Messages.size(), 3u);
    EXPECT_NE(testing_support::TempRoot::Read(root_.persistentPrefs()).find("Time=On\n"),
              std::string::npos);
}

TEST_F(EventsTest, ACancelledLogoRequestChangesNothing) {
    Open();
    size_t changes = recording_gadtools::AttrsChanges().size();
    asl_.answers = {std::nullopt};
    EXPECT_EQ(Release(9), 0);
    EXPECT_STREQ(Settings.logoPath, "gfx/logo.jpg");
    EXPECT_EQ(recording_gadtools::FieldText(GadgetOf(10)), "gfx/logo.jpg");
    EXPECT_EQ(recording_gadtools::AttrsChanges().size(), changes);
}

// The text fields are read back on their own gadget-up and again just before writing, so
// an edit ended without Return still counts.
TEST_F(EventsTest, TypedFieldsAreTakenOnTheirEventAndBeforeWriting) {
    Open();
    recording_gadtools::TypeInto(GadgetOf(10), "Work:typed.png");
    EXPECT_EQ(Release(10), 0);
    EXPECT_STREQ(Settings.logoPath, "Work:typed.png");

    recording_gadtools::TypeInto(GadgetOf(10), "Work:unreturned.png");
    recording_gadtools::TypeInto(GadgetOf(11), "12345");
    EXPECT_EQ(Release(202), 1);
    EXPECT_STREQ(Settings.logoPath, "Work:unreturned.png");
    EXPECT_EQ(Settings.stack, 12345);
    std::string written = testing_support::TempRoot::Read(root_.livePrefs());
    EXPECT_NE(written.find("Logo=Work:unreturned.png\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Stack=12345\n"), std::string::npos) << written;
}

// A number with more characters than the field takes, and a long path: the host's fields keep
// both whole, and a field the user leaves alone gives its setting back to the file unchanged.
TEST_F(EventsTest, FieldsTheUserLeftAloneKeepTheirWholeSetting) {
    std::string longPath = "Work:" + std::string(295, 'p');
    free(Settings.logoPath);
    Settings.logoPath = strdup(longPath.c_str());
    Settings.stack = INT32_MIN;
    Open();
    ASSERT_EQ(recording_gadtools::FieldText(GadgetOf(10)), longPath);
    ASSERT_EQ(recording_gadtools::FieldText(GadgetOf(11)), "-2147483648");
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
    asl_.answers = {testing_support::AslAnswer{"Work:", file}};
    EXPECT_EQ(Release(9), 0);
    EXPECT_EQ(Release(202), 1);
    EXPECT_EQ(Settings.logoPath, "Work:" + file);
}

// The field holds every path the file carries: a long path, loaded or chosen, and then edited
// at its end, is saved with its edit and nothing of it lost.
TEST_F(EventsTest, EditingALongPathKeepsAllOfIt) {
    std::string path = "Work:" + std::string(LogoPathMax - 5, 'p');
    free(Settings.logoPath);
    Settings.logoPath = strdup(path.c_str());
    Open();
    ASSERT_EQ(recording_gadtools::FieldText(GadgetOf(10)), path);
    std::string edited = path.substr(0, path.size() - 1) + "q";
    recording_gadtools::TypeInto(GadgetOf(10), edited);
    EXPECT_EQ(Release(10), 0);
    EXPECT_EQ(Settings.logoPath, edited);
    EXPECT_EQ(Release(201), 1);
    std::string written = testing_support::TempRoot::Read(root_.persistentPrefs());
    EXPECT_NE(written.find("\nLogo=" + edited + "\n"), std::string::npos);
}

} // namespace

// The real editor, run headless: clicks, typing and the files they leave.
namespace {

using editor_run::ClickGadget;
using editor_run::EditorWindow;
using editor_run::RunHeadless;
using testing_support::DefaultSettingsFile;
using testing_support::TempRoot;

// A file with every field away from its default, in the writer's own layout.
std::string ChangedFile(const char *time, const char *barSize) {
    return std::string("Time=") + time + "\nBar size=" + barSize +
           "\nMemory=RGB\nShow screens=Off\n"
           ";------------------------------------------\n"
           "Logo=Work:Pics/bar.png\n"
           ";------------------------------------------\n"
           "Show Icons=On\nOnly Icons=All files\nAuto Close=Never\nShow Quit=Off\n"
           "Open Delay=40\nClose Delay=15\n"
           ";------------------------------------------\n"
           "Stack=65536\n";
}

TEST(EditorRunTest, UseWithoutASettingsFileWritesTheDefaultsToTheLiveCopyOnly) {
    TempRoot root;
    EditorWindow window = editor_run::Probe(root);
    auto run = RunHeadless(root, {ClickGadget(window, 202)});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(TempRoot::Read(root.livePrefs()), DefaultSettingsFile);
    EXPECT_FALSE(std::filesystem::exists(root.persistentPrefs()));
}

TEST(EditorRunTest, SaveWritesBothCopiesWithTheChangesMade) {
    TempRoot root;
    TempRoot::Write(root.livePrefs(), ChangedFile("On", "Small"));
    EditorWindow window = editor_run::Probe(root);
    auto run = RunHeadless(
        root, {ClickGadget(window, 1), ClickGadget(window, 2), ClickGadget(window, 201)});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(TempRoot::Read(root.persistentPrefs()), ChangedFile("Off", "Large"));
    EXPECT_EQ(TempRoot::Read(root.livePrefs()), ChangedFile("Off", "Large"));
}

// The persistent copy is written first: when the disk fills, both writes fail in that order,
// and each says so.
TEST(EditorRunTest, SaveWritesThePersistentCopyFirst) {
    TempRoot root;
    EditorWindow window = editor_run::Probe(root);
    const editor_run::Env full = {{"AMIGA_HOST_FAIL", "DiskFull"}};
    EditorWindow message = editor_run::MessageAfter(root, {ClickGadget(window, 201)}, full);
    auto run = RunHeadless(root,
                           {ClickGadget(window, 201), editor_run::ClickButton(message, "OK"),
                            ClickGadget(window, 203)},
                           full);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    size_t persistent = run.out.find("ENVARC:Brindmark/BrindmarkSetup.prefs");
    size_t live = run.out.find("ENV:Brindmark/BrindmarkSetup.prefs");
    ASSERT_NE(persistent, std::string::npos) << run.out;
    ASSERT_NE(live, std::string::npos) << run.out;
    EXPECT_LT(persistent, live) << run.out;
}

TEST(EditorRunTest, CancelAndTheCloseGadgetWriteNothing) {
    TempRoot root;
    TempRoot::Write(root.livePrefs(), ChangedFile("On", "Small"));
    EditorWindow window = editor_run::Probe(root);
    ASSERT_GT(window.closeGadget.width, 0);
    const std::string ends[] = {ClickGadget(window, 203), editor_run::ClickBox(window.closeGadget)};
    for (const std::string &end : ends) {
        SCOPED_TRACE(end);
        auto run = RunHeadless(root, {ClickGadget(window, 1), ClickGadget(window, 12), end});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(TempRoot::Read(root.livePrefs()), ChangedFile("On", "Small"));
        EXPECT_FALSE(std::filesystem::exists(root.persistentPrefs()));
    }
}

// Typed values reach the file, ended with Return or not.
TEST(EditorRunTest, TypedStackAndLogoAreSaved) {
    struct Row {
        const char *name;
        std::vector<std::string> ending; // after each field's typing
    } const rows[] = {{"with Return", {"key Return"}}, {"without Return", {}}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempRoot root;
        EditorWindow window = editor_run::Probe(root);
        std::vector<std::string> script = {ClickGadget(window, 11), "key RAmiga-X", "type 4096"};
        script.insert(script.end(), row.ending.begin(), row.ending.end());
        script.insert(script.end(),
                      {ClickGadget(window, 10), "key RAmiga-X", "type Work:typed.png"});
        script.insert(script.end(), row.ending.begin(), row.ending.end());
        script.push_back(ClickGadget(window, 201));
        auto run = RunHeadless(root, script);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        for (const auto &file : {root.persistentPrefs(), root.livePrefs()}) {
            std::string written = TempRoot::Read(file);
            EXPECT_NE(written.find("\nLogo=Work:typed.png\n"), std::string::npos) << written;
            EXPECT_NE(written.find("\nStack=4096\n"), std::string::npos) << written;
        }
    }
}

// A path longer than the field shows only its start; left alone, it goes back whole.
TEST(EditorRunTest, AnUneditedLongLogoPathIsWrittenBackWhole) {
    TempRoot root;
    std::string path = "Work:" + std::string(300, 'p') + ".png";
    TempRoot::Write(root.livePrefs(), "Logo=" + path + "\nStack=-2147483648\n");
    EditorWindow window = editor_run::Probe(root);
    auto run = RunHeadless(root, {ClickGadget(window, 10), "key Return", ClickGadget(window, 11),
                                  "key Return", ClickGadget(window, 202)});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string written = TempRoot::Read(root.livePrefs());
    EXPECT_NE(written.find("\nLogo=" + path + "\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nStack=-2147483648\n"), std::string::npos) << written;
}

// The logo field holds every path the file carries: a long one loaded and edited at its end,
// or typed whole, is saved with nothing of it lost.
TEST(EditorRunTest, ALongLogoPathEditedOrTypedIsSavedWhole) {
    const std::string loaded = "Work:" + std::string(LogoPathMax - 9, 'p') + ".png";
    const std::string typed = "Work:" + std::string(431, 't') + ".png";
    struct Row {
        const char *what;
        std::string file; // the live copy at the start
        std::vector<std::string> keys;
        std::string saved;
    } const rows[] = {
        {"loaded and edited",
         "Logo=" + loaded + "\n",
         {"key End", "key Backspace", "type G"},
         loaded.substr(0, loaded.size() - 1) + "G"},
        {"typed", "", {"key RAmiga-X", "type " + typed}, typed},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        if (!row.file.empty()) {
            TempRoot::Write(root.livePrefs(), row.file);
        }
        EditorWindow window = editor_run::Probe(root);
        std::vector<std::string> script = {ClickGadget(window, 10)};
        script.insert(script.end(), row.keys.begin(), row.keys.end());
        script.insert(script.end(), {"key Return", ClickGadget(window, 202)});
        auto run = RunHeadless(root, script);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        std::string written = TempRoot::Read(root.livePrefs());
        EXPECT_NE(written.find("\nLogo=" + row.saved + "\n"), std::string::npos) << written;
    }
}

// Clicks on the two delays and "Show" do nothing; their values, even ones without a label of
// their own, go back to the file as they came.
TEST(EditorRunTest, TheDisabledGadgetsIgnoreClicksAndKeepTheirValues) {
    TempRoot root;
    TempRoot::Write(root.livePrefs(), "Open Delay=54\nClose Delay=-3\nOnly Icons=All files\n");
    EditorWindow window = editor_run::Probe(root);
    std::string dump = editor_run::DumpPath(root, "clicked");
    auto run =
        RunHeadless(root, {ClickGadget(window, 4), ClickGadget(window, 5), ClickGadget(window, 7),
                           "dump " + dump, ClickGadget(window, 202)});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EditorWindow clicked = editor_run::FindEditorWindow(editor_run::ReadDump(dump));
    EXPECT_EQ(editor_run::GadgetRecord(clicked, 4)["active"], 10);
    EXPECT_EQ(editor_run::GadgetRecord(clicked, 5)["active"], 0);
    EXPECT_EQ(editor_run::GadgetRecord(clicked, 7)["active"], 0);
    std::string written = TempRoot::Read(root.livePrefs());
    EXPECT_NE(written.find("\nOpen Delay=54\nClose Delay=-3\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nOnly Icons=All files\n"), std::string::npos) << written;
}

} // namespace

// The Logo button, through the host's file requester, driven by where its dump shows its
// gadgets.
namespace {

using editor_run::ClickBox;
using editor_run::ClickGadget;
using editor_run::EditorWindow;
using editor_run::RunHeadless;
using testing_support::TempRoot;

class EditorLogoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_.path() / "Work" / "Pics");
        TempRoot::Write(root_.path() / "Work" / "Pics" / "logo.png", "");
        editor_ = editor_run::Probe(root_);
        std::string dump = editor_run::DumpPath(root_, "requester");
        RunHeadless(root_, {ClickGadget(editor_, 9), "dump " + dump});
        requester_ = editor_run::FindWindow(editor_run::ReadDump(dump), "Change startup path");
        ASSERT_GT(requester_.frame.width, 0) << "no requester titled \"Change startup path\"";
    }
    // Runs the editor: Logo, then the requester's lines, then a dump and Use.
    EditorWindow Pick(const std::vector<std::string> &inRequester) {
        std::string dump = editor_run::DumpPath(root_, "after");
        std::vector<std::string> script = {ClickGadget(editor_, 9)};
        script.insert(script.end(), inRequester.begin(), inRequester.end());
        script.insert(script.end(), {"dump " + dump, ClickGadget(editor_, 202)});
        auto run = RunHeadless(root_, script);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return editor_run::FindEditorWindow(editor_run::ReadDump(dump));
    }
    std::string Click(const char *label) {
        editor_run::Box box = editor_run::LabelledBox(requester_, label);
        EXPECT_GT(box.width, 0) << "no gadget \"" << label << "\" in the requester";
        return ClickBox(box);
    }

    TempRoot root_;
    EditorWindow editor_;
    EditorWindow requester_;
};

TEST_F(EditorLogoTest, AChosenFileGoesIntoTheFieldAndTheFile) {
    EditorWindow after = Pick({Click("Drawer"), "key RAmiga-X", "type Work:Pics", "key Return",
                               Click("File"), "type logo.png", Click("OK")});
    EXPECT_EQ(editor_run::GadgetRecord(after, 10)["text"], "Work:Pics/logo.png");
    std::string written = TempRoot::Read(root_.livePrefs());
    EXPECT_NE(written.find("\nLogo=Work:Pics/logo.png\n"), std::string::npos) << written;
}

TEST_F(EditorLogoTest, CancellingTheRequesterChangesNothing) {
    EditorWindow after = Pick({Click("Drawer"), "key RAmiga-X", "type Work:Pics", "key Return",
                               Click("File"), "type logo.png", Click("Cancel")});
    EXPECT_EQ(editor_run::GadgetRecord(after, 10)["text"], "gfx/logo.jpg");
    std::string written = TempRoot::Read(root_.livePrefs());
    EXPECT_NE(written.find("\nLogo=gfx/logo.jpg\n"), std::string::npos) << written;
}

// Drawers nest, so the requester can give a path longer than the settings file carries: it is
// not taken, and the message says why.
TEST_F(EditorLogoTest, APathTheFileCannotCarryIsRefusedWithAMessage) {
    std::filesystem::path drawer = root_.path() / "Work";
    std::string platformDrawer = "Work:";
    for (char name : {'a', 'b', 'c', 'd', 'e'}) {
        drawer /= std::string(200, name);
        platformDrawer += std::string(200, name) + "/";
    }
    platformDrawer.pop_back();
    std::filesystem::create_directories(drawer);
    TempRoot::Write(drawer / "logo.png", "");
    const std::vector<std::string> choose = {
        Click("Drawer"), "key RAmiga-X", "type " + platformDrawer, "key Return", Click("File"),
        "type logo.png", Click("OK")};
    std::vector<std::string> script = {ClickGadget(editor_, 9)};
    script.insert(script.end(), choose.begin(), choose.end());
    EditorWindow message = editor_run::MessageAfter(root_, script);
    EXPECT_EQ(editor_run::TextLines(message),
              (std::vector<std::string>{"The chosen logo path cannot be kept:",
                                        "the settings file carries a path of at most",
                                        "994 characters, on one line."}));

    std::vector<std::string> answered = choose;
    answered.push_back(editor_run::ClickButton(message, "OK"));
    EditorWindow after = Pick(answered);
    EXPECT_EQ(editor_run::GadgetRecord(after, 10)["text"], "gfx/logo.jpg");
    std::string written = TempRoot::Read(root_.livePrefs());
    EXPECT_NE(written.find("\nLogo=gfx/logo.jpg\n"), std::string::npos) << written;
}

} // namespace
