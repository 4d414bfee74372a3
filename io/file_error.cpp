#include "file_error.h"

#include <sys/stat.h>

namespace orvane {

namespace {

class FileRefusalCategoryImpl : public std::error_category {
 public:
  const char* name() const noexcept override { return "file refusal"; }
  std::string message(int value) const override {
    switch (static_cast<FileRefusal>(value)) {
      case FileRefusal::NamedPipe:
        return "a named pipe, not a regular file";
      case FileRefusal::Device:
        return "a device, not a regular file";
      case FileRefusal::OtherKind:
        return "not a regular file";
      case FileRefusal::TooLarge:
        return "too large";
    }
    return "refused";
  }
};

}  // namespace

const std::error_category& FileRefusalCategory() {
  static const FileRefusalCategoryImpl category;
  return category;
}

std::error_code make_error_code(FileRefusal refusal) {
  return std::error_code(static_cast<int>(refusal), FileRefusalCategory());
}

std::error_code RefusalOfFileType(unsigned mode) {
  const auto type = static_cast<mode_t>(mode);
  if (S_ISREG(type)) return {};
  if (S_ISDIR(type)) return std::make_error_code(std::errc::is_a_directory);
  if (S_ISFIFO(type)) return FileRefusal::NamedPipe;
  if (S_ISCHR(type) || S_ISBLK(type)) return FileRefusal::Device;
  return FileRefusal::OtherKind;
}

}  // namespace orvane
