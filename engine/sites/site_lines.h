// Sites in a field book: a comment-only line "# site NAME" starts a site for the lines
// below it, and "# bedding ATTITUDE" sets the bedding of the site it stands in.
//
//   # site North quarry
//   # bedding N10E30E
//   120 30 45 20 N          <- site "North quarry", untilted about N10E30E
//   200 60 250 40 D N5E20E  <- its own bedding field wins
//
// Both are comment lines like any other: the run copies them unchanged.
#pragma once

#include <string_view>

namespace orvane {

// The site of the lines above any site line of typed text; a file's is its name.
inline constexpr std::string_view kTypedInputSite = "typed input";

enum class SiteLineKind { None, Site, Bedding };

struct SiteLine {
  SiteLineKind kind = SiteLineKind::None;
  std::string_view text;  // the site's name, or the bedding as written
};

// What a line says of sites. A site or bedding line is a comment-only line (blanks
// before the "#" allowed): "#", blanks, the word "site" or "bedding" in any letter
// case, an optional ":", and a text that is not empty once trimmed, for a bedding one
// field (no blank, comma or tab):
//   "# site North quarry" -> {Site, "North quarry"}, "#SITE: 3" -> {Site, "3"},
//   "  # Bedding: 90/30" -> {Bedding, "90/30"}.
// Not one: "# sites 3", "# site", "# site:", "120 30 45 20 N # site 3",
// "# bedding 120 30". The bedding's field is not read here: a run reads it where a
// line needs it, and one it cannot read makes that line an error line.
SiteLine ReadSiteLine(std::string_view line);

// True when a line may be a site or bedding line: its first byte that is not blank
// is "#". Cheap, for readers that look at every line.
bool MayBeSiteLine(std::string_view line);

}  // namespace orvane
