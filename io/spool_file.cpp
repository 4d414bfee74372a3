#include "spool_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "file_error.h"

namespace orvane::io {

namespace {

std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

// A new file without a name in `folder`, open for reading and writing; -1 with errno.
int NamelessFile(const std::string& folder) {
#ifdef O_TMPFILE
  int fd;
  do {
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  // A file system without O_TMPFILE says so with one of these.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
#endif
  std::string name = folder + "/orvane-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

ReadableFile SpoolToTemporaryFile(const std::function<std::size_t(char*, std::size_t)>& read,
                                  std::uint64_t maxBytes, std::error_code& error) {
  error.clear();
  ReadableFile file;
  file.fd_ = NamelessFile(TemporaryFolder());
  if (file.fd_ < 0) {
    error = LastError();
    return ReadableFile();
  }
  constexpr std::size_t kBlock = 1 << 16;
  const auto buffer = std::make_unique<char[]>(kBlock);
  std::uint64_t total = 0;
  while (const std::size_t n = read(buffer.get(), kBlock)) {
    total += n;
    if (total > maxBytes) {
      error = FileRefusal::TooLarge;
      return ReadableFile();
    }
    if (!WriteAll(file.fd_, buffer.get(), n)) {
      error = LastError();
      return ReadableFile();
    }
  }
  if (::lseek(file.fd_, 0, SEEK_SET) != 0) {
    error = LastError();
    return ReadableFile();
  }
  file.size_ = total;
  return file;
}

}  // namespace orvane::io
