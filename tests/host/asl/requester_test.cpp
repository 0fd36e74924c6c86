// Tests of the host's file requester window, host/asl/requester.cpp, run end to end
// (tests/host/asl/asl_run.h): clicks, double clicks and keys on its list, fields and buttons,
// the drawers and volumes it lists and how it shows their names, where it opens and starts,
// and the requests that fail or are cancelled on the way.
#include "tests/host/asl/asl_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace asl_run;

TEST_F(AslRun, ASecondClickOpensADrawerAndPicksAFile) {
    WindowDump at = Probe({"file", "Work:"});
    EXPECT_EQ(at.EntryLabels(), (Labels{"Pics (dir)", "readme.txt"}));
    EXPECT_EQ(at.FieldText(DrawerField), "Work:");

    std::string out = Ask({"file", "Work:"}, {
                                                 at.ClickEntry(0),
                                                 at.ClickEntry(0),
                                                 "dump " + DumpFile("pics"),
                                                 at.ClickEntry(3),
                                                 "dump " + DumpFile("selected"),
                                                 at.ClickEntry(3),
                                             });
    EXPECT_EQ(out, "[Work:Pics/logo.jpg]\n");

    WindowDump pics = Dumped("pics");
    EXPECT_EQ(pics.EntryLabels(), (Labels{"Alpha (dir)", "Sub (dir)", "Beta.png", "logo.jpg"}));
    EXPECT_EQ(pics.FieldText(DrawerField), "Work:Pics");
    WindowDump selected = Dumped("selected");
    EXPECT_EQ(selected.FieldText(FileField), "logo.jpg");
}

