// The real editor's text fields under the keyboard, run headless: a click into the field that
// already holds the keyboard leaves the edit as it stands, text and cursor alike.
#include "tests/editor/editor_run.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor_run::ClickGadget;
using editor_run::EditorWindow;
using testing_support::TempRoot;

constexpr int LogoFieldId = 10;
constexpr int StackFieldId = 11;
constexpr int UseId = 202;

// An integer field shows its number only once it is left: while it holds the keyboard, "-" and
// "007" stand as typed. A second click into it must not take the keyboard away and give it back,
// which would put the number in their place.
TEST(EditorKeyboardTest, AClickIntoTheFieldHoldingTheKeyboardKeepsTheEditAsItStands) {
    const struct {
        const char *name;
        int id;
        const char *typed;      // after the field is emptied
        const char *typedAfter; // after the second click, which puts the cursor after the text
        const char *shown;      // the field's text then
        const char *line;       // the line Use then writes
    } rows[] = {
        {"a lone minus", StackFieldId, "-", "", "-", "Stack=0"},
        {"a minus, then digits", StackFieldId, "-", "5", "-5", "Stack=-5"},
        {"leading zeros", StackFieldId, "007", "", "007", "Stack=7"},
        {"leading zeros, then a digit", StackFieldId, "007", "1", "0071", "Stack=71"},
        {"a path", LogoFieldId, "Work:a", "b", "Work:ab", "Logo=Work:ab"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TempRoot root;
        EditorWindow window = editor_run::Probe(root);
        const std::string dump = editor_run::DumpPath(root, "edited");
        std::vector<std::string> script = {ClickGadget(window, row.id), "key RAmiga-X",
                                           std::string("type ") + row.typed,
                                           ClickGadget(window, row.id)};
        if (*row.typedAfter != '\0') {
            script.push_back(std::string("type ") + row.typedAfter);
        }
        script.insert(script.end(), {"dump " + dump, "key Return", ClickGadget(window, UseId)});
        auto run = editor_run::RunHeadless(root, script);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EditorWindow edited = editor_run::FindEditorWindow(editor_run::ReadDump(dump));
        EXPECT_EQ(editor_run::GadgetRecord(edited, row.id)["text"], row.shown);
        const std::string written = TempRoot::Read(root.livePrefs());
        EXPECT_NE(written.find(std::string("\n") + row.line + "\n"), std::string::npos) << written;
    }
}

} // namespace
