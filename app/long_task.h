// A step that may keep the user waiting (opening or converting a big field book): a
// busy cursor while it lasts and, once it has taken more than a moment, a progress
// bar in the status bar. The window goes on painting meanwhile, but takes no input
// until the step is done (what the user types or clicks is handled afterwards).
#pragma once

#include <QElapsedTimer>
#include <functional>

class QProgressBar;

namespace orvane::app {

class LongTask {
 public:
  // `bar` is shown while the task runs (after the first moment) and hidden at its end.
  explicit LongTask(QProgressBar& bar);
  ~LongTask();
  LongTask(const LongTask&) = delete;
  LongTask& operator=(const LongTask&) = delete;

  // `done` of `total` steps are done: the bar shows it, and the window paints.
  void Progress(int done, int total);
  // What comes next says nothing of its progress: the bar shows that something is
  // going on, at once when `longAhead` says it will take a while, else once the task has
  // taken a moment.
  void Busy(bool longAhead);

  // Runs `work` on another thread and returns when it is done, the bar meanwhile
  // showing that something is going on. `work` must touch no widget. An exception
  // that leaves `work` is thrown again here.
  void RunAside(const std::function<void()>& work);

 private:
  bool Shown(bool now = false);

  QProgressBar& bar_;
  QElapsedTimer clock_;
};

}  // namespace orvane::app
