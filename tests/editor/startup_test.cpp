// The editor's delay labels, and the start-up and shutdown of the whole program: return codes,
// what it prints, where its window opens and how it copes with a failed gadget.
#include "editor/editor.h"
#include "tests/editor/editor_run.h"
#include "tests/support/interface_swap.h"
#include "tests/support/recording_gadtools.h"
#include "toolkit/library_set.h"

#include <gtest/gtest.h>
#include <proto/dos.h>
#include <proto/exec.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(DelayLabelsTest, HoldsOffAndTheTenStepsOfFiveEachItsOwnCopy) {
    ASSERT_EQ(BuildDelayLabels(), 1);
    const char *const expected[] = {"off", "5",  "10", "15", "20", "25",
                                    "30",  "35", "40", "45", "50"};
    std::set<const char *> copies;
    for (int i = 0; i < 11; ++i) {
        ASSERT_NE(DelayLabels[i], nullptr) << "slot " << i;
        EXPECT_STREQ(DelayLabels[i], expected[i]) << "slot " << i;
        copies.insert(DelayLabels[i]);
    }
    EXPECT_EQ(DelayLabels[11], nullptr);
    EXPECT_EQ(copies.size(), 11u);
    FreeDelayLabels();
    EXPECT_EQ(DelayLabels, nullptr);
    FreeDelayLabels();
}

// The C library's start-up code reads a pointer to the description; an array in its place would
// be read as an address made of the text's first bytes.
TEST(WorkbenchConsoleTest, IsAPointerToTheDescriptionOfAWindowThatOpensWhenNeededAndWaits) {
    static_assert(sizeof __stdiowin == sizeof(char *), "a pointer, as the start-up code reads it");
    EXPECT_STREQ(__stdiowin, "CON://///AUTO/CLOSE/WAIT");
}

} // namespace

