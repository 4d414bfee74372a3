// Opening a file for reading without being held up by something that is not one.
//
// A named pipe given where a file is expected would make open() wait for a writer,
// and reading a device such as /dev/zero never ends. Files are therefore opened
// without waiting (O_NONBLOCK) and looked at (fstat) before a byte is read: a
// regular file is read; anything else is refused at once with the reason of
// RefusalOfFileType ("a named pipe, not a regular file", "Is a directory"), except
// a named pipe where the caller streams and accepts one.
// Errors are std::error_codes for FileError::Of: "cannot read 'x': REASON".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

namespace orvane::io {

// What may be opened besides a regular file.
enum class Accept {
  RegularFile,
  RegularFileOrPipe,  // a named pipe too, opened as open() opens it (waiting for a
                      // writer): for a program that streams its input
};

// An open descriptor, closed with the object.
class ReadableFile {
 public:
  ReadableFile() = default;
  ~ReadableFile();
  ReadableFile(ReadableFile&& other) noexcept;
  ReadableFile& operator=(ReadableFile&& other) noexcept;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  int Descriptor() const { return fd_; }
  // A regular file's size when it was opened; 0 for a pipe.
  std::uint64_t Size() const { return size_; }

 private:
  friend ReadableFile OpenForReading(const std::string& path, Accept accept,
                                     std::error_code& error);
  friend ReadableFile SpoolToTemporaryFile(
      const std::function<std::size_t(char*, std::size_t)>& read, std::uint64_t maxBytes,
      std::error_code& error);
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Opens `path` for reading. With `error` set, the returned file is not open: the
// path cannot be opened, or it names what `accept` refuses.
ReadableFile OpenForReading(const std::string& path, Accept accept, std::error_code& error);

// Replaces `bytes` with those of the regular file at `path` when it has at most
// `maxBytes` of them, else FileRefusal::TooLarge without reading it (also for a
// file that grows past the limit while it is read). `bytes` is unspecified after
// an error.
std::error_code ReadRegularFile(const std::string& path, std::uint64_t maxBytes,
                                std::string& bytes);

// Replaces `bytes` with up to `maxBytes` from the start of the regular file at
// `path`; the rest is not read. For a small file beside another, whose beginning
// says what is needed.
std::error_code ReadRegularFileStart(const std::string& path, std::uint64_t maxBytes,
                                     std::string& bytes);

}  // namespace orvane::io
