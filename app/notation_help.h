// Help, "Field notations": every notation the program reads, with an example and its
// meaning, the sense letters, the bedding field, the output columns and how the
// stereonet draws the slip; readable offline, beside the main window.
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace orvane::app {

// The help as an HTML page.
QString FieldNotationsHtml();

// A window of its own (not modal), so that it can stay open while the user types.
class NotationHelp : public QDialog {
  Q_OBJECT
 public:
  explicit NotationHelp(QWidget* parent);

  QTextBrowser* Text;
};

}  // namespace orvane::app
