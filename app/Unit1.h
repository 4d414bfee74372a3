// The main window: input and output panes, the Convert button, the declination and
// untilting controls, the save button and the menu.
#pragma once

#include <QMainWindow>
#include <array>
#include <optional>
#include <string>

#include "conversion_options.h"
#include "dialogs.h"
#include "export_as.h"
#include "file_text.h"
#include "format_open.h"
#include "run_status.h"
#include "stereonet_drawing.h"
#include "window_memory.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QDragEnterEvent;
class QDropEvent;

namespace orvane::app {

class ClickableImage;
class TrackBar;
class StereonetView;
class AnalysisView;
class NotationHelp;
class LongTask;
class TForm2;
class TForm3;

// Caption " Orvane", 445 x 351 when first shown, centred, never smaller than
// 300 x 250. A fixed column of controls at the left; the page control with the
// "Input" and "Output" panes takes the rest and grows with the window.
//
// The untilting percentage is shown three ways that keep each other in step: the
// track bar writes its position into Edit2, the five presets move the track bar,
// and a whole number of 1 or more typed into Edit2 moves the track bar (clamped to
// 0..100, so a typed 150 reads 100 afterwards unless the bar already stood there).
// The conversion reads Edit2's text, not the bar.
//
// Around that: a status bar that tells what a run, a save or an opening did, and
// when the Output, Stereonet and Analysis pages no longer match the input and settings
// (their tabs then say "(out of date)"); the reason of each red input line, or the misfit
// of a tinted one, on hover; a double click on a line shows the same line in the
// other page; Next error and Previous error (F8, Shift+F8); Help, "Field notations".
// Open, a drop and closing ask before they drop input typed or changed since it was
// opened or saved. The window reopens at the size and place it had when it was closed.
class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // `options` and `version` are the dialogs the menu opens. They are created after
  // this window, as its children, and are first used when the window is shown.
  TForm1(TForm2& options, TForm3& version);

  // The conversion run behind Convert: the input pane's lines, a snapshot of the
  // options (switches from the options dialog, texts from Edit1 and Edit2) and the
  // output pane. Enables SpeedButton1 when the run reaches its end. Throws
  // RunStopped when the run stops at a line; the output so far stays.
  void ConvertAllLines();

  // The options as a run, or a save, would take them now.
  orvane::ConversionOptions Options() const;

  // Controls, named as in the window (also their object names).
  QPushButton* Button2;       // "Convert"; Enter in the column's controls presses it
  QToolButton* SpeedButton1;  // save; enabled when a run completes
  QLabel* Label2;             // declination caption
  QLineEdit* Edit1;           // declination in degrees, positive to the west
  QLabel* Label7;             // "degree(s)"
  ClickableImage* Image1;     // presets 0 %, 25 %, 50 %, 75 %, 100 %
  ClickableImage* Image2;
  ClickableImage* Image3;
  ClickableImage* Image4;
  ClickableImage* Image5;
  TrackBar* TrackBar1;  // untilting percentage, 0..100
  QLabel* Label3;       // "Untilting :"
  QLineEdit* Edit2;     // untilting percentage as text: what a run reads
  QLabel* Label4;       // "%"
  QTabWidget* PageControl1;
  QWidget* TabSheet1;         // "Input"
  QWidget* TabSheet2;         // "Output"
  QTextEdit* RichEdit1;       // input pane, rich text: bad lines are red and bold
  QPlainTextEdit* RichEdit2;  // output pane, plain text, editable
  QWidget* TabSheet3;         // "Stereonet": the converted lines of the last completed run
  StereonetView* Stereonet1;
  QWidget* TabSheet4;  // "Analysis": the stress analysis of that run, site by site
  AnalysisView* Analysis1;
  QMenu* File1;  // "&File"
  QAction* Open1;
  QAction* Save1;
  QAction* ExportAs1;   // "Export as...": CSV, TectonicsFP, SG2PS or fault data file
  QAction* ExportNet1;  // "Export stereonet..."
  QAction* N1;          // separator
  QAction* Exit1;
  QMenu* Run1;               // "&Convert"
  QAction* Convert1;         // "&Convert": F5, Ctrl+Return
  QAction* NextError1;       // "&Next error": F8
  QAction* PreviousError1;   // "&Previous error": Shift+F8
  QAction* Options1;         // "&Options", acts at once
  QMenu* Help1;              // "&Help"
  QAction* FieldNotations1;  // "&Field notations": F1
  QAction* Version1;
  QStatusBar* StatusBar1;
  QLabel* StaleLabel1;         // in the status bar: what changed since the last run
  QProgressBar* ProgressBar1;  // in the status bar while a long step goes on
  QLabel* SiteLabel1;          // in the status bar: the site of the input line at the caret

 public slots:
  void Button2Click();
  void SpeedButton1Click();
  void Edit1Change();
  void Edit2Change();
  void TrackBar1Change();
  void Image1Click();
  void Image2Click();
  void Image3Click();
  void Image4Click();
  void Image5Click();
  void Open1Click();
  void Save1Click();
  void Exit1Click();
  void Options1Click();
  void Version1Click();
  void ExportNet1Click();
  void ExportAs1Click();
  void NextError1Click();
  void PreviousError1Click();
  void FieldNotations1Click();

