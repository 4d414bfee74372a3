// Field-book lines made by the readers of other programs' files: the numbers, the
// notations and the senses that the engine then reads as it reads typed lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvane {

struct ReaderOptions;

// Appends a number as a plain decimal that the engine's field reader gives back
// bit for bit: the shortest such digits, never an exponent, never "-0".
// 120 -> "120", 45.5 -> "45.5", 1e-7 -> "0.0000001".
void AppendFieldNumber(std::string& out, double value);

// Wraps a computed azimuth into [0, 360): 390 -> 30, -90 -> 270. The engine's
// WrapAzimuth, but for the 360 that it keeps for a tiny negative azimuth: 0 here.
double WrapDegrees(double azimuth);

// The azimuth of one of the 16 compass points, case ignored: "N" 0, "NNE" 22.5,
// "ne" 45, ..., "NNW" 337.5. Nothing for any other text.
std::optional<double> CompassAzimuth(std::string_view letters);

// The smallest angle between two azimuths, 0 to 180.
double AzimuthDistance(double a, double b);

// Of two opposite azimuths (a line's two ends, a plane's two sides), the one a
// compass letter's azimuth lies within 90 degrees of: `first` when it lies nearer
// than 90 degrees to it, `second` when further; nothing at 90 degrees, where the
// letter names neither. The side a dip letter names ("61S") of strike + 90 and
// strike - 90, the strike end a rake letter names ("80E").
std::optional<double> EndOnLetterSide(double first, double second, double letter);

// The azimuth of a quadrant bearing, case ignored: "N45E" 45, "S45E" 135, "S45W" 225,
// "N45W" 315, "N0E" 0. Nothing for any other text, and for an angle above 90.
std::optional<double> QuadrantBearing(std::string_view text);

// A number followed by compass letters, as old tables write a dip with the side it
// dips to ("61S", "61 SW") or a rake with the strike end it is measured from ("80E"):
// the number's text and the letters, which are empty when the text is a plain
// number. Nothing when what follows the number is no compass point ("61X").
struct NumberWithPoint {
  std::string_view number;
  std::string_view letters;
};
std::optional<NumberWithPoint> SplitCompassLetters(std::string_view text);

// The lineation on a plane whose horizontal direction is the azimuth `azimuth` (a
// slickenside azimuth): of the two ends of that line, the one that plunges
// downward; trend and plunge in degrees. Nothing on a vertical plane, where the
// azimuth leaves the plunge unknown.
std::optional<std::pair<double, double>> LineationOfAzimuth(double dipDirection, double dip,
                                                            double azimuth);

// The sense letter of a word or letter as spreadsheets and field apps write it,
// case, blanks, "_" and "-" ignored: "N"/"normal" 'N'; "R"/"reverse"/"thrust"/
// "inverse" 'R'; "D"/"dextral"/"right_lateral"/"right-lateral" 'D';
// "S"/"sinistral"/"left_lateral" 'S'; "low_angle_normal" 'N'. The oblique types
// ("dextral_normal", "sinistral_reverse", ...) give 'o' (see ObliqueSense); 0 for
// anything else.
char SenseOfWord(std::string_view word);

// The letter of an oblique fault type whose lineation makes `rake` degrees (0 to 90)
// with the strike: below 45 the strike-slip letter, else the dip-slip one.
// "dextral_normal" with rake 30 -> 'D', with rake 60 -> 'N'. 0 for a word that is no
// oblique type.
char ObliqueSense(std::string_view word, double rake);

// The angle in degrees (0 to 90) between a lineation and the strike of a plane,
// measured in the plane (the lineation is first projected onto it). Nothing when the
// plane is horizontal or the lineation is perpendicular to it.
std::optional<double> RakeFromStrike(double dipDirection, double dip, double trend, double plunge);

// The engine's rake token "R" + rake + strike-end letter for a rake measured down the
// dip from the strike end of azimuth `endAzimuth` (dipDirection - 90 or + 90) of the
// plane the line also carries. The letter is chosen so that the engine's reading of
// it picks that end, and names the end as closely as a single letter can.
// Plane 120/40, rake 30 from the end 30 -> "R30N".
std::string RakeToken(double dipDirection, double dip, double rake, double endAzimuth);

// One translated line, put together field by field. A field that cannot be
// translated is written as "?", which the engine reports with its usual message for
// that field ("error in surface data", "error in liniation data", "error in character
// data"); the line then carries the record's own text as its comment.
class BookLine {
 public:
  void Plane(double dipDirection, double dip);
  void PlaneUnreadable();
  void Lineation(double trend, double plunge);
  // A rake measured down the dip from the strike end `endAzimuth` of the plane
  // (RakeToken); on a line without a plane, the trend and plunge it stands for.
  void LineationFromRake(double dipDirection, double dip, double rake, double endAzimuth);
  void LineationUnreadable();
  // 'N', 'R', 'D', 'S'; 0 for a sense that is not known (no letter is written).
  void Sense(char letter) { sense_ = letter; }
  void SenseUnreadable() { sense_ = '?'; }
  // The bedding field as the engine reads it ("90/30"), written after the sense.
  void Bedding(std::string_view token) { bedding_.assign(token); }
  // True when a field that the options ask for cannot be translated.
  bool Unreadable(const ReaderOptions& options) const;

  // The line with the fields the options ask for, and " # " + comment when there is
  // one. An unreadable line takes `recordText` as its comment instead, and so does a
  // line that would carry no field (only the sense asked for, and none known): it is
  // "?", a data line that the run reports, never a comment. Line breaks, tabs and
  // other control characters in the comments become blanks.
  std::string Text(const ReaderOptions& options, std::string_view comment,
                   std::string_view recordText) const;

 private:
  std::string plane_ = "?";
  std::string lineation_ = "?";
  std::string lineationWithoutPlane_;
  char sense_ = 0;
  std::string bedding_;
};

// The bedding field of the mean of plane attitudes (each dip direction and dip), as
// the mean of their unit normals turned into one hemisphere, to four decimals:
// a bedding a run untilts about within 0.0001 degrees of the mean. Nothing when the
// normals cancel.
class MeanPlane {
 public:
  void Add(double dipDirection, double dip);
  std::optional<std::string> Token() const;

 private:
  double sum_[3] = {0, 0, 0};
  double first_[3] = {0, 0, 0};
  bool any_ = false;
};

// "# " + text, one line: line breaks and other control characters become blanks.
std::string CommentLine(std::string_view text);

// Joins the non-empty parts with "; ".
void AppendCommentPart(std::string& comment, std::string_view part);

}  // namespace orvane
