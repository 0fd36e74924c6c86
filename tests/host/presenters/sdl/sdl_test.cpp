// Tests of host/presenters/sdl/sdl.cpp that need no desktop: on SDL's offscreen driver, the
// events SDL would deliver are put in its queue, and what reaches intuition is checked: the
// pointer scaled back to the screen, the keys and the typed text, and the desktop window's close.
// Skipped where this build or this machine has no SDL to run.
#include "host/presenters/presenter.h"
#include "tests/host/intuition/fixture.h"

#if HOST_WITH_SDL
#include <SDL.h>
#endif

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using intuition_testing::Frame;
using intuition_testing::IntuitionTest;
using intuition_testing::TakeAll;
using intuition_testing::Taken;

#if HOST_WITH_SDL

// SDL's own SDL_PushEvent, from the SDL the presenter runs on, however that was linked or loaded.
using PushEventCall = int (*)(SDL_Event *);

PushEventCall FindPushEvent() {
    if (void *call = dlsym(RTLD_DEFAULT, "SDL_PushEvent")) {
        return reinterpret_cast<PushEventCall>(call);
    }
    std::string loaded;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *found) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("libSDL2") != std::string::npos) {
                *static_cast<std::string *>(found) = name;
                return 1;
            }
            return 0;
        },
        &loaded);
    void *library = loaded.empty() ? nullptr : dlopen(loaded.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    return library != nullptr ? reinterpret_cast<PushEventCall>(dlsym(library, "SDL_PushEvent"))
                              : nullptr;
}

// A gadget that takes the keyboard and writes down each key as its name.
class KeyNotingGadget final : public host::GadgetClass {
public:
    void Render(const Gadget *, const host::Canvas &) override {}
    bool TakesKeys() const override { return true; }
    host::KeyResult Key(Gadget *, host::GadgetSite &, const host::KeyPress &key) override {
        static const char *const names[] = {"character", "return", "tab",   "escape", "backspace",
                                            "delete",    "left",   "right", "up",     "down",
                                            "home",      "end",    "clear"};
        std::string noted = names[static_cast<int>(key.key)];
        if (key.key == host::KeyPress::Key::Character) {
            noted += " " + std::to_string(static_cast<unsigned char>(key.character));
        }
        keys.push_back(noted + (key.shift ? " shift" : ""));
        return host::KeyResult::Handled;
    }
    void Describe(const Gadget *, nlohmann::json &out) const override { out["kind"] = "keys"; }

    std::vector<std::string> keys;
};

// A 320 x 240 screen shown at scale 2 by an SDL presenter of the test's own, beside the
// headless one of the screen, which the test never waits in.
class SdlPresenterTest : public IntuitionTest {
protected:
    void SetUp() override {
        IntuitionTest::SetUp();
        setenv("AMIGA_HOST_SCREEN", "320x240", 1);
        window_ =
            Open(20, 30, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_MOUSEBUTTONS | IDCMP_CLOSEWINDOW);
        ASSERT_NE(window_, nullptr);
        unsetenv("AMIGA_HOST_INPUT");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        presenter_ = host::CreateSdlPresenter(320, 240, 2);
        if (presenter_ == nullptr) {
            GTEST_SKIP() << "SDL cannot run here";
        }
        push_ = FindPushEvent();
        if (push_ == nullptr) {
            GTEST_SKIP() << "the SDL the presenter runs on is not found";
        }
    }
    void TearDown() override {
        presenter_.reset();
        unsetenv("SDL_VIDEODRIVER");
        IntuitionTest::TearDown();
    }

    // Puts the events into SDL's queue and lets the presenter deliver them all.
    void Deliver(std::vector<SDL_Event> events) {
        for (SDL_Event &event : events) {
            ASSERT_EQ(push_(&event), 1);
        }
        presenter_->AwaitInput();
    }
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }
    static SDL_Event KeyUp(SDL_Keycode sym) {
        SDL_Event event = KeyDown(sym);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        return event;
    }
    static SDL_Event Text(const char *utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
        return event;
    }
    // Presses and releases the left button at a point of the desktop window.
    void ClickAt(int x, int y) {
        Deliver({Button(SDL_MOUSEBUTTONDOWN, x, y), Button(SDL_MOUSEBUTTONUP, x, y)});
    }

    Window *window_ = nullptr;
    std::unique_ptr<host::Presenter> presenter_;
    PushEventCall push_ = nullptr;
};