// Only a second click within the double-click time opens or picks; a script's clock stands still
// between its lines unless ticks pass.
TEST_F(AslRun, OnlyADoubleClickOpensADrawerOrPicksAFile) {
    WindowDump at = Probe({"file", "Work:"});
    const Labels work = {"Pics (dir)", "readme.txt"};
    const Labels pics = {"Alpha (dir)", "Sub (dir)", "Beta.png", "logo.jpg"};
    struct Row {
        const char *name;
        std::vector<std::string> clicks;
        Labels labels; // listed after the clicks, when the request is still open
        std::string out;
    };
    const Row rows[] = {
        {"a drawer, quickly", {at.ClickEntry(0), at.ClickEntry(0)}, pics, "(none)\n"},
        {"a drawer, 0.8 s apart",
         {at.ClickEntry(0), "ticks 40", at.ClickEntry(0)},
         pics,
         "(none)\n"},
        {"a drawer, 1.2 s apart",
         {at.ClickEntry(0), "ticks 60", at.ClickEntry(0)},
         work,
         "(none)\n"},
        {"a drawer, slowly then quickly",
         {at.ClickEntry(0), "ticks 60", at.ClickEntry(0), at.ClickEntry(0)},
         pics,
         "(none)\n"},
        {"a file, quickly", {at.ClickEntry(1), at.ClickEntry(1)}, {}, "[Work:readme.txt]\n"},
        {"a file, 1.2 s apart", {at.ClickEntry(1), "ticks 60", at.ClickEntry(1)}, work, "(none)\n"},
        {"a file, slowly then quickly",
         {at.ClickEntry(1), "ticks 60", at.ClickEntry(1), at.ClickEntry(1)},
         {},
         "[Work:readme.txt]\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> script = row.clicks;
        if (!row.labels.empty()) {
            script.push_back("dump " + DumpFile("after"));
            script.push_back(at.Click(Cancel));
        }
        EXPECT_EQ(Ask({"file", "Work:"}, script), row.out);
        if (!row.labels.empty()) {
            EXPECT_EQ(Dumped("after").EntryLabels(), row.labels);
        }
        fs::remove(DumpFile("after"));
    }
}

TEST_F(AslRun, TypingADrawerAndReturnGoesThereAndAFileAndReturnIsOk) {
    WindowDump at = Probe({"file", "Work:"});
    std::string out = Ask({"file", "Work:"}, {
                                                 at.Click(DrawerField),
                                                 "key RAmiga-X",
                                                 "type Work:Nowhere",
                                                 "key Return",
                                                 "dump " + DumpFile("nowhere"),
                                                 at.Click(DrawerField),
                                                 "key RAmiga-X",
                                                 "type work:pics/sub",
                                                 "key Return",
                                                 "dump " + DumpFile("sub"),
                                                 at.Click(DrawerField),
                                                 "key RAmiga-X",
                                                 "type Work:Pics",
                                                 "key Return",
                                                 at.Click(FileField),
                                                 "type new picture.iff",
                                                 "key Return",
                                             });
    EXPECT_EQ(out, "[Work:Pics/new picture.iff]\n");

    // A drawer that is not there leaves the list as it was and the field at the drawer listed.
    WindowDump nowhere = Dumped("nowhere");
    EXPECT_EQ(nowhere.EntryLabels(), (Labels{"Pics (dir)", "readme.txt"}));
    EXPECT_EQ(nowhere.FieldText(DrawerField), "Work:");
    WindowDump sub = Dumped("sub");
    EXPECT_EQ(sub.EntryLabels(), Labels{});
    EXPECT_EQ(sub.FieldText(DrawerField), "work:pics/sub");
}

// After a typed drawer that is not there, every way of confirming gives the drawer listed.
TEST_F(AslRun, AMissingTypedDrawerIsNeverTheOneConfirmed) {
    TempRoot::Write(root_.path() / "Work" / "Pics" / "Sub" / "inner.iff", "x");
    WindowDump file = Probe({"file", "Work:"});
    WindowDump drawer = Probe({"drawer", "Work:"}, "Pick a drawer");
    auto typeDrawer = [](const WindowDump &at, const std::string &text) {
        return std::vector<std::string>{at.Click(DrawerField), "key RAmiga-X", "type " + text,
                                        "key Return"};
    };
    struct Row {
        const char *name;
        std::vector<std::string> arguments;
        const WindowDump &at;
        std::vector<std::string> finish;
        std::string drawer; // the field after the missing drawer
        Labels labels;      // and the list
        std::string out;
    };
    const Row rows[] = {
        {"a file and OK",
         {"file", "Work:"},
         file,
         {file.ClickEntry(0), file.Click(Ok)},
         "work:pics/sub",
         {"inner.iff"},
         "[work:pics/sub/inner.iff]\n"},
        {"a file picked",
         {"file", "Work:"},
         file,
         {file.ClickEntry(0), file.ClickEntry(0)},
         "work:pics/sub",
         {"inner.iff"},
         "[work:pics/sub/inner.iff]\n"},
        {"a file typed",
         {"file", "Work:"},
         file,
         {file.Click(FileField), "type new.iff", "key Return"},
         "work:pics/sub",
         {"inner.iff"},
         "[work:pics/sub/new.iff]\n"},
        {"a drawer and OK",
         {"drawer", "Work:"},
         drawer,
         {drawer.Click(Ok)},
         "work:pics/sub",
         {},
         "[work:pics/sub]\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> script = typeDrawer(row.at, "work:pics/sub");
        for (const std::string &line : typeDrawer(row.at, "Work:Nope")) {
            script.push_back(line);
        }
        script.push_back("dump " + DumpFile("nope"));
        script.insert(script.end(), row.finish.begin(), row.finish.end());
        EXPECT_EQ(Ask(row.arguments, script), row.out);
        WindowDump nope = Dumped("nope", row.at.record.value("title", ""));
        EXPECT_EQ(nope.FieldText(DrawerField), row.drawer);
        EXPECT_EQ(nope.EntryLabels(), row.labels);
    }
}

// The drawer confirmed is what the Drawer field holds as the request closes: one typed without
// Return counts, whether it exists or not, for OK, for Return in File and for a file picked from
// the list.
TEST_F(AslRun, TheDrawerConfirmedIsWhatItsFieldHolds) {
    TempRoot::Write(root_.path() / "Work" / "Pics" / "Sub" / "inner.iff", "x");
    WindowDump at = Probe({"file", "Work:Pics/Sub"});
    auto typeDrawer = [&at](const std::string &text, std::vector<std::string> then) {
        std::vector<std::string> script = {at.Click(DrawerField), "key RAmiga-X", "type " + text};
        script.insert(script.end(), then.begin(), then.end());
        return script;
    };
    struct Row {
        const char *name;
        std::vector<std::string> script;
        std::string out;
    };
    const Row rows[] = {
        {"there, and OK",
         typeDrawer("Work:Pics", {at.Click(FileField), "type x.iff", at.Click(Ok)}),
         "[Work:Pics/x.iff]\n"},
        {"there, and Return in File",
         typeDrawer("Work:Pics", {at.Click(FileField), "type x.iff", "key Return"}),
         "[Work:Pics/x.iff]\n"},
        {"missing, and OK",
         typeDrawer("Work:Nope", {at.Click(FileField), "type x.iff", at.Click(Ok)}),
         "[Work:Nope/x.iff]\n"},
        {"missing, and a file picked",
         typeDrawer("Work:Nope", {at.ClickEntry(0), at.ClickEntry(0)}), "[Work:Nope/inner.iff]\n"},
        {"emptied, and a file picked", typeDrawer("", {at.ClickEntry(0), at.ClickEntry(0)}),
         "[inner.iff]\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Ask({"file", "Work:Pics/Sub"}, row.script), row.out);
    }
}

TEST_F(AslRun, ParentClimbsToTheVolumeListAndVolumesListsTheRoot) {
    WindowDump at = Probe({"file", "Work:Pics/Sub"});
    EXPECT_EQ(at.FieldText(DrawerField), "Work:Pics/Sub");
    std::string out = Ask({"file", "Work:Pics/Sub"}, {
                                                         at.Click(Parent),
                                                         "dump " + DumpFile("up1"),
                                                         at.Click(Parent),
                                                         "dump " + DumpFile("up2"),
                                                         at.Click(Parent),
                                                         "dump " + DumpFile("up3"),
                                                         at.Click(Parent),
                                                         "dump " + DumpFile("up4"),
                                                         at.ClickEntry(2),
                                                         at.ClickEntry(2),
                                                         at.ClickEntry(0),
                                                         at.ClickEntry(0),
                                                         at.Click(Volumes),
                                                         "dump " + DumpFile("volumes"),
                                                         at.ClickEntry(0),
                                                         at.ClickEntry(0),
                                                         at.Click(Ok),
                                                     });
    EXPECT_EQ(out, "[ENV:]\n");

    struct Row {
        const char *dump;
        const char *drawer;
        Labels labels;
    };
    const Row rows[] = {
        {"up1", "Work:Pics", {"Alpha (dir)", "Sub (dir)", "Beta.png", "logo.jpg"}},
        {"up2", "Work:", {"Pics (dir)", "readme.txt"}},
        {"up3", "", {"ENV:", "ENVARC:", "Work:"}},
        {"up4", "", {"ENV:", "ENVARC:", "Work:"}},
        {"volumes", "", {"ENV:", "ENVARC:", "Work:"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dump);
        WindowDump window = Dumped(row.dump);
        EXPECT_EQ(window.FieldText(DrawerField), row.drawer);
        EXPECT_EQ(window.EntryLabels(), row.labels);
    }
}

// The requester asks for the list view's ticks, so a held arrow scrolls on by an entry a tick,
// ten a second; a click steps once.
TEST_F(AslRun, AHeldArrowOfTheListScrollsOnTheTicks) {
    fs::create_directories(root_.path() / "Work" / "Many");
    for (int i = 0; i < 40; ++i) {
        TempRoot::Write(root_.path() / "Work" / "Many" / ("file" + std::to_string(100 + i)), "x");
    }
    WindowDump at = Probe({"file", "Work:Many"});
    nlohmann::json list = at.Gadget(Entries);
    ASSERT_TRUE(list.is_object());
    // The down arrow is the last of the scroller's boxes, at the list's bottom right.
    const std::string x = std::to_string(list.value("left", 0) + list.value("width", 0) - 8);
    const std::string y = std::to_string(list.value("top", 0) + list.value("height", 0) - 5);
    const struct {
        const char *name;
        std::vector<std::string> hold;
        int scrollTop;
    } rows[] = {
        {"a click", {}, 1},
        {"held half a second", {"ticks 25"}, 6},
        {"held a second, in two goes", {"ticks 5", "ticks 45"}, 11},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> script = {"press " + x + " " + y};
        script.insert(script.end(), row.hold.begin(), row.hold.end());
        script.push_back("release " + x + " " + y);
        script.push_back("dump " + DumpFile("held"));
        script.push_back(at.Click(Cancel));
        EXPECT_EQ(Ask({"file", "Work:Many"}, script), "(none)\n");
        EXPECT_EQ(Dumped("held").Gadget(Entries).value("scrollTop", -1), row.scrollTop);
    }
}

// The requester opens in the middle of the screen, whatever its size; the host would only move a
// window that leaves the screen back onto it, to an edge.
TEST_F(AslRun, TheRequesterOpensInTheMiddleOfTheScreen) {
    WindowDump at = Probe({"file", "Work:"});
    const int width = at.record.value("width", 0);
    const int height = at.record.value("height", 0);
    ASSERT_GT(width, 0);
    for (const char *screen : {"640x480", "800x600", "1024x768"}) {
        SCOPED_TRACE(screen);
        Run({"file", "Work:"}, {"dump " + DumpFile("placed")}, {{"AMIGA_HOST_SCREEN", screen}});
        WindowDump placed = Dumped("placed");
        const nlohmann::json size = ReadJson(DumpFile("placed"))["screen"];
        EXPECT_EQ(placed.record.value("left", -1), (size.value("width", 0) - width) / 2);
        EXPECT_EQ(placed.record.value("top", -1), (size.value("height", 0) - height) / 2);
    }
}

TEST_F(AslRun, CancelAndTheCloseGadgetGiveNoPath) {
    WindowDump at = Probe({"file", "Work:Pics"});
    struct Row {
        const char *name;
        std::vector<std::string> script;
    };
    const Row rows[] = {
        {"Cancel", {at.ClickEntry(3), at.Click(Cancel)}},
        {"close gadget", {at.ClickEntry(3), at.ClickClose()}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Ask({"file", "Work:Pics"}, row.script), "(none)\n");
    }
}

// A drawer's name too long for a row is cut before its "(dir)" mark, which stays in view; the
// drawer opened is still the one of the whole name. A file's name is left to the row's end.
TEST_F(AslRun, ALongDrawerNameIsCutSoThatItsMarkStaysInView) {
    WindowDump at = Probe({"file", "Work:"});
    const nlohmann::json list = at.Gadget(Entries);
    // A row's text runs from 4 pixels into the box to 4 before the 16 pixels of the scroller.
    const size_t columns = static_cast<size_t>((list.value("width", 0) - 16 - 8) / host::FontWidth);
    ASSERT_GT(columns, 12u);
    const std::string fits(columns - 6, 'F');         // with " (dir)", the whole row
    const std::string over(columns - 5, 'O');         // one character more
    const std::string longest = std::string(80, 'L'); // far more
    const std::string file = std::string(80, 'f') + ".txt";
    for (const std::string &drawer : {fits, over, longest}) {
        fs::create_directories(root_.path() / "Work" / drawer);
    }
    TempRoot::Write(root_.path() / "Work" / file, "x");

    std::string out =
        Ask({"file", "Work:"}, {"dump " + DumpFile("long"), at.ClickEntry(0), at.ClickEntry(0),
                                "dump " + DumpFile("opened"), at.Click(Cancel)});
    EXPECT_EQ(out, "(none)\n");
    const Labels labels = Dumped("long").EntryLabels();
    const std::string cut = "... (dir)";
    EXPECT_EQ(labels, (Labels{fits + " (dir)", longest.substr(0, columns - cut.size()) + cut,
                              over.substr(0, columns - cut.size()) + cut, "Pics (dir)", file,
                              "readme.txt"}));
    for (const std::string &label : labels) {
        if (label.ends_with(" (dir)")) {
            EXPECT_LE(label.size(), columns) << label;
        }
    }
    EXPECT_EQ(Dumped("opened").FieldText(DrawerField), "Work:" + fits);
}

TEST_F(AslRun, DrawersOnlyListsDrawersWithoutAFileField) {
    WindowDump at = Probe({"drawer", "Work:"}, "Pick a drawer");
    EXPECT_EQ(at.EntryLabels(), Labels{"Pics (dir)"});
    EXPECT_TRUE(at.Gadget(FileField).is_null());
    EXPECT_FALSE(at.Gadget(Ok).is_null());

    std::string out = Ask({"drawer", "Work:"}, {
                                                   at.ClickEntry(0),
                                                   at.ClickEntry(0),
                                                   "dump " + DumpFile("pics"),
                                                   at.Click(Ok),
                                               });
    EXPECT_EQ(out, "[Work:Pics]\n");
    EXPECT_EQ(Dumped("pics", "Pick a drawer").EntryLabels(), (Labels{"Alpha (dir)", "Sub (dir)"}));
}

// Without an initial drawer it starts in the program's current directory, as the platform's
// requester does: as its platform path inside a volume, and as "" (the current directory, which
// only host paths name) outside every volume, the root itself included.
TEST_F(AslRun, WithoutAnInitialDrawerItStartsInTheCurrentDirectory) {
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    std::string outsidePattern = (fs::temp_directory_path() / "brindmark-cwd-XXXXXX").string();
    ASSERT_NE(mkdtemp(outsidePattern.data()), nullptr);
    const fs::path outside = outsidePattern;
    fs::create_directories(outside / "Sub");
    TempRoot::Write(outside / "note.txt", "x");
    TempRoot::Write(outside / "Sub" / "pic.png", "x");
    struct Row {
        fs::path directory;
        std::string drawer;
        Labels drawers;        // the list's drawers (the root holds the test's own files too)
        std::vector<int> pick; // the entries clicked, one after the other
        std::string out;
    };
    const Row rows[] = {
        {root_.path() / "Work" / "Pics",
         "Work:Pics",
         {"Alpha (dir)", "Sub (dir)"},
         {3, 3},
         "[Work:Pics/logo.jpg]\n"},
        {root_.path(), "", {"ENV (dir)", "ENVARC (dir)", "Work (dir)"}, {}, ""},
        {outside, "", {"Sub (dir)"}, {0, 0, 0, 0}, "[Sub/pic.png]\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.directory.string());
        ASSERT_EQ(chdir(row.directory.c_str()), 0);
        WindowDump at = Probe({"file"});
        EXPECT_EQ(at.FieldText(DrawerField), row.drawer);
        Labels drawers;
        for (const std::string &label : at.EntryLabels()) {
            if (label.ends_with(" (dir)")) {
                drawers.push_back(label);
            }
        }
        EXPECT_EQ(drawers, row.drawers);
        if (!row.pick.empty()) {
            std::vector<std::string> script;
            for (int entry : row.pick) {
                script.push_back(at.ClickEntry(entry));
            }
            EXPECT_EQ(Ask({"file"}, script), row.out);
        }
    }
    ASSERT_EQ(chdir(saved), 0);
    fs::remove_all(outside);
}

TEST_F(AslRun, TheCallersWindowsKeepTheirMessagesWhileItIsOpen) {
    Run({"behind", "Work:"}, {"dump " + DumpFile("probe")});
    nlohmann::json dump = ReadJson(DumpFile("probe"));
    EXPECT_EQ(testing_support::CompareScreenFiles(DumpFile("probe"), PensFile(DumpFile("probe"))),
              "");
    WindowDump behind = FindWindow(dump, "Behind");
    WindowDump at = FindWindow(dump, "Pick a file");
    ASSERT_TRUE(behind.found());
    ASSERT_TRUE(at.found());

    std::string out =
        Ask({"behind", "Work:"}, {behind.ClickClose(), at.ClickEntry(1), at.ClickEntry(1)});
    EXPECT_EQ(out, "[Work:readme.txt]\nwaiting close messages: 1\n");
}

TEST_F(AslRun, AFailureOnTheWayGivesNoPathAndGivesEverythingBack) {
    // No script line is needed: the requester never waits for input. Ask checks that nothing
    // is held at exit.
    const char *failures[] = {"AllocAslRequest", "OpenWindow",     "GetVisualInfo",
                              "CreateGadget",    "CreateGadget:4", "CreateGadget:7"};
    for (const char *failure : failures) {
        SCOPED_TRACE(failure);
        EXPECT_EQ(Ask({"file", "Work:"}, {}, {{"AMIGA_HOST_FAIL", failure}}), "(none)\n");
    }
}

// Escape cancels the request, whether or not a field holds the keyboard.
TEST_F(AslRun, EscapeCancels) {
    WindowDump at = Probe({"file", "Work:Pics"});
    const struct {
        const char *name;
        std::vector<std::string> script;
    } rows[] = {
        {"with an entry chosen", {at.ClickEntry(3), "key Escape"}},
        {"while typing a file", {at.Click(FileField), "type new.iff", "key Escape"}},
        {"while typing a drawer", {at.Click(DrawerField), "type /Sub", "key Escape"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Ask({"file", "Work:Pics"}, row.script), "(none)\n");
    }
}

// The mouse wheel over the list scrolls it, three entries a notch, within its ends and without
// changing the selection; elsewhere in the requester it scrolls nothing.
TEST_F(AslRun, TheMouseWheelScrollsTheList) {
    fs::create_directories(root_.path() / "Work" / "Many");
    for (int i = 0; i < 40; ++i) {
        TempRoot::Write(root_.path() / "Work" / "Many" / ("file" + std::to_string(100 + i)), "x");
    }
    WindowDump at = Probe({"file", "Work:Many"});
    const nlohmann::json list = at.Gadget(Entries);
    const nlohmann::json field = at.Gadget(FileField);
    ASSERT_TRUE(list.is_object());
    const int rows = (list.value("height", 0) - 4) / EntryPitch;
    const int last = 40 - rows; // the largest top
    auto wheel = [](const nlohmann::json &box, int notches) {
        return "wheel " + std::to_string(box.value("left", 0) + 20) + " " +
               std::to_string(box.value("top", 0) + box.value("height", 0) / 2) + " " +
               std::to_string(notches);
    };
    const struct {
        const char *name;
        std::vector<std::string> turns;
        int scrollTop;
    } cases[] = {
        {"two notches towards the user", {wheel(list, 2)}, 6},
        {"and one back", {wheel(list, 2), wheel(list, -1)}, 3},
        {"back past the start", {wheel(list, 1), wheel(list, -5)}, 0},
        {"on past the end", {wheel(list, 100)}, last},
        {"over the File field", {wheel(field, 2)}, 0},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> script = {at.ClickEntry(1)};
        script.insert(script.end(), row.turns.begin(), row.turns.end());
        script.push_back("dump " + DumpFile("wheeled"));
        script.push_back(at.Click(Cancel));
        EXPECT_EQ(Ask({"file", "Work:Many"}, script), "(none)\n");
        const nlohmann::json scrolled = Dumped("wheeled").Gadget(Entries);
        EXPECT_EQ(scrolled.value("scrollTop", -1), row.scrollTop);
        EXPECT_EQ(scrolled.value("selected", -1), 1);
    }
}

// Tab out of the Drawer field reads the drawer typed and keeps the text, one not there too; Tab
// out of the File field moves on to the Drawer field. Neither ends the request.
TEST_F(AslRun, TabInTheFieldsMovesOnWithoutEndingTheRequest) {
    WindowDump at = Probe({"file", "Work:"});
    const struct {
        const char *name;
        std::vector<std::string> keys;
        std::string drawer; // the Drawer field afterwards
        Labels labels;
        std::string file;
        std::string out; // after OK
    } rows[] = {
        {"a drawer that is there",
         {at.Click(DrawerField), "key RAmiga-X", "type Work:Pics", "key Tab"},
         "Work:Pics",
         {"Alpha (dir)", "Sub (dir)", "Beta.png", "logo.jpg"},
         "",
         "[Work:Pics/]\n"},
        {"a drawer that is not there",
         {at.Click(DrawerField), "key RAmiga-X", "type Work:Pics/Nope", "key Tab"},
         "Work:Pics/Nope",
         {"Pics (dir)", "readme.txt"},
         "",
         "[Work:Pics/Nope/]\n"},
        {"a file, and Tab back to the drawer",
         {at.Click(FileField), "type new.iff", "key Tab", "type Pics"},
         "Work:Pics",
         {"Pics (dir)", "readme.txt"},
         "new.iff",
         "[Work:Pics/new.iff]\n"},
        {"a file, and shift-Tab",
         {at.Click(FileField), "type new.iff", "key Tab shift"},
         "Work:",
         {"Pics (dir)", "readme.txt"},
         "new.iff",
         "[Work:new.iff]\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> script = row.keys;
        script.push_back("dump " + DumpFile("tabbed"));
        script.push_back(at.Click(Ok));
        EXPECT_EQ(Ask({"file", "Work:"}, script), row.out);
        WindowDump tabbed = Dumped("tabbed");
        ASSERT_TRUE(tabbed.found()) << "the requester ended";
        EXPECT_EQ(tabbed.FieldText(DrawerField), row.drawer);
        EXPECT_EQ(tabbed.EntryLabels(), row.labels);
        EXPECT_EQ(tabbed.FieldText(FileField), row.file);
    }
}

// A drawer opened from a list scrolled down lists its own entries from the top.
TEST_F(AslRun, ADrawerOpenedFromAScrolledListStartsAtTheTop) {
    const fs::path many = root_.path() / "Work" / "Many";
    for (int i = 0; i < 30; ++i) {
        fs::create_directories(many / ("drawer" + std::to_string(100 + i)));
    }
    for (int i = 0; i < 40; ++i) {
        TempRoot::Write(many / "drawer129" / ("file" + std::to_string(100 + i)), "x");
    }
    WindowDump at = Probe({"file", "Work:Many"});
    const nlohmann::json list = at.Gadget(Entries);
    const int rows = (list.value("height", 0) - 4) / EntryPitch;
    ASSERT_LT(rows, 30);
    const std::string wheel = "wheel " + std::to_string(list.value("left", 0) + 20) + " " +
                              std::to_string(list.value("top", 0) + 20) + " 100";
    // Scrolled to its end, the last drawer is the last row.
    const std::string last = at.ClickEntry(rows - 1);
    EXPECT_EQ(Ask({"file", "Work:Many"}, {wheel, "dump " + DumpFile("scrolled"), last, last,
                                          "dump " + DumpFile("opened"), at.Click(Cancel)}),
              "(none)\n");
    EXPECT_EQ(Dumped("scrolled").Gadget(Entries).value("scrollTop", -1), 30 - rows);
    WindowDump opened = Dumped("opened");
    EXPECT_EQ(opened.FieldText(DrawerField), "Work:Many/drawer129");
    EXPECT_EQ(opened.Gadget(Entries).value("scrollTop", -1), 0);
    EXPECT_EQ(opened.EntryLabels().front(), "file100");
}

// An entry pressed and let go outside the list picks nothing: the selection and the File field
// stay as they were, and OK confirms no file.
TEST_F(AslRun, AnEntryPressedAndReleasedOutsideTheListPicksNothing) {
    WindowDump at = Probe({"file", "Work:Pics"});
    const nlohmann::json list = at.Gadget(Entries);
    const std::string entryY = std::to_string(list.value("top", 0) + EntryTop + 3 * EntryPitch + 3);
    const std::string insideX = std::to_string(list.value("left", 0) + 20);
    const std::string outsideX = std::to_string(list.value("left", 0) - 3);
    const std::string below = std::to_string(list.value("top", 0) + list.value("height", 0) + 2);
    for (const std::string &release : {outsideX + " " + entryY, insideX + " " + below}) {
        SCOPED_TRACE(release);
        std::string out = Ask({"file", "Work:Pics"},
                              {"press " + insideX + " " + entryY, "move " + release,
                               "release " + release, "dump " + DumpFile("letgo"), at.Click(Ok)});
        EXPECT_EQ(out, "[Work:Pics/]\n");
        WindowDump letGo = Dumped("letgo");
        EXPECT_EQ(letGo.Gadget(Entries).value("selected", 0), -1);
        EXPECT_EQ(letGo.FieldText(FileField), "");
    }
}

// The Drawer field holds a drawer deeper than a thousand characters whole, typed or opened, and
// what is picked there is its whole path.
TEST_F(AslRun, TheDrawerFieldHoldsALongPathWhole) {
    fs::path deep = root_.path() / "Work";
    std::string drawer = "Work:";
    for (char name : {'a', 'b', 'c', 'd', 'e', 'f'}) {
        deep /= std::string(200, name);
        drawer += std::string(200, name) + "/";
    }
    drawer.pop_back();
    ASSERT_GT(drawer.size(), 1024u);
    fs::create_directories(deep / "inner");
    TempRoot::Write(deep / "inner" / "logo.png", "x");
    WindowDump at = Probe({"file", "Work:"});
    std::string out = Ask({"file", "Work:"},
                          {at.Click(DrawerField), "key RAmiga-X", "type " + drawer, "key Return",
                           "dump " + DumpFile("typed"), at.ClickEntry(0), at.ClickEntry(0),
                           "dump " + DumpFile("opened"), at.ClickEntry(0), at.ClickEntry(0)});
    EXPECT_EQ(out, "[" + drawer + "/inner/logo.png]\n");
    WindowDump typed = Dumped("typed");
    EXPECT_EQ(typed.FieldText(DrawerField), drawer);
    EXPECT_EQ(typed.EntryLabels(), Labels{"inner (dir)"});
    EXPECT_EQ(Dumped("opened").FieldText(DrawerField), drawer + "/inner");
}

// Names on a volume are the platform's, ISO-8859-1, whatever the disk holds: listed, picked,
// typed and handed back so, and a name that ISO-8859-1 lacks through its escape. The dump gives
// the screen's texts in UTF-8. Outside every volume, names are the host's as they stand.
TEST_F(AslRun, NamesOnAVolumeAreInThePlatformsCharacterSet) {
    const fs::path work = root_.path() / "Work";
    fs::remove_all(work);
    fs::create_directories(work / "\xc3\x86r\xc3\xb8"); // Ærø
    TempRoot::Write(work / "\xc3\x86r\xc3\xb8" / "Bild.png", "x");
    TempRoot::Write(work / "Gr\xc3\xbc\xc3\x9f"
                           "e.png",
                    "x");
    TempRoot::Write(work / "\xe2\x82\xac"
                           "uro.png",
                    "x"); // €uro.png
    WindowDump at = Probe({"file", "Work:"});
    EXPECT_EQ(at.EntryLabels(), (Labels{"\xc3\x86r\xc3\xb8 (dir)", "\\u20ACuro.png",
                                        "Gr\xc3\xbc\xc3\x9f"
                                        "e.png"}));
    struct Row {
        const char *what;
        std::vector<std::string> script;
        std::string out; // the bytes the program got
    } const rows[] = {
        {"picked",
         {at.ClickEntry(2), at.ClickEntry(2)},
         "[Work:Gr\xfc\xdf"
         "e.png]\n"},
        {"escaped", {at.ClickEntry(1), at.ClickEntry(1)}, "[Work:\\u20ACuro.png]\n"},
        {"opened",
         {at.ClickEntry(0), at.ClickEntry(0), at.ClickEntry(0), at.ClickEntry(0)},
         "[Work:\xc6r\xf8/Bild.png]\n"},
        {"typed",
         {at.Click(DrawerField), "key RAmiga-X", "type work:\xc3\x86R\xc3\x98", "key Return",
          "dump " + DumpFile("typed"), at.ClickEntry(0), at.ClickEntry(0)},
         "[work:\xc6R\xd8/Bild.png]\n"},
        {"a file typed",
         {at.Click(FileField), "key RAmiga-X",
          "type Gr\xc3\xbc\xc3\x9f"
          "e.png",
          "key Return"},
         "[Work:Gr\xfc\xdf"
         "e.png]\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Ask({"file", "Work:"}, row.script), row.out);
    }
    WindowDump typed = Dumped("typed");
    EXPECT_EQ(typed.FieldText(DrawerField), "work:\xc3\x86R\xc3\x98");
    EXPECT_EQ(typed.EntryLabels(), Labels{"Bild.png"});
}

} // namespace
