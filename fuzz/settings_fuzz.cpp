// Feeds arbitrary bytes to the settings file ("ORV.ini") and checks what it promises
// for every file: read and saved unchanged it is the same bytes; the settings read
// from it give a run's options and, written back, read back as they were read (a
// text without its line breaks); those and settings unlike them in every value read
// back as written, and writing them a second time changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ini_file.h"
#include "settings_file.h"

namespace {

using namespace orvane;

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s\n  [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// Settings unlike `s` in every value.
StoredSettings Other(const StoredSettings& s) {
  StoredSettings o = s;
  o.West = s.West == "3.5" ? "-12" : "3.5";
  o.Ratio = s.Ratio == 40 ? 75 : 40;
  o.IntFormat = !s.IntFormat;
  o.DoubleFormat = !s.DoubleFormat;
  o.ProjectionToSurface = !s.ProjectionToSurface;
  o.LineationData = !s.LineationData;
  o.SenseData = !s.SenseData;
  o.RemoveComment = !s.RemoveComment;
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniFile ini = IniFile::FromText(bytes);
  if (ini.Text() != bytes) Fail("a file read and saved is not the same bytes", bytes);

  const StoredSettings read = ReadStoredSettings(ini);
  static_cast<void>(ToConversionOptions(read));
  // Written back, the settings read are what was read; a text loses its line breaks.
  WriteStoredSettings(ini, read);
  StoredSettings settled = ReadStoredSettings(ini);
  if (read.West.find_first_of("\r\n") == std::string::npos && settled.West != read.West) {
    Fail("a text does not read back as written", ini.Text());
  }
  settled.West = read.West;
  if (!(settled == read)) Fail("settings do not read back as written", ini.Text());
  settled = ReadStoredSettings(ini);
  for (const StoredSettings& settings : {settled, Other(settled)}) {
    WriteStoredSettings(ini, settings);
    const std::string written = ini.Text();
    IniFile again = IniFile::FromText(written);
    if (!(ReadStoredSettings(again) == settings)) {
      Fail("settings do not read back as written", written);
    }
    WriteStoredSettings(again, settings);
    if (again.Text() != written) Fail("writing the same settings twice changes the file", written);
  }
  return 0;
}

#ifdef ORVANE_FUZZ_REPLAY
#include "fuzz_replay.h"
#endif