// Each pixel of the screen is a square of scale x scale pixels of the desktop window; any of
// them is that pixel.
TEST_F(SdlPresenterTest, ThePointerIsScaledBackToTheScreen) {
    const struct {
        int x, y;            // in the desktop window
        WORD mouseX, mouseY; // in the window, 20, 30 on the screen
    } rows[] = {
        {100, 120, 30, 30},
        {101, 121, 30, 30},
        {103, 119, 31, 29},
        {141, 141, 50, 40},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        ClickAt(row.x, row.y);
        const std::vector<Taken> taken = TakeAll(window_->UserPort);
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0].code, SELECTDOWN);
        EXPECT_EQ(taken[1].code, SELECTUP);
        for (const Taken &message : taken) {
            EXPECT_EQ(message.mouseX, row.mouseX);
            EXPECT_EQ(message.mouseY, row.mouseY);
        }
    }
}

TEST_F(SdlPresenterTest, KeysAndTypedTextReachTheGadgetHoldingTheKeyboard) {
    Gadget field{};
    field.LeftEdge = 10;
    field.TopEdge = 20;
    field.Width = 100;
    field.Height = 14;
    KeyNotingGadget keys;
    host::SetGadgetClass(&field, &keys);
    intuition_testing::Intuition()->AddGList(window_, &field, 0, -1, nullptr);
    ClickAt(2 * (20 + 15), 2 * (30 + 25)); // on the field: it takes the keyboard
    TakeAll(window_->UserPort);

    // clang-format off
    const struct {
        const char *name;
        std::vector<SDL_Event> events;
        std::vector<std::string> keys;
    } rows[] = {
        // what the row shows                                            the events SDL delivers                                                 the keys the gadget gets
        {"Return",                                                       {KeyDown(SDLK_RETURN)},                                                 {"return"}},
        {"Enter of the keypad",                                          {KeyDown(SDLK_KP_ENTER)},                                               {"return"}},
        {"Tab with shift",                                               {KeyDown(SDLK_TAB, KMOD_LSHIFT)},                                       {"tab shift"}},
        {"Escape",                                                       {KeyDown(SDLK_ESCAPE)},                                                 {"escape"}},
        {"Backspace",                                                    {KeyDown(SDLK_BACKSPACE)},                                              {"backspace"}},
        {"Delete",                                                       {KeyDown(SDLK_DELETE)},                                                 {"delete"}},
        {"the cursor keys",                                              {KeyDown(SDLK_LEFT), KeyDown(SDLK_RIGHT), KeyDown(SDLK_UP), KeyDown(SDLK_DOWN)}, {"left", "right", "up", "down"}},
        {"Home, and End with the right shift",                           {KeyDown(SDLK_HOME), KeyDown(SDLK_END, KMOD_RSHIFT)},                   {"home", "end shift"}},
        {"a key that types comes as text, not as a key",                 {KeyDown(SDLK_a), Text("a")},                                           {"character 97"}},
        {"UTF-8 becomes Latin-1, and what Latin-1 lacks a question mark", {Text("\x41\xc3\xa9\xc3\xbf\xe2\x82\xac\xf0\x9f\x98\x80")},         {"character 65", "character 233", "character 255", "character 63", "character 63"}},
        {"right Amiga + X clears the field and types no x",              {KeyDown(SDLK_x, KMOD_RGUI), Text("x"), KeyUp(SDLK_x), Text("y")},      {"clear", "character 121"}},
        {"so does right Alt + X",                                        {KeyDown(SDLK_x, KMOD_RALT), Text("x"), KeyUp(SDLK_x)},                 {"clear"}},
        {"left Alt + X is no such key",                                  {KeyDown(SDLK_x, KMOD_LALT), Text("x")},                                {"character 120"}},
    };
    // clang-format on
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        keys.keys.clear();
        Deliver(row.events);
        EXPECT_EQ(keys.keys, row.keys);
    }
    host::SetGadgetClass(&field, nullptr);
    window_->FirstGadget = nullptr;
}

// Closing the desktop window asks the program's active window to close.
TEST_F(SdlPresenterTest, ClosingTheDesktopWindowClosesTheActiveWindow) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Deliver({quit});
    const std::vector<Taken> taken = TakeAll(window_->UserPort);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].cls, IDCMP_CLOSEWINDOW);
}

#else

TEST(SdlPresenterTest, NeedsABuildWithSdl) {
    GTEST_SKIP() << "this build has no SDL presenter";
}

#endif

} // namespace
