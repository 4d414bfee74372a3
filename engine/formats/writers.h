// The writer of each format, one per file beside this one; file_formats.cpp puts
// them in the table. Every format ends its lines in CR LF and writes the numbers
// as the output line shows them (WrittenFault); LINE is the number, counted from 1, that the
// caller gives with the line: the converter gives the input line's number, or for
// a file read from another format the line of that file the record began on; the
// window gives the line's number in the output pane.
#pragma once

#include "format_writer.h"

namespace orvane {

// fdt: every output line unchanged, less the lines that the comment rule leaves
// out (LeftOutOfFile); an edited line that is no line of a run too. What Save writes.
const FormatWriter& FaultDataFileWriter();

// csv (RFC 4180), for spreadsheets and APSG's FaultSet.from_csv:
//   dip_direction,dip,trend,plunge,sense,comment,line,p_trend,p_plunge,t_trend,t_plunge,
//       b_trend,b_plunge,site
//   118,30,48,11,N,"site 1, quarry wall",3,18,48,250,28,144,27,Valle Scura
// The sense is the letter, empty for a line without one; trend and plunge are
// empty without a lineation; the comment loses its "#" and surrounding blanks, and
// gets a leading apostrophe where a spreadsheet would run it as a formula ("=A1",
// "-3 m": spreadsheet_text.h). A cell is quoted only when it holds a comma, a
// quote (written twice), CR or LF. After `line`, the values of FaultValueRows
// (fault_values.h: the P, T and B axes), empty cells where the fault has none; last
// the line's site (FaultRow::SiteOr). No comment rows; blank lines are left out.
const FormatWriter& CsvWriter();

// fpl, TectonicsFP's fault file: SENSE,DIPDIR,DIP,AZIMUTH,PLUNGE[,comment]
//   2,118,30,48,11,site 1, quarry wall
// SENSE 1 reverse, 2 normal, 3 dextral, 4 sinistral, 0 none. A comment line or an
// error line becomes ";" and the line after its first "#":
//   "# error in liniation data [35 50 N]" -> "; error in liniation data [35 50 N]"
// CR and LF inside a comment become blanks. Refuses a run without lineations, and
// a line without a lineation. No byte order mark.
const FormatWriter& TectonicsFpWriter();

// rgf, SG2PS's data file: tab-separated, every column name and every cell followed
// by a tab; DATA_ID "L" + LINE ("L3"), LOCATION from the options, LOC_X and LOC_Y
// "0.000000", DATATYPE "STRIAE", the numbers with one decimal ("118.0"), SENSE
// NORMAL, INVERSE, DEXTRAL or SINISTRAL (empty for a line without a sense),
// COMMENT the comment as in csv; DEPTH, GROUP_CODE, COLOR_CODE, FORMATION and
// PALEONORTH empty. A tab, CR or LF inside a cell becomes a blank. No comment rows,
// no byte order mark.
const FormatWriter& Sg2psWriter();

}  // namespace orvane
