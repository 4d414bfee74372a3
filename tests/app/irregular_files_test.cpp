// What the window does with what is not a field book it can show: a named pipe, a
// device or a folder as the file opened or as ORV.ini, a file too large for the
// window, a settings file over 1 MiB, and memory that runs out in a handler. Each
// is told at once in a box and the window goes on as it was. A case that waits
// instead would hang: ctest's time limit fails it.
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <new>

#include "dialogs.h"
#include "program_fixture.h"

using namespace orvane::app;
using namespace orvane::app::testing;

namespace {

void MakePipe(const QString& path) {
  QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void MakeSparse(const QString& path, qint64 size) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QVERIFY(file.resize(size));
}

}  // namespace

class SpecialFilesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString Path(const char* name) const { return dir_.filePath(name); }

 private slots:
  void openingWhatTheWindowCannotShow() {
    MakePipe(Path("pipe.txt"));
    MakeSparse(Path("large.txt"), (qint64{64} << 20) + 1);
    WriteAll(Path("site.rgf"), "DATATYPE\tDIP_DIR\tDIP\nSTRIACLINE\t120\t30\n");
    MakePipe(Path("site.set"));
    const struct {
      QString path;
      QString message;
    } cases[] = {
        {Path("pipe.txt"), "Cannot read \"%1\": a named pipe, not a regular file"},
        {"/dev/zero", "Cannot read \"%1\": a device, not a regular file"},
        {dir_.path(), "Cannot read \"%1\": Is a directory"},
        {Path("large.txt"),
         "Cannot read \"%1\": larger than 64 MiB, the most the window opens; convert it "
         "with orvane-convert"},
        // The ".set" beside says how the strikes are written: unknown, nothing opens.
        {Path("site.rgf"),
         "Cannot read \"" + Path("site.set") + "\": a named pipe, not a regular file"},
    };
    Program p(dir_.filePath("ORV.ini"));
    TForm1& w = *p.form1;
    p.Type("120 30 45 20 N");
    for (const auto& c : cases) {
      p.errors.clear();
      QVERIFY(!w.LoadInputFile(c.path));
      QCOMPARE(p.errors, QStringList{c.message.arg(c.path)});
      QCOMPARE(w.RichEdit1->toPlainText(), QString("120 30 45 20 N"));
    }
  }

  void settingsFileThatIsNoFile() {
    // Told at start; the window starts with the defaults and leaves the file alone
    // (closing tells again that it cannot be written back).
    MakePipe(Path("pipe.ini"));
    MakeSparse(Path("large.ini"), (qint64{1} << 20) + 1);
    const struct {
      QString path;
      QString reason;
    } cases[] = {
        {Path("pipe.ini"), "a named pipe, not a regular file"},
        {Path("large.ini"), "larger than 1 MiB, too large for a settings file"},
    };
    for (const auto& c : cases) {
      const QFileInfo before(c.path);
      {
        Program p(c.path);
        QCOMPARE(p.errors, QStringList{"cannot read '" + c.path + "': " + c.reason});
        QCOMPARE(p.form1->Edit1->text(), QString("0"));
        p.errors.clear();
        p.form1->close();
        QCOMPARE(p.errors, QStringList{"cannot read '" + c.path + "': " + c.reason});
      }
      const QFileInfo after(c.path);
      QCOMPARE(after.isFile(), before.isFile());
      QCOMPARE(after.size(), before.size());
    }
  }

  void memoryThatRunsOutInAHandler() {
    Program p(dir_.filePath("ORV.ini"));
    RunHandler(p.form1, [] { throw std::bad_alloc(); });
    QCOMPARE(p.errors, QStringList{kOutOfMemoryMessage});
  }
};

QTEST_MAIN(SpecialFilesTest)
#include "irregular_files_test.moc"
