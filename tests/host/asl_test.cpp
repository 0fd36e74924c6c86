// Tests of host/asl.cpp end to end (tests/host/asl/asl_run.h): the calls' own handling of
// their tags and of a NULL requester, and the editor's logo path picked through the requester;
// and the toolkit's drawing routines in the same program's window, checked on the screen's pens
// and on a snapshot. tests/host/asl/requester_test.cpp tests the requester window itself.
#include "host/core/libraries.h"
#include "host/graphics/canvas.h"
#include "tests/editor/editor_run.h"
#include "tests/host/asl/asl_run.h"

#include <gtest/gtest.h>
#include <interfaces/asl.h>
#if HOST_WITH_PNG
#include <png.h>
#endif

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace asl_run;

// asl.library asked without the toolkit: no ASLFR_TitleText gives a window without a title, and
// fr_Drawer and fr_File are the two fields as they stand when the request closes.
TEST_F(AslRun, ARequestWithoutATitleTextHasNoTitle) {
    WindowDump at = Probe({"plain", "Work:Pics"}, "");
    ASSERT_TRUE(at.found());
    EXPECT_EQ(at.record.value("title", "?"), "");
    EXPECT_EQ(at.FieldText(DrawerField), "Work:Pics");
    EXPECT_EQ(Ask({"plain", "Work:Pics"},
                  {at.ClickEntry(3), at.Click(DrawerField), "key End", "type /Sub", at.Click(Ok)}),
              "[Work:Pics/Sub|logo.jpg]\n");
    EXPECT_EQ(Ask({"plain", "Work:Pics"}, {at.Click(Cancel)}), "(none)\n");
}

// The calls themselves take a NULL requester without harm: nothing is shown.
TEST(AslCalls, ANullRequesterIsRefused) {
    auto *asl = reinterpret_cast<AslIFace *>(host::AslMainInterface());
    EXPECT_EQ(asl->AslRequest(nullptr, nullptr), FALSE);
    asl->FreeAslRequest(nullptr);
}

#if HOST_WITH_PNG
// The RGB colour of one pixel of a PNG file.
std::array<int, 3> PixelOf(const std::vector<png_byte> &pixels, int width, int x, int y) {
    const size_t at = (size_t(y) * width + x) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

std::array<int, 3> ColourOf(uint8_t pen) {
    const host::Rgb &rgb = host::PenColour(pen);
    return {rgb.r, rgb.g, rgb.b};
}

#endif

TEST_F(AslRun, DrawingRoutinesPaintTheCurrentWindow) {
    Run({"draw"}, {"dump " + DumpFile("probe")});
    WindowDump at = Dumped("probe", "Drawing");
    ASSERT_TRUE(at.found());
    // The pens show what was drawn in every build, the snapshot its colours where libpng is.
    fs::path pensFile = root_.path() / "drawing.pgm";
    fs::path snapshot = root_.path() / "drawing.png";
    std::vector<std::string> script = {"pens " + pensFile.string(), at.ClickClose()};
    if (HOST_WITH_PNG) {
        script.insert(script.begin(), "snapshot " + snapshot.string());
    }
    ProcessResult result = Run({"draw"}, script);
    EXPECT_EQ(result.out, "drawn\n");
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::optional<host::PixelBuffer> screen = testing_support::ReadPens(pensFile.string());
    ASSERT_TRUE(screen);
#if HOST_WITH_PNG
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, snapshot.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
#endif
    const int left = at.record["inner"].value("left", 0);
    const int top = at.record["inner"].value("top", 0);

    // Inner coordinates of the program's drawing and the pen each pixel shows.
    struct Row {
        int x, y;
        uint8_t pen;
    };
    const Row rows[] = {
        {10, 10, 2}, {35, 10, 2}, {60, 10, 2}, {9, 10, 0},  {61, 10, 0}, // DrawLine, pen 2
        {20, 20, 3}, {39, 20, 3}, {20, 29, 3}, {39, 29, 3}, {30, 25, 3}, // FillRectangle, pen 3
        {19, 20, 0}, {40, 29, 0}, {30, 30, 0}, {30, 19, 0}, {10, 40, 1},
        {60, 40, 1}, {9, 40, 0},  {61, 40, 0}, // x + 65536 and pen 257
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        const int x = left + row.x;
        const int y = top + row.y;
        EXPECT_EQ(screen->pens[size_t(y) * screen->width + x], row.pen);
#if HOST_WITH_PNG
        EXPECT_EQ(PixelOf(pixels, image.width, x, y), ColourOf(row.pen));
#endif
    }
}

// The editor's logo path, picked in the requester from a name the disk holds in UTF-8, typed
// there, or typed into the editor's field: the settings file holds it in ISO-8859-1 each way.
TEST(EditorNamesTest, ALogoPathIsWrittenInISO88591HoweverItIsEntered) {
    TempRoot root;
    fs::create_directories(root.path() / "Work");
    TempRoot::Write(root.path() / "Work" /
                        "Gr\xc3\xbc\xc3\x9f"
                        "e.png",
                    "png");
    const editor_run::EditorWindow editor = editor_run::Probe(root);
    const std::string dump = editor_run::DumpPath(root, "requester");
    editor_run::RunHeadless(root, {editor_run::ClickGadget(editor, 9), "dump " + dump});
    const editor_run::EditorWindow requester =
        editor_run::FindWindow(editor_run::ReadDump(dump), "Change startup path");
    ASSERT_GT(requester.frame.width, 0) << "no requester";
    auto click = [&requester](const char *label) {
        return editor_run::ClickBox(editor_run::LabelledBox(requester, label));
    };
    const nlohmann::json list = editor_run::GadgetRecord(requester, Entries);
    const std::string firstEntry =
        "click " + std::to_string(list.value("left", 0) + 20) + " " +
        std::to_string(list.value("top", 0) + EntryTop + host::FontHeight / 2);
    const std::vector<std::string> toWork = {click("Drawer"), "key RAmiga-X",
                                             "type Work:", "key Return"};
    struct Row {
        const char *what;
        std::vector<std::string> script;
    };
    std::vector<Row> rows = {
        {"picked", {editor_run::ClickGadget(editor, 9)}},
        {"typed in the requester", {editor_run::ClickGadget(editor, 9)}},
        {"typed in the field",
         {editor_run::ClickGadget(editor, 10), "key RAmiga-X",
          "type Work:Gr\xc3\xbc\xc3\x9f"
          "e.png",
          "key Return"}},
    };
    rows[0].script.insert(rows[0].script.end(), toWork.begin(), toWork.end());
    rows[0].script.insert(rows[0].script.end(), {firstEntry, firstEntry});
    rows[1].script.insert(rows[1].script.end(), toWork.begin(), toWork.end());
    rows[1].script.insert(rows[1].script.end(), {click("File"),
                                                 "type Gr\xc3\xbc\xc3\x9f"
                                                 "e.png",
                                                 click("OK")});
    for (Row &row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove(root.livePrefs());
        row.script.push_back(editor_run::ClickGadget(editor, 202));
        ProcessResult run = editor_run::RunHeadless(root, row.script);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        const std::string written = TempRoot::Read(root.livePrefs());
        EXPECT_NE(written.find("\nLogo=Work:Gr\xfc\xdf"
                               "e.png\n"),
                  std::string::npos)
            << written;
    }
}

} // namespace
