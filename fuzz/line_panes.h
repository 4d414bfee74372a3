// The panes a fuzz target runs lines through: the input's lines held in a vector, and
// the output's lines collected in one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch_run.h"

namespace orvane::fuzz {

class LinesIn : public InputPane {
 public:
  explicit LinesIn(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  int LineCount() const override { return static_cast<int>(lines_.size()); }
  std::string LineAt(int i) const override { return lines_[static_cast<std::size_t>(i)]; }
  void MarkLineAsError(int) override {}
  void MarkLineAsNormal(int) override {}

 private:
  std::vector<std::string> lines_;
};

class LinesOut : public OutputPane {
 public:
  void Clear() override { lines.clear(); }
  void AppendLine(std::string_view text) override { lines.emplace_back(text); }
  std::string LineAt(int i) const override { return lines[static_cast<std::size_t>(i)]; }
  void ReplaceLine(int i, std::string_view text) override {
    lines[static_cast<std::size_t>(i)] = std::string(text);
  }
  int LineCount() const override { return static_cast<int>(lines.size()); }
  std::vector<std::string> lines;
};

}  // namespace orvane::fuzz
