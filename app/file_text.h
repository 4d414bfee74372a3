// Qt's side of the text files the program reads and writes. The rules (encodings,
// the byte order mark, line ends, the comment and name rules) are the engine's, in
// fault_file.h; this only moves between QString and UTF-8 bytes and names files.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_file.h"
#include "output_line.h"

namespace orvane::app {

struct DecodedFile {
  QString text;  // line breaks as "\n"; no byte order mark
  TextEncoding encoding = TextEncoding::Utf8;
};

// The largest file the window opens: about 2.4 million field-book lines, which took
// 26 s and 620 MB of memory to show on a busy 2-core machine (200 MB took 67 s and
// 1.8 GB). Larger files are for orvane-convert, which streams them.
inline constexpr std::uint64_t kMaxOpenedFileBytes = std::uint64_t{64} << 20;

// Reads and decodes a whole regular file (DecodeFileText) of at most
// kMaxOpenedFileBytes. False with the message "Cannot read \"PATH\": reason" when
// it cannot be read, at once for anything but a regular file ("...: a named pipe,
// not a regular file") and a larger one ("...: larger than 64 MiB, the most the
// window opens; convert it with orvane-convert").
bool ReadTextFile(const QString& path, DecodedFile* result, QString* error);

// "Cannot read \"PATH\": REASON": the window's message for a file it cannot read.
QString CannotReadMessage(const QString& path, const QString& reason);

// Replaces the file at `path` with `bytes` through an AtomicFile: the old file
// stays as it was when anything fails. False with the message
// "Cannot write \"PATH\": reason".
bool WriteWholeFile(const QString& path, const std::string& bytes, QString* error);

// The lines of the Output page, edited by hand, read back as a run's records
// (ParseOutputLine).
RunRecords ReadOutputLines(const QStringList& lines);

// FaultDataFileName on a QString: "result" -> "result.fdt".
QString FaultDataFileName(const QString& chosen);

// The path of a file name as the file system takes it.
std::filesystem::path FilePath(const QString& path);

}  // namespace orvane::app
