// The script language of scripted input: parsing a script whole before it starts, so a bad line
// is reported at once, and playing it one input at a time.
#include "host/presenters/script.h"

#include "host/core/clock.h"
#include "host/core/environment.h"
#include "host/core/fail.h"
#include "host/intuition.h"
#include "host/presenters/presenter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// name        key
const struct {
    const char *name;
    KeyPress::Key key;
} KeyNames[] = {
    {"Return", KeyPress::Key::Return},   {"Tab", KeyPress::Key::Tab},
    {"Escape", KeyPress::Key::Escape},   {"Backspace", KeyPress::Key::Backspace},
    {"Delete", KeyPress::Key::Delete},   {"Left", KeyPress::Key::Left},
    {"Right", KeyPress::Key::Right},     {"Up", KeyPress::Key::Up},
    {"Down", KeyPress::Key::Down},       {"Home", KeyPress::Key::Home},
    {"End", KeyPress::Key::End},         {"RAmiga-X", KeyPress::Key::ClearField},
    {nullptr, KeyPress::Key::Character},
};

// Script files are UTF-8; the platform's texts are Latin-1, so what Latin-1 lacks becomes '?'.
std::string ToLatin1(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        if (length == 1 || i + length > text.size()) {
            out += static_cast<char>(lead);
            i++;
            continue;
        }
        uint32_t code = lead & (0x7F >> length);
        for (int k = 1; k < length; k++) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += code <= 0xFF ? static_cast<char>(code) : '?';
        i += length;
    }
    return out;
}

using Kind = ScriptCommand::Kind;

// The words of one line, taken in turn as a stream's extraction takes them: blanks skipped, a
// word up to the next blank, a number as far as its digits go.
class Words {
public:
    explicit Words(const std::string &line) : line_(line) {}

    // The next word; false when only blanks are left.
    bool Next(std::string &word) {
        SkipBlanks();
        const size_t start = at_;
        while (at_ < line_.size() && !Blank(line_[at_])) {
            at_++;
        }
        word = line_.substr(start, at_ - start);
        return at_ > start;
    }

    // A whole number in decimal, with an optional sign; false when there are no digits or it
    // does not fit 64 bits. What follows its digits is left for the next word.
    bool Next(int64_t &number) {
        SkipBlanks();
        const char *start = line_.c_str() + at_;
        char *end = nullptr;
        errno = 0;
        const long long value = std::strtoll(start, &end, 10);
        if (end == start || errno == ERANGE) {
            return false;
        }
        at_ += static_cast<size_t>(end - start);
        number = value;
        return true;
    }

    // Everything after the words taken, blanks included.
    std::string Rest() {
        std::string rest = line_.substr(at_);
        at_ = line_.size();
        return rest;
    }

private:
    static bool Blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    void SkipBlanks() {
        while (at_ < line_.size() && Blank(line_[at_])) {
            at_++;
        }
    }

    const std::string &line_;
    size_t at_ = 0;
};

// One argument of a command, taken from the words after the verb into the command; false, with
// the problem said, when the words do not hold it.
using ArgumentReader = bool (*)(Words &words, const std::string &verb, ScriptCommand &command,
                                std::string &problem);

