// A step that may keep the user waiting (opening or converting a big field book): a
// busy cursor while it lasts and, when it goes on for more than a moment, a dialog
// with its progress.
#pragma once

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace orvane::app {

class LongTask {
 public:
  LongTask(QWidget* window, QString label);
  ~LongTask();
  LongTask(const LongTask&) = delete;
  LongTask& operator=(const LongTask&) = delete;

  // `done` of `total` steps are done. The first call starts the clock of the
  // progress dialog, which shows itself once the whole task looks like taking
  // longer than half a second; the window takes no input meanwhile.
  void Progress(int done, int total);

 private:
  QWidget* window_;
  QString label_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace orvane::app