 public:
  // Replaces the input pane with the file's text, as Open and a drop do: caption
  // = the full path, page "Input", save button disabled. A spreadsheet, StraboSpot,
  // TectonicsFP or SG2PS file shows as its field-book lines, and the caption adds how
  // many records it held in which format; a spreadsheet whose senses are numbers of
  // no known convention asks the user what they mean. False, with an error box naming
  // the file and nothing changed, when the file cannot be read or its reader stops
  // (without a box when the user cancels the question).
  bool LoadInputFile(const QString& path);
  // The settings file the window reads when shown and writes when closed.
  static void SetSettingsPathForTesting(const QString& path);

  // The message of the status bar.
  QString StatusText() const;
  // What the status bar says of the site of the caret's input line: "Site: North
  // quarry", as the last run found it; empty when there has been no run of the input
  // as it is now.
  QString SiteText() const;
  // Shows line `line` (0-based) of the Input or the Output page, selected.
  void ShowInputLine(int line);
  void ShowOutputLine(int line);

  // The size, place and folder kept in ORV.ini: taken when the settings are
  // loaded (a place off every screen is ignored), given when they are saved.
  void RestoreWindowMemory(const WindowMemory& memory);
  WindowMemory CurrentWindowMemory() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormShow();
  void FormClose();
  void BuildColumn(QWidget* column);
  void BuildConvertButtons(QWidget* column);
  void BuildDeclinationField(QWidget* column);
  QWidget* BuildUntiltingControls(QWidget* column);  // returns the row of preset markers
  void LayOutColumn(QWidget* column, QWidget* presets);
  void ConnectColumn();
  void BuildPages();
  void BuildMenu();
  void PlacePresetMarkers();
  void NotifyUser(const std::string& text);

  void BuildStatusBar();
  void AddToolTips();
  void WatchForChanges();
  void InputTextChanged();

  bool ReadInputFile(const QString& path, SenseCodes codes, char namedSense, OpenedInput* opened,
                     OpenFailure* failure);
  void ShowInput(const DecodedFile& file, const QString& path);
  void ShowStatus(const QString& text);
  void ShowFreshness();
  // With the Analysis page shown, a run of up to 1,000 faults whose
  // untilting alone has changed is converted again at once, the faults left out kept.
  void FollowUntilting();
  void ShowSite();
  // The fault of a line of the run (0-based), emphasised on the Stereonet and Analysis pages.
  void EmphasiseLine(int line);
  QString FirstSite() const;
  void MoveToError(bool forward);
  QStringList OutputLines() const;
  // The lines of the Output page as records: the last run's, or, once the page has been
  // edited, its text read back.
  const RunRecords& OutputRecords();
  // The options a writer takes for the Output page: the current ones, the numbers
  // written as the run that made the lines wrote them.
  WriteOptions OutputWriteOptions() const;
  // Save: false when cancelled or failed.
  bool SaveOutput();
  // After the output was written (Save, Export as): when it is the result of the
  // input as it is now, the input counts as saved.
  void OutputSaved();
  // Before Open, a drop or closing replaces or drops the input: true when nothing
  // unsaved would be lost, or the user saved it (converting it first where the output
  // is not of it) or chose to discard it.
  bool MayDiscardInput();
  std::optional<QString> AskSavePath();
  // A file dialog that starts at the last name of its kind (else the last folder of
  // any), and remembers the name chosen, the filter entry (where `lastFilter` is
  // given) and the folder.
  std::optional<QString> AskFileNameRemembered(FileDialogKind kind, const QString& filter,
                                               QString& lastName, QString* lastFilter = nullptr);
  QString DialogStart(const QString& lastName) const;
  void RememberFolder(const QString& chosen);
  QString SettingsPath() const;

  TForm2& options_;
  TForm3& version_;
  std::array<ClickableImage*, 5> presets_{};
  bool shown_ = false;
  TextEncoding inputEncoding_ = TextEncoding::Utf8;  // the last opened file's: Save writes in it
  QString lastOpenName_;
  QString lastSaveName_;
  QString lastNetName_;
  QString lastNetFilter_;
  QString inputPath_;  // the file the input was loaded from; empty when typed
  // The input was typed or changed since it was opened, or since the output of a run
  // of it was saved (Save, Export as): closing, Open and a drop ask first.
  bool inputUnsaved_ = false;
  ExportChoice lastExport_;  // the name and format last exported
  QString lastFolder_;       // where the last file dialog was answered
  RunFreshness freshness_;
  RunRecords runRecords_;            // of the lines the last run put into the Output page
  bool runOneDecimal_ = false;       // whether that run wrote one decimal
  bool outputEdited_ = false;        // the Output page changed since that run
  RunRecords editedRecords_;         // the Output page read back, once edited
  bool followingUntilting_ = false;  // FollowUntilting's run
  bool marking_ = false;             // the program, not the user, is changing the input's formats
  NotationHelp* notationHelp_ = nullptr;
  // The sites a translated file's lines carry as their block state (OpenedInput), the
  // first the file's own; empty for a field book.
  QStringList sourceSiteNames_;
  // For a text translated from another format, as long as it is not edited: the line of
  // the file each of its lines came from (TranslatedBook::sourceLines), by which the
  // Analysis page numbers faults as the converter does.
  std::vector<long> sourceLines_;
  QStringList runSites_;  // the site of each input line in the last completed run
};

// The main window of the running program; created first at start-up.
extern TForm1* Form1;

}  // namespace orvane::app
