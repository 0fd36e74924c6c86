// Scripted input: the file AMIGA_HOST_INPUT names, one command a line, played by a presenter
// from exec's idle hook so its effects interleave with the program's own processing.
#pragma once

#include "host/intuition/gadget_class.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

struct ScriptCommand {
    enum class Kind { Click, Press, Release, Move, Wheel, Key, Type, Ticks, Snapshot, Dump, Pens };
    Kind kind = Kind::Click;
    int line = 0;
    int x = 0;
    int y = 0;
    bool shift = false;
    KeyPress key;
    std::string text; // typed text (Latin-1) or the file of a snapshot, dump or pens
    uint32_t ticks = 0;
    int notches = 0; // of the wheel: positive towards the user
};

class Script {
public:
    // The commands of a script's text; a bad line gives false and says which in error.
    static bool Parse(const std::string &text, std::vector<ScriptCommand> &commands,
                      std::string &error);
    // The script of a file; a missing file or a bad line ends the process with status 3.
    static std::unique_ptr<Script> Load(const char *path);

    explicit Script(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    bool Finished() const { return next_ == commands_.size(); }
    // Runs commands until one of them delivered input; false when none was left to run.
    bool RunUntilInput();

private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
};

} // namespace host