// The whole run on recording fakes of the platform: the window it asks for and the order in
// which it gives everything back.
namespace {

using recording_gadtools::LogCallsInto;

std::vector<std::string> Calls;
std::vector<TagItem> WindowTags;
std::string WindowTitle;

const char *const LibraryNames[] = {
    "intuition.library", "Picasso96API.library", "graphics.library",
    "datatypes.library", "dos.library",          "asl.library",
    "gadtools.library",  "icon.library",         "commodities.library"};
constexpr size_t LibraryCount = sizeof LibraryNames / sizeof LibraryNames[0];

struct FakePlatform {
    Library bases[LibraryCount]{};
    Interface others[LibraryCount]{}; // the interfaces of the libraries the run never calls
    ExecIFace exec{};
    IntuitionIFace intuition{};
    DOSIFace dos{};
    Screen screen{};
    Window window{};
    MsgPort port{};
    IntuiMessage close{};
};
FakePlatform *Fake;

std::string NameOf(const Library *base) {
    return base != nullptr ? base->lib_Node.ln_Name : "(none)";
}

Interface *InterfaceOf(const Library *base) {
    const size_t index = static_cast<size_t>(base - Fake->bases);
    const std::string name = LibraryNames[index];
    Interface *iface = name == "intuition.library" ? reinterpret_cast<Interface *>(&Fake->intuition)
                       : name == "dos.library"     ? reinterpret_cast<Interface *>(&Fake->dos)
                       : name == "gadtools.library"
                           ? reinterpret_cast<Interface *>(recording_gadtools::Installed())
                           : &Fake->others[index];
    iface->Data.LibBase = const_cast<Library *>(base);
    return iface;
}

void InstallFakes(FakePlatform &fake) {
    Fake = &fake;
    for (size_t i = 0; i < LibraryCount; ++i) {
        fake.bases[i].lib_Node.ln_Name = const_cast<char *>(LibraryNames[i]);
    }
    fake.exec.OpenLibrary = [](CONST_STRPTR name, ULONG) -> Library * {
        Calls.push_back(std::string("OpenLibrary ") + name);
        for (size_t i = 0; i < LibraryCount; ++i) {
            if (std::string(name) == LibraryNames[i]) {
                return &Fake->bases[i];
            }
        }
        return nullptr;
    };
    fake.exec.GetInterface = [](Library *base, CONST_STRPTR, ULONG, const TagItem *) {
        Calls.push_back("GetInterface " + NameOf(base));
        return InterfaceOf(base);
    };
    fake.exec.DropInterface = [](Interface *iface) {
        Calls.push_back("DropInterface " + NameOf(iface->Data.LibBase));
    };
    fake.exec.CloseLibrary = [](Library *base) -> APTR {
        Calls.push_back("CloseLibrary " + NameOf(base));
        return nullptr;
    };
    fake.exec.SetSignal = [](ULONG, ULONG) -> ULONG { return 0; };
    fake.exec.Wait = [](ULONG mask) { return mask; };
    fake.intuition.LockPubScreen = [](CONST_STRPTR) {
        Calls.push_back("LockPubScreen");
        return &Fake->screen;
    };
    fake.intuition.UnlockPubScreen = [](CONST_STRPTR, Screen *) {
        Calls.push_back("UnlockPubScreen");
    };
    fake.intuition.OpenWindowTagList = [](const NewWindow *, const TagItem *tags) {
        Calls.push_back("OpenWindowTagList");
        for (; tags->ti_Tag != TAG_DONE; ++tags) {
            WindowTags.push_back(*tags);
            if (tags->ti_Tag == WA_Title) {
                WindowTitle = reinterpret_cast<const char *>(tags->ti_Data);
            }
        }
        return &Fake->window;
    };
    fake.intuition.CloseWindow = [](Window *) { Calls.push_back("CloseWindow"); };
    fake.intuition.AddGList = [](Window *, Gadget *, UWORD, WORD, Requester *) -> UWORD {
        Calls.push_back("AddGList");
        return 0;
    };
    fake.intuition.RefreshGList = [](Gadget *, Window *, Requester *, WORD) {
        Calls.push_back("RefreshGList");
    };
    fake.dos.Delay = [](ULONG ticks) { Calls.push_back("Delay " + std::to_string(ticks)); };

    fake.screen.Width = 640;
    fake.screen.Height = 480;
    fake.window.GZZWidth = 312;
    fake.window.GZZHeight = 307;
    fake.window.UserPort = &fake.port;
    List &queue = fake.port.mp_MsgList;
    queue.lh_Head = reinterpret_cast<Node *>(&queue.lh_Tail);
    queue.lh_TailPred = reinterpret_cast<Node *>(&queue);
    // The user closes the window at once.
    fake.close.Class = IDCMP_CLOSEWINDOW;
    fake.close.IDCMPWindow = &fake.window;
    Node *node = &fake.close.ExecMessage.mn_Node;
    node->ln_Succ = queue.lh_Head;
    node->ln_Pred = reinterpret_cast<Node *>(&queue);
    queue.lh_Head->ln_Pred = node;
    queue.lh_Head = node;
}

class EditorRunOnFakesTest : public testing::Test {
protected:
    void SetUp() override {
        Calls.clear();
        WindowTags.clear();
        WindowTitle.clear();
        recording_gadtools::Install();
        LogCallsInto(&Calls);
        InstallFakes(fake_);
    }
    void TearDown() override {
        LogCallsInto(nullptr);
        recording_gadtools::Uninstall();
        Fake = nullptr;
    }

