/*
 * Turns each site's computed analysis into a JSON document, a readable text report, CSV rows or
 * table rows. Every number goes through Fixed, which rounds to whole units of the last decimal
 * place and prints those digits. Every name or reason goes through AppendClean, so output bytes
 * stay valid UTF-8. AnalysisWriter holds the growing output in out_: each Add dispatches to
 * SiteJson, SiteText or SiteCsv for one site, and Finish closes the document, resets the writer
 * and hands the bytes back. The Json class keeps its own comma state, so callers only emit keys
 * and values in order.
 */
#include "analysis/analysis_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "fault_file.h"
#include "formats/spreadsheet_text.h"
#include "numbers.h"
#include "text.h"

namespace orvane::analysis {
namespace {

// Powers of ten indexed by the number of decimals; Fixed therefore accepts only 0 to 4 decimals.
constexpr double kScale[] = {1, 10, 100, 1000, 10000};

// Why a bootstrap gives no confidence.
constexpr std::string_view kNoResample = "no resample determined the tensor";

// An integer in decimal digits, without the locale that std::to_string would consult.
template <typename T>
std::string Int(T n) {
  // 24 bytes hold any 64-bit integer (20 digits unsigned, or a sign and 19 digits); to_chars
  // writes no terminator, so the string ends at the returned pointer.
  char buf[24];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// x rounded half away from zero to `decimals` places (0 to 4), in plain digits: the
// whole number of units of the last place is formed first and its digits cut, so that
// no binary fraction is printed. `wrap` (e.g. 360), when the rounded value reaches it,
// gives 0. `intDigits` pads the whole part with zeros ("005.0"); `trim` drops trailing
// zeros of the fraction ("12.5", "3"). Empty for a number that is not finite.
std::string Fixed(double x, int decimals, double wrap = 0, int intDigits = 1, bool trim = false) {
  if (!std::isfinite(x)) return {};
  const double scale = kScale[decimals];
  // Example: 5.0 with 1 decimal is 50 units; padded to intDigits + decimals = 4 digits it is
  // "0050", split 3 + 1 into "005.0".
  double units = RoundToInt(std::fabs(x) * scale);
  // The wrap is tested after rounding, so 359.996 at 2 decimals (36000 units) becomes 0 and prints
  // "0.00" rather than "360.00".
  if (wrap > 0 && units >= wrap * scale) units -= wrap * scale;
  std::string digits;
  AppendInteger(digits, units);
  const std::size_t width = static_cast<std::size_t>(intDigits + decimals);
  // Padding to at least intDigits + decimals keeps a whole digit before the point: 0.05 at 2
  // decimals is 5 units, padded to "005" and printed "0.05".
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  std::string out;
  // The sign follows the rounded units, not x, so -0.004 at 2 decimals prints "0.00" and never
  // "-0.00".
  if (x < 0 && units != 0) out += '-';
  const std::size_t point = digits.size() - static_cast<std::size_t>(decimals);
  out.append(digits, 0, point);
  if (decimals > 0) {
    std::string fraction = digits.substr(point);
    // Trimming may empty the fraction, and then the point is dropped as well: "12.50" becomes
    // "12.5", "3.00" becomes "3".
    if (trim) {
      while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    }
    if (!fraction.empty()) out += '.' + fraction;
  }
  return out;
}

// Bytes made safe: well-formed UTF-8 kept, every other byte U+FFFD; in JSON '"' and
// '\' escaped and control bytes as \u00XX, in text control bytes as '?'.
void AppendClean(std::string& out, std::string_view text, bool json) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      if (json) {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      } else {
        out += '?';
      }
      ++i;
    } else if (c < 0x80) {
      if (json && (c == '"' || c == '\\')) out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else {
      // A length of 0 means no well-formed sequence starts at i; only that one byte is replaced,
      // so the next byte may still start a valid character.
      char32_t cp;
      const std::size_t length = DecodeUtf8(text, i, cp);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(text, i, length);
        i += length;
      }
    }
  }
}

// --- JSON -------------------------------------------------------------------------------

class Json {
 public:
  // The document so far; AnalysisWriter::Add moves its buffer in here and takes it back after each
  // site.
  std::string out;

