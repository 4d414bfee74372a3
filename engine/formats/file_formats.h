// The file formats the programs write, one row each. The formats read are in a table
// of their own (InputFormats, format_readers.h), since the two differ in names ("text"
// is read, "fdt" written), extensions (".cor" is only read) and dialog titles.
//
//   name  extension  written for
//   fdt   .fdt       Orvane's own fault data file (the default)
//   csv   .csv       spreadsheets and APSG (FaultSet.from_csv)
//   fpl   .fpl       TectonicsFP
//   rgf   .rgf       SG2PS
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "format_writer.h"

namespace orvane {

struct FileFormat {
  std::string_view name;                 // as `--to` takes it: "csv"
  std::string_view extension;            // ".csv"
  std::string_view title;                // for a file dialog's filter: "CSV table"
  const FormatWriter* writer = nullptr;  // nullptr for a format that is only read
  // What the converter's --help says of it under --to, one line or more as the help
  // wraps it: "CSV table for spreadsheets and APSG".
  std::string_view help = {};
};

// Every format, the fault data file first.
std::span<const FileFormat> FileFormats();

// The format called `name` ("csv"), or nullptr.
const FileFormat* FindFileFormat(std::string_view name);

// The format a file of this name is written in: the one whose extension the name
// ends in exactly (".csv", ".fpl", ".rgf"; "net.CSV" is not a CSV name), else
// `otherwise` (the fault data file, or the format chosen in a dialog's filter).
const FileFormat& WrittenFormatOfFileName(std::string_view name);
const FileFormat& WrittenFormatOfFileName(std::string_view name, const FileFormat& otherwise);

// The name a file in `format` is written under: its extension is appended unless
// the name already ends in it exactly ("net" -> "net.csv", "net.csv" stays,
// "net.txt" -> "net.txt.csv"); for the fault data file FaultDataFileName.
std::string WrittenFileName(const FileFormat& format, std::string_view chosen);

// The names of the written formats, for messages: "fdt, csv, fpl, rgf".
std::string WrittenFormatNames();

}  // namespace orvane
