#include "format_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

#include "fault_file.h"
#include "file_error.h"

namespace orvane::cli {

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size() - at_);
  std::memcpy(buffer, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

std::size_t PrefixedSource::Read(char* buffer, std::size_t size) {
  if (at_ < prefix_.size()) {
    const std::size_t n = std::min(size, prefix_.size() - at_);
    std::memcpy(buffer, prefix_.data() + at_, n);
    at_ += n;
    return n;
  }
  return rest_.Read(buffer, size);
}

std::string ReadStart(ByteSource& source, std::size_t limit) {
  std::string bytes(limit, '\0');
  std::size_t used = 0;
  while (used < limit) {
    const std::size_t n = source.Read(bytes.data() + used, limit - used);
    if (n == 0) break;
    used += n;
  }
  bytes.resize(used);
  return bytes;
}

std::string ReadAll(ByteSource& source) {
  std::string bytes;
  constexpr std::size_t kChunk = 1 << 16;
  for (;;) {
    const std::size_t used = bytes.size();
    bytes.resize(used + kChunk);
    const std::size_t n = source.Read(bytes.data() + used, kChunk);
    bytes.resize(used + n);
    if (n == 0) return bytes;
  }
}

std::size_t TranslatedSource::Read(char* buffer, std::size_t size) {
  while (at_ == bytes_.size()) {
    bytes_.clear();
    at_ = 0;
    // A few lines at a time, each let go as its bytes are made.
    constexpr std::size_t kBytes = 1 << 16;
    for (; next_ < book_.lines.size() && bytes_.size() < kBytes; ++next_) {
      bytes_ += book_.lines[next_];
      bytes_ += '\n';
      std::string().swap(book_.lines[next_]);
      sourceLines_.push_back(book_.sourceLines[next_]);
      lineSites_.push_back(next_ < book_.lineSites.size() ? book_.lineSites[next_] : 0);
    }
    if (!bytes_.empty()) break;
    book_.lines.clear();
    book_.sourceLines.clear();
    book_.lineSites.clear();
    next_ = 0;
    if (!more_ || !more_(book_)) {
      more_ = nullptr;
      return 0;
    }
  }
  const std::size_t n = std::min(size, bytes_.size() - at_);
  std::memcpy(buffer, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

Translation TranslateInput(const InputFormat& format, std::string bytes,
                           const ReaderOptions& options) {
  // Each form of the file is let go as soon as the next is made: the bytes, the
  // decoded text, the translated lines.
  DecodedText decoded = DecodeFileText(bytes);
  std::string().swap(bytes);
  auto book = std::make_shared<TranslatedBook>(format.read(decoded.text, options));
  std::string().swap(decoded.text);
  Translation translation;
  translation.records = book->records;
  translation.headerLine = book->headerLine;
  translation.recordedDeclination = book->recordedDeclination;
  translation.withoutSenseColumn = book->withoutSenseColumn;
  translation.source = std::make_unique<TranslatedSource>([book](TranslatedBook& lines) {
    if (book->lines.empty()) return false;
    std::swap(lines, *book);
    book->lines.clear();
    return true;
  });
  return translation;
}

namespace {

constexpr std::size_t kPieceBytes = 1 << 16;

void Rewind(int fd, const std::string& name) {
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    throw FileError::Of("read", name, std::error_code(errno, std::generic_category()));
  }
}

// One reading of a file through its format's piece reader.
class PieceReading {
 public:
  PieceReading(const InputFormat& format, int fd, const std::string& name, TextEncoding encoding,
               const ReaderOptions& options)
      : file_(fd, name), decoder_(encoding), reader_(format.pieces(options)) {}

  // The next piece's lines into `book`; false at the end.
  bool More(TranslatedBook& book) {
    if (done_) return false;
    bytes_.resize(kPieceBytes);
    bytes_.resize(file_.Read(bytes_.data(), bytes_.size()));
    text_.clear();
    decoder_.Decode(bytes_, text_);
    done_ = bytes_.empty();
    reader_->Read(text_, done_, book);
    return true;
  }

 private:
  DescriptorSource file_;
  TextDecoder decoder_;
  std::unique_ptr<PieceReader> reader_;
  std::string bytes_;
  std::string text_;
  bool done_ = false;
};

}  // namespace

Translation TranslateFileInPieces(const InputFormat& format, int fd, const std::string& name,
                                  const ReaderOptions& options) {
  Rewind(fd, name);
  EncodingScan scan;
  {
    DescriptorSource file(fd, name);
    std::string bytes(kPieceBytes, '\0');
    while (const std::size_t n = file.Read(bytes.data(), bytes.size())) {
      scan.Add(std::string_view(bytes).substr(0, n));
    }
  }
  const TextEncoding encoding = scan.Encoding();

  Rewind(fd, name);
  Translation translation;
  ReaderOptions withBeddings = options;
  {
    PieceReading reading(format, fd, name, encoding, options);
    TranslatedBook book;
    while (reading.More(book)) {
      book.lines.clear();
      book.sourceLines.clear();
      book.lineSites.clear();
    }
    translation.records = book.records;
    translation.headerLine = book.headerLine;
    translation.recordedDeclination = book.recordedDeclination;
    translation.withoutSenseColumn = book.withoutSenseColumn;
    // What the whole tells of its sites' beddings, the last reading writes on their lines.
    if (!book.siteBeddings.empty()) {
      withBeddings.siteBeddings =
          std::make_shared<const SiteBeddings>(std::move(book.siteBeddings));
    }
  }

  Rewind(fd, name);
  auto reading = std::make_shared<PieceReading>(format, fd, name, encoding, withBeddings);
  translation.source = std::make_unique<TranslatedSource>([reading, name](TranslatedBook& book) {
    try {
      return reading->More(book);
    } catch (const ReaderStopped&) {
      throw FileError::Of("read", name, std::make_error_code(std::errc::io_error),
                          "it changed while it was read");
    }
  });
  return translation;
}

}  // namespace orvane::cli
