// The editor on a real X server: the SDL presenter shows the screen in a desktop window, and
// clicks made there with xdotool reach the editor's gadgets.
#include "tests/editor/editor_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::TempRoot;

// Starts a program in the background with extra environment variables; its pid.
pid_t Spawn(const std::vector<std::string> &argv, const editor_run::Env &env = {}) {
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
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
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

// A display number that no X server of this machine uses.
int FreeDisplay() {
    for (int n = 57; n < 200; ++n) {
        std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock")) {
            return n;
        }
    }
    return -1;
}

TEST(EditorDesktopTest, ClicksOnTheDesktopWindowChangeAndSaveTheSettings) {
    if (!Installed("Xvfb") || !Installed("xdotool")) {
        GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    int number = FreeDisplay();
    ASSERT_GE(number, 0);
    // Appended rather than added to a literal: g++ 12 warns falsely of an overlap in the latter.
    std::string display = ":";
    display += std::to_string(number);
    pid_t server = Spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
        usleep(100000);
    }
    ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not start";

    TempRoot root;
    editor_run::Env screen = {{"AMIGA_HOST_SCREEN", "640x480"}};
    editor_run::EditorWindow window = editor_run::Probe(root, screen);
    ASSERT_GT(window.inner.width, 0);

    // The X drivers SDL loads and unloads again keep allocations the leak checker can no longer
    // name; the editor's own are checked by the headless runs.
    pid_t editor =
        Spawn({testing_support::EditorPath()}, {{"DISPLAY", display},
                                                {"AMIGA_HOST_DISPLAY", "sdl"},
                                                {"AMIGA_HOST_SCALE", "1"},
                                                {"AMIGA_HOST_SCREEN", "640x480"},
                                                {"AMIGA_HOST_ROOT", root.path().string()},
                                                {"ASAN_OPTIONS", "detect_leaks=0"}});
    std::string xdotool = "DISPLAY=" + display + " xdotool ";
    std::string desktopWindow;
    if (FILE *search =
            popen((xdotool + "search --sync --onlyvisible --name '^Brindmark Setup$' 2>/dev/null")
                      .c_str(),
                  "r")) {
        char line[64] = "";
        if (fgets(line, sizeof line, search) != nullptr) {
            desktopWindow = std::string(line, strcspn(line, "\n"));
        }
        pclose(search);
    }
    ASSERT_FALSE(desktopWindow.empty()) << "no desktop window of the editor";
    // At scale 1 a pixel of the desktop window is a pixel of the host's screen.
    for (int id : {1, 202}) {
        editor_run::Box box = editor_run::LayoutBox(id, window.inner.width, window.inner.height);
        std::string click = xdotool + "mousemove --sync --window " + desktopWindow + " " +
                            std::to_string(window.inner.left + box.left + box.width / 2) + " " +
                            std::to_string(window.inner.top + box.top + box.height / 2) +
                            " click 1";
        EXPECT_EQ(std::system(click.c_str()), 0) << click;
    }
    int status = WaitFor(editor, 100);
    Stop(editor);
    Stop(server);
    EXPECT_EQ(status, 0);
    std::string written = TempRoot::Read(root.livePrefs());
    EXPECT_EQ(written.rfind("Time=On\n", 0), 0u) << written;
}

} // namespace
