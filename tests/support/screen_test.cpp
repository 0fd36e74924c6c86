// Tests of the screen reader: texts the host draws come back from their pixels, whatever lies
// around them, and a real window compared with its dump agrees until its state and its pixels
// part, the way a gadget changed without being drawn again would.
#include "tests/support/screen.h"

#include "tests/support/headless_screen.h"

#include "host/core/libraries.h"
#include "host/intuition.h"

#include <gtest/gtest.h>
#include <interfaces/gadtools.h>
#include <interfaces/intuition.h>
#include <intuition/gadgetclass.h>
#include <nlohmann/json.hpp>
#include <proto/exec.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::PixelBuffer;
using host::Rect;
using testing_support::AsRead;
using testing_support::ReadText;
using testing_support::TextLine;

PixelBuffer Blank(int width, int height, uint8_t pen = host::BackgroundPen) {
    return {width, height, std::vector<uint8_t>(size_t(width) * height, pen)};
}

host::Canvas Whole(PixelBuffer &pixels) {
    return {&pixels, 0, 0, {0, 0, pixels.width, pixels.height}};
}

std::vector<std::string> Texts(const testing_support::Reading &reading) {
    std::vector<std::string> texts;
    for (const TextLine &line : reading.lines) {
        texts.push_back(line.text);
    }
    return texts;
}

// Every glyph alone, at every phase against the reader's cells, is found where it was drawn.
TEST(ScreenReaderTest, ReadsEveryGlyphWhereItWasDrawn) {
    for (int code = 33; code < 256; code++) {
        const std::string text(1, static_cast<char>(code));
        if (AsRead(text).empty()) {
            continue; // a blank glyph
        }
        for (int offset = 0; offset < 8; offset++) {
            PixelBuffer pixels = Blank(40, 30);
            host::DrawText(Whole(pixels), 9 + offset, 5 + offset, text, host::TextPen);
            auto reading = ReadText(pixels, {2, 2, 36, 26}, host::TextPen, {{}, 5 + offset});
            SCOPED_TRACE("character " + std::to_string(code) + " at offset " +
                         std::to_string(offset));
            ASSERT_TRUE(reading.clean);
            ASSERT_EQ(reading.lines.size(), 1u);
            EXPECT_EQ(reading.lines[0].text, AsRead(text));
            EXPECT_EQ(reading.lines[0].left, 9 + offset);
            EXPECT_EQ(reading.lines[0].top, 5 + offset);
        }
    }
}

TEST(ScreenReaderTest, ReadsLinesOfTextAmongOtherPens) {
    // Every printable Latin-1 character, sixteen to a line.
    std::vector<std::string> latin1;
    for (int code = 0x20; code < 0x100; code += 16) {
        std::string line;
        for (int c = code; c < code + 16; c++) {
            if (c != 0x7f && (c < 0x80 || c >= 0xa0)) {
                line += static_cast<char>(c);
            }
        }
        if (!line.empty() && code != 0x80 && code != 0x90) {
            latin1.push_back(line);
        }
    }
    struct Row {
        const char *name;
        std::vector<std::string> texts; // drawn from (5, 4) down, a line each
        int pitch;
    };
    const Row rows[] = {
        {"one line", {"Hello, World"}, 8},
        {"blanks inside kept, those around dropped", {"  a  b  "}, 8},
        {"rows back to back", {"Alpha (dir)", "Sub (dir)", "logo.jpg"}, 8},
        {"rows a pixel apart", {"Zero", "One", "Two"}, 9},
        {"a line left empty", {"Above", "", "Below"}, 8},
        {"every character", latin1, 9},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PixelBuffer pixels = Blank(200, 180, host::FillPen);
        // A frame in the text's pen round the box, and the texts again in the shine pen,
        // beneath them and a pixel off.
        host::DrawBevel(Whole(pixels), 1, 1, 150, 170, true);
        std::vector<std::string> expected;
        for (size_t i = 0; i < row.texts.size(); i++) {
            const int top = 4 + static_cast<int>(i) * row.pitch;
            host::DrawText(Whole(pixels), 6, top + 1, row.texts[i], host::ShinePen);
            host::DrawText(Whole(pixels), 5, top, row.texts[i], host::TextPen);
            if (!row.texts[i].empty()) {
                expected.push_back(AsRead(row.texts[i]));
            }
        }
        auto reading = ReadText(pixels, {2, 2, 148, 168}, host::TextPen);
        EXPECT_TRUE(reading.clean);
        EXPECT_EQ(Texts(reading), expected);
    }
}

