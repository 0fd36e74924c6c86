// Runs the real editor headless on a temporary host root with a script of input, and reads
// its window back from the screen dump; shared by the editor's end-to-end tests.
#pragma once

#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace editor_run {

using Env = std::vector<std::pair<std::string, std::string>>;

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

// The editor window as the dump shows it, in screen coordinates.
struct EditorWindow {
    Box frame;
    Box inner;
    Box closeGadget;
    nlohmann::json gadgets; // the dump's records
};

// Runs the editor with the script's lines (each a line of the host's script language). Each
// "dump FILE.json" is followed by "pens FILE.pgm", the screen's pixels at the same moment.
testing_support::ProcessResult RunHeadless(const testing_support::TempRoot &root,
                                           const std::vector<std::string> &script,
                                           const Env &env = {});

nlohmann::json ReadJson(const std::string &path);
// A dump of a run, null when the run wrote none; the test fails when the screen's pixels of the
// same moment show something else, or a window does not lie wholly on the screen unless
// windowsOnScreen is false (see tests/support/screen.h).
nlohmann::json ReadDump(const std::string &path, bool windowsOnScreen = true);
// The pens file written beside a dump.
std::string PensPath(const std::string &dumpPath);

// The dump's window with the title, or an empty record when there is none.
EditorWindow FindWindow(const nlohmann::json &dump, const std::string &title);
EditorWindow FindEditorWindow(const nlohmann::json &dump);

// The dump file of a run: <root>/<name>.json.
std::string DumpPath(const testing_support::TempRoot &root, const std::string &name);

// A run that only dumps the screen, to learn where the window and its inner area are. On a
// screen of another size than 640 x 480 the window may leave the screen.
EditorWindow Probe(const testing_support::TempRoot &root, const Env &env = {});

// Where the window's layout puts a gadget in an inner area of width x height (inner-relative).
Box LayoutBox(int id, int width, int height);

// Script lines that click the middle of a gadget, or of a screen box.
std::string ClickGadget(const EditorWindow &window, int id);
std::string ClickBox(const Box &box);

// The dump record of the gadget with the ID, or null.
nlohmann::json GadgetRecord(const EditorWindow &window, int id);

// The screen box of the gadget with the label, as the dump gives it.
Box LabelledBox(const EditorWindow &window, const std::string &label);

// The editor's message requester, titled "Brindmark Setup", as the dump shows it once the script
// has run, or an empty record when none is open then. The run is cut short there.
EditorWindow MessageAfter(const testing_support::TempRoot &root,
                          const std::vector<std::string> &script, const Env &env = {});

// The lines of a message requester's text, top to bottom.
std::vector<std::string> TextLines(const EditorWindow &window);

// The script line that clicks the message requester's button with the label.
std::string ClickButton(const EditorWindow &window, const std::string &label);

} // namespace editor_run