  // The comma goes before the key; setting first_ and afterKey_ afterwards lets the value's own
  // Comma call add nothing.
  void Key(std::string_view key) {
    Comma();
    out += '"';
    out += key;
    out += "\":";
    first_ = true;  // the value follows without a comma
    afterKey_ = true;
  }
  // The comma goes before the bracket, so a nested object in a list is separated from its sibling;
  // first_ keeps the first element inside comma-free.
  void Open(char bracket) {
    Comma();
    out += bracket;
    first_ = true;
  }
  // No comma before a closing bracket; clearing first_ makes the next sibling value or key get
  // one.
  void Close(char bracket) {
    out += bracket;
    first_ = false;
  }
  void String(std::string_view text) {
    Comma();
    out += '"';
    AppendClean(out, text, true);
    out += '"';
  }
  void Number(double x, int decimals, double wrap = 0) {
    Comma();
    const std::string text = Fixed(x, decimals, wrap, 1, true);
    out += text.empty() ? "null" : text;
  }
  void Integer(std::uint64_t n) {
    Comma();
    out += Int(n);
  }
  void Integer(long n) {
    Comma();
    out += Int(n);
  }
  void Bool(bool b) {
    Comma();
    out += b ? "true" : "false";
  }
  void Null() {
    Comma();
    out += "null";
  }
  // The trend wraps at 360, so an axis never prints trend 360.
  void Axis(const Vector3& v) {
    const analysis::Axis a = AxisOf(v);
    Open('{');
    Key("trend");
    Number(a.trend, 2, 360);
    Key("plunge");
    Number(a.plunge, 2);
    Close('}');
  }
  void Reason(std::string_view reason) {
    Open('{');
    Key("reason");
    String(reason);
    Close('}');
  }

 private:
  // Example: Open('{'), Key("a"), Number, Key("b") gives {"a":1,"b":…}. The first Key sees first_
  // and writes no comma, Number sees afterKey_ and writes none, and the second Key sees both flags
  // false and writes the comma.
  void Comma() {
    if (!first_ && !afterKey_) out += ',';
    first_ = false;
    afterKey_ = false;
  }
  bool first_ = true;
  bool afterKey_ = false;
};

// A result that was not computed collapses to {"reason": …}; `iterative` appends rounds and
// converged after confidence, in that key order.
void StressJson(Json& j, const StressResult& r, bool iterative) {
  if (!r.computed) {
    j.Reason(r.reason);
    return;
  }
  j.Open('{');
  j.Key("sigma1");
  j.Axis(r.sigma1);
  j.Key("sigma2");
  j.Axis(r.sigma2);
  j.Key("sigma3");
  j.Axis(r.sigma3);
  j.Key("phi");
  j.Number(r.phi, 4);
  j.Key("r_prime");
  j.Number(r.rPrime, 4);
  j.Key("regime");
  j.String(r.regime);
  j.Key("shmax");
  // SHmax wraps at 180, since a horizontal direction and its opposite are the same.
  if (r.shmaxDefined) {
    j.Number(r.shmax, 2, 180);
  } else {
    j.Null();
  }
  j.Key("mean_misfit");
  j.Number(r.meanMisfit, 2);
  j.Key("mean_rup");
  j.Number(r.meanRup, 2);
  j.Key("confidence");
  if (!r.hasConfidence) {
    j.Null();
  } else {
    const Confidence& c = r.confidence;
    j.Open('{');
    j.Key("resamples");
    j.Integer(static_cast<long>(c.resamples));
    j.Key("used");
    j.Integer(static_cast<long>(c.used));
    j.Key("seed");
    j.Integer(c.seed);
    // With no resample used, kNoResample replaces the cone half-angles and the phi interval,
    // keeping resamples, used and seed.
    if (c.used == 0) {
      j.Key("reason");
      j.String(kNoResample);
    } else {
      j.Key("sigma1");
      j.Number(c.sigma1, 2);
      j.Key("sigma2");
      j.Number(c.sigma2, 2);
      j.Key("sigma3");
      j.Number(c.sigma3, 2);
      j.Key("phi");
      j.Open('[');
      j.Number(c.phiLow, 4);
      j.Number(c.phiHigh, 4);
      j.Close(']');
    }
    j.Close('}');
  }
  if (iterative) {
    j.Key("rounds");
    j.Integer(static_cast<long>(r.rounds));
    j.Key("converged");
    j.Bool(r.converged);
  }
  j.Close('}');
}

