// Tests of the library set, driven through the host's registry of libraries.
#include "toolkit/library_set.h"

#include "host/exec.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct SetLibrary {
    const char *name;
    const char *dumpLabel; // nullptr: no line in the failure dump
};

// In set order.
const SetLibrary SetLibraries[9] = {
    {"intuition.library", "IntuitionBase"},
    {"Picasso96API.library", "P96Base"},
    {"graphics.library", "GfxBase"},
    {"datatypes.library", nullptr},
    {"dos.library", "DosBase"},
    {"asl.library", "AslBase"},
    {"gadtools.library", "Gadtools"},
    {"icon.library", "IconBase"},
    {"commodities.library", "commodities.library"},
};

const std::string CloseTrace = "Close interface 0\nClose interface 1\nClose interface 2\n"
                               "Close interface 3\nClose interface 4\nClose interface 5\n"
                               "Close interface 6\nClose interface 7\nClose interface 8\n";

class LibrarySetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host hands out one base per library, so the values of the dump are known.
        for (int i = 0; i < 9; ++i) {
            bases_[i] = IExec->OpenLibrary(SetLibraries[i].name, 0);
            IExec->CloseLibrary(bases_[i]);
            opens_[i] = host::OpenLibraryCount(SetLibraries[i].name);
            interfaces_[i] = host::InterfaceCount(SetLibraries[i].name);
        }
        LibraryMissing = 0;
    }

    void TearDown() override {
        unsetenv("AMIGA_HOST_LIBRARIES");
        LibraryMissing = 0;
    }

    // The dump with 0 for the libraries given as missing, then one line per missing library.
    std::string ExpectedFailure(const std::vector<int> &missing) const {
        auto isMissing = [&](int i) {
            return std::find(missing.begin(), missing.end(), i) != missing.end();
        };
        std::string text;
        for (int i = 0; i < 9; ++i) {
            if (SetLibraries[i].dumpLabel == nullptr) {
                continue;
            }
            char value[32];
            std::snprintf(value, sizeof value, "%lx",
                          isMissing(i)
                              ? 0UL
                              : static_cast<unsigned long>(reinterpret_cast<uintptr_t>(bases_[i])));
            text += std::string(SetLibraries[i].dumpLabel) + "\t" + value + "\n";
        }
        for (size_t n = 0; n < missing.size(); ++n) {
            text += "lib not loaded... error...\n";
        }
        return text;
    }

    void ExpectEverythingGivenBack() const {
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(SetLibraries[i].name);
            EXPECT_EQ(*LibrarySetTable[i].base, nullptr);
            EXPECT_EQ(*LibrarySetTable[i].interface, nullptr);
            EXPECT_EQ(host::OpenLibraryCount(SetLibraries[i].name), opens_[i]);
            EXPECT_EQ(host::InterfaceCount(SetLibraries[i].name), interfaces_[i]);
        }
    }

    Library *bases_[9] = {};
    int opens_[9] = {};
    int interfaces_[9] = {};
};

// Standard output of one call, printf and IDOS->Printf alike.
template <typename Call>
std::string OutputOf(Call call) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    call();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST_F(LibrarySetTest, TheTableListsTheSetInOrderAndEndsWithANullEntry) {
    struct Library **const bases[9] = {&IntuitionBase, &P96Base,  &GfxBase,
                                       &DataTypesBase, &DosBase,  &AslBase,
                                       &GadToolsBase,  &IconBase, &CxBase};
    struct Interface **const interfaces[9] = {
        (Interface **)&IIntuition, (Interface **)&IP96,  (Interface **)&IGraphics,
        (Interface **)&IDataTypes, (Interface **)&IDos,  (Interface **)&IAsl,
        (Interface **)&IGadTools,  (Interface **)&IIcon, (Interface **)&ICommodities};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(SetLibraries[i].name);
        EXPECT_EQ(LibrarySetTable[i].base, bases[i]);
        EXPECT_EQ(LibrarySetTable[i].interface, interfaces[i]);
        EXPECT_STREQ(LibrarySetTable[i].name, SetLibraries[i].name);
    }
    EXPECT_EQ(LibrarySetTable[9].base, nullptr);
    EXPECT_EQ(LibrarySetTable[9].interface, nullptr);
    EXPECT_EQ(LibrarySetTable[9].name, nullptr);
    EXPECT_EQ(LibrarySetTable[9].dumpLine, nullptr);
}