// A coordinate: a whole number that an int holds.
bool ReadCoordinate(Words &words, int &coordinate) {
    int64_t number = 0;
    if (!words.Next(number) || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    coordinate = static_cast<int>(number);
    return true;
}

bool ReadPoint(Words &words, const std::string &verb, ScriptCommand &command,
               std::string &problem) {
    if (!ReadCoordinate(words, command.x) || !ReadCoordinate(words, command.y)) {
        problem = verb + " needs X and Y";
        return false;
    }
    return true;
}

// The word "shift", when there is a word.
bool ReadShift(Words &words, const std::string &, ScriptCommand &command, std::string &problem) {
    std::string modifier;
    if (!words.Next(modifier)) {
        return true;
    }
    if (modifier != "shift") {
        problem = "unexpected \"" + modifier + "\"";
        return false;
    }
    command.shift = true;
    return true;
}

bool ReadKeyName(Words &words, const std::string &, ScriptCommand &command, std::string &problem) {
    std::string name;
    words.Next(name);
    for (auto *entry = KeyNames; entry->name != nullptr; ++entry) {
        if (name == entry->name) {
            command.key.key = entry->key;
            command.text = name;
            return true;
        }
    }
    problem = "unknown key \"" + name + "\"";
    return false;
}

// The rest of the line: one blank separates the verb from its text; further blanks are typed.
bool ReadTypedText(Words &words, const std::string &, ScriptCommand &command, std::string &) {
    const std::string rest = words.Rest();
    command.text = ToLatin1(rest.empty() ? rest : rest.substr(1));
    return true;
}

bool ReadCount(Words &words, const std::string &verb, ScriptCommand &command,
               std::string &problem) {
    // Read in 64 bits, so that a count past the 32 of the tick counter is refused on every CPU:
    // a 64-bit long took it and cut it to its low bits, a 32-bit one failed to read it.
    int64_t ticks = -1;
    if (!words.Next(ticks) || ticks < 0 || ticks > int64_t{UINT32_MAX}) {
        problem = verb + " needs a count from 0 to 4294967295";
        return false;
    }
    command.ticks = static_cast<uint32_t>(ticks);
    return true;
}

// The wheel's notches: towards the user (on down a list) when positive, away when negative.
constexpr int MaxNotches = 1000;

bool ReadNotches(Words &words, const std::string &verb, ScriptCommand &command,
                 std::string &problem) {
    int64_t notches = 0;
    if (!words.Next(notches) || notches < -MaxNotches || notches > MaxNotches) {
        problem = verb + " needs X, Y and a count of notches from -1000 to 1000";
        return false;
    }
    command.notches = static_cast<int>(notches);
    return true;
}

bool ReadFileName(Words &words, const std::string &verb, ScriptCommand &command,
                  std::string &problem) {
    if (!words.Next(command.text)) {
        problem = verb + " needs a file name";
        return false;
    }
    return true;
}

// A build without libpng writes no pictures: its scripts refuse the snapshot command.
constexpr bool SnapshotsBuilt = HOST_WITH_PNG;

bool ReadPictureName(Words &words, const std::string &verb, ScriptCommand &command,
                     std::string &problem) {
    if (!SnapshotsBuilt) {
        problem = "this build has no snapshots (it was made without libpng)";
        return false;
    }
    return ReadFileName(words, verb, command, problem);
}

// The verbs of the language and the arguments that follow each; a word left over after them is
// a mistake.
struct ScriptVerb {
    const char *name; // nullptr ends the table
    Kind kind;
    ArgumentReader arguments[2]; // read in turn, up to the first nullptr
};

/* clang-format off */
const ScriptVerb ScriptVerbs[] = {
    // verb       kind            arguments
    {"click",    Kind::Click,    {ReadPoint, ReadShift}},
    {"press",    Kind::Press,    {ReadPoint, ReadShift}},
    {"release",  Kind::Release,  {ReadPoint, ReadShift}},
    {"move",     Kind::Move,     {ReadPoint, nullptr}},
    {"wheel",    Kind::Wheel,    {ReadPoint, ReadNotches}},
    {"key",      Kind::Key,      {ReadKeyName, ReadShift}},
    {"type",     Kind::Type,     {ReadTypedText, nullptr}},
    {"ticks",    Kind::Ticks,    {ReadCount, nullptr}},
    {"snapshot", Kind::Snapshot, {ReadPictureName, nullptr}},
    {"dump",     Kind::Dump,     {ReadFileName, nullptr}},
    {"pens",     Kind::Pens,     {ReadFileName, nullptr}},
    {nullptr,    Kind::Click,    {nullptr, nullptr}},
};
/* clang-format on */

bool ParseLine(const std::string &line, ScriptCommand &command, std::string &problem) {
    Words words(line);
    std::string verb;
    words.Next(verb);
    const ScriptVerb *entry = ScriptVerbs;
    while (entry->name != nullptr && verb != entry->name) {
        ++entry;
    }
    if (entry->name == nullptr) {
        problem = "unknown command \"" + verb + "\"";
        return false;
    }
    command.kind = entry->kind;
    for (ArgumentReader read : entry->arguments) {
        if (read == nullptr) {
            break;
        }
        if (!read(words, verb, command, problem)) {
            return false;
        }
    }
    std::string rest;
    if (words.Next(rest)) {
        problem = "unexpected \"" + rest + "\"";
        return false;
    }
    return true;
}

// Whether the command delivered input.
bool Run(const ScriptCommand &command) {
    switch (command.kind) {
    case Kind::Click:
        PointerMove(command.x, command.y);
        PointerPress(command.x, command.y, command.shift);
        PointerRelease(command.x, command.y, command.shift);
        return true;
    case Kind::Press:
        PointerMove(command.x, command.y);
        PointerPress(command.x, command.y, command.shift);
        return true;
    case Kind::Release:
        PointerMove(command.x, command.y);
        PointerRelease(command.x, command.y, command.shift);
        return true;
    case Kind::Move:
        PointerMove(command.x, command.y);
        return true;
    case Kind::Wheel:
        PointerWheel(command.x, command.y, command.notches);
        return true;
    case Kind::Key: {
        KeyPress press = command.key;
        press.shift = command.shift;
        KeyDown(press);
        return true;
    }
    case Kind::Type:
        for (const char c : command.text) {
            KeyDown({KeyPress::Key::Character, c, false});
        }
        return true;
    case Kind::Ticks:
        SleepTicks(command.ticks);
        return DeliverTicks().delivered;
    case Kind::Snapshot:
    case Kind::Dump:
    case Kind::Pens: {
        bool written = false;
        std::string why;
        if (command.kind == Kind::Dump) {
            written = WriteDump(command.text);
        } else if (command.kind == Kind::Pens) {
            written = WritePens(command.text);
        } else if constexpr (SnapshotsBuilt) {
            written = WriteSnapshot(command.text, why);
        }
        if (!written) {
            std::fprintf(stderr, "AMIGA_HOST_INPUT line %d: cannot write %s%s%s\n", command.line,
                         command.text.c_str(), why.empty() ? "" : ": ", why.c_str());
            EndProgram(PresenterExitStatus);
        }
        return false;
    }
    }
    return false;
}

} // namespace

