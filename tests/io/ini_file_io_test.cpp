#include "ini_file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvane::io {
namespace {

namespace fs = std::filesystem;

class IniFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ini_file_test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::size_t EntriesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
};

TEST_F(IniFileOnDisk, MissingFileIsEmptyUnlessAskedToFail) {
  const fs::path path = dir_ / "ORV.ini";
  EXPECT_EQ(LoadIniFile(path).Text(), "");
  EXPECT_EQ(LoadIniFile(dir_ / "no folder" / "ORV.ini").Text(), "");
  try {
    LoadIniFile(path, IfMissing::Fail);
    ADD_FAILURE() << "no error";
  } catch (const IniFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot read '" + path.string() + "': No such file or directory");
    EXPECT_EQ(e.Path(), path);
  }
}

TEST_F(IniFileOnDisk, ExistingFileThatCannotBeReadIsAnError) {
  try {
    LoadIniFile(dir_);
    ADD_FAILURE() << "no error";
  } catch (const IniFileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read '" + dir_.string() + "': Is a directory");
  }
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
  const fs::path path = dir_ / "ORV.ini";
  Put(path, "[s]\nk=1\n");
  fs::permissions(path, fs::perms::none);
  EXPECT_THROW(LoadIniFile(path), IniFileError);
}

// Refused at once and unread: a named pipe would hold the program until something
// writes to it, a device may never end, and a settings file is a few hundred bytes.
// (A regression here hangs: ctest's time limit ends it.)
TEST_F(IniFileOnDisk, OnlyARegularFileOfAtMostOneMebibyteIsRead) {
  const fs::path pipe = dir_ / "pipe.ini";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path large = dir_ / "large.ini";
  const fs::path limit = dir_ / "limit.ini";
  Put(large, "");
  Put(limit, "[s]\nk=1\n");
  fs::resize_file(large, kMaxIniFileBytes + 1);  // sparse: nothing is written
  fs::resize_file(limit, kMaxIniFileBytes);
  const struct {
    fs::path path;
    std::string reason;
  } refused[] = {
      {pipe, "a named pipe, not a regular file"},
      {"/dev/null", "a device, not a regular file"},
      {large, "larger than 1 MiB, too large for a settings file"},
  };
  for (const auto& r : refused) {
    for (const auto ifMissing : {IfMissing::Empty, IfMissing::Fail}) {
      try {
        LoadIniFile(r.path, ifMissing);
        ADD_FAILURE() << r.path << ": no error";
      } catch (const IniFileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read '" + r.path.string() + "': " + r.reason);
        EXPECT_EQ(e.Path(), r.path);
      }
    }
  }
  EXPECT_EQ(LoadIniFile(limit).ReadInteger("s", "k", 0), 1);
}

TEST_F(IniFileOnDisk, SaveReplacesTheFileAndKeepsItsPermissions) {
  const fs::path path = dir_ / "ORV.ini";
  Put(path, "[Correction]\r\nWest = 1\r\n; end");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  IniFile ini = LoadIniFile(path);
  ini.WriteString("correction", "west", "2");
  SaveIniFile(ini, path);
  EXPECT_EQ(Contents(path), "[Correction]\r\nWest = 2\r\n; end");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntriesInDir(), 1u);  // no temporary file left behind

  const fs::path fresh = dir_ / "new.ini";
  SaveIniFile(ini, fresh);
  EXPECT_EQ(LoadIniFile(fresh).Text(), ini.Text());
}

TEST_F(IniFileOnDisk, SaveWritesThroughASymbolicLink) {
  const fs::path real = dir_ / "real.ini";
  const fs::path link = dir_ / "ORV.ini";
  Put(real, "[s]\nk=1\n");
  fs::create_symlink(real, link);
  IniFile ini = LoadIniFile(link);
  ini.WriteInteger("s", "k", 2);
  SaveIniFile(ini, link);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(Contents(real), "[s]\nk=2\n");
}

TEST_F(IniFileOnDisk, FailedSaveNamesTheFileAndLeavesNoTrace) {
  // Renaming onto a directory fails even for root: the temporary file must go.
  const fs::path blocked = dir_ / "ORV.ini";
  fs::create_directory(blocked);
  Put(blocked / "inside", "x");
  try {
    SaveIniFile(IniFile::FromText("[s]\nk=1\n"), blocked);
    ADD_FAILURE() << "no error";
  } catch (const IniFileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("cannot write '" + blocked.string() + "': ", 0), 0u)
        << e.what();
  }
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_EQ(EntriesInDir(), 1u);

  const fs::path nowhere = dir_ / "no folder" / "ORV.ini";
  try {
    SaveIniFile(IniFile::FromText("[s]\nk=1\n"), nowhere);
    ADD_FAILURE() << "no error";
  } catch (const IniFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot write '" + nowhere.string() + "': No such file or directory");
  }
}

TEST_F(IniFileOnDisk, SaveInReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const fs::path path = dir_ / "ORV.ini";
  Put(path, "[s]\nk=1\n");
  IniFile ini = LoadIniFile(path);
  ini.WriteInteger("s", "k", 2);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  try {
    SaveIniFile(ini, path);
    ADD_FAILURE() << "no error";
  } catch (const IniFileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write '" + path.string() + "': Permission denied");
  }
  EXPECT_EQ(Contents(path), "[s]\nk=1\n");
  EXPECT_EQ(EntriesInDir(), 1u);
}

}  // namespace
}  // namespace orvane::io
