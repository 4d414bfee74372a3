// The switches and texts that one conversion run reads, and the one table of them.
//
// kOptionRows has a row per member of ConversionOptions: its key, the converter's
// option that sets it, its --help text, the caption and place of its check box in
// the window's Options dialog and the page, how the window's status bar names a
// change of it, and whether a run reads it at all. The stored settings
// (kStoredSettings, settings_file.h) name the member each feeds, and so its row.
// A new option is a member here and a row below: the converter offers its flag,
// the dialog and the page make its check box (a switch with a caption), the page
// passes it by its key (option_text.h), and the staleness checks compare whole
// options with ==, so they see it without being told.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace orvane {

struct ConversionOptions {
  bool SurfaceData = true;            // every data line begins with a plane field
  bool LineationData = true;          // a lineation field follows; output has trend and plunge
  bool SenseData = true;              // a one-letter sense field follows; output has the letter
  bool ProjectionToSurface = true;    // project the lineation onto its plane
  bool OneDecimal = false;            // one decimal instead of integers
  bool RemoveComment = true;          // read by the file writers only: drop lines starting with "#"
  std::string DeclinationText = "0";  // degrees, positive to the west
  std::string UntiltingText = "0";    // percentage of the bedding dip to rotate back
  // Degrees: a lineation further than this off its plane as measured is reported
  // (a field error, not an unreadable line); 0 reports none.
  double MaxMisfit = 20;

  bool operator==(const ConversionOptions&) const = default;
};

// A member of ConversionOptions, of any of its types.
using OptionField = std::variant<bool ConversionOptions::*, std::string ConversionOptions::*,
                                 double ConversionOptions::*>;

// Where a switch's check box stands in the window's Options dialog and in the
// page's options: under "Input Data" or "Output Format"; None for an option
// without a check box (texts, numbers).
enum class OptionPlace { None, InputData, OutputFormat };

struct OptionRow {
  OptionField Field = {};
  // The option's name in option text ("surfaceData=0") and in the page's
  // controls and script: the member's name, without "Text" for the two texts.
  std::string_view Key = {};
  // The converter's long option without its dashes ("declination" for
  // --declination), and the name of its value in --help ("TEXT"), empty for a switch.
  std::string_view Flag = {};
  std::string_view Argument = {};
  // A switch's flag sets the member to this value.
  bool FlagSets = false;
  // The converter's --help text, its lines apart by "\n".
  std::string_view Help = {};
  // The caption of a switch's check box, and where the box stands.
  std::string_view Caption = {};
  OptionPlace Place = OptionPlace::None;
  // What the window's status bar says changed when this differs from the last
  // run's: "the declination"; empty for "the options".
  std::string_view Change = {};
  // False for an option only the file writers read: a change of it leaves a run's
  // output as it is.
  bool ReadByRun = true;
};

inline constexpr std::array kOptionRows = {
    OptionRow{.Field = &ConversionOptions::DeclinationText,
              .Key = "declination",
              .Flag = "declination",
              .Argument = "TEXT",
              .Help = "magnetic declination in degrees, positive to the west (default 0)",
              .Change = "the declination"},
    OptionRow{.Field = &ConversionOptions::UntiltingText,
              .Key = "untilting",
              .Flag = "untilting",
              .Argument = "TEXT",
              .Help = "untilting percentage of the bedding dip (default 0)",
              .Change = "the untilting"},
    OptionRow{.Field = &ConversionOptions::SurfaceData,
              .Key = "surfaceData",
              .Flag = "no-surface",
              .Help = "lines carry no plane field",
              .Caption = "surface data",
              .Place = OptionPlace::InputData},
    OptionRow{.Field = &ConversionOptions::LineationData,
              .Key = "lineationData",
              .Flag = "no-lineation",
              .Help = "lines carry no lineation field",
              .Caption = "liniation data",
              .Place = OptionPlace::InputData},
    OptionRow{.Field = &ConversionOptions::SenseData,
              .Key = "senseData",
              .Flag = "no-sense",
              .Help = "lines carry no sense letter",
              .Caption = "character data",
              .Place = OptionPlace::InputData},
    OptionRow{.Field = &ConversionOptions::ProjectionToSurface,
              .Key = "projectionToSurface",
              .Flag = "no-projection",
              .Help = "do not project the lineation onto its plane",
              .Caption = "Orthogonal projection of lineation data onto surface data",
              .Place = OptionPlace::OutputFormat},
    OptionRow{.Field = &ConversionOptions::MaxMisfit,
              .Key = "maxMisfit",
              .Flag = "max-misfit",
              .Argument = "DEGREES",
              .Help = "warn of a lineation more than DEGREES off its plane\n"
                      "(default 20; 0 warns of none)"},
    // Shown as the pair of format buttons "123" and "123.4", made by hand.
    OptionRow{.Field = &ConversionOptions::OneDecimal,
              .Key = "oneDecimal",
              .Flag = "decimal",
              .FlagSets = true,
              .Help = "write one decimal instead of integers"},
    OptionRow{.Field = &ConversionOptions::RemoveComment,
              .Key = "removeComment",
              .Flag = "keep-comments",
              .Help = "keep lines beginning with \"#\" in fdt and fpl files",
              .Caption = "Remove comment line",
              .Place = OptionPlace::OutputFormat,
              .ReadByRun = false},
};

// The row of `field`. Throws std::out_of_range for a member no row names (at
// compile time when evaluated there).
constexpr const OptionRow& OptionOf(OptionField field) {
  for (const OptionRow& row : kOptionRows) {
    if (row.Field == field) return row;
  }
  throw std::out_of_range("no option row for this member");
}

// Whether `a` and `b` agree in the member of `row`.
inline bool SameOption(const OptionRow& row, const ConversionOptions& a,
                       const ConversionOptions& b) {
  return std::visit([&](auto member) { return a.*member == b.*member; }, row.Field);
}

// Copies the member of `row` from `from` into `to`.
inline void CopyOption(const OptionRow& row, const ConversionOptions& from, ConversionOptions& to) {
  std::visit([&](auto member) { to.*member = from.*member; }, row.Field);
}

}  // namespace orvane