TEST(ScreenReaderTest, ReadsAGhostedTextAndRefusesWhatIsNoText) {
    {
        PixelBuffer pixels = Blank(120, 20);
        host::DrawText(Whole(pixels), 10, 6, "Open delay 50", host::TextPen);
        host::GhostRect(Whole(pixels), 3, 2, 112, 16);
        auto reading = ReadText(pixels, {4, 3, 110, 14}, host::TextPen, {Rect{3, 2, 112, 16}, 6});
        EXPECT_TRUE(reading.clean);
        EXPECT_EQ(Texts(reading), std::vector<std::string>{AsRead("Open delay 50", true)});
        // Without knowing of the ghosting its dots are no text.
        EXPECT_FALSE(ReadText(pixels, {4, 3, 110, 14}, host::TextPen).clean);
    }
    struct Row {
        const char *name;
        Rect box;
        int strayX, strayY; // a pixel of the text's pen, or -1
    };
    const Row rows[] = {
        {"a stray pixel beside the text", {2, 2, 60, 16}, 40, 7},
        {"a stray pixel between the lines", {2, 2, 60, 16}, 20, 12},
        {"a text cut by the box", {2, 2, 30, 16}, -1, -1},
        {"a box too low for a line", {2, 5, 60, 6}, -1, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PixelBuffer pixels = Blank(70, 20);
        host::DrawText(Whole(pixels), 4, 4, "Text", host::TextPen);
        if (row.strayX >= 0) {
            host::SetPixel(Whole(pixels), row.strayX, row.strayY, host::TextPen);
        }
        EXPECT_FALSE(ReadText(pixels, row.box, host::TextPen).clean);
    }
    PixelBuffer empty = Blank(30, 30);
    auto reading = ReadText(empty, {0, 0, 30, 30}, host::TextPen);
    EXPECT_TRUE(reading.clean);
    EXPECT_TRUE(reading.lines.empty());
}

TEST(ScreenReaderTest, ReadsThePensFileAndRefusesAnyOther) {
    const fs::path file = fs::temp_directory_path() / ("pens-" + std::to_string(getpid()));
    struct Row {
        const char *name;
        std::string contents;
        bool read;
    };
    const Row rows[] = {
        {"a pens file", std::string("P5\n3 2\n255\n") + std::string("\0\1\2\3\4\5", 6), true},
        {"cut short", std::string("P5\n3 2\n255\n") + std::string("\0\1\2", 3), false},
        {"a text picture", "P2\n3 2\n255\n0 1 2 3 4 5\n", false},
        {"another depth", std::string("P5\n3 2\n15\n") + std::string("\0\1\2\3\4\5", 6), false},
        {"nothing", "", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(file, std::ios::binary) << row.contents;
        std::optional<PixelBuffer> screen = testing_support::ReadPens(file.string());
        ASSERT_EQ(screen.has_value(), row.read);
        if (row.read) {
            EXPECT_EQ(screen->width, 3);
            EXPECT_EQ(screen->height, 2);
            EXPECT_EQ(screen->pens, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
        }
    }
    fs::remove(file);
    EXPECT_FALSE(testing_support::ReadPens(file.string()));
}

IntuitionIFace *Intuition() {
    return reinterpret_cast<IntuitionIFace *>(host::IntuitionMainInterface());
}
GadToolsIFace *GT() {
    return reinterpret_cast<GadToolsIFace *>(host::GadToolsMainInterface());
}

// A window of the host with one gadget of each kind the editor and the file requester show.
class ScreenCompareTest : public testing_support::HeadlessScreenTest {
protected:
    enum { ButtonId = 1, CycleId, StringId, IntegerId, ListId, CheckboxId, GhostId, MxId };

    void SetUp() override {
        HeadlessScreenTest::SetUp();
        screen_ = Intuition()->LockPubScreen(nullptr);
        ASSERT_NE(screen_, nullptr);
        window_ = Intuition()->OpenWindowTags(
            nullptr, WA_Title, " Shown", WA_Left, 100, WA_Top, 60, WA_Width, 320, WA_Height, 240,
            WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_GIMMEZEROZERO,
            WA_IDCMP, IDCMP_GADGETUP, TAG_DONE);
        ASSERT_NE(window_, nullptr);
        visualInfo_ = GT()->GetVisualInfo(screen_, TAG_DONE);
        IExec->NewList(&list_);
        for (Node &node : nodes_) {
            node.ln_Name = const_cast<char *>(names_[&node - nodes_]);
            IExec->AddTail(&list_, &node);
        }
        Gadget *last = GT()->CreateContext(&gadgets_);
        last = Make(BUTTON_KIND, last, ButtonId, 10, 10, 90, 20, "Logo", TAG_DONE);
        last = Make(CYCLE_KIND, last, CycleId, 150, 10, 120, 20, "Time", GTCY_Labels, labels_,
                    GTCY_Active, 1, TAG_DONE);
        last = Make(STRING_KIND, last, StringId, 10, 40, 200, 20, nullptr, GTST_String,
                    "Work:Pics/logo.jpg", TAG_DONE);
        last = Make(INTEGER_KIND, last, IntegerId, 220, 40, 80, 20, nullptr, GTIN_Number, 8192,
                    TAG_DONE);
        last = Make(LISTVIEW_KIND, last, ListId, 10, 70, 200, 28, nullptr, GTLV_Labels, &list_,
                    GTLV_Selected, 1, GTLV_ShowSelected, nullptr, TAG_DONE);
        last = Make(CHECKBOX_KIND, last, CheckboxId, 250, 80, 26, 11, nullptr, GTCB_Checked, TRUE,
                    TAG_DONE);
        last = Make(CYCLE_KIND, last, GhostId, 10, 150, 120, 20, nullptr, GTCY_Labels, labels_,
                    GA_Disabled, TRUE, TAG_DONE);
        last = Make(MX_KIND, last, MxId, 280, 110, 17, 9, nullptr, GTMX_Labels, choices_,
                    GTMX_Active, 1, GTMX_Spacing, 4, TAG_DONE);
        ASSERT_NE(last, nullptr);
        Intuition()->AddGList(window_, gadgets_, ~0, -1, nullptr);
        Intuition()->RefreshGList(gadgets_, window_, nullptr, -1);
    }
    void TearDown() override {
        if (window_ != nullptr) {
            Intuition()->CloseWindow(window_);
        }
        GT()->FreeGadgets(gadgets_);
        GT()->FreeVisualInfo(visualInfo_);
        Intuition()->UnlockPubScreen(nullptr, screen_);
        HeadlessScreenTest::TearDown();
    }

    template <typename... Tags>
    Gadget *Make(ULONG kind, Gadget *previous, UWORD id, WORD left, WORD top, WORD width,
                 WORD height, const char *label, Tags... tags) {
        NewGadget ng{};
        ng.ng_LeftEdge = left;
        ng.ng_TopEdge = top;
        ng.ng_Width = width;
        ng.ng_Height = height;
        ng.ng_GadgetText = const_cast<STRPTR>(label);
        ng.ng_GadgetID = id;
        ng.ng_VisualInfo = visualInfo_;
        return GT()->CreateGadget(kind, previous, &ng, tags...);
    }
    Gadget *Find(UWORD id) const {
        Gadget *gadget = gadgets_;
        while (gadget != nullptr && gadget->GadgetID != id) {
            gadget = gadget->NextGadget;
        }
        return gadget;
    }
    static std::string Compare(const nlohmann::json &dump) {
        return testing_support::CompareWithDump(host::ComposeScreen(), dump);
    }

    Screen *screen_ = nullptr;
    Window *window_ = nullptr;
    APTR visualInfo_ = nullptr;
    Gadget *gadgets_ = nullptr;
    List list_{};
    Node nodes_[4]{};
    const char *names_[4] = {"Alpha (dir)", "Sub (dir)", "Beta.png", "logo.jpg"};
    const char *labels_[3] = {"Off", "On", nullptr};
    const char *choices_[4] = {"Alpha", "Beta", "Gamma", nullptr};
};

TEST_F(ScreenCompareTest, TheScreenShowsWhatTheDumpSays) {
    EXPECT_EQ(Compare(host::DumpScreen()), "");
    // Changes through a window are drawn at once.
    GT()->GT_SetGadgetAttrs(Find(StringId), window_, nullptr, GTST_String, "Work:new.png",
                            TAG_DONE);
    GT()->GT_SetGadgetAttrs(Find(ListId), window_, nullptr, GTLV_Selected, 3, TAG_DONE);
    GT()->GT_SetGadgetAttrs(Find(CycleId), window_, nullptr, GTCY_Active, 0, TAG_DONE);
    EXPECT_EQ(Compare(host::DumpScreen()), "");
}

// A change made without the window changes the gadget but not its pixels: the comparison names
// the gadget and what it shows.
TEST_F(ScreenCompareTest, AGadgetChangedButNotDrawnIsFound) {
    const char *const other[] = {"Never", "Always", nullptr};
    List empty;
    IExec->NewList(&empty);
    struct Row {
        const char *name;
        UWORD id;
        std::vector<TagItem> tags;
        std::string found;
    };
    const Row rows[] = {
        {"a new text",
         StringId,
         {{GTST_String, uintptr_t("Work:new.png")}},
         "gadget 3 (string \"\"): shows \"Work:Pics/logo.jpg\", the dump has \"Work:new.png\""},
        {"a new number", IntegerId, {{GTIN_Number, 65536}}, "gadget 4 (integer"},
        {"a new choice", CycleId, {{GTCY_Active, 0}}, "shows \"On\", the dump has \"Off\""},
        {"new labels", CycleId, {{GTCY_Labels, uintptr_t(other)}}, "the dump has \"Always\""},
        {"an emptied list",
         ListId,
         {{GTLV_Labels, uintptr_t(&empty)}},
         "lists \"Alpha (dir)\\nSub (dir)\\nBeta.png\", the dump has \"\""},
        {"another selection", ListId, {{GTLV_Selected, 2}}, "row 1 is shown selected"},
        {"a scrolled list", ListId, {{GTLV_Top, 1}}, "from entry 1"},
        {"a cleared check", CheckboxId, {{GTCB_Checked, FALSE}}, "shows a check mark"},
        {"a ghosted choice", GhostId, {{GTCY_Active, 1}}, "gadget 7 (cycle"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        std::vector<TagItem> tags = row.tags;
        tags.push_back({TAG_DONE, 0});
        GT()->GT_SetGadgetAttrsA(Find(row.id), nullptr, nullptr, tags.data());
        const std::string found = Compare(host::DumpScreen());
        EXPECT_NE(found.find(row.found), std::string::npos) << found;
        // Only that gadget disagrees, until it is drawn again.
        std::istringstream lines(found);
        const std::string gadget = "gadget " + std::to_string(row.id) + " (";
        for (std::string line; std::getline(lines, line);) {
            EXPECT_NE(line.find(gadget), std::string::npos) << line;
        }
        Intuition()->RefreshGList(gadgets_, window_, nullptr, -1);
        EXPECT_EQ(Compare(host::DumpScreen()), "");
    }
}

// A window that lies elsewhere than its dump says, or off the screen, or under another title.
TEST_F(ScreenCompareTest, AWindowOutOfPlaceIsFound) {
    const nlohmann::json dump = host::DumpScreen();
    struct Row {
        const char *name;
        const char *key;
        nlohmann::json value;
        std::string found;
    };
    const Row rows[] = {
        {"moved right", "left", 103, "pixels of its frame are not drawn where the dump has it"},
        {"moved down", "top", 58, "pixels of its frame are not drawn where the dump has it"},
        {"wider", "width", 330, "pixels of its frame"},
        {"off the right edge", "left", 500, "does not lie on the screen"},
        {"above the top", "top", -20, "does not lie on the screen"},
        {"another title", "title", " Setup", "window \" Setup\": its title bar shows \"Shown\""},
        {"a narrower inner area",
         "inner",
         {{"left", 104}, {"top", 71}, {"width", 300}, {"height", 227}},
         "pixels of its inner area's edge are not drawn"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        nlohmann::json changed = dump;
        changed["windows"][0][row.key] = row.value;
        std::string found = Compare(changed);
        EXPECT_NE(found.find(row.found), std::string::npos) << found;
    }
    // The screen is the dump's size.
    nlohmann::json smaller = dump;
    smaller["screen"]["width"] = 320;
    EXPECT_NE(Compare(smaller), "");
}

// The pens of a box changed on a copy of the screen: each pixel of one of the pens given turns
// into the pen the box shows most, its ground, so that a text or an edge is wiped away.
void Wipe(PixelBuffer &screen, const Rect &box, std::initializer_list<uint8_t> pens) {
    std::map<uint8_t, int> counts;
    for (int y = box.top; y < box.top + box.height; y++) {
        for (int x = box.left; x < box.left + box.width; x++) {
            counts[screen.pens[size_t(y) * screen.width + x]]++;
        }
    }
    uint8_t ground = host::BackgroundPen;
    int most = 0;
    for (const auto &[pen, count] : counts) {
        if (count > most && std::find(pens.begin(), pens.end(), pen) == pens.end()) {
            ground = pen;
            most = count;
        }
    }
    for (int y = box.top; y < box.top + box.height; y++) {
        for (int x = box.left; x < box.left + box.width; x++) {
            uint8_t &pen = screen.pens[size_t(y) * screen.width + x];
            pen = std::find(pens.begin(), pens.end(), pen) != pens.end() ? ground : pen;
        }
    }
}

// A box of the screen drawn again elsewhere, its top left corner at (left, top).
void CopyBox(PixelBuffer &screen, const Rect &from, int left, int top) {
    const PixelBuffer source = screen;
    for (int y = 0; y < from.height; y++) {
        for (int x = 0; x < from.width; x++) {
            screen.pens[size_t(top + y) * screen.width + left + x] =
                source.pens[size_t(from.top + y) * screen.width + from.left + x];
        }
    }
}

// Each comparison can fail: a screen drawn wrong for its dump, in one thing, is found wrong in
// that thing. The wrong screens are the host's own drawing of another state than the dump's, or
// a correct screen with some of its pens wiped or copied elsewhere.
TEST_F(ScreenCompareTest, EachComparisonFailsOnAScreenDrawnWrongInItsThing) {
    constexpr uint8_t Text = host::TextPen;
    constexpr uint8_t Shine = host::ShinePen;
    constexpr uint8_t Shadow = host::ShadowPen;
    const std::string longText = "Work:Pictures/Backdrops/Sunset.png";
    struct Row {
        const char *name;
        // Puts the gadgets into the state the dump is taken of; the screen is then drawn in the
        // state change() leaves and altered by alter().
        std::function<void()> before;
        std::function<void()> change;
        std::function<void(PixelBuffer &, const nlohmann::json &gadgets)> alter;
        std::string found;
    };
    auto set = [this](UWORD id, Tag tag, uintptr_t data) {
        return
            [=, this] { GT()->GT_SetGadgetAttrs(Find(id), window_, nullptr, tag, data, TAG_DONE); };
    };
    auto none = [] {};
    auto as = [](PixelBuffer &, const nlohmann::json &) {};
    // The screen box of a gadget, from its dump record.
    auto box = [](const nlohmann::json &gadgets, int id) {
        for (const nlohmann::json &gadget : gadgets) {
            if (gadget["id"] == id) {
                return Rect{gadget["left"], gadget["top"], gadget["width"], gadget["height"]};
            }
        }
        return Rect{};
    };
    const Row rows[] = {
        {"a blank text field", none, set(StringId, GTST_String, uintptr_t("")), as,
         "gadget 3 (string \"\"): shows \"\", the dump has \"Work:Pics/logo.jpg\""},
        {"a text field cut short", none, set(StringId, GTST_String, uintptr_t("Work:Pics")), as,
         "shows \"Work:Pics\", the dump has \"Work:Pics/logo.jpg\""},
        {"a text field cut by one character", none,
         set(StringId, GTST_String, uintptr_t("Work:Pics/logo.jp")), as,
         "shows \"Work:Pics/logo.jp\""},
        {"a long text's end alone in a field",
         set(StringId, GTST_String, uintptr_t(longText.c_str())),
         set(StringId, GTST_String, uintptr_t("Sunset.png")), as, "shows \"Sunset.png\""},
        {"a number cut short", none, set(IntegerId, GTIN_Number, 819), as,
         "gadget 4 (integer \"\"): shows \"819\", the dump has \"8192\""},
        {"a number field wiped", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect field = box(gadgets, IntegerId);
             Wipe(screen, {field.left + 3, field.top + 2, field.width - 6, field.height - 4},
                  {Text});
         },
         "gadget 4 (integer \"\"): shows \"\""},
        {"another choice of the cycle", none, set(CycleId, GTCY_Active, 0), as,
         "gadget 2 (cycle \"Time\"): shows \"Off\", the dump has \"On\""},
        {"a check mark wiped", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect check = box(gadgets, CheckboxId);
             Wipe(screen, {check.left + 2, check.top + 2, check.width - 4, check.height - 4},
                  {Text});
         },
         "shows no check mark, the dump has it checked"},
        {"another MX choice", none, set(MxId, GTMX_Active, 2), as,
         "button 1 is not shown chosen, the dump has 1"},
        {"a second MX button shown chosen", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect mx = box(gadgets, MxId);
             CopyBox(screen, {mx.left, mx.top + 12, 17, 9}, mx.left, mx.top + 24);
         },
         "button 2 is shown chosen, the dump has 1"},
        {"an MX choice's label wiped", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect mx = box(gadgets, MxId);
             Wipe(screen, {mx.left - 4 - 40, mx.top + 24, 40, 9}, {Text});
         },
         "shows \"\", the dump has \"Gamma\""},
        {"a button's caption cut", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect button = box(gadgets, ButtonId);
             Wipe(screen,
                  {button.left + button.width / 2, button.top + 1, button.width / 2 - 1,
                   button.height - 2},
                  {Text});
         },
         "gadget 1 (button \"Logo\"): shows \"Lo\", the dump has \"Logo\""},
        {"a button without the bottom of its frame", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect button = box(gadgets, ButtonId);
             Wipe(screen, {button.left + 1, button.top + button.height - 1, button.width - 1, 1},
                  {Shine, Shadow});
         },
         "gadget 1 (button \"Logo\"): its frame is not drawn where the dump has it"},
        {"a button with one pixel of its frame wiped", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect button = box(gadgets, ButtonId);
             Wipe(screen, {button.left + button.width - 1, button.top + 5, 1, 1}, {Shine, Shadow});
         },
         "gadget 1 (button \"Logo\"): its frame is not drawn where the dump has it"},
        {"a text field without its inner ridge", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect field = box(gadgets, StringId);
             Wipe(screen, {field.left + 2, field.top + 1, field.width - 4, 1}, {Shine, Shadow});
         },
         "gadget 3 (string \"\"): its frame is not drawn where the dump has it"},
        {"a disabled gadget drawn without its ghosting", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect ghost = box(gadgets, GhostId);
             Wipe(screen, {ghost.left + 80, ghost.top + 4, 8, 2}, {Shadow});
         },
         "gadget 7 (cycle \"\"): 4 dots of its ghosting are not drawn, the dump has it disabled"},
        {"a label wiped", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect cycle = box(gadgets, CycleId);
             Wipe(screen, {cycle.left - 4 - 32, cycle.top, 32, cycle.height}, {Text});
         },
         "gadget 2: its label shows \"\", the dump has \"Time\""},
        {"a label's last letter wiped", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect cycle = box(gadgets, CycleId);
             Wipe(screen, {cycle.left - 4 - 8, cycle.top, 8, cycle.height}, {Text});
         },
         "gadget 2: its label shows \"Tim\", the dump has \"Time\""},
        {"a label's first letter wiped", none, none,
         [&](PixelBuffer &screen, const nlohmann::json &gadgets) {
             const Rect cycle = box(gadgets, CycleId);
             Wipe(screen, {cycle.left - 4 - 32, cycle.top, 8, cycle.height}, {Text});
         },
         "gadget 2: its label shows \"ime\", the dump has \"Time\""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        row.before();
        const nlohmann::json dump = host::DumpScreen();
        ASSERT_EQ(testing_support::CompareWithDump(host::ComposeScreen(), dump), "");
        row.change();
        PixelBuffer screen = host::ComposeScreen();
        row.alter(screen, dump["windows"][0]["gadgets"]);
        const std::string found = testing_support::CompareWithDump(screen, dump);
        EXPECT_NE(found.find(row.found), std::string::npos) << found;
    }
}

