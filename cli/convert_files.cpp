#include "convert_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "atomic_file.h"
#include "convert_run.h"
#include "fault_file.h"
#include "file_error.h"
#include "format_input.h"
#include "line_reader.h"
#include "regular_file.h"
#include "stereonet_export.h"
#include "text.h"

namespace orvane::cli {

namespace {

void Tell(ByteSink& err, const std::string& message) {
  try {
    err.Write("orvane-convert: " + message + "\n");
    err.Flush();
  } catch (const FileError&) {
  }
}

bool IsInput(const std::optional<FileIdentity>& input, const std::string& path) {
  return input && IdentityOfPath(path) == input;
}

// Enough of a file's start to find its header row.
constexpr std::size_t kLookAhead = 1 << 16;

// The right-hand rule of an SG2PS file, from the ".set" file beside it: false when
// there is none. Throws FileError when one exists but cannot be read (a named pipe,
// a folder): how the strikes are written would be unknown.
bool RgfRightHandRule(const std::string& rgfPath) {
  const std::string path = RgfSettingsFileName(rgfPath);
  std::string text;
  const std::error_code error = io::ReadRegularFileStart(path, kRgfSettingsReadBytes, text);
  if (error == std::errc::no_such_file_or_directory) return false;
  if (error) throw FileError::Of("read", path, error);
  return RgfSettingsSayRightHandRule(text);
}

ReaderOptions ReaderOptionsOf(const FileJob& job, const InputFormat& format) {
  ReaderOptions options;
  options.surface = job.options.SurfaceData;
  options.lineation = job.options.LineationData;
  options.sense = job.options.SenseData;
  options.senseCodes = job.senseCodes;
  if (format.name == "rgf" && job.input != "-") {
    options.rightHandRuleStrikes = RgfRightHandRule(job.input);
  }
  return options;
}

std::string StopMessage(const std::string& inputName, const ReaderStopped& stop) {
  std::string message = inputName + ":";
  if (stop.Line() > 0) message += std::to_string(stop.Line()) + ":";
  message += std::string(" ") + stop.what();
  if (stop.NeedsSenseCodes()) message += " with --sense-codes";
  return message;
}

// Writes the lines of the input as a run would read them.
void ShowInput(ByteSource& input, TranslatedSource* translated, ByteSink& out) {
  if (translated) {
    std::string bytes(1 << 16, '\0');
    while (const std::size_t n = translated->Read(bytes.data(), bytes.size())) {
      out.Write(std::string_view(bytes).substr(0, n));
      translated->SourceLines().clear();  // no run takes them
      translated->LineSites().clear();
    }
  } else {
    LineReader reader(input, kMaxLineBytes);
    InputLine line;
    while (reader.Next(line)) {
      out.Write(line.text);
      out.Write("\n");
    }
  }
  out.Flush();
}

// Whether a file's first bytes (`limit` of them when it is longer) are UTF-8: a
// sequence cut by the limit counts as whole.
bool StartsAsUtf8(std::string_view start, std::size_t limit) {
  const std::size_t cuts = start.size() < limit ? 0 : std::min<std::size_t>(start.size(), 3);
  for (std::size_t cut = 0; cut <= cuts; ++cut) {
    if (IsValidUtf8(start.substr(0, start.size() - cut))) return true;
  }
  return false;
}

// Where the output lines go when only the list of sites is written.
class DiscardSink : public ByteSink {
 public:
  void Write(std::string_view) override {}
};

bool IsRegularFile(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string DefaultLocation(const std::string& input) {
  if (input == "-") return "standard input";
  return std::filesystem::path(input).stem().string();
}

int ConvertFiles(const FileJob& job, StandardStreams streams) {
  // A format that cannot carry the run says so before anything is read.
  std::vector<const FileFormat*> formats;
  for (const OutputFile& output : job.outputs) formats.push_back(output.format);
  if (job.outputs.empty() && job.standardOutput) formats.push_back(job.standardOutput);
  WriteOptions writeOptions;
  writeOptions.run = job.options;
  for (const FileFormat* format : formats) {
    if (const std::string refusal = format->writer->Refusal(writeOptions); !refusal.empty()) {
      Tell(streams.err, refusal);
      return kExitUsage;
    }
  }
  // So does a stereonet name of no format this build writes.
  if (job.stereonet) {
    if (const auto error = StereonetNameError(*job.stereonet)) {
      Tell(streams.err, *error);
      return kExitUsage;
    }
  }

  // The input is streamed: a named pipe is read as it comes (a script's, or a
  // shell's "<(...)"); a device or a folder is refused before a byte is read.
  io::ReadableFile opened;
  std::optional<DescriptorSource> file;
  ByteSource* input = &streams.in;
  if (job.input != "-") {
    std::error_code error;
    opened = io::OpenForReading(job.input, io::Accept::RegularFileOrPipe, error);
    if (error) {
      Tell(streams.err, FileError::Of("read", job.input, error).what());
      return kExitFailed;
    }
    input = &file.emplace(opened.Descriptor(), job.input);
  }

  std::vector<std::string> names;
  for (const OutputFile& output : job.outputs) {
    names.push_back(WrittenFileName(*output.format, output.name));
  }
  const auto inputIdentity = input->Identity();
  bool outputIsInput = job.stereonet && IsInput(inputIdentity, *job.stereonet);
  for (const std::string& name : names)
    outputIsInput = outputIsInput || IsInput(inputIdentity, name);
  if (outputIsInput) {
    Tell(streams.err, "input and output are the same file");
    return kExitUsage;
  }
  // Different names may still be one file, through a link.
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (IsInput(IdentityOfPath(names[k]), names[i])) {
        Tell(streams.err,
             "two outputs are the same file: '" + names[k] + "' and '" + names[i] + "'");
        return kExitUsage;
      }
    }
  }
  // Every file is opened before the run, so that one that cannot be written is
  // known before the input is read; they replace their targets only after it.
  std::vector<std::unique_ptr<AtomicFile>> outputFiles;
  std::optional<AtomicFile> netFile;
  try {
    for (const std::string& name : names) outputFiles.push_back(std::make_unique<AtomicFile>(name));
    if (job.stereonet) netFile.emplace(*job.stereonet);
  } catch (const FileError& e) {
    Tell(streams.err, e.what());
    return kExitFailed;
  }

