// What the main window remembers between runs besides the stored settings: its size
// and place, and the folder its file dialogs last used. Kept in ORV.ini in a section
// of its own, "Window", so that the settings and lines of other programs stay as
// they are.
#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace orvane {
class IniFile;
}

namespace orvane::app {

struct WindowMemory {
  std::optional<QRect> geometry;  // the window without its frame; none before the first close
  bool maximized = false;
  QString folder;  // empty when no file dialog has been used
};

// Reads the "Window" section; a missing or unreadable size or place gives no
// geometry (the window then opens at its first size, centred).
WindowMemory ReadWindowMemory(const IniFile& ini);

// Writes the "Window" section (keys left, top, width, height, maximized, folder).
void WriteWindowMemory(IniFile& ini, const WindowMemory& memory);

// `geometry` if at least a corner of its top edge (where the title bar is) lies on
// one of `screens` far enough in to be grabbed, so that a window closed on a screen
// that has gone away does not open out of reach; otherwise nothing.
std::optional<QRect> ReachablePlace(const QRect& geometry, const QList<QRect>& screens);

}  // namespace orvane::app
