// The engine's views of the window: the input and output panes and the message box.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

// Lines of the input pane, 0-based, without line breaks.
class InputPane {
 public:
  virtual ~InputPane() = default;
  virtual int LineCount() const = 0;
  virtual std::string LineAt(int i) const = 0;
  // Line i, comment included, becomes red and bold; text typed later stays plain.
  virtual void MarkLineAsError(int i) = 0;
  // Line i becomes black and not bold.
  virtual void MarkLineAsNormal(int i) = 0;
  // Why line i, just marked as an error, could not be read ("error in character data").
  virtual void SetLineMessage(int /*i*/, std::string_view /*message*/) {}
  // Line i converted, but its lineation lay `degrees` off its plane as measured: a
  // tint behind the line, whose characters stay black and plain.
  virtual void MarkLineAsMisfit(int /*i*/, double /*degrees*/) {}

  // Sites (site_lines.h). The site of the lines above any site line: a file's name,
  // or "typed input".
  virtual std::string FirstSite() const { return "typed input"; }
  // For lines translated from another program's file: the site its source gives line
  // i (a spreadsheet's site column, SG2PS LOCATION); empty where it gives none.
  virtual std::string SourceSiteAt(int /*i*/) const { return {}; }
  // The site the run found line i in.
  virtual void SetLineSite(int /*i*/, std::string_view /*site*/) {}
};

// Lines of the output pane, 0-based.
class OutputPane {
 public:
  virtual ~OutputPane() = default;
  virtual void Clear() = 0;
  virtual void AppendLine(std::string_view text) = 0;
  virtual std::string LineAt(int i) const = 0;
  virtual void ReplaceLine(int i, std::string_view text) = 0;
  virtual int LineCount() const = 0;
};

// Shows a text to the user and returns once it has been acknowledged.
using NotifyUser = std::function<void(const std::string&)>;

}  // namespace orvane