TEST_F(LibrarySetTest, OpensWhenEveryLibraryMeetsItsMinimumAndReportsWhatIsMissing) {
    struct Row {
        const char *env;
        std::vector<int> missing;
    };
    const Row rows[] = {
        {"", {}},
        {"intuition.library=50,Picasso96API.library=0,graphics.library=48,"
         "datatypes.library=39,dos.library=51,asl.library=51,gadtools.library=50,"
         "icon.library=51,commodities.library=50",
         {}},
        {"intuition.library=49", {0}},
        {"datatypes.library=missing", {3}},
        {"graphics.library=missing,icon.library=50", {2, 7}},
        {"commodities.library=49,intuition.library=missing", {0, 8}},
        {"dos.library=50", {4}},
        {"graphics.library=47", {2}},
        {"datatypes.library=38", {3}},
        {"asl.library=50", {5}},
        {"gadtools.library=49", {6}},
        {"Picasso96API.library=0", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.env);
        setenv("AMIGA_HOST_LIBRARIES", row.env, 1);
        LibraryMissing = 0;
        int32_t opened = 0;
        std::string out = OutputOf([&] { opened = OpenLibrarySet(); });
        bool complete = row.missing.empty();
        EXPECT_EQ(opened, complete ? 1 : 0);
        EXPECT_EQ(out, complete ? "" : ExpectedFailure(row.missing));
        EXPECT_EQ(LibraryMissing, complete ? 0 : 1);
        for (int i = 0; i < 9; ++i) {
            bool present =
                std::find(row.missing.begin(), row.missing.end(), i) == row.missing.end();
            EXPECT_EQ(*LibrarySetTable[i].base != nullptr, present) << SetLibraries[i].name;
            EXPECT_EQ(*LibrarySetTable[i].interface != nullptr, present) << SetLibraries[i].name;
        }

        // The trace goes through the start-up code's IDOS, so it shows even when the set's
        // own dos.library is the missing one.
        out = OutputOf(CloseLibrarySet);
        EXPECT_EQ(out, complete ? "" : CloseTrace);
        ExpectEverythingGivenBack();
    }
}

TEST_F(LibrarySetTest, AMissingInterfaceStopsTheWalkWithoutAMessage) {
    setenv("AMIGA_HOST_LIBRARIES", "graphics.library=nointerface", 1);
    int32_t opened = 1;
    std::string out = OutputOf([&] { opened = OpenLibrarySet(); });
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(LibraryMissing, 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NE(*LibrarySetTable[i].base, nullptr) << SetLibraries[i].name;
        EXPECT_EQ(*LibrarySetTable[i].interface != nullptr, i < 2) << SetLibraries[i].name;
    }
    EXPECT_EQ(OutputOf(CloseLibrarySet), "");
    ExpectEverythingGivenBack();
}

// The real exec with its DropInterface and CloseLibrary recorded, each call named by the set
// index of what it gives back, before it is passed on.
std::vector<std::string> GivenBack;
struct ExecIFace *RealExec = nullptr;

// The set index of the entry whose base or interface variable holds item.
int SetIndexOf(const void *item) {
    for (int i = 0; LibrarySetTable[i].base != nullptr; ++i) {
        if (*LibrarySetTable[i].base == item || *LibrarySetTable[i].interface == item) {
            return i;
        }
    }
    return -1;
}

void RecordingDropInterface(struct Interface *iface) {
    GivenBack.push_back("drop " + std::to_string(SetIndexOf(iface)));
    RealExec->DropInterface(iface);
}

APTR RecordingCloseLibrary(struct Library *library) {
    GivenBack.push_back("close " + std::to_string(SetIndexOf(library)));
    return RealExec->CloseLibrary(library);
}

TEST_F(LibrarySetTest, CloseReleasesEveryInterfaceBeforeClosingAnyLibraryInSetOrder) {
    auto Sequence = [](const char *verb, std::vector<int> indexes) {
        std::vector<std::string> calls;
        for (int i : indexes) {
            calls.push_back(std::string(verb) + " " + std::to_string(i));
        }
        return calls;
    };
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    struct Row {
        const char *env;
        std::vector<int> dropped;
        std::vector<int> closed;
    };
    const Row rows[] = {
        {"", all, all},
        {"datatypes.library=missing", {0, 1, 2, 4, 5, 6, 7, 8}, {0, 1, 2, 4, 5, 6, 7, 8}},
        {"intuition.library=missing,commodities.library=missing",
         {1, 2, 3, 4, 5, 6, 7},
         {1, 2, 3, 4, 5, 6, 7}},
        {"graphics.library=nointerface", {0, 1}, all},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.env);
        setenv("AMIGA_HOST_LIBRARIES", row.env, 1);
        LibraryMissing = 0;
        OutputOf(OpenLibrarySet);

        struct ExecIFace recording = *IExec;
        recording.DropInterface = RecordingDropInterface;
        recording.CloseLibrary = RecordingCloseLibrary;
        RealExec = IExec;
        IExec = &recording;
        GivenBack.clear();
        OutputOf(CloseLibrarySet);
        IExec = RealExec;

        std::vector<std::string> expected = Sequence("drop", row.dropped);
        for (const std::string &call : Sequence("close", row.closed)) {
            expected.push_back(call);
        }
        EXPECT_EQ(GivenBack, expected);
        ExpectEverythingGivenBack();
    }
}

