#include "spool_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "file_error.h"

namespace orvane::io {
namespace {

namespace fs = std::filesystem;

class SpoolFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "spool_file_test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const char* before = std::getenv("TMPDIR");
    if (before) saved_ = before;
    hadTmpdir_ = before != nullptr;
    ::setenv("TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadTmpdir_) {
      ::setenv("TMPDIR", saved_.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    fs::remove_all(dir_);
  }

  // Spools `bytes`, handed out 1000 at a time.
  ReadableFile Spool(const std::string& bytes, std::uint64_t limit, std::error_code& error) {
    std::size_t at = 0;
    return SpoolToTemporaryFile(
        [&](char* buffer, std::size_t size) {
          const std::size_t n = std::min({size, std::size_t{1000}, bytes.size() - at});
          std::memcpy(buffer, bytes.data() + at, n);
          at += n;
          return n;
        },
        limit, error);
  }
  static std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }

  fs::path dir_;
  std::string saved_;
  bool hadTmpdir_ = false;
};

// The copy reads back byte for byte from its start, and has no name in the folder
// even while it is open.
TEST_F(SpoolFile, CopiesEverythingIntoAFileWithoutAName) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += std::to_string(i) + (i % 7 ? "," : "\r\n");
  std::error_code error;
  const ReadableFile file = Spool(bytes, bytes.size(), error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(file.Size(), bytes.size());
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_EQ(ReadAll(file.Descriptor()), bytes);
  const ReadableFile empty = Spool("", 0, error);
  ASSERT_FALSE(error);
  EXPECT_EQ(ReadAll(empty.Descriptor()), "");
}

TEST_F(SpoolFile, RefusesMoreThanItsLimitAndAFolderThatIsNone) {
  std::error_code error;
  const ReadableFile file = Spool(std::string(5000, 'x'), 4999, error);
  EXPECT_EQ(error, FileRefusal::TooLarge);
  EXPECT_EQ(file.Descriptor(), -1);
  EXPECT_TRUE(fs::is_empty(dir_));
  ::setenv("TMPDIR", (dir_ / "missing").c_str(), 1);
  EXPECT_EQ(TemporaryFolder(), (dir_ / "missing").string());
  Spool("x", 1, error);
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  ::unsetenv("TMPDIR");
  EXPECT_EQ(TemporaryFolder(), "/tmp");
}

}  // namespace
}  // namespace orvane::io
