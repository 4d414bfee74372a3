#include "program_end.h"

#include <unistd.h>

#include <cstring>
#include <exception>
#include <new>

#include "atomic_file.h"

namespace orvane::io {

namespace {

const char* programName = "orvane";

[[noreturn]] void EndOnUncaughtException() {
  RemoveTemporaryFiles();
  WriteToStandardError(programName);
  const char* message = ": unexpected error\n";
  if (const std::exception_ptr error = std::current_exception()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
      message = ": out of memory\n";
    } catch (const std::exception& e) {
      WriteToStandardError(": ");
      WriteToStandardError(e.what());
      message = "\n";
    } catch (...) {
    }
  }
  WriteToStandardError(message);
  ::_exit(2);
}

}  // namespace

void WriteToStandardError(const char* message) {
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, std::strlen(message));
}

void ReportUncaughtExceptions(const char* program) {
  programName = program;
  std::set_terminate(EndOnUncaughtException);
}

}  // namespace orvane::io
