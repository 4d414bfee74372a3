// Qt's fonts and painting need a GUI application object, but the converter never
// shows anything: while one of these lives there is one, on the "offscreen" platform
// unless QT_QPA_PLATFORM names another, and Qt's own notes ("QStandardPaths:
// XDG_RUNTIME_DIR not set") stay off standard error, which is for the run's messages.
// Where an application object exists already, it does nothing.
#pragma once

#include <QGuiApplication>
#include <cstdlib>
#include <optional>

namespace orvane::cli {

class OffscreenGui {
 public:
  OffscreenGui() {
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    app_.emplace(argc_, argv_);
  }
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  int argc_ = 1;
  char name_[15] = "orvane-convert";
  char* argv_[2] = {name_, nullptr};
  std::optional<QGuiApplication> app_;
};

}  // namespace orvane::cli
