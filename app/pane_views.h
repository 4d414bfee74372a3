// The engine's views of the two panes of the main window.
//
// A pane holds lines; a final line break does not start another line, so "a\nb\n"
// and "a\nb" are both the two lines "a" and "b", and an empty pane has no lines.
// Both views batch their edits so that a run over 100,000 lines stays fast: the
// input view applies all marks in one edit block, the output view collects lines
// and puts them into the widget in one go. Finish() (or the destructor) ends the
// batch; the widgets show the changes only from then on.
#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "panes.h"

class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

namespace orvane::app {

// The number of lines of a pane's document, as counted above.
int PaneLineCount(const QTextDocument& document);

// The input pane: lines of a rich-text edit, with error marks (red, bold).
class RichEditInputPane : public orvane::InputPane {
 public:
  explicit RichEditInputPane(QTextEdit& edit);
  ~RichEditInputPane() override;
  RichEditInputPane(const RichEditInputPane&) = delete;
  RichEditInputPane& operator=(const RichEditInputPane&) = delete;

  int LineCount() const override;
  // Line i as UTF-8, without its line break.
  std::string LineAt(int i) const override;
  // All characters of line i become red (255, 0, 0) and bold. Text typed at the caret
  // after Finish() is black and plain again.
  void MarkLineAsError(int i) override;
  // All characters of line i become black (0, 0, 0), not bold and untinted, and the
  // line loses its note (line_notes.h).
  void MarkLineAsNormal(int i) override;
  // Line i gets its message as its note.
  void SetLineMessage(int i, std::string_view message) override;
  // Line i is tinted (MisfitTint) and gets "lineation 23.4 degrees off its plane" as
  // its note.
  void MarkLineAsMisfit(int i, double degrees) override;

  // The site of the lines above any site line, and the names of the sites that the
  // lines of a translated file carry as their block state (an index into `names`; -1
  // for none), which the run enters.
  void SetSites(QString firstSite, const QStringList* sourceSiteNames);
  std::string FirstSite() const override;
  std::string SourceSiteAt(int i) const override;
  // Collected into LineSites().
  void SetLineSite(int i, std::string_view site) override;
  // The site of each line the run has told, in order.
  const QStringList& LineSites() const { return lineSites_; }

  // Ends the batch of marks. Called by the destructor; harmless twice.
  void Finish();

  // Called now and then as the lines are read, with the number read so far and
  // the number of lines, for a progress display.
  void SetProgress(std::function<void(int done, int total)> progress);

 private:
  QTextBlock BlockAt(int i) const;
  void Mark(int i, const QTextCharFormat& format);

  QTextEdit& edit_;
  QTextDocument& document_;
  int lineCount_;
  QTextCursor cursor_;
  bool inEditBlock_ = false;
  bool markedErrors_ = false;
  std::function<void(int, int)> progress_;
  QString firstSite_ = QStringLiteral("typed input");
  const QStringList* sourceSiteNames_ = nullptr;
  QStringList lineSites_;
  std::string lastSite_;  // the last line's site, whose QString the next may share
  // The runs walk the lines in order: the last block found is the next one's start.
  mutable QTextBlock lastBlock_;
  mutable int lastIndex_ = -1;
};

// The output pane: lines of a plain-text edit.
class PlainTextOutputPane : public orvane::OutputPane {
 public:
  explicit PlainTextOutputPane(QPlainTextEdit& edit);
  ~PlainTextOutputPane() override;
  PlainTextOutputPane(const PlainTextOutputPane&) = delete;
  PlainTextOutputPane& operator=(const PlainTextOutputPane&) = delete;

  void Clear() override;
  void AppendLine(std::string_view text) override;
  // Line i; throws std::out_of_range for a line that does not exist.
  std::string LineAt(int i) const override;
  // Throws std::out_of_range for a line that does not exist.
  void ReplaceLine(int i, std::string_view text) override;
  int LineCount() const override;

  // Puts the collected lines into the widget, each followed by a line break. Called
  // by the destructor; does nothing when the lines have not changed.
  void Finish();

 private:
  void Load() const;

  QPlainTextEdit& edit_;
  // The widget's lines are copied only when a reading or changing call comes
  // before Clear(); a conversion run clears first and so never copies.
  mutable std::vector<std::string> lines_;
  mutable bool loaded_ = false;
  bool changed_ = false;
};

}  // namespace orvane::app
