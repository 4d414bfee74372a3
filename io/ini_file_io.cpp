#include "ini_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "atomic_file.h"

namespace orvane::io {

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

[[noreturn]] void Fail(std::string_view verb, const fs::path& path, std::error_code code) {
  throw IniFileError(FileError::Of(verb, path, code));
}

[[noreturn]] void FailTooLarge(const fs::path& path) {
  static_assert(kMaxIniFileBytes == 1 << 20, "the message names the limit");
  throw IniFileError(FileError::Of("read", path, FileRefusal::TooLarge,
                                   "larger than 1 MiB, too large for a settings file"));
}

// Closes the descriptor when a read is abandoned half way.
struct DescriptorCloser {
  int fd;
  ~DescriptorCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

IniFile LoadIniFile(const fs::path& path, IfMissing ifMissing) {
  // Opened without waiting: a named pipe in the file's place would otherwise hold
  // the program until something writes to it. Only a regular file is read.
  DescriptorCloser in{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (in.fd < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (missing && ifMissing == IfMissing::Empty) return IniFile();
    Fail("read", path, LastError());
  }
  struct stat status {};
  if (::fstat(in.fd, &status) != 0) Fail("read", path, LastError());
  if (const std::error_code refusal = RefusalOfFileType(status.st_mode)) {
    Fail("read", path, refusal);
  }
  if (static_cast<std::uint64_t>(status.st_size) > kMaxIniFileBytes) FailTooLarge(path);
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("read", path, LastError());
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxIniFileBytes) FailTooLarge(path);  // it grew while it was read
  }
  return IniFile::FromText(bytes);
}

void SaveIniFile(const IniFile& ini, const fs::path& path) {
  try {
    WriteFileAtomically(path, ini.Text());
  } catch (const FileError& e) {
    throw IniFileError(e);
  }
}

}  // namespace orvane::io
