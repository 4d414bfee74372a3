// What the desktop program does with its command line once the window is up:
// `orvane FILE` opens the file as File, Open does (the desktop entry's "Open with").
#pragma once

#include <QStringList>

namespace orvane::app {

class TForm1;

// `arguments` are the program's arguments after its name, with Qt's own already
// taken out. One file name (after "--" also one that begins with "-") is opened in
// `window`; anything else is named in a message box and left alone:
// "Orvane opens one field book given by name; left alone: --frobnicate, b.txt".
void OpenFromCommandLine(TForm1& window, const QStringList& arguments);

}  // namespace orvane::app
