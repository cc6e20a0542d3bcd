// The data file reader: regular files are read whole up to the caller's limit, or their first
// bytes; FIFOs, devices and folders are refused at once, without blocking.
#include "platform/data_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/hostile_files.h"

namespace {

using platform::DataFileStatus;

// Gives each test an empty folder of its own to write in. The process id in its name keeps test
// processes running side by side apart, and since a new fixture is made for each test, no file
// passes from one test to the next.
class DataFileTest : public ::testing::Test {
  protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("glimmer_data_file_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    // Removes the unreadable file too: deleting a file takes permission on its folder, not on the
    // file.
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Replaces a file of the same name, so the loops below can reuse one path. If the file cannot
    // be opened, the path is still returned and the status check in the test fails.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string p = (folder / name).string();
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return p;
    }
};

TEST_F(DataFileTest, RegularFilesAreReadUpToTheLimit) {
    struct Case {
        const char* what;
        size_t size;
        size_t limit;
        DataFileStatus status;
    };
    // The limit is inclusive: 10 bytes with a limit of 10 are read, 11 are too many. The large
    // pair repeats this for a file that takes more than one read.
    const Case cases[] = {
        {"empty", 0, 10, DataFileStatus::Read},
        {"below the limit", 9, 10, DataFileStatus::Read},
        {"at the limit", 10, 10, DataFileStatus::Read},
        {"one byte over", 11, 10, DataFileStatus::TooLarge},
        {"several read blocks", 200000, 200000, DataFileStatus::Read},
        {"one byte over several read blocks", 200001, 200000, DataFileStatus::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string content(c.size, '\0');
        // Byte i is the low byte of 7 * i: 0, 7, 14, and at i = 37, where 7 * i is 259, it is 3.
        // Neighbouring bytes differ, so a byte lost or read twice between two blocks shows in the
        // comparison.
        for (size_t i = 0; i < c.size; ++i) content[i] = static_cast<char>(i * 7);
        const std::string path = write("file", content);
        // The vector starts with three bytes in it to show that the reader replaces what it finds.
        // After TooLarge it must be empty, holding neither these bytes nor part of the file.
        std::vector<uint8_t> bytes(3, 1);
        ASSERT_EQ(platform::readDataFile(path.c_str(), c.limit, bytes), c.status);
        if (c.status == DataFileStatus::Read) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
        } else {
            EXPECT_TRUE(bytes.empty());
        }
    }
}

TEST_F(DataFileTest, TheStartOfAFileIsReadAndTheRestLeft) {
    const std::string path = write("file", "0123456789");
    struct Case {
        size_t size;
        size_t got;
    };
    // Asking for more than the file holds is no error: a request for 20 bytes reads the 10 there
    // are. A request for none succeeds with a count of 0.
    const Case cases[] = {{4, 4}, {10, 10}, {20, 10}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[20] = {};
        // 99 fits none of the cases, so a reader that left the count unset would be noticed.
        size_t got = 99;
        ASSERT_EQ(platform::readDataFileStart(path.c_str(), buffer, c.size, got),
                  DataFileStatus::Read);
        EXPECT_EQ(got, c.got);
        EXPECT_EQ(std::string(buffer, got), std::string("0123456789").substr(0, c.got));
        // The buffer began as zeros, so a zero just after the last byte read shows that nothing
        // was written past the count. The highest index used is 10, well inside the 20.
        EXPECT_EQ(buffer[c.got], '\0');
    }
}

TEST_F(DataFileTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    const std::string path = (folder / "odd").string();
    for (const hostile::Named& k : hostile::kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(hostile::make(k.kind, path));
        // The call runs through inChild, which hands back an int, so the status is cast on both
        // sides. The buffers live inside the lambda because only the status is needed here.
        EXPECT_EQ(hostile::inChild([&] {
                      std::vector<uint8_t> bytes;
                      return static_cast<int>(platform::readDataFile(path.c_str(), 1000, bytes));
                  }),
                  static_cast<int>(DataFileStatus::NotRegularFile));
        EXPECT_EQ(hostile::inChild([&] {
                      char buffer[16];
                      size_t got = 0;
                      return static_cast<int>(
                          platform::readDataFileStart(path.c_str(), buffer, sizeof buffer, got));
                  }),
                  static_cast<int>(DataFileStatus::NotRegularFile));
    }
    std::vector<uint8_t> bytes;
    size_t got = 0;
    char buffer[4];
    EXPECT_EQ(platform::readDataFile((folder / "missing").c_str(), 10, bytes),
              DataFileStatus::Missing);
    // A missing folder on the way counts as a missing file, not as a failure to open.
    EXPECT_EQ(platform::readDataFile((folder / "missing/x").c_str(), 10, bytes),
              DataFileStatus::Missing);
    // A null path is an allowed argument with a status of its own.
    EXPECT_EQ(platform::readDataFile(nullptr, 10, bytes), DataFileStatus::CannotOpen);
    EXPECT_EQ(platform::readDataFileStart((folder / "missing").c_str(), buffer, 4, got),
              DataFileStatus::Missing);
    // Without read permission; root reads anything but a write-only file of the kernel's.
    std::string unreadable = write("unreadable", "bytes");
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    if (::geteuid() == 0) unreadable = "/proc/sys/vm/compact_memory";
    // The file written above has 5 bytes, under the limit of 10, so its size cannot be the reason
    // for the refusal.
    EXPECT_EQ(platform::readDataFile(unreadable.c_str(), 10, bytes), DataFileStatus::NoPermission);
    EXPECT_STREQ(platform::dataFileStatusText(DataFileStatus::NoPermission), "permission denied");
}

}  // namespace