    testing_support::TempRoot root_; // no settings file: the defaults
    FakePlatform fake_;
    testing_support::InterfaceSwap<ExecIFace> execSwap_{IExec, &fake_.exec};
    testing_support::InterfaceSwap<DOSIFace> dosSwap_{IDOS, &fake_.dos};
};

TEST_F(EditorRunOnFakesTest, TheWindowIsAskedForWithExactlyItsTagsInTheirOrder) {
    ASSERT_EQ(RunEditor(), 0);
    const std::vector<std::pair<Tag, uintptr_t>> expected = {
        {WA_Title, 0},    {WA_Left, 158},     {WA_Top, 140},     {WA_Width, 320},
        {WA_Height, 320}, {WA_Flags, 0x140e}, {WA_IDCMP, 0x260},
    };
    ASSERT_EQ(WindowTags.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("tag " + std::to_string(i));
        EXPECT_EQ(WindowTags[i].ti_Tag, expected[i].first);
        if (expected[i].first != WA_Title) {
            EXPECT_EQ(WindowTags[i].ti_Data, expected[i].second);
        }
    }
    EXPECT_EQ(WindowTitle, " Setup");
}

// The window goes first, then the gadgets it showed, then what they were made with, and only
// then the screen those describe and the libraries every call went through.
TEST_F(EditorRunOnFakesTest, ShutdownGivesEverythingBackInItsOrder) {
    ASSERT_EQ(RunEditor(), 0);
    const size_t gadgets = recording_gadtools::Creations().size();
    EXPECT_EQ(gadgets, 16u);
    std::vector<std::string> expected = {"GT_GetIMsg", "GT_ReplyIMsg", "Delay 1", "CloseWindow",
                                         "FreeGadgets"};
    expected.insert(expected.end(), gadgets, "FreeVisualInfo");
    expected.push_back("UnlockPubScreen");
    for (const char *name : LibraryNames) {
        expected.push_back(std::string("DropInterface ") + name);
    }
    for (const char *name : LibraryNames) {
        expected.push_back(std::string("CloseLibrary ") + name);
    }
    const auto loop = std::find(Calls.begin(), Calls.end(), "GT_GetIMsg");
    ASSERT_NE(loop, Calls.end());
    EXPECT_EQ(std::vector<std::string>(loop, Calls.end()), expected);
    EXPECT_EQ(recording_gadtools::VisualInfosHeld(), 0);
    EXPECT_EQ(DelayLabels, nullptr) << "the delay labels go at the very end";
}

} // namespace

// The whole program, run headless.
namespace {

using editor_run::RunHeadless;
using testing_support::TempRoot;

TEST(EditorStartTest, AMissingLibraryEndsWithTwentyAndTheLibraryReport) {
    TempRoot root;
    auto run = RunHeadless(root, {}, {{"AMIGA_HOST_LIBRARIES", "datatypes.library=missing"}});
    EXPECT_EQ(run.exitStatus, 20) << run.err;
    // The eight dump lines carry each base's address in lower-case hexadecimal.
    std::vector<std::string> expected = {"IntuitionBase\t",
                                         "P96Base\t",
                                         "GfxBase\t",
                                         "DosBase\t",
                                         "AslBase\t",
                                         "Gadtools\t",
                                         "IconBase\t",
                                         "commodities.library\t",
                                         "lib not loaded... error..."};
    for (int i = 0; i < 9; ++i) {
        expected.push_back("Close interface " + std::to_string(i));
    }
    std::istringstream out(run.out);
    std::string line;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(std::getline(out, line)) << run.out;
        if (i < 8) {
            ASSERT_EQ(line.compare(0, expected[i].size(), expected[i]), 0) << line;
            std::string value = line.substr(expected[i].size());
            EXPECT_FALSE(value.empty()) << line;
            EXPECT_EQ(value.find_first_not_of("0123456789abcdef"), std::string::npos) << line;
        } else {
            EXPECT_EQ(line, expected[i]);
        }
    }
    EXPECT_FALSE(std::getline(out, line)) << "more lines: " << line;
    EXPECT_EQ(run.out.back(), '\n');
}

// Without a screen or a window there is nothing to show: the editor ends quietly, having
// written nothing, and the shell sees the failure.
TEST(EditorStartTest, NoScreenOrNoWindowEndsWithTwentyAndNoOutput) {
    const editor_run::Env cases[] = {{{"AMIGA_HOST_SCREEN", "none"}},
                                     {{"AMIGA_HOST_FAIL", "OpenWindow"}}};
    for (const auto &env : cases) {
        SCOPED_TRACE(env[0].first + "=" + env[0].second);
        TempRoot root;
        auto run = RunHeadless(root, {}, env);
        EXPECT_EQ(run.exitStatus, 20) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(root.livePrefs()));
        EXPECT_FALSE(std::filesystem::exists(root.persistentPrefs()));
    }
}

