// Conversion of the data part of one input line into a fault datum.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversion_options.h"
#include "panes.h"
#include "text.h"
#include "zelmdatac.h"

namespace orvane {

// What the user is told about an untilting percentage that cannot be read, by the
// run and by the window's untilting field alike.
inline constexpr std::string_view kUntiltingRangeMessage = "input [0-100]";

// What the user is told while the declination field holds text that is no number
// by IsNumber ("7W"; "12.5" and "-7" pass). The text stays as typed.
inline constexpr std::string_view kDeclinationMessage = "Input rotation angle";
inline bool DeclinationFieldWarns(std::string_view text) {
  return !IsNumber(text);
}

// What the untilting field does with its text as it is typed. A whole number of 1 or
// more moves the slider there (the slider keeps it within 0..100); 0 or less, the
// empty text, a text beginning with "-" and the difference form "30-10" change
// nothing; any other text warns with kUntiltingRangeMessage and stays as typed.
struct UntiltingFieldAction {
  std::optional<std::int32_t> slider;
  bool warn = false;
};
UntiltingFieldAction UntiltingFieldChanged(std::string_view text);

// What one line's conversion reads besides its own text. Lives for a whole run and
// reads the run's two texts (declination, untilting) once, when first needed.
class LineContext {
 public:
  LineContext(const ConversionOptions& options, NotifyUser notify);

  const ConversionOptions& Options() const { return options_; }

  // Records why the current line cannot be read; the run writes its error line
  // "# " + message + " [" + input line + "]".
  void ReportLineError(std::string_view message) { lineError_.assign(message); }
  const std::string& LineError() const { return lineError_; }
  void ClearLineError() {
    lineError_.clear();
    misfitSine_ = 0;
  }

  // The sine of the angle between the current line's lineation and its plane as
  // read; 0 when not measured (no plane or no lineation, or the run checks none).
  void NoteMisfitSine(double sine) { misfitSine_ = sine; }
  // Whether the run measures misfits: it reads planes and has a limit.
  bool ChecksMisfit() const { return options_.SurfaceData && options_.MaxMisfit > 0; }
  // That angle in degrees when it exceeds the run's MaxMisfit (0: never). Inline: for
  // most lines the sine alone tells that it does not.
  std::optional<double> MisfitAboveLimit() {
    if (!(misfitSine_ >= misfitSineFloor_)) return std::nullopt;
    return MisfitAngleAboveLimit();
  }

  // The declination in degrees. Throws RunStopped naming the text when it is no number.
  // Inline, as the untilting: asked for every line, read once.
  double Declination() { return declination_ ? *declination_ : ReadDeclination(); }
  // The untilting percentage: a whole number, the difference form "30-10", or 0 for
  // an empty text. Any other text shows kUntiltingRangeMessage once and throws RunStopped.
  std::int64_t UntiltingPercentage() { return untilting_ ? *untilting_ : ReadUntilting(); }

  // The bedding of the current line's site as written ("90/30", "N10E30E"), which a
  // line without a bedding field of its own is untilted about; empty for none.
  void SetSiteBedding(std::string_view text) { siteBedding_.assign(text); }
  const std::string& SiteBedding() const { return siteBedding_; }

 private:
  std::optional<double> MisfitAngleAboveLimit() const;
  double ReadDeclination();
  std::int64_t ReadUntilting();

  ConversionOptions options_;
  NotifyUser notify_;
  std::string lineError_;
  double misfitSine_ = 0;
  double misfitSineFloor_;  // below it no angle is above the limit (infinite without one)
  std::optional<double> declination_;
  std::optional<std::int64_t> untilting_;
  std::string siteBedding_;
};

// Reads plane, lineation and sense (each when its switch is on) from `dataPart`
// (comment removed, trimmed), then runs the geometric stage: projection, sense
// rules, untilting about the bedding field, final folding. True: `datum` holds the
// converted line. False: the reason has been recorded, once, through
// ctx.ReportLineError. Throws RunStopped when the untilting text is unreadable.
// "120 30 45 20 N" -> plane 120/30, lineation 45/20 (projected), sense N.
bool ConvertLine(ZelmDataC& datum, std::string_view dataPart, LineContext& ctx);

// The geometric stage, steps after the sense field; `token` is the field after the
// sense (the bedding field when untilting). Sense rules, untilting, folding. A line
// without a bedding field (`token` empty) is untilted about its site's bedding
// (LineContext::SiteBedding); with neither, it is an error line, "error in bedding dip
// data"; a site bedding that cannot be read gives "error in site bedding \"90/300\"".
bool ApplyGeometricStage(ZelmDataC& datum, std::string_view token, LineContext& ctx);

// The sine of the angle between the datum's lineation and its plane: 0 for a
// lineation in the plane, 1 for one along the normal. "120 30 45 20" -> about 0.17
// (10.1 degrees).
double LineationMisfitSine(const ZelmDataC& datum);

// "lineation 23.4 degrees off its plane" (one decimal, "26.0" too): what the user is
// told about a misfit.
std::string MisfitText(double degrees);
// The same appended to `out`: the converter's warning of each such line, without a
// string of its own.
void AppendMisfitText(std::string& out, double degrees);

// Replaces the datum's lineation by its orthogonal projection onto the datum's plane,
// noting through ctx how far it lay off the plane when the run checks that.
// False, with the error line "liniation data is perpendicular to surface data", when
// the lineation is (nearly) perpendicular to the plane.
bool ProjectLineationOntoPlane(ZelmDataC& datum, LineContext& ctx);

}  // namespace orvane
