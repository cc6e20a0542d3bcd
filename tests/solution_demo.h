// A shipped solution (levels/solutions/levelNN.keys, written for the simulator) as a demo for the
// game: ENTER on the main menu first, then every key a frame later, since the game's first frame
// is the menu. Header only: the Linux and the Windows end-to-end tests read it alike.
#pragma once

#include <algorithm>
#include <istream>
#include <string>

// The demo script of `solution`; `last` is set to its last frame (0 for an empty solution).
inline std::string solutionAsDemo(std::istream& solution, int& last) {
    std::string keys = "1 ENTER down\n2 ENTER up\n", line;
    last = 0;
    while (std::getline(solution, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        const int frame = std::stoi(line.substr(0, space)) + 1;
        keys += std::to_string(frame) + line.substr(space) + "\n";
        last = std::max(last, frame);
    }
    return keys;
}
