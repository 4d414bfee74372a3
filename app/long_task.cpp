#include "long_task.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <exception>

namespace orvane::app {

namespace {

// Shorter steps show no bar: it would only flicker.
constexpr qint64 kQuietMilliseconds = 300;

}  // namespace

LongTask::LongTask(QProgressBar& bar) : bar_(bar) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  clock_.start();
}

LongTask::~LongTask() {
  bar_.hide();
  QGuiApplication::restoreOverrideCursor();
}

bool LongTask::Shown(bool now) {
  if (!now && clock_.elapsed() < kQuietMilliseconds) return false;
  bar_.show();
  return true;
}

void LongTask::Progress(int done, int total) {
  if (!Shown()) return;
  bar_.setRange(0, total);
  bar_.setValue(done);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LongTask::Busy(bool longAhead) {
  if (!Shown(longAhead)) return;
  bar_.setRange(0, 0);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LongTask::RunAside(const std::function<void()>& work) {
  std::exception_ptr failure;
  QThread* thread = QThread::create([&work, &failure] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  QEventLoop loop;
  QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
  QTimer busy;
  QObject::connect(&busy, &QTimer::timeout, &loop, [this] {
    if (!Shown()) return;
    bar_.setRange(0, 0);  // going on, for an unknown time
  });
  busy.start(50);
  thread->start();
  if (!thread->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  thread->wait();
  delete thread;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace orvane::app
