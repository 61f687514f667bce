/*
 * Rearranges the X displays by reading the output of `xrandr --query`, building one xrandr command
 * line from it and running that. Parsing and argument building are pure functions on text and
 * lists; only SwitchDisplayMode starts processes.
 */
#include "player/foundation/displays/display_switch.h"

#include <cstdio>
#include <sstream>

#include "player/foundation/displays/run_and_wait.h"

namespace kav::foundation {

std::vector<RandrOutput> ParseConnectedOutputs(const std::string& xrandrQuery) {
    std::vector<RandrOutput> outputs;
    std::istringstream in(xrandrQuery);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ' ' || line[0] == '\t') continue;  // modes of an output
        std::istringstream words(line);
        std::string name, state, third;
        words >> name >> state >> third;
        // The exact match drops "disconnected" outputs and also the "Screen 0:" header, whose
        // second word is "0:".
        if (state != "connected") continue;
        outputs.push_back({name, third == "primary"});
    }
    return outputs;
}

std::vector<std::string> DisplaySwitchArguments(int mode, const std::vector<RandrOutput>& outputs) {
    if (mode < 0 || mode > 2 || outputs.empty()) return {};
    // Index 0 stays in place when no output is marked primary.
    size_t primary = 0;
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].primary) {
            primary = i;
            break;
        }
    }
    const std::string& main = outputs[primary].name;
    std::vector<std::string> args{"xrandr", "--output", main, "--auto"};
    // In extend mode each output is put to the right of the one handled before it. With primary B
    // among A, B, C, A goes right of B and C right of A, giving B, A, C.
    std::string previous = main;
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (i == primary) continue;
        const std::string& name = outputs[i].name;
        args.insert(args.end(), {"--output", name});
        switch (mode) {
            case 0:
                args.push_back("--off");
                break;
            case 1:
                args.insert(args.end(), {"--auto", "--same-as", main});
                break;
            case 2:
                args.insert(args.end(), {"--auto", "--right-of", previous});
                previous = name;
                break;
        }
    }
    return args;
}

int SwitchDisplayMode(int mode) {
    // Checked here too, so that an unknown mode does not even start the query.
    if (mode < 0 || mode > 2) return -1;
    FILE* pipe = popen("xrandr --query 2>/dev/null", "r");
    if (pipe == nullptr) return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    // A failed query ends here, before its text is used to change anything.
    if (pclose(pipe) != 0) return -1;
    auto args = DisplaySwitchArguments(mode, ParseConnectedOutputs(text));
    if (args.empty()) return -1;
    return RunAndWait(args, false);
}

}  // namespace kav::foundation
