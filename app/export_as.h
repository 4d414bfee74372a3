// File, "Export as...": the output pane written in one of the file formats that
// analysis programs read (CSV, TectonicsFP, SG2PS) or as a fault data file, through
// the engine's writers, as Save would write it but in that format.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

#include "conversion_options.h"
#include "fault_file.h"
#include "format_writer.h"
#include "output_line.h"

class QWidget;

namespace orvane::app {

// What an export writes: the Output page's lines as records, what the writers are
// told (the options Save takes, the numbers as the run wrote them, where the data come
// from) and the encoding Save writes in.
struct ExportSource {
  std::span<const LineResult> lines;
  WriteOptions options;
  TextEncoding encoding = TextEncoding::Utf8;
};

// The name chosen last and the filter entry of the format it was written in, offered
// the next time.
struct ExportChoice {
  QString name;
  QString filter;
};

// The dialog's filter: one entry per format, "CSV table (*.csv)", the fault data
// file first.
QString ExportFilter();

// The LOCATION of the rows: the opened file's name without folder and extension
// ("/data/site-3.txt" -> "site-3"), or "typed input" when nothing was opened.
QString InputLocation(const QString& openedPath);

// Asks for a file name and a format: the one whose extension the name ends in
// ("out.csv" is a CSV table whatever the filter), else the filter entry chosen, whose
// extension then completes the name (asking before replacing a file of
// the completed name) and writes the file through an AtomicFile. A failure shows in
// the error box, naming the file: "Cannot write "PATH": REASON", where the reason
// may be the format's (a TectonicsFP file needs lineations). Returns the path
// written; nothing when cancelled or failed.
std::optional<QString> ExportOutput(QWidget* parent, const ExportSource& source,
                                    ExportChoice& last);

}  // namespace orvane::app
