// Running a program of the build as a child process: its command (under the cross build's
// emulator, or under the platform's loader for the editor), its environment, an empty standard
// input, and its standard output and error collected apart until it ends.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

// The emulator command of a cross build, its words separated by blanks; empty in a native build.
constexpr char Emulator[] = BRINDMARK_EMULATOR;

// The class, byte order and machine of an ELF executable; empty when the file is none.
std::string ElfMachine(const char *path) {
    unsigned char header[20] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char *>(header), sizeof header) || header[0] != 0x7F ||
        header[1] != 'E' || header[2] != 'L' || header[3] != 'F') {
        return "";
    }
    return {static_cast<char>(header[4]), static_cast<char>(header[5]),
            static_cast<char>(header[18]), static_cast<char>(header[19])};
}

// The words of a command, separated by blanks.
std::vector<std::string> Words(const std::string &text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

} // namespace

bool RunsEmulated() {
    return Emulator[0] != '\0';
}

std::vector<std::string> ProgramCommand(const std::string &program) {
    // The editor made by the platform's own compiler runs under the loader of this build.
    const char *loader = std::getenv("BRINDMARK_SETUP_LOADER");
    if (loader != nullptr && program == EditorPath()) {
        const std::vector<std::string> words = Words(loader);
        std::vector<std::string> command = ProgramCommand(words.at(0));
        command.insert(command.end(), words.begin() + 1, words.end());
        command.push_back(program);
        return command;
    }
    std::vector<std::string> command;
    if (RunsEmulated() && ElfMachine(program.c_str()) == ElfMachine("/proc/self/exe")) {
        command = Words(Emulator);
    }
    command.push_back(program);
    return command;
}

ProcessResult RunProcess(const std::vector<std::string> &given,
                         const std::vector<std::pair<std::string, std::string>> &env,
                         AtExit atExit) {
    std::vector<std::string> argv = ProgramCommand(given.at(0));
    argv.insert(argv.end(), given.begin() + 1, given.end());
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        for (const auto &[name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char *> args;
        for (const auto &arg : argv) {
            args.push_back(const_cast<char *>(arg.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);

    ProcessResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string *sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) {
                continue;
            }
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (atExit == AtExit::GivesAllBack && ReportsHeldResources(result)) {
        ADD_FAILURE() << given[0] << " ended holding platform resources:\n" << result.err;
    }
    return result;
}

bool ReportsHeldResources(const ProcessResult &result) {
    return result.err.find(" still held at exit\n") != std::string::npos;
}

std::string EditorPath() {
    const char *path = std::getenv("BRINDMARK_SETUP");
    return path != nullptr ? path : "brindmark-setup";
}

} // namespace testing_support