  // The input's format, and its translation when it is not a field book: a regular
  // file of a format read in pieces is translated piece by piece, any other input
  // read whole first.
  std::optional<PrefixedSource> peeked;
  std::optional<Translation> translated;
  // A translation is UTF-8; a field book's bytes go through as they are, in the
  // encoding its start shows.
  TextEncoding rowsEncoding = TextEncoding::Utf8;
  try {
    const InputFormat* format = job.from.empty() ? nullptr : FindInputFormat(job.from);
    if (!format && job.input == "-") format = FindInputFormat("text");
    if (!format) {
      std::string start = ReadStart(*input, kLookAhead);
      format = &InputFormatOfFile(job.input, start);
      if (!format->read && !StartsAsUtf8(start, kLookAhead))
        rowsEncoding = TextEncoding::Windows1252;
      input = &peeked.emplace(std::move(start), *input);
    }
    if (format->read) {
      const ReaderOptions options = ReaderOptionsOf(job, *format);
      if (format->pieces && job.input != "-" && IsRegularFile(opened.Descriptor())) {
        translated = TranslateFileInPieces(*format, opened.Descriptor(), job.input, options);
      } else {
        translated = TranslateInput(*format, ReadAll(*input), options);
      }
      input = translated->source.get();
    }
    if (job.showInput) {
      // Lines above a spreadsheet's header row were read as titles: where it was found
      // is told, the lines stay field-book lines.
      if (translated && translated->headerLine > 1) {
        Tell(streams.err,
             job.input + ": header row on line " + std::to_string(translated->headerLine));
      }
      ShowInput(*input, translated ? translated->source.get() : nullptr, streams.out);
      return kExitConverted;
    }
    if (translated && translated->records == 0)
      Tell(streams.err, "no fault records in " + job.input);
  } catch (const FileError& e) {
    Tell(streams.err, e.what());
    return kExitFailed;
  } catch (const ReaderStopped& stop) {
    Tell(streams.err, StopMessage(job.input, stop));
    return kExitFailed;
  }

  RunSettings settings;
  settings.options = job.options;
  if (translated) {
    settings.sourceLines = &translated->source->SourceLines();
    settings.lineSites = &translated->source->LineSites();
    settings.siteNames = &translated->source->SiteNames();
  }
  settings.inputName = job.input;
  // A name's bytes are text as a file's are (UTF-8 where valid, else Windows-1252:
  // "Ar\xE8ne" is "Arène"), written in the encoding of the rows around it.
  settings.location = EncodeText(
      DecodeFileText(job.location ? *job.location : DefaultLocation(job.input)).text, rowsEncoding);
  settings.site = settings.location;
  settings.keepSites = job.sites;
  settings.countSites = job.listSites;
  settings.collectNet = netFile.has_value();
  settings.threads = job.threads;
  std::vector<std::unique_ptr<AtomicFileSink>> fileSinks;
  std::vector<RunOutput> outputs;
  for (std::size_t i = 0; i < outputFiles.size(); ++i) {
    fileSinks.push_back(std::make_unique<AtomicFileSink>(*outputFiles[i]));
    outputs.push_back({fileSinks.back().get(), job.outputs[i].format->writer});
  }
  DiscardSink discard;
  if (outputs.empty()) {
    outputs.push_back({job.listSites ? static_cast<ByteSink*>(&discard) : &streams.out,
                       job.standardOutput ? job.standardOutput->writer : nullptr});
  }
  RunResult result = ConvertRun(settings, *input, outputs, streams.err);
  if (result.status == kExitFailed) return kExitFailed;  // the files are discarded
  if (job.listSites) {
    try {
      std::string list;
      for (const SiteCount& site : result.sites) {
        // A tab in a name would look like the end of it.
        for (const char c : site.name) list += c == '\t' ? ' ' : c;
        list += '\t';
        list += std::to_string(site.faults);
        list += '\n';
      }
      streams.out.Write(list);
      streams.out.Flush();
    } catch (const FileError& e) {
      Tell(streams.err, e.what());
      return kExitFailed;
    }
  }
  // A file that yields no fault record has lost them all, as far as its reader knows.
  if (translated && translated->records == 0) result.status = kExitLineErrors;

  // The net shows a completed run, as the window does; its file is replaced with
  // the output files, all or none unless renaming one fails.
  try {
    if (netFile) {
      std::string error;
      if (!WriteStereonet(
              *job.stereonet, std::move(result.net.faults), result.net.leftOut,
              [&netFile](std::string_view bytes) { netFile->Write(bytes); }, error)) {
        Tell(streams.err, error);
        return kExitFailed;
      }
    }
    for (const auto& outputFile : outputFiles) outputFile->Commit();
    if (netFile) netFile->Commit();
  } catch (const FileError& e) {
    Tell(streams.err, e.what());
    return kExitFailed;
  }
  return result.status;
}

}  // namespace orvane::cli
