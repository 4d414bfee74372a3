#include "site_lines.h"

#include <utility>

#include "text.h"

namespace orvane {

namespace {

// Whether `text` begins with `word` in any letter case.
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (AsciiLower(text[i]) != word[i]) return false;
  }
  return true;
}

}  // namespace

bool MayBeSiteLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlankOrControl(line[i])) ++i;
  return i < line.size() && line[i] == '#';
}

SiteLine ReadSiteLine(std::string_view line) {
  if (!MayBeSiteLine(line)) return {};
  std::string_view rest = Trim(line);
  rest = Trim(rest.substr(1));
  for (const auto& [word, kind] : {std::pair{std::string_view("site"), SiteLineKind::Site},
                                   std::pair{std::string_view("bedding"), SiteLineKind::Bedding}}) {
    if (!StartsWithWord(rest, word)) continue;
    std::string_view after = rest.substr(word.size());
    // The word ends at a ":" or a blank: "# sites 3" is no site line.
    if (after.empty()) return {};
    if (after[0] == ':') {
      after.remove_prefix(1);
    } else if (!IsBlankOrControl(after[0])) {
      return {};
    }
    after = Trim(after);
    if (after.empty()) return {};
    // A bedding is one field: "# bedding 120 30" and the comment an SG2PS bedding row
    // becomes ("# BEDDING: 3 BEDDING 90 10") are no bedding lines.
    if (kind == SiteLineKind::Bedding && after.find_first_of(" \t,") != std::string_view::npos) {
      return {};
    }
    return {kind, after};
  }
  return {};
}

}  // namespace orvane
