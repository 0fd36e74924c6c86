// The editor started on settings files no writer made: lines of a megabyte, NUL bytes, binary
// noise, keys repeated a million times, a drawer, a FIFO (with a writer or none) or a link out of
// the volume where the file should be. Each time it opens its window with every gadget on a label
// that exists, shows what the reading rules make of the file, and ends normally when Cancell is
// clicked.
#include "settings/settings.h"
#include "tests/editor/editor_run.h"
#include "tests/reliability/reliability_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

// What a gadget shows: the label of a choice, the number of Stack, the text of the logo field.
using Shown = std::vector<std::pair<int, std::string>>;

std::string ShownBy(const nlohmann::json &gadget) {
    if (gadget.contains("labels")) {
        return gadget["labels"].at(gadget.value("active", 0)).get<std::string>();
    }
    if (gadget.contains("number")) {
        return std::to_string(gadget.value("number", 0L));
    }
    return gadget.value("text", std::string("?"));
}

// Why the window is not one the editor can show: a gadget missing, a choice off its labels, a
// delay gadget enabled.
std::string CheckSane(const editor_run::EditorWindow &window) {
    if (window.gadgets.size() != 16) {
        return std::to_string(window.gadgets.size()) + " gadgets";
    }
    for (const nlohmann::json &gadget : window.gadgets) {
        int id = gadget.value("id", -1);
        if (gadget.contains("labels")) {
            int active = gadget.value("active", -1);
            if (active < 0 || static_cast<size_t>(active) >= gadget["labels"].size()) {
                return "gadget " + std::to_string(id) + " on label " + std::to_string(active);
            }
        }
        bool disabled = id == 4 || id == 5 || id == 7;
        if (gadget.value("disabled", !disabled) != disabled) {
            return "gadget " + std::to_string(id) + " enabled or disabled wrongly";
        }
    }
    return "";
}