void SiteJson(Json& j, const NamedSite& site) {
  // Dereferenced unchecked: every NamedSite passed in must carry an analysis.
  const SiteAnalysis& a = *site.analysis;
  j.Open('{');
  j.Key("site");
  j.String(site.name);
  j.Key("faults");
  j.Integer(static_cast<long>(a.faults.size()));
  j.Key("left_out");
  j.Open('[');
  for (const LeftOut& l : a.leftOut) {
    j.Open('{');
    j.Key("line");
    j.Integer(l.line);
    j.Key("reason");
    j.String(l.reason);
    j.Close('}');
  }
  j.Close(']');

  j.Key("kinematic");
  if (!a.kinematic.computed) {
    j.Reason(a.kinematic.reason);
  } else {
    j.Open('{');
    j.Key("P");
    j.Axis(a.kinematic.p);
    j.Key("B");
    j.Axis(a.kinematic.b);
    j.Key("T");
    j.Axis(a.kinematic.t);
    j.Key("eigenvalues");
    j.Open('[');
    for (const double e : a.kinematic.eigenvalues) j.Number(e, 4);
    j.Close(']');
    j.Close('}');
  }

  j.Key("right_dihedra");
  const RightDihedra& d = a.rightDihedra;
  if (!d.computed) {
    j.Reason(d.reason);
  } else {
    j.Open('{');
    // Both maxima go through one loop, so compression and extension are written with identical
    // keys and rounding.
    const struct {
      const char* key;
      const Vector3& direction;
      double percent;
    } maxima[] = {{"compression", d.compression, d.compressionPercent},
                  {"extension", d.extension, d.extensionPercent}};
    for (const auto& m : maxima) {
      const Axis axis = AxisOf(m.direction);
      j.Key(m.key);
      j.Open('{');
      j.Key("trend");
      j.Number(axis.trend, 2, 360);
      j.Key("plunge");
      j.Number(axis.plunge, 2);
      j.Key("percent");
      j.Number(m.percent, 2);
      j.Close('}');
    }
    j.Close('}');
  }

  // This array fixes the method order for both the "stress" object and every fault's misfit and
  // rup objects.
  const struct {
    const char* key;
    const StressResult& result;
  } methods[] = {{"michael", a.michael}, {"angelier", a.angelier}, {"iterative", a.iterative}};
  j.Key("stress");
  j.Open('{');
  for (const auto& m : methods) {
    j.Key(m.key);
    // The iterative entry is recognised by address, so only a.iterative gets rounds and converged.
    StressJson(j, m.result, &m.result == &a.iterative);
  }
  j.Close('}');

  j.Key("faults_detail");
  j.Open('[');
  // faults and faultAxes are read in parallel by index; faultAxes must have an entry for every
  // analysed fault.
  for (std::size_t i = 0; i < a.faults.size(); ++i) {
    j.Open('{');
    j.Key("line");
    j.Integer(a.faults[i].line);
    j.Key("P");
    j.Axis(a.faultAxes[i].p);
    j.Key("T");
    j.Axis(a.faultAxes[i].t);
    j.Key("B");
    j.Axis(a.faultAxes[i].b);
    for (const bool rup : {false, true}) {
      j.Key(rup ? "rup" : "misfit");
      j.Open('{');
      for (const auto& m : methods) {
        j.Key(m.key);
        const std::vector<double>& values = rup ? m.result.rup : m.result.misfit;
        // A computed method whose misfit or rup vector is shorter than the fault list writes null
        // for the missing entries instead of reading past them.
        if (m.result.computed && i < values.size()) {
          j.Number(values[i], 2);
        } else {
          j.Null();
        }
      }
      j.Close('}');
    }
    j.Close('}');
  }
  j.Close(']');
  j.Close('}');
}

// --- Text -------------------------------------------------------------------------------

