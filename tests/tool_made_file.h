// Files the loader tests make with a tool of the build machine (ImageMagick's convert, sox).
// With GLIMMER_FIXTURES naming a folder, every file made is also kept there under its own name,
// and a file already kept there is used as it is, without the tool: the Windows build's loader
// tests run under Wine, where those tools cannot, on the very files the Linux tests made.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const char* fixtureFolder() {
    const char* folder = std::getenv("GLIMMER_FIXTURES");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

// Runs `command`, which writes the file `made`, and returns the path to read it from: the kept
// copy when there is a fixture folder, `made` itself otherwise.
inline std::string toolMadeFile(const std::string& command, const std::string& made) {
    const char* folder = fixtureFolder();
    const std::filesystem::path kept =
        folder ? std::filesystem::path(folder) / std::filesystem::path(made).filename()
               : std::filesystem::path();
    if (folder && std::filesystem::exists(kept)) return kept.string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    if (!folder) return made;
    std::error_code error;
    std::filesystem::create_directories(kept.parent_path(), error);
    std::filesystem::copy_file(made, kept, std::filesystem::copy_options::overwrite_existing,
                               error);
    EXPECT_FALSE(error) << "keeping " << made << " in " << folder << ": " << error.message();
    return kept.string();
}