TEST_F(LibrarySetTest, ASecondCloseReleasesNothingButTracesAgain) {
    setenv("AMIGA_HOST_LIBRARIES", "datatypes.library=missing", 1);
    OutputOf(OpenLibrarySet);
    EXPECT_EQ(OutputOf(CloseLibrarySet), CloseTrace);
    ExpectEverythingGivenBack();
    // A second release or close of anything would abort in the host.
    EXPECT_EQ(OutputOf(CloseLibrarySet), CloseTrace);
    ExpectEverythingGivenBack();
}

TEST_F(LibrarySetTest, AnOpeningWithEveryLibraryPrintsNoDumpAfterAnEarlierFailure) {
    setenv("AMIGA_HOST_LIBRARIES", "datatypes.library=missing", 1);
    OutputOf(OpenLibrarySet);
    OutputOf(CloseLibrarySet);
    unsetenv("AMIGA_HOST_LIBRARIES");
    // The flag stays set for the rest of the run, so the close trace still prints.
    EXPECT_EQ(OutputOf([] { EXPECT_EQ(OpenLibrarySet(), 1); }), "");
    EXPECT_EQ(LibraryMissing, 1);
    EXPECT_EQ(OutputOf(CloseLibrarySet), CloseTrace);
    ExpectEverythingGivenBack();
}

TEST_F(LibrarySetTest, CloseWithoutOpenIsHarmless) {
    EXPECT_EQ(OutputOf(CloseLibrarySet), "");
    ExpectEverythingGivenBack();
}

// The output with each dump value that is a non-zero lower-case hexadecimal number replaced
// by "<base>"; the addresses of another process are not known here.
std::string MaskBaseValues(const std::string &out) {
    std::string masked;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        end = end == std::string::npos ? out.size() : end + 1;
        std::string line = out.substr(start, end - start);
        size_t tab = line.find('\t');
        if (tab != std::string::npos && line.back() == '\n') {
            std::string value = line.substr(tab + 1, line.size() - tab - 2);
            if (!value.empty() && value[0] != '0' &&
                value.find_first_not_of("0123456789abcdef") == std::string::npos) {
                line = line.substr(0, tab + 1) + "<base>\n";
            }
        }
        masked += line;
        start = end;
    }
    return masked;
}

TEST(LibrarySetProcessTest, AFailedSetEndsTheProgramWithTwentyAfterItsDumpAndTrace) {
    testing_support::ProcessResult result = testing_support::RunProcess(
        {LIBRARY_SET_PROBE},
        {{"AMIGA_HOST_LIBRARIES", "intuition.library=49,datatypes.library=missing"}});
    EXPECT_EQ(result.exitStatus, 20);
    EXPECT_EQ(MaskBaseValues(result.out), "IntuitionBase\t0\n"
                                          "P96Base\t<base>\n"
                                          "GfxBase\t<base>\n"
                                          "DosBase\t<base>\n"
                                          "AslBase\t<base>\n"
                                          "Gadtools\t<base>\n"
                                          "IconBase\t<base>\n"
                                          "commodities.library\t<base>\n"
                                          "lib not loaded... error...\n"
                                          "lib not loaded... error...\n" +
                                              CloseTrace)
        << result.out;
    // Everything taken is given back by the exit: the host says only why the two opens failed.
    EXPECT_EQ(result.err, "exec: OpenLibrary version 50 of intuition.library gives NULL, as "
                          "AMIGA_HOST_LIBRARIES says: intuition.library=49\n"
                          "exec: OpenLibrary of datatypes.library gives NULL, as "
                          "AMIGA_HOST_LIBRARIES says: datatypes.library=missing\n");
}

TEST(LibrarySetProcessTest, ACompleteSetPrintsNothing) {
    testing_support::ProcessResult result = testing_support::RunProcess({LIBRARY_SET_PROBE});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

} // namespace
