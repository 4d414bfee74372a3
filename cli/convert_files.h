// The converter's files around a run: the input, the output files (the fault data
// file and the analysis programs' formats) and the stereonet, written complete or
// not at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis_export.h"
#include "analysis_plots.h"
#include "byte_streams.h"
#include "conversion_options.h"
#include "file_formats.h"
#include "format_readers.h"
#include "spool_file.h"

namespace orvane::cli {

// An output file: its name as given and its format. The format's extension is
// appended to a name that lacks it (WrittenFileName: "net" -> "net.csv"); "-" is
// standard output, in the format.
struct OutputFile {
  std::string name;
  const FileFormat* format = nullptr;
};

struct FileJob {
  ConversionOptions options;
  std::string input = "-";          // a file name, or "-" for standard input
  std::vector<OutputFile> outputs;  // -o, at most one per format
  // The format of standard output when no file is written; nullptr for the output
  // lines as they are, LF after each.
  const FileFormat* standardOutput = nullptr;
  std::optional<std::string> location;   // an SG2PS row's LOCATION; else the input's name
  std::optional<std::string> stereonet;  // an .svg or .png file name
  // The analysis of the run's sites: a file name, JSON when it ends in ".json" (any
  // case), else the text report; "-" for the text report on standard output, which
  // then carries nothing else (no output line without an -o file). A file that
  // exists and is not a regular one (/dev/null, a named pipe) is written directly.
  std::optional<std::string> analysis;
  AnalysisSettings analysisSettings;  // its `form` follows from the name
  // The plots of that analysis (made without a report when `analysis` is not given):
  // an .svg, .png or .pdf file name (PlotNameError), one kind or all of them, the
  // stress method of the stress, misfit and Mohr plots.
  std::optional<std::string> plot;
  std::optional<PlotKind> plotKind;
  StressMethod plotMethod = StressMethod::Michael;
  unsigned threads = 1;
  // The input's format (--from): empty to choose by the file's name and first bytes
  // (InputFormatOfFile); standard input is then text.
  std::string from;
  bool showInput = false;  // write the field-book lines read, not their conversion
  SenseCodes senseCodes = SenseCodes::Unknown;
  // The most bytes standard input or a named pipe may bring when it is copied to be
  // read in pieces (a format other than text).
  std::uint64_t spoolLimit = io::kMaxSpooledBytes;
  char namedSense = 0;  // --sense: ReaderOptions::namedSense
  // --site: only these sites' lines are converted into the outputs; empty for all.
  std::vector<std::string> sites;
  // --sites: "NAME<TAB>FAULTS" for every site on standard output, in place of the
  // output lines there (files given with -o are written as usual).
  bool listSites = false;
};

// The LOCATION of a run's SG2PS rows without --location: the input file's name
// without folder and extension ("data/site-3.txt" -> "site-3"), "standard input"
// for "-".
std::string DefaultLocation(const std::string& input);

// The process's standard streams, or stand-ins.
struct StandardStreams {
  ByteSource& in;
  ByteSink& out;
  ByteSink& err;
};

// Converts the job's input to the output files, or to standard output without
// one (and without the analysis there), draws the stereonet and writes the analysis
// when asked. The lines above any site line are in the site named by `location`, else
// after the input (DefaultLocation). Returns the exit status:
// - kExitUsage, before anything is read, when the stereonet's or the plots' name is of
//   no format this build writes; when an output file, the stereonet, the analysis or
//   the plots are the input file (also through a link): "input and output are the same
//   file"; when two of them are one: "two outputs are the same file"; or when a format refuses
//   the run's options (FormatWriter::Refusal, a TectonicsFP file without lineations);
// - kExitFailed when the input cannot be read, a file cannot be written or the run
//   stops: no file is then created or changed. The input file is read as a stream: a
//   regular file or a named pipe, never a device or a folder ("cannot read
//   '/dev/zero': a device, not a regular file"); an SG2PS file's ".set" beside it
//   must be a regular file when it exists. A spreadsheet, a TectonicsFP or an SG2PS file
//   that is a regular file is translated piece by piece as the run reads it, after a first
//   reading for its encoding and for where its reader stops; any other format, and
//   every format from standard input or a named pipe, is translated whole first;
// - kExitFailed too when a reader stops ("site.csv:4: column ..."), with nothing written;
// - with showInput, kExitConverted after writing the field-book lines to standard
//   output (translated from the input's format; the lines as they are for text),
//   and for a spreadsheet whose header row is not its first line, "site.csv: header
//   row on line 3" on standard error;
// - for a table without a sense column, read without senses where the run reads
//   them and namedSense is 0, a note on standard error before the run: "crete.txt:
//   no sense column: give the sense of its faults with --sense N, R, D or S, or
//   convert it with --no-sense";
// - otherwise the run's status, with every file in place (the stereonet, the
//   analysis and its plots of the lines converted, also when some were not). Diagnostics of
//   translated input name the line of the source file, and so do the line numbers of the formats
//   written (the csv `line` column, the rgf DATA_ID).
// Files are replaced atomically; a symbolic link is written through.
int ConvertFiles(const FileJob& job, StandardStreams streams);

}  // namespace orvane::cli
