// The settings file on disk: an IniFile read from a file and saved to one.
#pragma once

#include <cstdint>
#include <filesystem>

#include "file_error.h"
#include "ini_file.h"

namespace orvane {

// A settings file that could not be read or written. what() names the file:
// "cannot read 'ORV.ini': Permission denied", "cannot write '/opt/x/ORV.ini': ...".
class IniFileError : public FileError {
 public:
  using FileError::FileError;
  explicit IniFileError(const FileError& error) : FileError(error) {}
};

}  // namespace orvane

namespace orvane::io {

// What LoadIniFile does when the file does not exist.
enum class IfMissing { Empty, Fail };

// The largest file LoadIniFile reads: a settings file is a few hundred bytes.
inline constexpr std::uint64_t kMaxIniFileBytes = 1 << 20;

// Reads the file at `path`. A file that does not exist gives an empty IniFile
// (or, with IfMissing::Fail, an IniFileError). An existing file that cannot be
// read throws IniFileError, and so, at once and without reading it, does anything
// but a regular file ("cannot read 'ORV.ini': a named pipe, not a regular file",
// "...: Is a directory") and a file larger than kMaxIniFileBytes ("cannot read
// 'ORV.ini': larger than 1 MiB, too large for a settings file").
IniFile LoadIniFile(const std::filesystem::path& path, IfMissing ifMissing = IfMissing::Empty);

// Writes ini.Text() to `path` without ever leaving it half written: the bytes go
// to a new file in the same folder, which then replaces `path` (through a
// symbolic link, its target). An existing file keeps its permissions. On
// failure `path` is left as it was and IniFileError is thrown.
void SaveIniFile(const IniFile& ini, const std::filesystem::path& path);

}  // namespace orvane::io
