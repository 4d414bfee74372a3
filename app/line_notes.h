// What a run found out about single lines of the Input page, kept with each line
// (it moves with the line while the text is edited): why a red line could not be
// read, or how far a converted line's lineation lay off its plane. Shown when the
// mouse rests on the line; the error lines are what Next error and Previous error
// move through. And moving to a line of either page.
#pragma once

#include <QObject>
#include <QString>
#include <QTextBlock>
#include <vector>

class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

namespace orvane::app {

enum class LineNoteKind { Error, Misfit };

// Attaches a note to a line, replacing any it had.
void SetLineNote(QTextBlock block, LineNoteKind kind, const QString& text);
// Removes the note of a line.
void ClearLineNote(QTextBlock block);
// The note's text; empty when the line has none. `kind`, when given, receives its kind.
QString LineNoteText(const QTextBlock& block, LineNoteKind* kind = nullptr);

// Removes every note of the document and the misfit tints, in one edit block.
void ClearLineNotes(QTextDocument& document);

// The character format that tints a misfit line: a pale amber behind the characters,
// which stay as they are.
QTextCharFormat MisfitTint();
// The same property cleared.
QTextCharFormat NoTint();

// The number of the next line after `from` (or before it, going back) that carries
// an error note, going round the end of the document; -1 when there is none.
// `from` may be -1 (before the first line) or the line count.
int FindErrorLine(const QTextDocument& document, int from, bool forward);

// Moves the caret to the start of line `line` (0-based) and selects the line, making
// it visible. False, with nothing changed, when the pane has no such line.
bool SelectLine(QTextEdit& pane, int line);
bool SelectLine(QPlainTextEdit& pane, int line);

// Tints whole lines (1-based `lines`, ascending) of a pane with `format`, as extra
// selections, replacing its earlier tints; none once `lines` is empty. Only the lines
// in view and some either side hold a tint at any time, the others theirs when
// scrolled into view.
void TintLines(QTextEdit& pane, std::vector<long> lines, const QTextCharFormat& format);
void TintLines(QPlainTextEdit& pane, std::vector<long> lines, const QTextCharFormat& format);

// Shows the note of the line under the mouse as a tool tip in the pane it filters
// (installed on the input pane's viewport).
class LineNoteTips : public QObject {
  Q_OBJECT
 public:
  explicit LineNoteTips(QTextEdit& pane);

  // The note under a point of the viewport; empty where there is none.
  QString NoteAt(const QPoint& viewportPoint) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTextEdit& pane_;
  QObject* viewport_;
};

}  // namespace orvane::app
