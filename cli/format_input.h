// Inputs in other programs' formats (spreadsheets, StraboSpot, TectonicsFP, SG2PS):
// translated into field-book lines, which the run reads as its input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "byte_streams.h"
#include "file_formats.h"
#include "format_readers.h"

namespace orvane::cli {

// Bytes held in memory.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

// The bytes already read from a source, then the rest of it: a look at the start of
// a file does not cost the stream.
class PrefixedSource : public ByteSource {
 public:
  PrefixedSource(std::string prefix, ByteSource& rest) : prefix_(std::move(prefix)), rest_(rest) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  std::optional<FileIdentity> Identity() const override { return rest_.Identity(); }

 private:
  std::string prefix_;
  std::size_t at_ = 0;
  ByteSource& rest_;
};

// Up to `limit` bytes from the start of a source (fewer only at its end). Throws FileError.
std::string ReadStart(ByteSource& source, std::size_t limit);
// Everything a source has. Throws FileError.
std::string ReadAll(ByteSource& source);

// Translated lines read as the bytes of a field book, each line ended by "\n", made
// as they are read: the lines held are those of the last piece of the source.
class TranslatedSource : public ByteSource {
 public:
  // `more` adds the next lines of the source to the book it is given (perhaps none);
  // false once there are none. It throws what reading and translating throw.
  explicit TranslatedSource(std::function<bool(TranslatedBook&)> more) : more_(std::move(more)) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  // The source line of each line whose bytes have been read, in order, until the run
  // takes it (RunSettings::sourceLines).
  std::deque<long>& SourceLines() { return sourceLines_; }
  // The same for the site of each line: an index into SiteNames()
  // (TranslatedBook::lineSites; RunSettings::lineSites).
  std::deque<std::uint32_t>& LineSites() { return lineSites_; }
  const std::vector<std::string>& SiteNames() const { return book_.siteNames; }

 private:
  std::function<bool(TranslatedBook&)> more_;
  TranslatedBook book_;
  std::size_t next_ = 0;  // the first line of book_ not yet in bytes_
  std::string bytes_;
  std::size_t at_ = 0;
  std::deque<long> sourceLines_;
  std::deque<std::uint32_t> lineSites_;
};

// What the reader told of the whole input before the run reads it.
struct Translation {
  std::unique_ptr<TranslatedSource> source;
  long records = 0;
  long headerLine = 0;              // TranslatedBook::headerLine
  std::string recordedDeclination;  // TranslatedBook::recordedDeclination
  bool withoutSenseColumn = false;  // TranslatedBook::withoutSenseColumn
};

// Decodes a file's bytes (UTF-8 or Windows-1252) and translates them with `format`'s
// reader. Throws ReaderStopped.
Translation TranslateInput(const InputFormat& format, std::string bytes,
                           const ReaderOptions& options);

// The same for a regular file of a format read in pieces (InputFormat::pieces), read
// from its start three times, so that memory does not grow with its size: for its
// encoding (EncodingScan), for what the reader tells of the whole (a stop, the
// records, the header row), and for the lines as the returned source is read.
// Throws ReaderStopped and FileError; the source throws FileError, also when the
// file no longer reads as it did.
Translation TranslateFileInPieces(const InputFormat& format, int fd, const std::string& name,
                                  const ReaderOptions& options);

}  // namespace orvane::cli
