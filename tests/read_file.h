// Reading a whole file into a string, for the tests that look at what a program wrote (its output,
// a recording, a level source). A file that cannot be read gives an empty string.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testfiles {

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testfiles