std::string PadRight(std::string s, std::size_t width) {
  // Neither padding ever truncates: a longer string comes back whole, so an overlong cell shifts
  // its row's later columns.
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}
std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// "005.0/03.2": trend and plunge with their whole parts padded, as a field book writes them.
std::string AxisText(const Vector3& v) {
  const Axis a = AxisOf(v);
  return Fixed(a.trend, 1, 360, 3) + "/" + Fixed(a.plunge, 1, 0, 2);
}

std::string Clean(std::string_view text) {
  std::string out;
  AppendClean(out, text, false);
  return out;
}

// Boundaries: 22.5 exactly is 'a' and 45 exactly is 'a'; only above 45 is 'p', matching the "poor"
// test in SiteText.
char MisfitClass(double misfit) {
  return misfit < 22.5 ? 'e' : misfit <= 45 ? 'a' : 'p';
}
// 50 exactly is 'g', 75 exactly is 'a'; only above 75 is 'p'.
char RupClass(double rup) {
  return rup <= 50 ? 'g' : rup <= 75 ? 'a' : 'p';
}

void SiteText(std::string& out, const NamedSite& site) {
  const SiteAnalysis& a = *site.analysis;
  out += "Site ";
  // An empty name is shown as "(no name)"; any other name is cleaned, so control bytes become '?'.
  out += site.name.empty() ? std::string("(no name)") : Clean(site.name);
  out += "\n  faults analysed: " + Int(a.faults.size()) + ", left out: " + Int(a.leftOut.size()) +
         "\n";
  for (const LeftOut& l : a.leftOut)
    out += "    line " + Int(l.line) + ": " + Clean(l.reason) + "\n";

  out += "\nKinematic axes (summed moment tensor, unit weights)\n";
  if (!a.kinematic.computed) {
    out += "  not computed: " + Clean(a.kinematic.reason) + "\n";
  } else {
    out += "       trend/plunge  eigenvalue\n";
    const Vector3* axes[] = {&a.kinematic.p, &a.kinematic.b, &a.kinematic.t};
    const char* names[] = {"P", "B", "T"};
    // eigenvalues are read in the same P, B, T order as the axes array.
    for (std::size_t k = 0; k < 3; ++k)
      out += "  " + PadRight(names[k], 5) + AxisText(*axes[k]) +
             PadLeft(Fixed(a.kinematic.eigenvalues[k], 3), 14) + "\n";
  }

  const RightDihedra& d = a.rightDihedra;
  // The grid size is printed even when the maxima were not computed.
  out += "\nRight dihedra (" + Int(d.grid.size()) + " directions)\n";
  if (!d.computed) {
    out += "  not computed: " + Clean(d.reason) + "\n";
  } else {
    out += "  maximum compression  " + AxisText(d.compression) +
           PadLeft(Fixed(d.compressionPercent, 1), 8) + " %\n";
    out += "  maximum extension    " + AxisText(d.extension) +
           PadLeft(Fixed(d.extensionPercent, 1), 8) + " %\n";
  }

  const struct {
    const char* name;
    const StressResult& result;
  } methods[] = {{"michael", a.michael}, {"angelier", a.angelier}, {"iterative", a.iterative}};
  // Each row is a label padded to 22 columns, then one 19-column cell per method.
  constexpr std::size_t kLabel = 22, kColumn = 19;
  // The cell lambda runs only for computed results; the others show "-". Trailing spaces are cut
  // so no line ends in blanks.
  const auto row = [&](const char* label, auto cell) {
    std::string line = PadRight(std::string("  ") + label, kLabel);
    for (const auto& m : methods)
      line += PadRight(m.result.computed ? cell(m.result) : std::string("-"), kColumn);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  };
  out += '\n';
  // The heading is padded to the label width, so the method names sit above their value columns.
  out += PadRight("Stress inversion", kLabel);
  {
    std::string line;
    for (const auto& m : methods) line += PadRight(m.name, kColumn);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  row("sigma1", [](const StressResult& r) { return AxisText(r.sigma1); });
  row("sigma2", [](const StressResult& r) { return AxisText(r.sigma2); });
  row("sigma3", [](const StressResult& r) { return AxisText(r.sigma3); });
  row("phi (R = 1 - phi)",
      [](const StressResult& r) { return Fixed(r.phi, 2) + " (" + Fixed(1 - r.phi, 2) + ")"; });
  row("R'", [](const StressResult& r) { return Fixed(r.rPrime, 2); });
  row("regime", [](const StressResult& r) { return std::string(r.regime); });
  row("SHmax", [](const StressResult& r) {
    return r.shmaxDefined ? Fixed(r.shmax, 1, 180, 3) : std::string("undefined");
  });
  row("mean misfit", [](const StressResult& r) { return Fixed(r.meanMisfit, 1); });
  row("mean RUP (%)", [](const StressResult& r) { return Fixed(r.meanRup, 1); });
  // After the table, each method gets its reason or its bootstrap summary, in the same order as
  // the columns.
  for (const auto& m : methods) {
    const StressResult& r = m.result;
    if (!r.computed) {
      out += std::string("  ") + m.name + " not computed: " + Clean(r.reason) + "\n";
    } else if (r.hasConfidence) {
      const Confidence& c = r.confidence;
      out += std::string("  ") + m.name + " bootstrap: " + Int(c.resamples) + " resamples (" +
             Int(c.used) + " used), seed " + Int(c.seed) + "\n";
      if (c.used > 0)
        out += "    95 % cones: sigma1 " + Fixed(c.sigma1, 1) + ", sigma2 " + Fixed(c.sigma2, 1) +
               ", sigma3 " + Fixed(c.sigma3, 1) + " degrees; phi " + Fixed(c.phiLow, 2) + " to " +
               Fixed(c.phiHigh, 2) + "\n";
      else
        out += "    " + std::string(kNoResample) + "\n";
    }
    // Non-convergence is reported only for a computed iterative result, found by address as in the
    // JSON.
    if (r.computed && &r == &a.iterative && !r.converged)
      out += "  iterative: not converged after " + Int(r.rounds) + " rounds\n";
  }

  // With no analysed fault, the per-fault heading and table are skipped entirely.
  if (a.faults.empty()) return;
  out +=
      "\nPer fault: misfit in degrees (e below 22.5, a up to 45, p above) and RUP in % (g up "
      "to 50,\na up to 75, p above), Angelier's classes; poor: a misfit above 45 or a RUP "
      "above 75\n";
  // head2 is blank under the line and axis columns; each method then adds 18 columns to both
  // headings, matching the 18-column cells below.
  std::string head1 = "   line  P           T           ";
  std::string head2 = PadRight("", head1.size());
  for (const auto& m : methods) {
    head1 += PadRight(m.name, 18);
    head2 += PadLeft("misfit", 7) + "  " + PadLeft("RUP", 7) + "  ";
  }
  while (head1.back() == ' ') head1.pop_back();
  while (head2.back() == ' ') head2.pop_back();
  out += head1 + "\n" + head2 + "\n";
  for (std::size_t i = 0; i < a.faults.size(); ++i) {
    // Each method cell is 18 columns wide: misfit (7), space and class, RUP (7), space and class;
    // a missing method gives "-" cells of the same width.
    std::string line = PadLeft(Int(a.faults[i].line), 7) + "  " + AxisText(a.faultAxes[i].p) +
                       "  " + AxisText(a.faultAxes[i].t) + "  ";
    bool poor = false;
    for (const auto& m : methods) {
      const StressResult& r = m.result;
      if (!r.computed || i >= r.misfit.size() || i >= r.rup.size()) {
        line += PadLeft("-", 7) + "  " + PadLeft("-", 7) + "  ";
        continue;
      }
      const double misfit = r.misfit[i], rup = r.rup[i];
      // A fault is poor when any computed method exceeds either limit, the same limits that yield
      // class 'p'.
      poor = poor || misfit > 45 || rup > 75;
      line += PadLeft(Fixed(misfit, 1), 7) + " " + MisfitClass(misfit) + PadLeft(Fixed(rup, 1), 7) +
              " " + RupClass(rup);
    }
    if (poor) line += "  poor";
    while (line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
}

// --- CSV --------------------------------------------------------------------------------

constexpr std::string_view kCsvHeader =
    "site,line,p_trend,p_plunge,t_trend,t_plunge,b_trend,b_plunge,michael_misfit,michael_rup,"
    "angelier_misfit,angelier_rup,iterative_misfit,iterative_rup,left_out";

// Writes the separating comma, then the value; a value that is not finite leaves the cell empty,
// because Fixed returns "".
void AppendCsvNumber(std::string& out, double x, double wrap = 0) {
  out += ',';
  out += Fixed(x, 2, wrap, 1, true);
}

void SiteCsv(std::string& out, const NamedSite& site) {
  const SiteAnalysis& a = *site.analysis;
  const std::string name = Clean(site.name);
  const StressResult* methods[] = {&a.michael, &a.angelier, &a.iterative};
  // Both lists are in input order: merged by line, a site's rows follow its file.
  std::size_t i = 0, l = 0;
  while (i < a.faults.size() || l < a.leftOut.size()) {
    const bool analysed =
        l == a.leftOut.size() || (i < a.faults.size() && a.faults[i].line <= a.leftOut[l].line);
    AppendCsvTextCell(out, name);
    out += ',';
    if (analysed) {
      out += Int(a.faults[i].line);
      const FaultAxes& axes = a.faultAxes[i];
      // P, T, B order matches the header columns p_, t_, b_.
      for (const Vector3* v : {&axes.p, &axes.t, &axes.b}) {
        const Axis axis = AxisOf(*v);
        AppendCsvNumber(out, axis.trend, 360);
        AppendCsvNumber(out, axis.plunge);
      }
      for (const StressResult* r : methods) {
        if (r->computed && i < r->misfit.size() && i < r->rup.size()) {
          AppendCsvNumber(out, r->misfit[i]);
          AppendCsvNumber(out, r->rup[i]);
        } else {
          // Two empty cells for that method's misfit and RUP.
          out += ",,";
        }
      }
      // An analysed fault has an empty left_out cell.
      out += ',';
      ++i;
    } else {
      out += Int(a.leftOut[l].line);
      // Thirteen commas: twelve empty numeric cells (six axis and six method values), then the
      // separator before left_out.
      out += ",,,,,,,,,,,,,";
      AppendCsvTextCell(out, Clean(a.leftOut[l].reason));
      ++l;
    }
    // Every data row ends like the header row, with kFaultFileLineEnd.
    out += kFaultFileLineEnd;
  }
}

}  // namespace

// Only ASCII A to Z in the name are lowercased and compared with the lowercase extension, so
// "A.JSON" is JSON. A name shorter than an extension never matches it.
ReportForm ReportFormOfName(std::string_view fileName) {
  const auto endsWith = [fileName](std::string_view extension) {
    if (fileName.size() < extension.size()) return false;
    const std::string_view end = fileName.substr(fileName.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
      return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
  };
  return endsWith(".json")  ? ReportForm::Json
         : endsWith(".csv") ? ReportForm::Csv
                            : ReportForm::Text;
}

void AnalysisWriter::Add(const NamedSite& site) {
  switch (form_) {
    case ReportForm::Json: {
      // A fresh Json per site starts with first_ set, so the site object gets no comma of its own;
      // the comma between sites is therefore added by hand.
      Json j;
      j.out = std::move(out_);
      // The first site also opens {"sites":[; Finish writes the closing "]}" and the line feed.
      if (sites_ == 0) {
        j.Open('{');
        j.Key("sites");
        j.Open('[');
      } else {
        j.out += ',';
      }
      SiteJson(j, site);
      out_ = std::move(j.out);
      break;
    }
    case ReportForm::Text:
      // Each site's text already ends in a line feed, so this extra one makes the blank line
      // between sites.
      if (sites_ > 0) out_ += '\n';
      SiteText(out_, site);
      break;
    case ReportForm::Csv:
      // The CSV header is written once, before the first site's rows.
      if (sites_ == 0) {
        out_ += kCsvHeader;
        out_ += kFaultFileLineEnd;
      }
      SiteCsv(out_, site);
      break;
  }
  ++sites_;
}

std::string AnalysisWriter::Finish() {
  switch (form_) {
    case ReportForm::Json:
      // With no site, nothing was opened, so the whole empty document is written here.
      out_ += sites_ == 0 ? "{\"sites\":[]}\n" : "]}\n";
      break;
    case ReportForm::Text:
      if (sites_ == 0) out_ = "No site to analyse.\n";
      break;
    case ReportForm::Csv:
      if (sites_ == 0) {
        out_ += kCsvHeader;
        out_ += kFaultFileLineEnd;
      }
      break;
  }
  // Resetting the count and emptying out_ lets the same writer begin a new report.
  sites_ = 0;
  return std::exchange(out_, std::string());
}

std::string AnalysisJson(std::span<const NamedSite> sites) {
  // The bool constructor with true selects JSON.
  AnalysisWriter writer(true);
  for (const NamedSite& site : sites) writer.Add(site);
  return writer.Finish();
}

std::string AnalysisText(std::span<const NamedSite> sites) {
  // The bool constructor with false selects text.
  AnalysisWriter writer(false);
  for (const NamedSite& site : sites) writer.Add(site);
  return writer.Finish();
}

// Builds one row per site and method, michael, angelier then iterative; cells not set below stay
// empty strings.
std::vector<AnalysisTableRow> AnalysisTable(std::span<const NamedSite> sites) {
  static constexpr std::string_view kDegree = "\xC2\xB0";
  // An axis in whole degrees as geologists write it: "214/08".
  const auto axis = [](const Vector3& v) {
    const Axis a = AxisOf(v);
    return Fixed(a.trend, 0, 360, 3) + "/" + Fixed(a.plunge, 0, 0, 2);
  };
  std::vector<AnalysisTableRow> rows;
  for (const NamedSite& site : sites) {
    const SiteAnalysis& a = *site.analysis;
    const std::pair<std::string_view, const StressResult*> methods[] = {
        {"michael", &a.michael}, {"angelier", &a.angelier}, {"iterative", &a.iterative}};
    for (const auto& [name, result] : methods) {
      const StressResult& r = *result;
      AnalysisTableRow row;
      row.computed = r.computed;
      auto& c = row.cells;
      c[0] = Clean(site.name);
      c[1] = name;
      c[2] = Int(a.faults.size());
      c[3] = Int(a.leftOut.size());
      // For a method not computed, the reason goes in the first stress-axis column and every later
      // cell stays empty.
      if (!r.computed) {
        c[4] = Clean(r.reason);
        rows.push_back(std::move(row));
        continue;
      }
      // Cones appear only when a bootstrap ran and at least one resample was used.
      const bool cones = r.hasConfidence && r.confidence.used > 0;
      const Confidence& k = r.confidence;
      // The cone half-angle is rounded to whole degrees and appended to each axis text.
      const auto cone = [&](double degrees) {
        return cones ? " \xC2\xB1" + Fixed(degrees, 0) + std::string(kDegree) : std::string();
      };
      c[4] = axis(r.sigma1) + cone(k.sigma1);
      c[5] = axis(r.sigma2) + cone(k.sigma2);
      c[6] = axis(r.sigma3) + cone(k.sigma3);
      c[7] = Fixed(r.phi, 2);
      c[8] = Clean(r.regime);
      c[9] = r.shmaxDefined ? Fixed(r.shmax, 0, 180, 3) + std::string(kDegree) : "undefined";
      c[10] = Fixed(r.meanMisfit, 1) + std::string(kDegree);
      if (cones) {
        // The count is shown alone when every resample was used; otherwise it reads as used "of"
        // resamples, e.g. "950 of 1000".
        c[11] =
            "\xCF\x86 " + Fixed(k.phiLow, 2) + "\xE2\x80\x93" + Fixed(k.phiHigh, 2) + ", " +
            (k.used == k.resamples ? Int(k.resamples) : Int(k.used) + " of " + Int(k.resamples)) +
            " resamples";
      } else if (r.hasConfidence) {
        // A bootstrap in which no resample counted gives the reason; methods without a bootstrap
        // leave this cell empty.
        c[11] = kNoResample;
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::string AnalysisCsv(std::span<const NamedSite> sites) {
  // The ReportForm constructor is needed here, since the bool one chooses only between JSON and
  // text.
  AnalysisWriter writer(ReportForm::Csv);
  for (const NamedSite& site : sites) writer.Add(site);
  return writer.Finish();
}

}  // namespace orvane::analysis
