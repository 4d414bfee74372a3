// The options of a run as text, one "key=value" line per option, named by the keys
// of kOptionRows: how the page passes its controls to a run, whatever they are.
//
//   declination=5.5
//   surfaceData=0
//   maxMisfit=12.5
//
// A switch is "1" or "0", a text is the rest of its line, a number is read as
// StrToFloat reads it ("12.5", "2e1"). Lines end at LF, CR LF or a lone CR, so a
// value holds no line break; an empty line is skipped.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "conversion_options.h"

namespace orvane {

// An option text that names no option or gives one a value of another kind;
// what() quotes the line: `unknown option "colour=red"`, `bad value in option
// line "surfaceData=yes"`.
class OptionTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets the member of `row` from its value text. Returns false, leaving `options`
// as it was, when the text is no value of the member's kind.
bool SetOptionValue(const OptionRow& row, std::string_view value, ConversionOptions& options);

// The value text of the member of `row`: "1" or "0", the text itself, the number
// in its shortest form ("20", "12.5").
std::string OptionValue(const OptionRow& row, const ConversionOptions& options);

// `base` with the options `text` names set, in the order of its lines (a key
// given twice: the last wins). Throws OptionTextError for a line that is not
// "key=value" of a row's key, or whose value does not read.
ConversionOptions ReadOptionText(std::string_view text, ConversionOptions base = {});

// Every option, one "key=value\n" line per row of kOptionRows in table order;
// ReadOptionText reads it back into the same options.
std::string OptionText(const ConversionOptions& options);

}  // namespace orvane
