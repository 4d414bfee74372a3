#include "regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "file_error.h"

namespace orvane::io {
namespace {

namespace fs = std::filesystem;

class RegularFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "regular_file_test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Put(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string Pipe(const std::string& name) {
    const fs::path path = dir_ / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path.string();
  }

  fs::path dir_;
};

TEST_F(RegularFile, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string pipe = Pipe("pipe.txt");
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {pipe, "a named pipe, not a regular file"},
      {"/dev/zero", "a device, not a regular file"},
      {dir_.string(), "Is a directory"},
      {(dir_ / "missing.txt").string(), "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string bytes = "before";
    EXPECT_EQ(ReadRegularFile(c.path, 100, bytes).message(), c.reason) << c.path;
    EXPECT_EQ(ReadRegularFileStart(c.path, 100, bytes).message(), c.reason) << c.path;
    std::error_code error;
    const ReadableFile file = OpenForReading(c.path, Accept::RegularFile, error);
    EXPECT_EQ(error.message(), c.reason) << c.path;
    EXPECT_EQ(file.Descriptor(), -1);
  }
  // Where a pipe is welcome, a device and a folder are still refused.
  std::error_code error;
  OpenForReading("/dev/zero", Accept::RegularFileOrPipe, error);
  EXPECT_EQ(error, FileRefusal::Device);
  OpenForReading(dir_.string(), Accept::RegularFileOrPipe, error);
  EXPECT_EQ(error, std::errc::is_a_directory);
}

TEST_F(RegularFile, SizeLimit) {
  const std::string ten = Put("ten.txt", "0123456789");
  std::string bytes = "before";
  EXPECT_FALSE(ReadRegularFile(ten, 10, bytes));
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_EQ(ReadRegularFile(ten, 9, bytes), FileRefusal::TooLarge);
  EXPECT_EQ(ReadRegularFile(ten, 9, bytes).message(), "too large");
  // The start of a file whatever its size.
  EXPECT_FALSE(ReadRegularFileStart(ten, 4, bytes));
  EXPECT_EQ(bytes, "0123");
  EXPECT_FALSE(ReadRegularFileStart(ten, 100, bytes));
  EXPECT_EQ(bytes, "0123456789");
  // Refused by its size, unread: 3 GB that are not on the disk.
  const std::string sparse = Put("sparse.txt", "");
  fs::resize_file(sparse, std::uint64_t{3} << 30);
  EXPECT_EQ(ReadRegularFile(sparse, std::uint64_t{64} << 20, bytes), FileRefusal::TooLarge);
  const std::string empty = Put("empty.txt", "");
  EXPECT_FALSE(ReadRegularFile(empty, 0, bytes));
  EXPECT_EQ(bytes, "");
}

TEST_F(RegularFile, AnAcceptedPipeWaitsForItsWriter) {
  // The writer comes after the reader has opened the pipe, as a script's producer
  // may: the reader must not take the pipe for an empty file meanwhile.
  const std::string pipe = Pipe("pipe.txt");
  std::thread writer([&pipe] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ofstream(pipe, std::ios::binary) << "120 30 45 20 N\n";
  });
  std::error_code error;
  const ReadableFile file = OpenForReading(pipe, Accept::RegularFileOrPipe, error);
  ASSERT_FALSE(error) << error.message();
  std::string read;
  char buffer[64];
  for (ssize_t n; (n = ::read(file.Descriptor(), buffer, sizeof buffer)) > 0;) {
    read.append(buffer, static_cast<std::size_t>(n));
  }
  writer.join();
  EXPECT_EQ(read, "120 30 45 20 N\n");
}

}  // namespace
}  // namespace orvane::io
