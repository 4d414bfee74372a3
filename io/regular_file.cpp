#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "file_error.h"

namespace orvane::io {

namespace {

std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

int OpenDescriptor(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Appends to `bytes` until `limit` bytes or the end of the file. False with `error`
// set when reading fails; `more` says whether the file goes on past the limit.
bool ReadUpTo(int fd, std::uint64_t limit, std::string& bytes, bool& more, std::error_code& error) {
  char buffer[1 << 16];
  std::uint64_t total = 0;
  more = false;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = LastError();
      return false;
    }
    if (n == 0) return true;
    const auto got = static_cast<std::uint64_t>(n);
    if (total + got > limit) {
      bytes.append(buffer, static_cast<std::size_t>(limit - total));
      more = true;
      return true;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    total += got;
  }
}

}  // namespace

ReadableFile::~ReadableFile() {
  if (fd_ >= 0) ::close(fd_);
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

ReadableFile OpenForReading(const std::string& path, Accept accept, std::error_code& error) {
  error.clear();
  // O_NONBLOCK: opening a named pipe returns at once instead of waiting for a
  // writer; a regular file reads as without it, and it is cleared all the same. A
  // pipe that is accepted is opened as open() opens it, waiting for its writer (with
  // O_NONBLOCK, a pipe whose writer has not come yet would read as an empty file).
  struct stat status {};
  const bool pipe = accept == Accept::RegularFileOrPipe && ::stat(path.c_str(), &status) == 0 &&
                    S_ISFIFO(status.st_mode);
  ReadableFile file;
  file.fd_ = OpenDescriptor(path, pipe ? 0 : O_NONBLOCK);
  if (file.fd_ < 0 || ::fstat(file.fd_, &status) != 0) {
    error = LastError();
    return ReadableFile();
  }
  if (S_ISFIFO(status.st_mode) && accept == Accept::RegularFileOrPipe) {
    if (pipe) return file;
    // Made a pipe since it was looked at: it was opened without waiting.
    error = std::make_error_code(std::errc::resource_unavailable_try_again);
    return ReadableFile();
  }
  if ((error = RefusalOfFileType(status.st_mode))) return ReadableFile();
  const int flags = ::fcntl(file.fd_, F_GETFL);
  if (flags < 0 || ::fcntl(file.fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = LastError();
    return ReadableFile();
  }
  file.size_ = static_cast<std::uint64_t>(status.st_size);
  return file;
}

std::error_code ReadRegularFile(const std::string& path, std::uint64_t maxBytes,
                                std::string& bytes) {
  std::error_code error;
  const ReadableFile file = OpenForReading(path, Accept::RegularFile, error);
  if (error) return error;
  if (file.Size() > maxBytes) return FileRefusal::TooLarge;
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(file.Size()));
  bool more = false;
  if (!ReadUpTo(file.Descriptor(), maxBytes, bytes, more, error)) return error;
  if (more) return FileRefusal::TooLarge;  // it grew while it was read
  return {};
}

std::error_code ReadRegularFileStart(const std::string& path, std::uint64_t maxBytes,
                                     std::string& bytes) {
  std::error_code error;
  const ReadableFile file = OpenForReading(path, Accept::RegularFile, error);
  if (error) return error;
  bytes.clear();
  bool more = false;
  ReadUpTo(file.Descriptor(), maxBytes, bytes, more, error);
  return error;
}

}  // namespace orvane::io
