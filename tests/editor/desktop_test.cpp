// The editor on a real X server: the SDL presenter shows the screen in a desktop window, clicks
// made there with xdotool reach the editor's gadgets, and the desktop window's close and its
// going away end the run as a user expects.
#include "tests/editor/editor_run.h"

#include <gtest/gtest.h>

#if HOST_WITH_SDL
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::TempRoot;

// Starts a program in the background with extra environment variables, its standard error
// going to the file (or nowhere); its pid.
pid_t Spawn(const std::vector<std::string> &argv, const editor_run::Env &env = {},
            const std::string &errors = "/dev/null") {
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto &[name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char *> args;
        for (const std::string &arg : argv) {
            args.push_back(const_cast<char *>(arg.c_str()));
        }
        args.push_back(nullptr);
        int devNull = open("/dev/null", O_RDWR);
        int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(errorFile, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Waits for the process to end, for at most the given number of 1/10 s steps; its exit status,
// or -1 when it is still running.
int WaitFor(pid_t pid, int steps) {
    for (int i = 0; i < steps; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(100000);
    }
    return -1;
}

void Stop(pid_t pid) {
    if (WaitFor(pid, 1) == -1) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

bool Installed(const char *program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

// An X server of the test's own with the editor shown on it through SDL, at scale 1 so that a
// pixel of the desktop window is a pixel of the host's screen.
class EditorDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HOST_WITH_SDL) {
            GTEST_SKIP() << "this build has no SDL presenter to show a desktop window";
        }
        if (!Installed("Xvfb") || !Installed("xdotool")) {
            GTEST_SKIP() << "needs Xvfb and xdotool";
        }
        StartServer();
        window_ = editor_run::Probe(root_, {{"AMIGA_HOST_SCREEN", "640x480"}});
        ASSERT_GT(window_.inner.width, 0);
    }

    void TearDown() override {
        if (editor_ > 0) {
            Stop(editor_);
        }
        StopServer();
    }

    // Xvfb picks a free display itself and writes its number to the pipe once it is ready, so
    // tests that run at the same time never take the same one.
    void StartServer() {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        server_ = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                         "1280x1024x24", "-nolisten", "tcp"});
        close(ready[1]);
        pollfd wait = {ready[0], POLLIN, 0};
        char number[16] = "";
        ssize_t got = poll(&wait, 1, 10000) == 1 ? read(ready[0], number, sizeof number - 1) : -1;
        close(ready[0]);
        ASSERT_GT(got, 0) << "Xvfb did not start";
        // Appended rather than added to a literal: g++ 12 warns falsely of an overlap there.
        display_ = ":";
        display_ += std::string(number, strcspn(number, "\n"));
    }

    void StopServer() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
            server_ = -1;
        }
    }

    // Starts the editor, with the script of input when one is given and the further settings,
    // and finds its desktop window.
    void StartEditor(const std::vector<std::string> &script = {},
                     const editor_run::Env &settings = {}) {
        // The X drivers SDL loads and unloads again keep allocations the leak checker can no
        // longer name; the editor's own are checked by the headless runs.
        editor_run::Env env = {{"DISPLAY", display_},
                               {"AMIGA_HOST_DISPLAY", "sdl"},
                               {"AMIGA_HOST_SCALE", "1"},
                               {"AMIGA_HOST_SCREEN", "640x480"},
                               {"AMIGA_HOST_ROOT", root_.path().string()},
                               {"ASAN_OPTIONS", "detect_leaks=0"}};
        if (!script.empty()) {
            std::string lines;
            for (const std::string &line : script) {
                lines += line + "\n";
            }
            std::string path = (root_.path() / "desktop-script.txt").string();
            TempRoot::Write(path, lines);
            env.push_back({"AMIGA_HOST_INPUT", path});
        }
        env.insert(env.end(), settings.begin(), settings.end());
        editor_ = Spawn({testing_support::EditorPath()}, env, ErrorsPath());
        desktopWindow_.clear();
        if (FILE *search = popen((Xdotool() + "search --sync --onlyvisible --name "
                                              "'^Brindmark Setup$' 2>/dev/null")
                                     .c_str(),
                                 "r")) {
            char line[64] = "";
            if (fgets(line, sizeof line, search) != nullptr) {
                desktopWindow_ = std::string(line, strcspn(line, "\n"));
            }
            pclose(search);
        }
        ASSERT_FALSE(desktopWindow_.empty()) << "no desktop window of the editor";
    }

    std::string Xdotool() const { return "DISPLAY=" + display_ + " xdotool "; }

    void ClickGadget(int id) {
        editor_run::Box box = editor_run::LayoutBox(id, window_.inner.width, window_.inner.height);
        std::string click = Xdotool() + "mousemove --sync --window " + desktopWindow_ + " " +
                            std::to_string(window_.inner.left + box.left + box.width / 2) + " " +
                            std::to_string(window_.inner.top + box.top + box.height / 2) +
                            " click 1";
        EXPECT_EQ(std::system(click.c_str()), 0) << click;
    }

    // What a window manager sends when the user closes the window from its frame.
    void AskDesktopWindowToClose() {
#if HOST_WITH_SDL // a build without SDL has no X11 either, and skips these tests
        Display *x = XOpenDisplay(display_.c_str());
        ASSERT_NE(x, nullptr);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = std::stoul(desktopWindow_);
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
        XCloseDisplay(x);
#endif
    }

    // The desktop window's size as X has it.
    std::string DesktopWindowSize() const {
        std::string size;
        if (FILE *geometry =
                popen((Xdotool() + "getwindowgeometry --shell " + desktopWindow_).c_str(), "r")) {
            char line[64];
            while (fgets(line, sizeof line, geometry) != nullptr) {
                std::string text(line, strcspn(line, "\n"));
                if (text.rfind("WIDTH=", 0) == 0) {
                    size = text.substr(6) + size;
                } else if (text.rfind("HEIGHT=", 0) == 0) {
                    size += "x" + text.substr(7);
                }
            }
            pclose(geometry);
        }
        return size;
    }

    std::string ErrorsPath() const {
        return (root_.path() / "editor-errors.txt").string();
    }

    TempRoot root_;
    editor_run::EditorWindow window_;
    std::string display_;
    pid_t server_ = -1;
    pid_t editor_ = -1;
    std::string desktopWindow_;
};

