// The command line between the shell and a command: the arguments amiga-run is given become the
// argument string the program's start-up code is entered with, and newlib's start-up makes the
// words of main()'s argv from it again.
#include "host/amiga_run/command_line.h"

namespace host::amiga_run {

std::string ArgumentString(const std::vector<std::string> &arguments) {
    std::string line;
    for (const std::string &word : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        if (!word.empty() && word.find_first_of(" \t\"*\n") == std::string::npos) {
            line += word;
            continue;
        }
        line += '"';
        for (char c : word) {
            if (c == '"' || c == '*') {
                line += '*';
                line += c;
            } else if (c == '\n') {
                line += "*N";
            } else {
                line += c;
            }
        }
        line += '"';
    }
    return line + '\n';
}

std::vector<std::string> CommandWords(const char *line, uint32_t length) {
    std::vector<std::string> words;
    uint32_t at = 0;
    auto more = [&] { return at < length && line[at] != '\n' && line[at] != '\0'; };
    while (more()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        std::string word;
        if (line[at] == '"') {
            for (++at; more() && line[at] != '"'; ++at) {
                if (line[at] == '*' && at + 1 < length) {
                    char next = line[++at];
                    word += next == 'N' || next == 'n'   ? '\n'
                            : next == 'E' || next == 'e' ? '\033'
                                                         : next;
                } else {
                    word += line[at];
                }
            }
            ++at;
        } else {
            while (more() && line[at] != ' ' && line[at] != '\t') {
                word += line[at++];
            }
        }
        words.push_back(word);
    }
    return words;
}

} // namespace host::amiga_run