// The window is asked for at the screen's halves, 162 and 100 to the left and above; where that
// leaves it partly off a small screen, the platform moves it onto the screen and then shrinks it
// to fit, and every gadget is still there, laid out in the smaller inner area.
TEST(EditorStartTest, TheWindowOpensAtTheScreensHalvesLessTheOffsets) {
    struct Row {
        const char *screen;
        int left, top, width, height;
    } const rows[] = {
        {"640x480", 158, 140, 320, 320},  {"641x480", 158, 140, 320, 320},
        {"1024x768", 350, 284, 320, 320}, {"640x256", 158, 0, 320, 256},
        {"200x150", 0, 0, 200, 150},      {"100x100", 0, 0, 100, 100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.screen);
        TempRoot root;
        editor_run::EditorWindow window =
            editor_run::Probe(root, {{"AMIGA_HOST_SCREEN", row.screen}});
        EXPECT_EQ(window.frame.left, row.left);
        EXPECT_EQ(window.frame.top, row.top);
        EXPECT_EQ(window.frame.width, row.width);
        EXPECT_EQ(window.frame.height, row.height);
        EXPECT_EQ(window.gadgets.size(), 16u);
    }
}

// A gadget fails, or the visual information they all need: the list is not attached, the
// window stays empty, its close gadget still ends the editor, and the run ends as a failed
// start.
TEST(EditorStartTest, AFailedGadgetLeavesAnEmptyWindowThatClosesWithTwenty) {
    for (const char *failure : {"CreateGadget:5", "CreateGadget:16", "GetVisualInfo"}) {
        SCOPED_TRACE(failure);
        TempRoot root;
        editor_run::Env env = {{"AMIGA_HOST_FAIL", failure}};
        editor_run::EditorWindow probe = editor_run::Probe(root, env);
        ASSERT_GT(probe.closeGadget.width, 0);
        std::string dump = editor_run::DumpPath(root, "empty");
        auto run =
            RunHeadless(root, {"dump " + dump, editor_run::ClickBox(probe.closeGadget)}, env);
        EXPECT_EQ(run.exitStatus, 20) << run.err;
        EXPECT_EQ(run.out, "\nsome thing wrong some where\nhappy hounting\n");
        editor_run::EditorWindow window = editor_run::FindEditorWindow(editor_run::ReadDump(dump));
        EXPECT_EQ(window.frame.width, 320);
        EXPECT_TRUE(window.gadgets.empty()) << window.gadgets.dump();
        EXPECT_FALSE(std::filesystem::exists(root.livePrefs()));
    }
}

// Each pass of the loop ends with a pause of one tick, whatever the message; input that sends
// the editor no message makes no pass. The dump counts the ticks passed.
TEST(EditorLoopTest, EveryPassOfTheLoopPausesOneTick) {
    TempRoot root;
    editor_run::EditorWindow window = editor_run::Probe(root);
    const editor_run::Box save = editor_run::LabelledBox(window, "Save");
    const std::string bare = "click " + std::to_string(window.inner.left + 2) + " " +
                             std::to_string(window.inner.top + window.inner.height - 3);
    struct Step {
        const char *what;
        std::vector<std::string> script;
        int ticks; // passed by the end of the step
    } const steps[] = {
        {"the start", {}, 0},
        {"a click on a cycle gadget", {editor_run::ClickGadget(window, 1)}, 1},
        {"a press on Save let go outside it",
         {"press " + std::to_string(save.left + 5) + " " + std::to_string(save.top + 5),
          "release " + std::to_string(save.left - 20) + " " + std::to_string(save.top + 5)},
         1},
        {"the script's own ticks", {"ticks 5"}, 6},
        {"a number typed and entered",
         {editor_run::ClickGadget(window, 11), "type 4", "key Return"},
         7},
        {"a click on the bare window", {bare}, 7},
        {"two more cycles",
         {editor_run::ClickGadget(window, 2), editor_run::ClickGadget(window, 12)},
         9},
    };
    std::vector<std::string> script;
    for (size_t i = 0; i < std::size(steps); i++) {
        script.insert(script.end(), steps[i].script.begin(), steps[i].script.end());
        script.push_back("dump " + editor_run::DumpPath(root, "step" + std::to_string(i)));
    }
    script.push_back(editor_run::ClickBox(window.closeGadget));
    auto run = RunHeadless(root, script);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE(steps[i].what);
        nlohmann::json dump =
            editor_run::ReadDump(editor_run::DumpPath(root, "step" + std::to_string(i)));
        EXPECT_EQ(dump.value("ticks", -1), steps[i].ticks);
    }
}

} // namespace
