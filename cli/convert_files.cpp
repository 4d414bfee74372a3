#include "convert_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "analysis/analysis_report.h"
#include "atomic_file.h"
#include "convert_run.h"
#include "fault_file.h"
#include "file_error.h"
#include "format_input.h"
#include "line_reader.h"
#include "plot_export.h"
#include "regular_file.h"
#include "spool_file.h"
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

// What the sidecar of the file at `path` (SG2PS's ".set") says, applied to
// `options`; nothing when there is none. Throws FileError when one exists but cannot
// be read (a named pipe, a folder): how to read the file would be unknown.
void ApplySidecar(const Sidecar& sidecar, const std::string& path, ReaderOptions& options) {
  const std::string name = sidecar.fileName(path);
  std::string text;
  const std::error_code error = io::ReadRegularFileStart(name, sidecar.readBytes, text);
  if (error == std::errc::no_such_file_or_directory) return;
  if (error) throw FileError::Of("read", name, error);
  sidecar.apply(text, options);
}

ReaderOptions ReaderOptionsOf(const FileJob& job, const InputFormat& format) {
  ReaderOptions options = ReaderOptionsOf(job.options, job.senseCodes, job.namedSense);
  if (format.sidecar && job.input != "-") ApplySidecar(*format.sidecar, job.input, options);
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

// A limit in words: "1 GiB", "1 MiB", else "N bytes".
std::string SizeText(std::uint64_t bytes) {
  if (bytes >= (1 << 30) && bytes % (1 << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// A copy of an input that can be read once only (standard input, a named pipe) in a
// temporary file, to be read in pieces as a file is. Throws FileError.
io::ReadableFile SpoolInput(ByteSource& input, const std::string& name, std::uint64_t limit) {
  std::error_code error;
  io::ReadableFile copy = io::SpoolToTemporaryFile(
      [&input](char* buffer, std::size_t size) { return input.Read(buffer, size); }, limit, error);
  if (error == FileRefusal::TooLarge) {
    throw FileError::Of("read", name, error,
                        "more than " + SizeText(limit) +
                            " from a pipe, which is copied to be read: save it as a file and "
                            "convert the file");
  }
  if (error) {
    throw FileError::Of(
        "read", name, error,
        "no copy of it can be written in '" + io::TemporaryFolder() + "': " + error.message());
  }
  return copy;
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
  // So does a stereonet or plot name of no format this build writes.
  if (job.stereonet) {
    if (const auto error = StereonetNameError(*job.stereonet)) {
      Tell(streams.err, *error);
      return kExitUsage;
    }
  }
  if (job.plot) {
    if (const auto error = PlotNameError(*job.plot)) {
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

  // The files written, by the names they get; "-" is standard output.
  std::vector<std::string> names;
  for (const OutputFile& output : job.outputs) {
    names.push_back(output.name == "-" ? output.name
                                       : WrittenFileName(*output.format, output.name));
  }
  std::vector<std::string> written;
  for (const std::string& name : names) {
    if (name != "-") written.push_back(name);
  }
  if (job.stereonet) written.push_back(*job.stereonet);
  if (job.analysis && *job.analysis != "-") written.push_back(*job.analysis);
  if (job.plot) written.push_back(*job.plot);
  const auto inputIdentity = input->Identity();
  bool outputIsInput = false;
  for (const std::string& name : written)
    outputIsInput = outputIsInput || IsInput(inputIdentity, name);
  if (outputIsInput) {
    Tell(streams.err, "input and output are the same file");
    return kExitUsage;
  }
  // One name given twice is one file before it exists; different names may still be
  // one file, through a link.
  for (std::size_t i = 0; i < written.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (written[k] == written[i] || IsInput(IdentityOfPath(written[k]), written[i])) {
        Tell(streams.err,
             "two outputs are the same file: '" + written[k] + "' and '" + written[i] + "'");
        return kExitUsage;
      }
    }
  }
  // Every file is opened before the run, so that one that cannot be written is
  // known before the input is read; they replace their targets only after it.
  std::vector<std::unique_ptr<AtomicFile>> outputFiles;  // parallel to names; null for "-"
  std::optional<AtomicFile> netFile;
  std::optional<AtomicFile> analysisFile;
  std::optional<AtomicFile> plotFile;
  try {
    for (const std::string& name : names)
      outputFiles.push_back(name == "-" ? nullptr : std::make_unique<AtomicFile>(name));
    if (job.stereonet) netFile.emplace(*job.stereonet);
    if (job.analysis && *job.analysis != "-") analysisFile.emplace(*job.analysis);
    if (job.plot) plotFile.emplace(*job.plot);
  } catch (const FileError& e) {
    Tell(streams.err, e.what());
    return kExitFailed;
  }

  // The input's format, and its translation when it is not a field book: a regular
  // file of a format read in pieces is translated piece by piece, as is a copy of
  // standard input or a named pipe; a format without a piece reader is read whole.
  std::optional<PrefixedSource> peeked;
  io::ReadableFile spooled;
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
      } else if (format->pieces) {
        spooled = SpoolInput(*input, job.input, job.spoolLimit);
        translated = TranslateFileInPieces(*format, spooled.Descriptor(), job.input, options);
      } else {
        translated = TranslateInput(*format, ReadAll(*input), options);
      }
      input = translated->source.get();
      // A declination the file records is told, with what the run does with it.
      const std::string note =
          RecordedDeclinationNote(translated->recordedDeclination, job.options.DeclinationText);
      if (!note.empty()) Tell(streams.err, job.input + ": " + note);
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
    if (translated && translated->withoutSenseColumn && job.options.SenseData &&
        job.namedSense == 0) {
      Tell(streams.err, job.input +
                            ": no sense column: give the sense of its faults with --sense N, R, "
                            "D or S, or convert it with --no-sense");
    }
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
  settings.collectFaults = job.analysis || job.plot;
  settings.threads = job.threads;
  std::vector<std::unique_ptr<AtomicFileSink>> fileSinks;
  std::vector<RunOutput> outputs;
  for (std::size_t i = 0; i < outputFiles.size(); ++i) {
    ByteSink* sink = &streams.out;
    if (outputFiles[i]) {
      fileSinks.push_back(std::make_unique<AtomicFileSink>(*outputFiles[i]));
      sink = fileSinks.back().get();
    }
    outputs.push_back({sink, job.outputs[i].format->writer});
  }
  const bool analysisToStandardOutput = job.analysis && *job.analysis == "-";
  DiscardSink discard;
  if (outputs.empty() && !analysisToStandardOutput) {
    outputs.push_back({job.listSites ? static_cast<ByteSink*>(&discard) : &streams.out,
                       job.standardOutput ? job.standardOutput->writer : nullptr});
  }
  RunResult result = ConvertRun(settings, *input, outputs, streams.err);
  if (result.status == kExitFailed) return kExitFailed;  // the files are discarded
  if (job.listSites) {
    try {
      std::string list;
      for (const SiteCount& site : result.siteCounts) {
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
    // One analysis for the report and the plots; the plots need every site's at once.
    std::optional<analysis::AnalysisWriter> report;
    if (job.analysis) report.emplace(analysis::ReportFormOfName(*job.analysis));
    std::vector<analysis::SiteAnalysis> analysed;
    std::vector<std::string> siteNames;
    // A site's name is text of the input (UTF-8 where valid, else Windows-1252, as the
    // input's other text); the report and the plots are UTF-8.
    for (SiteFaults& site : result.sites) site.site = DecodeFileText(site.site).text;
    if (report || plotFile) {
      AnalyseSites(result.sites, job.analysisSettings,
                   [&](const SiteFaults& site, analysis::SiteAnalysis&& siteAnalysis) {
                     if (report) report->Add({site.site, &siteAnalysis});
                     if (plotFile) {
                       siteNames.push_back(site.site);
                       analysed.push_back(std::move(siteAnalysis));
                     }
                   });
    }
    if (report) {
      const std::string text = report->Finish();
      if (analysisFile) {
        analysisFile->Write(text);
      } else {
        streams.out.Write(text);
        streams.out.Flush();
      }
    }
    if (plotFile) {
      std::vector<SitePlots> sites;
      for (std::size_t i = 0; i < analysed.size(); ++i)
        sites.push_back({siteNames[i], &analysed[i]});
      PlotOptions options;
      options.method = job.plotMethod;
      std::string error;
      if (!WritePlots(
              *job.plot, sites, job.plotKind, options,
              [&plotFile](std::string_view bytes) { plotFile->Write(bytes); }, error)) {
        Tell(streams.err, error);
        return kExitFailed;
      }
    }
    for (const auto& outputFile : outputFiles) {
      if (outputFile) outputFile->Commit();
    }
    if (netFile) netFile->Commit();
    if (analysisFile) analysisFile->Commit();
    if (plotFile) plotFile->Commit();
  } catch (const FileError& e) {
    Tell(streams.err, e.what());
    return kExitFailed;
  }
  return result.status;
}

}  // namespace orvane::cli
