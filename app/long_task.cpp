#include "long_task.h"

#include <QGuiApplication>
#include <QProgressDialog>

namespace orvane::app {

LongTask::LongTask(QWidget* window, QString label) : window_(window), label_(std::move(label)) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

LongTask::~LongTask() {
  dialog_.reset();
  QGuiApplication::restoreOverrideCursor();
}

void LongTask::Progress(int done, int total) {
  if (!dialog_) {
    dialog_ = std::make_unique<QProgressDialog>(label_, QString(), 0, total, window_);
    dialog_->setObjectName(QStringLiteral("Progress"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setCancelButton(nullptr);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
  }
  dialog_->setMaximum(total);
  // A modal progress dialog paints itself (and only takes its own input) here.
  dialog_->setValue(done);
}

}  // namespace orvane::app