// Bytes of noise from a fixed seed, NUL bytes, newlines and "=" among them.
std::string Noise(size_t size) {
    std::string noise(size, '\0');
    uint32_t state = 12345;
    for (char &c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return noise;
}

std::string Repeated(const std::string &text, size_t times) {
    std::string all;
    all.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// The settings of a start without a file, as the window shows them.
const Shown Defaults = {{1, "Off"}, {2, "Large"}, {12, "Classic"},   {14, "On"},
                        {6, "Off"}, {13, "On"},   {7, "Only Icons"}, {8, "When you select"},
                        {4, "25"},  {5, "off"},   {11, "30000"},     {10, "gfx/logo.jpg"}};

struct Row {
    const char *name;
    std::function<void(const fs::path &)> make; // puts the hostile thing at the live path
    Shown shown;                                // gadgets whose showing differs from Defaults
};

void WriteFile(const fs::path &path, const std::string &text) {
    TempRoot::Write(path, text);
}

TEST(HostileSettingsTest, TheEditorShowsASaneWindowAndEndsNormally) {
    const std::string megabyte(1 << 20, 'x');
    const Row rows[] = {
        {"a line of a megabyte",
         [&](const fs::path &p) {
             WriteFile(p, "Time=On\nLOGO=" + megabyte + "\nMemory=RGB\n" + megabyte);
         },
         {{1, "On"}, {12, "RGB"}, {10, std::string(LogoPathMax, 'x')}}},
        {"a megabyte of '=' and no newline",
         [&](const fs::path &p) { WriteFile(p, std::string(1 << 20, '=')); },
         {}},
        {"NUL bytes",
         [](const fs::path &p) {
             static const char text[] = "Time=On\nMem\0ory=RGB\nBar size=Sm\0all\n\0\0\0\n"
                                        "Show Quit=Off\nSTACK=12\0"
                                        "34\nLOGO=a\0b\n";
             WriteFile(p, std::string(text, sizeof text - 1));
         },
         {{1, "On"}, {13, "Off"}, {11, "12"}, {10, "a"}}},
        {"binary noise", [](const fs::path &p) { WriteFile(p, Noise(1 << 18)); }, {}},
        {"keys repeated a million times",
         [](const fs::path &p) {
             WriteFile(p, Repeated("LOGO=Work:a.png\nTime=On\nSTACK=4096\nTime=Off\n", 500000) +
                              "LOGO=Work:last.png\nMemory=Off\n");
         },
         {{12, "Off"}, {11, "4096"}, {10, "Work:last.png"}}},
        {"numbers past the 32-bit range",
         [](const fs::path &p) {
             WriteFile(p, "STACK=99999999999999999999\nOpen Delay=-99999999999\n"
                          "Close Delay=2147483647\n");
         },
         {{11, "2147483647"}, {4, "off"}, {5, "50"}}},
        {"a drawer", [](const fs::path &p) { fs::create_directories(p / "inside"); }, {}},
        {"a FIFO without a writer",
         [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         {}},
        // The writer's end stays open until the test ends, as one that never writes would.
        {"a FIFO with a writer that never writes",
         [](const fs::path &p) {
             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
             ASSERT_GE(open(p.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC), 0);
         },
         {}},
        {"a link to a device that never ends",
         [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
         {}},
        {"a link to a file outside the volume",
         [](const fs::path &p) {
             fs::path outside = p.parent_path().parent_path().parent_path() / "outside.prefs";
             WriteFile(outside, "Time=On\nMemory=RGB\n");
             fs::create_symlink(outside, p);
         },
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempRoot root;
        editor_run::EditorWindow probe = editor_run::Probe(root);
        ASSERT_EQ(probe.gadgets.size(), 16u);
        row.make(root.livePrefs());
        std::string dump = editor_run::DumpPath(root, "hostile");
        auto run =
            editor_run::RunHeadless(root, {"dump " + dump, editor_run::ClickGadget(probe, 203)});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        editor_run::EditorWindow window = editor_run::FindEditorWindow(editor_run::ReadDump(dump));
        ASSERT_EQ(CheckSane(window), "");
        Shown expected = Defaults;
        for (const auto &[id, text] : row.shown) {
            for (auto &entry : expected) {
                if (entry.first == id) {
                    entry.second = text;
                }
            }
        }
        for (const auto &[id, text] : expected) {
            if (row.name == std::string("binary noise")) {
                break; // noise may name any label: only sanity counts
            }
            EXPECT_EQ(ShownBy(editor_run::GadgetRecord(window, id)), text) << "gadget " << id;
        }
    }
}

// A socket bound at the path, as a program serving on it leaves one.
void MakeSocket(const fs::path &p) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof address.sun_path);
    p.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
}

// The other program's hold for writing, as the host's volumes see one, until the test ends.
void HoldForWriting(const fs::path &p) {
    WriteFile(p, "Time=Off\n");
    int fd = open(p.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
}

// Whatever stands in the live copy's place and cannot be read, the editor says so on standard
// output, why, and that it reads the lasting copy in its place: the window shows ENVARC:'s
// settings, which a Save then keeps, not the start values. With the lasting copy missing or
// unreadable too, it says that and shows the start values.
TEST(HostileSettingsTest, ALiveCopyThatCannotBeReadIsSaidAndTheLastingOneReadInItsPlace) {
    const std::string live = "Could not read ENV:Brindmark/BrindmarkSetup.prefs: ";
    const std::string inItsPlace = "Read ENVARC:Brindmark/BrindmarkSetup.prefs in its place\n";
    struct Form {
        const char *name;
        std::function<void(const fs::path &)> make;
        const char *why; // the program's own words, or NULL for the C library's
    } const forms[] = {
        {"a file no one may read",
         [](const fs::path &p) {
             WriteFile(p, "Time=Off\n");
             fs::permissions(p, fs::perms::none);
         },
         "file is read protected"},
        {"a file its owner may only write",
         [](const fs::path &p) {
             WriteFile(p, "Time=Off\n");
             fs::permissions(p, fs::perms(0200));
         },
         "file is read protected"},
        {"a file another program holds for writing", HoldForWriting, "object in use"},
        {"a drawer", [](const fs::path &p) { fs::create_directories(p / "inside"); }, nullptr},
        {"an empty drawer", [](const fs::path &p) { fs::create_directories(p); }, nullptr},
        {"a FIFO without a writer",
         [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, nullptr},
        {"a FIFO with a writer that never writes",
         [](const fs::path &p) {
             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
             ASSERT_GE(open(p.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC), 0);
         },
         nullptr},
        {"a socket", MakeSocket, nullptr},
        {"a device",
         [](const fs::path &p) {
             if (mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                 mkfifo(p.c_str(), 0600); // no right to make one: something else that is no file
             }
         },
         nullptr},
        {"a link to nothing", [](const fs::path &p) { fs::create_symlink("nothing", p); }, nullptr},
        {"a link to a drawer",
         [](const fs::path &p) {
             fs::create_directories(p.parent_path() / "drawer");
             fs::create_symlink("drawer", p);
         },
         nullptr},
        {"a link to a FIFO",
         [](const fs::path &p) {
             ASSERT_EQ(mkfifo((p.parent_path() / "fifo").c_str(), 0600), 0);
             fs::create_symlink("fifo", p);
         },
         nullptr},
        {"a link to itself", [](const fs::path &p) { fs::create_symlink(p.filename(), p); },
         nullptr},
        {"a link out of the volume",
         [](const fs::path &p) {
             fs::path outside = p.parent_path().parent_path().parent_path() / "outside.prefs";
             WriteFile(outside, "Time=Off\n");
             fs::create_symlink(outside, p);
         },
         nullptr},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        TempRoot root;
        editor_run::EditorWindow probe = editor_run::Probe(root);
        ASSERT_EQ(probe.gadgets.size(), 16u);
        WriteFile(root.persistentPrefs(), "Time=On\nMemory=RGB\nSTACK=4096\n");
        form.make(root.livePrefs());
        std::string dump = editor_run::DumpPath(root, "shown");
        auto run =
            editor_run::RunHeadless(root, {"dump " + dump, editor_run::ClickGadget(probe, 203)});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        ASSERT_TRUE(run.out.starts_with(live)) << run.out;
        std::string why = run.out.substr(live.size(), run.out.find('\n') - live.size());
        if (form.why != nullptr) {
            EXPECT_EQ(why, form.why);
        }
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(run.out, live + why + "\n" + inItsPlace);
        editor_run::EditorWindow window = editor_run::FindEditorWindow(editor_run::ReadDump(dump));
        EXPECT_EQ(ShownBy(editor_run::GadgetRecord(window, 1)), "On");
        EXPECT_EQ(ShownBy(editor_run::GadgetRecord(window, 12)), "RGB");
        EXPECT_EQ(ShownBy(editor_run::GadgetRecord(window, 11)), "4096");
    }

    // Neither copy to be had: the start values, and the editor says why.
    TempRoot root;
    editor_run::EditorWindow probe = editor_run::Probe(root);
    fs::create_directories(root.livePrefs() / "inside");
    std::string dump = editor_run::DumpPath(root, "shown");
    auto run = editor_run::RunHeadless(root, {"dump " + dump, editor_run::ClickGadget(probe, 203)});
    const std::string noLive = live + std::strerror(EISDIR) + "\n";
    EXPECT_EQ(run.out, noLive +
                           "No ENVARC:Brindmark/BrindmarkSetup.prefs to read in its place: showing "
                           "the start values\n");
    WriteFile(root.persistentPrefs(), "Time=On\n");
    fs::permissions(root.persistentPrefs(), fs::perms::none);
    run = editor_run::RunHeadless(root, {"dump " + dump, editor_run::ClickGadget(probe, 203)});
    EXPECT_EQ(run.out,
              noLive + "Could not read ENVARC:Brindmark/BrindmarkSetup.prefs either: file is read "
                       "protected: showing the start values\n");
    editor_run::EditorWindow window = editor_run::FindEditorWindow(editor_run::ReadDump(dump));
    EXPECT_EQ(ShownBy(editor_run::GadgetRecord(window, 1)), "Off");
}

} // namespace
