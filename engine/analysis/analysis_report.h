// The analysis of one or more sites as text: JSON for programs, a readable report for
// geologists. Pure formatting of what AnalyseSite computed; no input or output.
//
// Numbers. Every number is rounded half away from zero to a fixed number of decimals
// and written with "." whatever the locale, by the engine's own digits (the same bytes
// natively and in WebAssembly); never NaN, never "-0": a value that rounds to zero is
// "0", a trend that rounds to 360 is 0. An axis is its lower-hemisphere trend and
// plunge in degrees.
//
// JSON, keys in this order (an object per site, in the order given):
//   {"sites": [{"site": NAME, "faults": N analysed,
//     "left_out": [{"line", "reason"}],
//     "kinematic": {"P": AXIS, "B": AXIS, "T": AXIS, "eigenvalues": [p, b, t]},
//     "right_dihedra": {"compression": {"trend", "plunge", "percent"},
//                       "extension": {"trend", "plunge", "percent"}},
//     "stress": {"michael": R, "angelier": R, "iterative": R},
//     "faults_detail": [{"line", "P", "T", "B", "misfit": {"michael", "angelier",
//                        "iterative"}, "rup": {"michael", "angelier", "iterative"}}]}]}
//   AXIS is {"trend", "plunge"}; R is {"sigma1", "sigma2", "sigma3" (AXIS), "phi",
//   "r_prime", "regime", "shmax", "mean_misfit", "mean_rup", "confidence"}, iterative's
//   followed by "rounds" and "converged". "shmax" is null where it is undefined.
//   "confidence" is michael's bootstrap {"resamples", "used", "seed", "sigma1",
//   "sigma2", "sigma3" (95 % cone half-angles), "phi": [low, high]}; null without a
//   bootstrap (0 resamples) and for angelier and iterative, which have none; where no
//   resample determined the tensor, {"resamples", "used": 0, "seed", "reason"}.
//   A part that could not be computed (a method, the kinematic axes, the right
//   dihedra) is {"reason": TEXT}; a fault's misfit and RUP under such a method are null.
//   Decimals: 2 for angles, percentages, misfits and RUP; 4 for phi, R' and the
//   eigenvalues (of the summed moment tensor, unit weights). `line` is the 1-based line
//   of the source file. Output is compact, one line, ending in a line feed.
// Strings (site names, reasons) are bytes: '"' and '\' are escaped, control bytes
// (below 0x20 and 0x7F) written as \u00XX, well-formed UTF-8 kept, and every byte that
// starts no well-formed UTF-8 sequence replaced by U+FFFD, so the output is always
// valid UTF-8 JSON.
//
// Text: per site, the faults analysed and those left out (line and reason), the
// kinematic P, B and T axes with eigenvalues, the right dihedra maxima, a table of the
// three methods (sigma1-3, phi with R = 1 - phi in brackets, R', regime, SHmax, mean
// misfit and RUP), michael's 95 % cones and phi interval, the reasons of methods not
// computed, and a per-fault table of P, T, misfit and RUP per method with Angelier's
// classes (misfit e below 22.5, a up to 45, p above; RUP g up to 50, a up to 75, p
// above) and "poor" where any method's misfit exceeds 45 degrees or RUP 75 %. Angles
// and percentages with 1 decimal, phi, R and R' with 2, eigenvalues with 3. Names and
// reasons are written as in JSON strings, without quotes and escapes: control bytes
// become "?", bytes that are not UTF-8 U+FFFD. Sites are separated by a blank line; no
// site at all is "No site to analyse.\n".
//
// CSV (RFC 4180, rows ending in CR LF as the converter's CSV output does), the per-fault
// values for spreadsheets: a header and one row per fault of each site, those analysed
// and those left out, by their lines:
//   site,line,p_trend,p_plunge,t_trend,t_plunge,b_trend,b_plunge,michael_misfit,
//       michael_rup,angelier_misfit,angelier_rup,iterative_misfit,iterative_rup,left_out
//   quarry,3,0,45,180,45,90,0,4.25,10,,,0,50,
//   quarry,4,,,,,,,,,,,,,no lineation
// Numbers as in JSON; a method not computed leaves its two cells empty; a fault left
// out has only its site, line and reason. Names and reasons are cleaned as in the text
// report and written as the CSV output writes text (formats/spreadsheet_text.h): quoted
// where they hold a comma or quote, an apostrophe before a leading "=", "+", "-" or "@".
// No site at all is the header alone.
#pragma once

#include <array>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fault_analysis.h"

namespace orvane::analysis {

struct NamedSite {
  std::string_view name;                   // bytes, any; the text report calls "" "(no name)"
  const SiteAnalysis* analysis = nullptr;  // never null
};

enum class ReportForm { Text, Json, Csv };

// The form of a report file by its name's extension, in any letter case: ".json" JSON,
// ".csv" CSV, every other name ("-", "site.txt", "a.json.txt") text.
ReportForm ReportFormOfName(std::string_view fileName);

std::string AnalysisJson(std::span<const NamedSite> sites);
std::string AnalysisText(std::span<const NamedSite> sites);
std::string AnalysisCsv(std::span<const NamedSite> sites);

// The analysis as the desktop program's Analysis page and the web page's Analysis
// panel show it in their tables: a row per site and method (michael, angelier,
// iterative), the texts of kAnalysisTableColumns rounded once from the full values.
// Axes "150/01" in whole degrees, with michael's 95 % cone when its bootstrap gave
// one ("150/01 ±7°"); phi "0.57"; SHmax "150°" or "undefined"; the mean misfit "1.7°";
// the confidence "φ 0.50–0.68, 1000 resamples" ("… 950 of 1000 resamples", or why
// no resample counted), empty for the methods without a bootstrap. A method not
// computed gives its reason in the σ1 column and leaves the ones after it empty.
// clang-format off
inline constexpr std::string_view kAnalysisTableColumns[] = {
    "Site", "Method", "Faults", "Left out", "\xCF\x83" "1", "\xCF\x83" "2", "\xCF\x83" "3",
    "\xCF\x86", "Regime", "SHmax", "Mean misfit", "95 % confidence"};  // sigma, phi
// clang-format on
inline constexpr std::size_t kAnalysisTableWidth = std::size(kAnalysisTableColumns);
struct AnalysisTableRow {
  bool computed = false;
  std::array<std::string, kAnalysisTableWidth> cells;
};
std::vector<AnalysisTableRow> AnalysisTable(std::span<const NamedSite> sites);

// The same bytes built one site at a time, so that a caller with many sites need hold
// only one site's analysis (its right dihedra grid) at a time.
class AnalysisWriter {
 public:
  explicit AnalysisWriter(ReportForm form) : form_(form) {}
  // JSON or text.
  explicit AnalysisWriter(bool json) : form_(json ? ReportForm::Json : ReportForm::Text) {}
  void Add(const NamedSite& site);
  // The whole report; the writer is then empty.
  std::string Finish();

 private:
  ReportForm form_;
  std::size_t sites_ = 0;
  std::string out_;
};

}  // namespace orvane::analysis