bool Script::Parse(const std::string &text, std::vector<ScriptCommand> &commands,
                   std::string &error) {
    size_t next = 0;
    for (int number = 1; next < text.size(); number++) {
        const size_t end = std::min(text.find('\n', next), text.size());
        std::string line = text.substr(next, end - next);
        next = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A '#' starts a comment, except in typed text, which is taken whole.
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        line.erase(0, first);
        if (line.compare(0, 5, "type ") != 0 && line != "type") {
            line.erase(std::min(line.find('#'), line.size()));
        }
        ScriptCommand command;
        command.line = number;
        std::string problem;
        if (!ParseLine(line, command, problem)) {
            error = "line " + std::to_string(number) + ": " + problem + ": " + line;
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}

std::unique_ptr<Script> Script::Load(const char *path) {
    // A drawer opens, but reading it fails.
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE *)> in(std::fopen(path, "rb"), std::fclose);
    char block[4096];
    for (size_t got = 1; in && got > 0;) {
        got = std::fread(block, 1, sizeof block, in.get());
        text.append(block, got);
    }
    if (!in || std::ferror(in.get())) {
        RefuseSetting("AMIGA_HOST_INPUT", path, "cannot read it",
                      "the path of a readable script of input");
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!Parse(text, commands, error)) {
        std::fprintf(stderr, "AMIGA_HOST_INPUT=%s %s\n", path, error.c_str());
        EndProgram(PresenterExitStatus);
    }
    return std::make_unique<Script>(std::move(commands));
}

bool Script::RunUntilInput() {
    if (Finished()) {
        return false;
    }
    while (!Finished()) {
        if (Run(commands_[next_++])) {
            break;
        }
    }
    return true;
}

} // namespace host