TEST_F(EditorDesktopTest, ClicksOnTheDesktopWindowChangeAndSaveTheSettings) {
    StartEditor();
    ClickGadget(1);
    ClickGadget(202);
    EXPECT_EQ(WaitFor(editor_, 100), 0);
    std::string written = TempRoot::Read(root_.livePrefs());
    EXPECT_EQ(written.rfind("Time=On\n", 0), 0u) << written;
}

// Another client destroying the window, or the X server going away, leaves no screen to go on
// with: the editor ends where it stands, writes nothing, and says why in one line.
TEST_F(EditorDesktopTest, TheDesktopWindowGoingAwayEndsTheEditorWithOneLineAndNothingWritten) {
    struct Case {
        const char *how;
        const char *says;
    };
    for (const Case &row : {Case{"destroyed", "desktop window was destroyed"},
                            Case{"display", "connection to the display broke"}}) {
        SCOPED_TRACE(row.how);
        if (server_ <= 0) {
            StartServer();
        }
        StartEditor();
        ClickGadget(1); // a change that is never saved
        if (std::string(row.how) == "destroyed") {
            std::string close = Xdotool() + "windowclose " + desktopWindow_ + " 2>/dev/null";
            EXPECT_EQ(std::system(close.c_str()), 0);
        } else {
            StopServer();
        }
        EXPECT_EQ(WaitFor(editor_, 100), 3);
        editor_ = -1;
        std::string errors = TempRoot::Read(ErrorsPath());
        EXPECT_NE(errors.find(row.says), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_FALSE(std::filesystem::exists(root_.livePrefs()));
        EXPECT_FALSE(std::filesystem::exists(root_.persistentPrefs()));
        StopServer();
    }
}

// Closing the desktop window closes the program's active window as its close gadget would:
// with the file requester open, that is the requester, and the editor goes on.
TEST_F(EditorDesktopTest, ClosingTheDesktopWindowClosesTheOpenRequesterOnly) {
    std::string opened = editor_run::DumpPath(root_, "requester");
    StartEditor({editor_run::ClickGadget(window_, 9), "dump " + opened});
    nlohmann::json dump = editor_run::ReadJson(opened);
    for (int i = 0; i < 100 && !dump.is_object(); ++i) {
        usleep(100000);
        dump = editor_run::ReadJson(opened);
    }
    ASSERT_TRUE(dump.is_object()) << "the requester did not open";
    ASSERT_EQ(dump["windows"].size(), 2u);

    AskDesktopWindowToClose();
    EXPECT_EQ(WaitFor(editor_, 5), -1) << "the editor ended with the requester";
    // Use answers only once the requester is gone.
    ClickGadget(202);
    EXPECT_EQ(WaitFor(editor_, 100), 0);
    editor_ = -1;
    EXPECT_TRUE(std::filesystem::exists(root_.livePrefs()));
    EXPECT_FALSE(std::filesystem::exists(root_.persistentPrefs()));
}

// A scale asked for whose window would not fit the desktop (Xvfb's 1280x1024 here) is lowered
// to the largest that fits, with one line; one that fits is taken without a word.
TEST_F(EditorDesktopTest, AScaleTooLargeForTheDesktopIsLoweredToTheLargestThatFits) {
    struct Case {
        const char *scale;
        const char *size;
        const char *said;
    };
    for (const Case &row :
         {Case{"3", "1280x960",
               "AMIGA_HOST_SCALE=3: a 1920x1440 window does not fit the 1280x1024 desktop; "
               "using 2\n"},
          Case{"2", "1280x960", ""}}) {
        SCOPED_TRACE(row.scale);
        StartEditor({}, {{"AMIGA_HOST_SCALE", row.scale}});
        EXPECT_EQ(DesktopWindowSize(), row.size);
        AskDesktopWindowToClose();
        EXPECT_EQ(WaitFor(editor_, 100), 0);
        editor_ = -1;
        EXPECT_EQ(TempRoot::Read(ErrorsPath()), row.said);
    }
}

} // namespace
