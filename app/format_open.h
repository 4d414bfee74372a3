// Opening the files of other programs in the window: spreadsheets, StraboSpot
// projects, TectonicsFP and SG2PS files become field-book lines in the Input page,
// which Convert then converts as typed lines.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "conversion_options.h"
#include "file_formats.h"
#include "file_text.h"
#include "format_readers.h"

namespace orvane::app {

// What Open and a drop put into the window.
struct OpenedInput {
  DecodedFile file;  // the lines for the Input page, and the encoding Save writes in
  QString caption;   // the path, and for a translated file how many records it held:
                     // "/data/site.csv (4 records, Spreadsheet with a header row)"
  QString records;   // for a translated file: "4 records, Spreadsheet with a header row",
                     // "... with a header row on line 3" when that is not the first line
  QString notice;    // for a translated file without fault records: "No fault records in ..."
  bool withoutSenseColumn = false;  // a table whose columns give no sense (namedSense)
  // For a translated file whose source names sites (TranslatedBook::lineSites): the
  // site of each line, an index into siteNames, whose first is the file's own site
  // (empty here). Both empty when the source names none.
  std::vector<int> lineSites;
  QStringList siteNames;
  // For a translated file: the 1-based line of the file each line came from
  // (TranslatedBook::sourceLines). Empty for a file read as it is.
  std::vector<long> sourceLines;
};

// Why a file could not be opened.
struct OpenFailure {
  QString message;  // for the error box: "\"/data/site.csv\", line 4: column ..."
  // The file's numeric senses need to be told what they mean (SenseCodes); `message`
  // then says so.
  bool needsSenseCodes = false;
};

// Reads the file at `path` and, when its name and first line say it is in another
// program's format (InputFormatOfFile), translates it with the fields that `options`
// reads, for numeric senses `codes`, and for a table without a sense column the sense
// letter `namedSense` (0: none; ReaderOptions::namedSense). False with `failure` filled when the
// file cannot be read (ReadTextFile), nor the ".set" beside an SG2PS file that has one, when memory
// runs out, or when its reader stops.
bool OpenInputFile(const QString& path, const ConversionOptions& options, SenseCodes codes,
                   char namedSense, OpenedInput* result, OpenFailure* failure);

}  // namespace orvane::app