// The window's title bar and its place: a title cut or wiped, and a window a pixel away from
// where its dump has it in any direction.
TEST_F(ScreenCompareTest, ATitleOrAPlaceAPixelWrongIsFound) {
    const nlohmann::json dump = host::DumpScreen();
    const nlohmann::json &window = dump["windows"][0];
    const Rect frame{window["left"], window["top"], window["width"], window["height"]};
    const int barHeight = window["inner"]["top"].get<int>() - frame.top;
    {
        SCOPED_TRACE("the title's last letter wiped");
        PixelBuffer screen = host::ComposeScreen();
        // " Shown" starts after the close gadget and its gap, with a blank.
        const int left = frame.left + window["closeGadget"]["width"].get<int>() + 4;
        Wipe(screen, {left + 5 * 8, frame.top + 1, 8, barHeight - 2}, {host::TextPen});
        const std::string found = testing_support::CompareWithDump(screen, dump);
        EXPECT_NE(found.find("its title bar shows \"Show\""), std::string::npos) << found;
        Wipe(screen, {left, frame.top + 1, 6 * 8, barHeight - 2}, {host::TextPen});
        const std::string wiped = testing_support::CompareWithDump(screen, dump);
        EXPECT_NE(wiped.find("its title bar shows \"\""), std::string::npos) << wiped;
    }
    struct Row {
        const char *name;
        const char *key;
        int by;
        const char *found;
    };
    const Row rows[] = {
        {"a pixel to the left", "left", -1, "pixels of its frame are not drawn"},
        {"a pixel to the right", "left", 1, "pixels of its frame are not drawn"},
        {"a pixel up", "top", -1, "pixels of its frame are not drawn"},
        {"a pixel down", "top", 1, "pixels of its frame are not drawn"},
        {"a pixel narrower", "width", -1, "pixels of its frame are not drawn"},
        {"a pixel wider", "width", 1, "pixels of its frame are not drawn"},
        {"a pixel lower", "height", -1, "pixels of its frame are not drawn"},
        {"a pixel taller", "height", 1, "pixels of its frame are not drawn"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        nlohmann::json changed = dump;
        changed["windows"][0][row.key] = window[row.key].get<int>() + row.by;
        const std::string found = testing_support::CompareWithDump(host::ComposeScreen(), changed);
        EXPECT_NE(found.find(row.found), std::string::npos) << found;
    }
    for (const char *key : {"left", "top", "width", "height"}) {
        for (int by : {-1, 1}) {
            SCOPED_TRACE(std::string("the inner area's ") + key + " by " + std::to_string(by));
            nlohmann::json changed = dump;
            changed["windows"][0]["inner"][key] = window["inner"][key].get<int>() + by;
            const std::string found =
                testing_support::CompareWithDump(host::ComposeScreen(), changed);
            EXPECT_NE(found.find("pixels of its inner area's edge are not drawn"),
                      std::string::npos)
                << found;
        }
    }
}

} // namespace
