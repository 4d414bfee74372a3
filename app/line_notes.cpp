#include "line_notes.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <algorithm>
#include <type_traits>

namespace orvane::app {

namespace {

class LineNote : public QTextBlockUserData {
 public:
  LineNote(LineNoteKind kind, QString text) : kind_(kind), text_(std::move(text)) {}
  LineNoteKind Kind() const { return kind_; }
  const QString& Text() const { return text_; }

 private:
  LineNoteKind kind_;
  QString text_;
};

const LineNote* NoteOf(const QTextBlock& block) {
  return block.isValid() ? static_cast<const LineNote*>(block.userData()) : nullptr;
}

bool HasTint(const QTextBlock& block) {
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    if (it.fragment().charFormat().background().style() != Qt::NoBrush) return true;
  }
  return false;
}

template <typename Pane>
bool SelectLineIn(Pane& pane, int line) {
  const QTextBlock block = pane.document()->findBlockByNumber(line);
  if (line < 0 || !block.isValid()) return false;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  pane.setTextCursor(cursor);
  pane.ensureCursorVisible();
  return true;
}

// The tints of a pane's lines. A tint is a cursor, and a document walks all the
// cursors it has ever held at once (Qt keeps the room they took) for each line
// inserted into it: the tints of the poorly fitting lines of 100,000 faults, all
// made at once, made later texts of the pane take minutes. Only the lines in view,
// and some either side for a step of scrolling, are tinted.
template <typename Pane>
class LineTints : public QObject {
 public:
  static LineTints& Of(Pane& pane) {
    for (QObject* child : pane.children()) {
      if (auto* tints = dynamic_cast<LineTints*>(child)) return *tints;
    }
    return *new LineTints(pane);
  }

  void Set(std::vector<long> lines, const QTextCharFormat& format) {
    lines_ = std::move(lines);
    format_ = format;
    Apply();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The viewport as it was when watching began: the pane may be half destroyed when
    // its viewport's last events come.
    if (watched == viewport_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
      Apply();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr int kMargin = 100;  // lines either side of the view

  explicit LineTints(Pane& pane) : QObject(&pane), pane_(pane), viewport_(pane.viewport()) {
    if constexpr (std::is_same_v<Pane, QPlainTextEdit>) {
      // Its own scrolling moves the scroll bar without a signal.
      connect(&pane, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        if (dy != 0) Apply();
      });
    } else {
      connect(pane.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Apply(); });
    }
    viewport_->installEventFilter(this);
  }

  void Apply() {
    if (lines_.empty() && !shown_) return;
    QList<QTextEdit::ExtraSelection> tints;
    if (!lines_.empty()) {
      // Points inside the document's margin, which is no line.
      const int inset = static_cast<int>(pane_.document()->documentMargin()) + 1;
      const int top = pane_.cursorForPosition(QPoint(inset, inset)).blockNumber();
      const int bottom =
          pane_.cursorForPosition(QPoint(inset, pane_.viewport()->height() - inset)).blockNumber();
      const int first = std::min(top, bottom) - kMargin;
      const int last = std::max(top, bottom) + kMargin;
      const QTextDocument& document = *pane_.document();
      for (auto line = std::lower_bound(lines_.begin(), lines_.end(), long{first} + 1);
           line != lines_.end() && *line <= long{last} + 1; ++line) {
        const QTextBlock block = document.findBlockByNumber(static_cast<int>(*line - 1));
        if (!block.isValid()) break;
        tints.append({QTextCursor(block), format_});
      }
    }
    pane_.setExtraSelections(tints);
    shown_ = !tints.isEmpty();
  }

  Pane& pane_;
  QObject* viewport_;  // the pane's, taken when watching began
  std::vector<long> lines_;
  QTextCharFormat format_;
  bool shown_ = false;
};

}  // namespace

void SetLineNote(QTextBlock block, LineNoteKind kind, const QString& text) {
  block.setUserData(new LineNote(kind, text));
}

void ClearLineNote(QTextBlock block) {
  if (block.userData() != nullptr) block.setUserData(nullptr);
}

QString LineNoteText(const QTextBlock& block, LineNoteKind* kind) {
  const LineNote* note = NoteOf(block);
  if (note == nullptr) return {};
  if (kind != nullptr) *kind = note->Kind();
  return note->Text();
}

QTextCharFormat MisfitTint() {
  QTextCharFormat format;
  format.setBackground(QColor(255, 224, 150));
  return format;
}

QTextCharFormat NoTint() {
  QTextCharFormat format;
  format.setBackground(Qt::NoBrush);
  return format;
}

void ClearLineNotes(QTextDocument& document) {
  QTextCursor cursor(&document);
  bool editing = false;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const LineNote* note = NoteOf(block);
    if (note == nullptr) continue;
    if (note->Kind() == LineNoteKind::Misfit && HasTint(block)) {
      if (!editing) {
        cursor.beginEditBlock();  // one layout for all lines
        editing = true;
      }
      cursor.setPosition(block.position());
      cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
      cursor.mergeCharFormat(NoTint());
    }
    block.setUserData(nullptr);
  }
  if (editing) cursor.endEditBlock();
}

int FindErrorLine(const QTextDocument& document, int from, bool forward) {
  // One step from `from` (which may lie just outside the lines), then on round the
  // end, back to `from` itself at the last.
  const auto step = [&document, forward](const QTextBlock& block) {
    const QTextBlock next = forward ? block.next() : block.previous();
    if (next.isValid()) return next;
    return forward ? document.firstBlock() : document.lastBlock();
  };
  QTextBlock start = document.findBlockByNumber(from);
  if (!start.isValid()) start = forward ? document.lastBlock() : document.firstBlock();
  QTextBlock block = start;
  for (int tried = 0; tried < document.blockCount(); ++tried) {
    block = step(block);
    LineNoteKind kind;
    if (!LineNoteText(block, &kind).isEmpty() && kind == LineNoteKind::Error) {
      return block.blockNumber();
    }
  }
  return -1;
}

bool SelectLine(QTextEdit& pane, int line) {
  return SelectLineIn(pane, line);
}

bool SelectLine(QPlainTextEdit& pane, int line) {
  return SelectLineIn(pane, line);
}

void TintLines(QTextEdit& pane, std::vector<long> lines, const QTextCharFormat& format) {
  LineTints<QTextEdit>::Of(pane).Set(std::move(lines), format);
}

void TintLines(QPlainTextEdit& pane, std::vector<long> lines, const QTextCharFormat& format) {
  LineTints<QPlainTextEdit>::Of(pane).Set(std::move(lines), format);
}

LineNoteTips::LineNoteTips(QTextEdit& pane)
    : QObject(&pane), pane_(pane), viewport_(pane.viewport()) {
  viewport_->installEventFilter(this);
}

QString LineNoteTips::NoteAt(const QPoint& viewportPoint) const {
  const QTextCursor cursor = pane_.cursorForPosition(viewportPoint);
  // Below the last line the nearest position is still on it: only the line's own
  // height counts.
  const QRect line = pane_.cursorRect(cursor);
  if (viewportPoint.y() < line.top() || viewportPoint.y() > line.bottom()) return {};
  return LineNoteText(cursor.block());
}

bool LineNoteTips::eventFilter(QObject* watched, QEvent* event) {
  // The viewport is compared as kept: while the pane is being destroyed, its events
  // still come here, and the pane is no text edit any more.
  if (watched == viewport_ && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString note = NoteAt(help->pos());
    if (note.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), note, pane_.viewport());
    }
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvane::app
