// The file types that the window's file dialogs offer, each with one name in every
// dialog (the written formats' names come from their table, FileFormats), and the
// file that a save dialog's answer names: the extension typed when it names a type
// offered, else the one of the type chosen in the filter.
#pragma once

#include <QString>

#include "file_formats.h"

namespace orvane::app {

// A filter entry: "CSV table (*.csv)".
QString FilterEntry(const FileFormat& format);

// Open: "All supported files (...)" first, then the field books, the fault data file
// and a type per other program's format, and "All files (*)" last.
QString OpenFilter();

// Save: the fault data file, and "All files (*)".
QString SaveFilter();

// Export stereonet: an SVG drawing, a PNG image.
QString NetFilter();

// A stereonet file: the path written, and the name of its type ("PNG image").
struct NetFile {
  QString path;
  QString type;
};

// The file Export stereonet writes for the name and the filter entry chosen: a name
// that ends in ".svg" or ".png" (any letter case) is written in that type as it is;
// another name gets the extension of the type chosen ("net" -> "net.png", and
// "net.v2" -> "net.v2.png"), the SVG drawing when no entry was chosen.
NetFile ChosenNetFile(const QString& chosen, const QString& filterEntry);

}  // namespace orvane::app
