// The error of a file that could not be read or written.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace orvane {

// what() names the file and the reason: "cannot read 'ORV.ini': Permission denied",
// "cannot write 'out.fdt': No space left on device".
// The reason of a FileError for a file that is refused before anything is read:
// "cannot read 'notes.txt': a named pipe, not a regular file". Programs read regular
// files only: a named pipe would keep them waiting for a writer, a device such as
// /dev/zero would never end.
enum class FileRefusal {
  NamedPipe = 1,  // "a named pipe, not a regular file"
  Device,         // "a device, not a regular file"
  OtherKind,      // a socket and the like: "not a regular file"
  TooLarge,       // "too large"; callers that know the limit say it instead
};
const std::error_category& FileRefusalCategory();
std::error_code make_error_code(FileRefusal refusal);

// Why a file of this type (stat's st_mode) is not read: nothing for a regular file,
// "Is a directory" (std::errc::is_a_directory) for a folder, else a FileRefusal.
std::error_code RefusalOfFileType(unsigned mode);

class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, std::filesystem::path path, std::error_code code)
      : std::runtime_error(what), path_(std::move(path)), code_(code) {}

  // "cannot VERB 'PATH': MESSAGE".
  static FileError Of(std::string_view verb, const std::filesystem::path& path,
                      std::error_code code) {
    return Of(verb, path, code, code.message());
  }
  // The same with a reason of the caller's: "cannot read 'ORV.ini': larger than 1 MiB, ...".
  static FileError Of(std::string_view verb, const std::filesystem::path& path,
                      std::error_code code, std::string_view reason) {
    return FileError(
        "cannot " + std::string(verb) + " '" + path.string() + "': " + std::string(reason), path,
        code);
  }

  const std::filesystem::path& Path() const { return path_; }
  std::error_code Code() const { return code_; }

 private:
  std::filesystem::path path_;
  std::error_code code_;
};

}  // namespace orvane

template <>
struct std::is_error_code_enum<orvane::FileRefusal> : std::true_type {};
