#include "window_memory.h"

#include <QList>

#include "ini_file.h"

namespace orvane::app {

namespace {

constexpr char kSection[] = "Window";
constexpr int kUnset = -1000000;

}  // namespace

WindowMemory ReadWindowMemory(const IniFile& ini) {
  WindowMemory memory;
  const int left = ini.ReadInteger(kSection, "left", kUnset);
  const int top = ini.ReadInteger(kSection, "top", kUnset);
  const int width = ini.ReadInteger(kSection, "width", kUnset);
  const int height = ini.ReadInteger(kSection, "height", kUnset);
  if (left != kUnset && top != kUnset && width > 0 && height > 0) {
    memory.geometry = QRect(left, top, width, height);
  }
  memory.maximized = ini.ReadBool(kSection, "maximized", false);
  memory.folder = QString::fromStdString(ini.ReadString(kSection, "folder", ""));
  return memory;
}

void WriteWindowMemory(IniFile& ini, const WindowMemory& memory) {
  if (memory.geometry) {
    ini.WriteInteger(kSection, "left", memory.geometry->x());
    ini.WriteInteger(kSection, "top", memory.geometry->y());
    ini.WriteInteger(kSection, "width", memory.geometry->width());
    ini.WriteInteger(kSection, "height", memory.geometry->height());
  }
  ini.WriteBool(kSection, "maximized", memory.maximized);
  // A folder name may begin or end in blanks: the quotes keep them. One with a line
  // break cannot be stored in an ini line and is not remembered.
  const std::string folder = memory.folder.toStdString();
  if (!memory.folder.isEmpty() && folder.find_first_of("\r\n") == std::string::npos) {
    ini.WriteString(kSection, "folder", "\"" + folder + "\"");
  }
}

std::optional<QRect> ReachablePlace(const QRect& geometry, const QList<QRect>& screens) {
  constexpr int kGrip = 40;  // pixels of the title bar that must be on a screen
  const QPoint corners[] = {geometry.topLeft() + QPoint(kGrip, 0),
                            geometry.topRight() + QPoint(-kGrip, 0)};
  for (const QRect& screen : screens) {
    for (const QPoint& corner : corners) {
      if (screen.contains(corner)) return geometry;
    }
  }
  return std::nullopt;
}

}  // namespace orvane::app
