#include "line_conversion.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "angles.h"
#include "numbers.h"
#include "run_stopped.h"
#include "text.h"

namespace orvane {

namespace {

// The sine of the run's misfit limit, a little less: the sine test lets through a
// little more than the limit, which the angle then decides. Infinite without a limit.
double MisfitSineFloor(double limit) {
  if (!(limit > 0)) return std::numeric_limits<double>::infinity();
  return limit >= 90 ? 1.0 : Sin(DegToRad(limit)) * (1 - 1e-9);
}

}  // namespace

LineContext::LineContext(const ConversionOptions& options, NotifyUser notify)
    : options_(options),
      notify_(std::move(notify)),
      misfitSineFloor_(MisfitSineFloor(options.MaxMisfit)) {}

double LineContext::ReadDeclination() {
  const auto value = StrToFloat(options_.DeclinationText);
  if (!value) {
    throw RunStopped("Declination \"" + options_.DeclinationText + "\" is not a number");
  }
  declination_ = *value;
  return *declination_;
}

std::int64_t LineContext::ReadUntilting() {
  const std::string& text = options_.UntiltingText;
  if (text.empty()) return *(untilting_ = 0);
  if (const auto whole = StrToInt(text)) return *(untilting_ = *whole);
  // The difference form "A-B" (a "-" after the first character), as a user who
  // wants the percentage between two readings writes it: "30-10" is 20.
  const std::size_t minus = text.find('-');
  if (minus != std::string::npos && minus >= 1) {
    const auto a = StrToInt(std::string_view(text).substr(0, minus));
    const auto b = StrToInt(std::string_view(text).substr(minus + 1));
    if (a && b) return *(untilting_ = std::int64_t{*a} - std::int64_t{*b});
  }
  static const std::string kMessage(kUntiltingRangeMessage);
  if (notify_) notify_(kMessage);
  throw RunStopped(kMessage, /*alreadyShown=*/true);
}

std::optional<double> LineContext::MisfitAngleAboveLimit() const {
  // The angle is worked out only for lines that may be above the limit.
  const double limit = options_.MaxMisfit;
  const double degrees = RadToDeg(Asin(misfitSine_ > 1 ? 1 : misfitSine_));
  if (!(degrees > limit)) return std::nullopt;
  return degrees;
}

bool ConvertLine(ZelmDataC& datum, std::string_view dataPart, LineContext& ctx) {
  const ConversionOptions& options = ctx.Options();
  std::string_view rest = dataPart;
  std::string_view token;
  NextToken(rest, token);

  if (options.SurfaceData) {
    if (IsNumber(token)) {
      const std::string_view first = token;
      NextToken(rest, token);
      if (token.empty()) {
        ctx.ReportLineError("there are only 2 data fields in this line");
        return false;
      }
      if (!datum.ReadPlaneFields(first, token)) {
        ctx.ReportLineError("error in surface data with 'ddd dd' format");
        return false;
      }
    } else if (!datum.ReadPlaneNotation(token)) {
      ctx.ReportLineError("error in surface data");
      return false;
    }
    NextToken(rest, token);
  }

  if (options.LineationData) {
    if (IsNumber(token)) {
      const std::string_view first = token;
      NextToken(rest, token);
      if (token.empty()) {
        ctx.ReportLineError("more data are expected");
        return false;
      }
      if (!datum.ReadLineationFields(first, token)) {
        ctx.ReportLineError("error in liniation data with 'ddd dd' format");
        return false;
      }
    } else if (!datum.ReadLineationNotation(token)) {
      ctx.ReportLineError("error in liniation data");
      return false;
    }
    if (options.ProjectionToSurface) {
      if (!ProjectLineationOntoPlane(datum, ctx)) return false;  // notes the misfit too
    } else if (ctx.ChecksMisfit()) {
      ctx.NoteMisfitSine(LineationMisfitSine(datum));
    }
    NextToken(rest, token);
  }

  if (options.SenseData) {
    if (token.size() != 1 ||
        (token[0] != 'N' && token[0] != 'R' && token[0] != 'D' && token[0] != 'S')) {
      ctx.ReportLineError("error in character data");
      return false;
    }
    datum.SetSense(token);
    NextToken(rest, token);
  }

  return ApplyGeometricStage(datum, token, ctx);
}

UntiltingFieldAction UntiltingFieldChanged(std::string_view text) {
  if (const auto value = StrToInt(text)) {
    if (*value >= 1) return {*value, false};
    return {};
  }
  // "30-10" is the difference form and "-" starts a negative number: both silent.
  return {std::nullopt, !text.empty() && text.find('-') == std::string_view::npos};
}

std::string MisfitText(double degrees) {
  std::string text;
  AppendMisfitText(text, degrees);
  return text;
}

void AppendMisfitText(std::string& out, double degrees) {
  out += "lineation ";
  // The angle rounded to tenths as RoundTo does, always with its tenth ("26.0"), so
  // that the warnings of a file line up. An angle of 0 to 90 degrees is a few
  // hundred tenths, written as digits: cheaper than the general conversion.
  // Measured: the digits save 2.3 % of a converter run's instructions on 10,000 lines.
  const double tenths = RoundToInt(degrees * 10);
  if (tenths >= 0 && tenths < 1e9) {
    const auto whole = static_cast<std::int32_t>(tenths);
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, whole / 10).ptr);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + whole % 10));
  } else {
    AppendGeneral(out, RoundTo(degrees, 1));
  }
  out += " degrees off its plane";
}

}  // namespace orvane
