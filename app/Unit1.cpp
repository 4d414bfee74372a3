/*
 * Builds and runs the main window: a fixed-width column of controls (Convert, save, declination
 * field, untilting slider with preset markers) sits beside four tabbed pages for the input text,
 * the output text, the stereonet and the analysis, with menus and a status bar around them.
 * Convert merges the options dialog's switches with the two fields, converts every input line into
 * the output pane, and then hands the recorded lines to the stereonet and analysis views. A
 * freshness tracker compares the current input and options with the last completed run and marks
 * the result tabs out of date. Opening, dropping and closing all go through MayDiscardInput, which
 * can force a run and a save before the input is replaced. Settings load on the first show and are
 * saved on close.
 */
#include "Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "Unit2.h"
#include "VersionForm.h"
#include "analysis_view.h"
#include "batch_run.h"
#include "controls.h"
#include "dialogs.h"
#include "file_types.h"
#include "format_open.h"
#include "line_conversion.h"
#include "line_notes.h"
#include "long_task.h"
#include "notation_help.h"
#include "numbers.h"
#include "pane_views.h"
#include "settings_io.h"
#include "stereonet_view.h"
#include "text.h"
#include "writers.h"

namespace orvane::app {

// Global handle to the main window; it starts out null.
TForm1* Form1 = nullptr;

namespace {

// Tabs with two thirds of the style's room beside their names, so that the four pages'
// tabs fit beside the column of controls at the window's first width.
class CompactTabs final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Narrows only the horizontal space of tab labels; every other metric passes through. Integer
  // division truncates, so a style value of 12 becomes 8 and a value of 10 becomes 6.
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? value * 2 / 3 : value;
  }
};

// A function-local static, built on first use, holds the settings path set by
// SetSettingsPathForTesting. An empty value means SettingsPath falls back to SettingsFilePath.
QString& SettingsPathOverride() {
  static QString path;
  return path;
}

// Suffix appended to the Output, Stereonet and Analysis tab names whenever ShowFreshness finds
// changes since the last run; the Input tab never gets it.
const QString kOutOfDate = QStringLiteral(" (out of date)");

}  // namespace

// The dialogs are held by reference, so they must outlive the window. The build order matters: the
// pages must exist before WatchForChanges connects to their documents, and the status bar's
// StaleLabel1 must exist before any ShowFreshness call.
TForm1::TForm1(TForm2& options, TForm3& version) : options_(options), version_(version) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral(" Orvane"));
  setWindowIcon(ApplicationIcon());
  // RestoreWindowMemory enlarges a remembered size to at least this minimum.
  setMinimumSize(300, 250);

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  auto* column = new QWidget(central);
  // The column's children are sized to fit inside these 160 px: the 153 px button, the 156 px
  // label and the 150 px track bar.
  column->setFixedWidth(160);
  BuildColumn(column);
  layout->addWidget(column);
  BuildPages();
  // Stretch factor 1 gives all extra width to the pages, while the column keeps its fixed width.
  layout->addWidget(PageControl1, 1);
  setCentralWidget(central);
  BuildMenu();
  BuildStatusBar();
  AddToolTips();
  WatchForChanges();
}

// Widgets are created first, because the layout and the signal connections both need every one of
// them, including the presets_ markers.
void TForm1::BuildColumn(QWidget* column) {
  BuildConvertButtons(column);
  BuildDeclinationField(column);
  QWidget* presets = BuildUntiltingControls(column);
  LayOutColumn(column, presets);
  ConnectColumn();
}

void TForm1::BuildConvertButtons(QWidget* column) {
  Button2 = Named<QPushButton>("Button2", QStringLiteral("Convert"), column);
  // The 153 px width is reused in LayOutColumn to place the save button under the button's right
  // end.
  Button2->setFixedSize(153, 65);
  QFont bigger = Button2->font();
  bigger.setPointSizeF(bigger.pointSizeF() + 2);
  bigger.setBold(true);
  Button2->setFont(bigger);

  SpeedButton1 = Named<QToolButton>("SpeedButton1", column);
  SpeedButton1->setFixedSize(23, 22);
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setToolTip(QStringLiteral("Save the output"));
  QIcon diskette;
  diskette.addPixmap(RenderPicture(QStringLiteral("diskette"), QSize(16, 16), devicePixelRatioF()),
                     QIcon::Normal);
  diskette.addPixmap(
      RenderPicture(QStringLiteral("diskette-disabled"), QSize(16, 16), devicePixelRatioF()),
      QIcon::Disabled);
  SpeedButton1->setIcon(diskette);
  // Save stays disabled until a run completes; ConvertAllLines enables it, and ShowInput disables
  // it again for new input.
  SpeedButton1->setEnabled(false);
}

void TForm1::BuildDeclinationField(QWidget* column) {
  Label2 = Named<QLabel>(
      "Label2", QStringLiteral("Correction of Magnetic Declination (positive in west) :"), column);
  Label2->setWordWrap(true);
  Label2->setFixedWidth(156);
  Edit1 = Named<QLineEdit>("Edit1", QStringLiteral("0"), column);
  Edit1->setFixedWidth(33);
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  Label7 = Named<QLabel>("Label7", QStringLiteral("degree(s)"), column);
}

QWidget* TForm1::BuildUntiltingControls(QWidget* column) {
  // The preset markers stand over the track bar's positions 0, 25, 50, 75 and 100.
  auto* markers = new QWidget(column);
  markers->setObjectName(QStringLiteral("PresetRow"));
  // The row is 15 px high. PlacePresetMarkers later aligns each marker's bottom edge with that
  // height.
  markers->setFixedSize(150, 15);
  const char* names[] = {"Image1", "Image2", "Image3", "Image4", "Image5"};
  const char* hints[] = {"0%", "25%", "50%", "75%", "100%"};
  for (int i = 0; i < 5; ++i) {
    auto* image = Named<ClickableImage>(names[i], markers);
    // Even indexes (the 0%, 50% and 100% markers) get the larger 15x14 picture, and odd indexes
    // get 11x10.
    const QSize size = (i % 2 == 0) ? QSize(15, 14) : QSize(11, 10);
    image->setFixedSize(size);
    image->setPixmap(RenderPicture(QStringLiteral("marker"), size, devicePixelRatioF()));
    image->setToolTip(QString::fromLatin1(hints[i]));
    image->setCursor(Qt::PointingHandCursor);
    image->setAttribute(Qt::WA_TranslucentBackground);
    // The array keeps the markers in slider order, so PlacePresetMarkers can loop over them by
    // index.
    presets_[static_cast<std::size_t>(i)] = image;
  }
  Image1 = presets_[0];
  Image2 = presets_[1];
  Image3 = presets_[2];
  Image4 = presets_[3];
  Image5 = presets_[4];
  TrackBar1 = Named<TrackBar>("TrackBar1", column);
  TrackBar1->setRange(0, 100);
  TrackBar1->setValue(0);
  TrackBar1->setFixedSize(150, 45);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  // The interval stays 0 until FormShow sets it to 10 on the first show.
  TrackBar1->setTickInterval(0);

  Label3 = Named<QLabel>("Label3", QStringLiteral("Untilting :"), column);
  Edit2 = Named<QLineEdit>("Edit2", QStringLiteral("0"), column);
  Edit2->setFixedWidth(49);
  Label4 = Named<QLabel>("Label4", QStringLiteral("%"), column);
  return markers;
}

void TForm1::LayOutColumn(QWidget* column, QWidget* presets) {
  // Each row ends in a stretch, so its widgets stay packed to the left at their fixed widths.
  const auto row = [](std::initializer_list<QWidget*> widgets) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) line->addWidget(widget);
    line->addStretch(1);
    return line;
  };
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(4);
  v->addWidget(Button2);
  auto* saveRow = row({SpeedButton1});
  saveRow->insertSpacing(0, 153 - 23);  // the diskette right below Convert's right end
  v->addLayout(saveRow);
  v->addSpacing(6);
  v->addWidget(Label2);
  v->addLayout(row({Edit1, Label7}));
  v->addSpacing(10);
  v->addWidget(presets);
  v->addWidget(TrackBar1);
  v->addLayout(row({Label3, Edit2, Label4}));
  v->addStretch(1);

  // Keyboard focus runs Convert, then declination, then slider, then untilting field.
  setTabOrder(Button2, Edit1);
  setTabOrder(Edit1, TrackBar1);
  setTabOrder(TrackBar1, Edit2);
}

void TForm1::ConnectColumn() {
  // Button2Click is also the target of Enter in both fields and of the Convert menu action, so
  // every way of converting shares one path.
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  // WatchForChanges connects the same signal to ShowFreshness. Both slots run in connection order,
  // so the warning comes before the freshness update.
  connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
  connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
  // Enter in either field runs Convert, as the window's default button.
  connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::Button2Click);
  connect(Edit2, &QLineEdit::returnPressed, this, &TForm1::Button2Click);
  // The slider writes Edit2, and Edit2Change may set the slider back. The loop settles because a
  // slider emits valueChanged only when its value actually changes.
  connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
  connect(Image1, &ClickableImage::clicked, this, &TForm1::Image1Click);
  connect(Image2, &ClickableImage::clicked, this, &TForm1::Image2Click);
  connect(Image3, &ClickableImage::clicked, this, &TForm1::Image3Click);
  connect(Image4, &ClickableImage::clicked, this, &TForm1::Image4Click);
  connect(Image5, &ClickableImage::clicked, this, &TForm1::Image5Click);
}

void TForm1::BuildPages() {
  PageControl1 = Named<QTabWidget>("PageControl1", this);
  // The four tabs fit at the first width; tabs made longer by "(out of date)" are
  // reached with the tab bar's arrows.
  auto* tabStyle = new CompactTabs;
  // QWidget::setStyle does not take ownership of the style, so parenting the proxy style to the
  // tab widget deletes it along with the widget.
  tabStyle->setParent(PageControl1);
  PageControl1->tabBar()->setStyle(tabStyle);
  PageControl1->setUsesScrollButtons(true);
  // With no eliding, a tab carrying the out-of-date suffix shows its full text; the scroll arrows
  // reach tabs pushed past the edge.
  PageControl1->setElideMode(Qt::ElideNone);
  // The pages are made without parents; addTab below reparents each one into the tab widget.
  TabSheet1 = Named<QWidget>("TabSheet1");
  TabSheet2 = Named<QWidget>("TabSheet2");
  TabSheet3 = Named<QWidget>("TabSheet3");
  TabSheet4 = Named<QWidget>("TabSheet4");

  RichEdit1 = Named<QTextEdit>("RichEdit1", TabSheet1);
  RichEdit1->setAcceptRichText(false);  // pasted text arrives plain; marks are ours
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The output pane is plain text, so its block numbers follow its written lines one for one.
  RichEdit2 = Named<QPlainTextEdit>("RichEdit2", TabSheet2);
  RichEdit2->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  RichEdit1->setFont(fixed);
  RichEdit2->setFont(fixed);
  // Files dropped on a pane go to the window, not into the text.
  RichEdit1->setAcceptDrops(false);
  RichEdit2->setAcceptDrops(false);
  Stereonet1 = new StereonetView(TabSheet3);
  Stereonet1->setObjectName(QStringLiteral("Stereonet1"));
  Analysis1 = new AnalysisView(TabSheet4);
  Analysis1->setObjectName(QStringLiteral("Analysis1"));

  // Each page holds a single child that fills it edge to edge.
  const auto fill = [](QWidget* page, QWidget* child) {
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(child);
  };
  fill(TabSheet1, RichEdit1);
  fill(TabSheet2, RichEdit2);
  fill(TabSheet3, Stereonet1);
  fill(TabSheet4, Analysis1);
  PageControl1->addTab(TabSheet1, QStringLiteral("Input"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Output"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Stereonet"));
  PageControl1->addTab(TabSheet4, QStringLiteral("Analysis"));
  PageControl1->setCurrentWidget(TabSheet1);
}

void TForm1::BuildMenu() {
  File1 = menuBar()->addMenu(QStringLiteral("&File"));
  File1->setObjectName(QStringLiteral("File1"));
  Open1 = File1->addAction(QStringLiteral("&Open"));
  Open1->setObjectName(QStringLiteral("Open1"));
  Open1->setShortcut(QKeySequence::Open);
  Save1 = File1->addAction(QStringLiteral("&Save"));
  Save1->setObjectName(QStringLiteral("Save1"));
  Save1->setShortcut(QKeySequence::Save);
  ExportAs1 = File1->addAction(QStringLiteral("Export as..."));
  ExportAs1->setObjectName(QStringLiteral("ExportAs1"));
  ExportNet1 = File1->addAction(QStringLiteral("Export stereonet..."));
  ExportNet1->setObjectName(QStringLiteral("ExportNet1"));
  N1 = File1->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  Exit1 = File1->addAction(QStringLiteral("&Exit"));
  Exit1->setObjectName(QStringLiteral("Exit1"));

  Run1 = menuBar()->addMenu(QStringLiteral("&Convert"));
  Run1->setObjectName(QStringLiteral("Run1"));
  Convert1 = Run1->addAction(QStringLiteral("&Convert"));
  Convert1->setObjectName(QStringLiteral("Convert1"));
  // Convert answers to three keys: F5, Ctrl+Return, and Ctrl with the keypad Enter.
  Convert1->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                          QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  Run1->addSeparator();
  NextError1 = Run1->addAction(QStringLiteral("&Next error"));
  NextError1->setObjectName(QStringLiteral("NextError1"));
  NextError1->setShortcut(QKeySequence(Qt::Key_F8));
  PreviousError1 = Run1->addAction(QStringLiteral("&Previous error"));
  PreviousError1->setObjectName(QStringLiteral("PreviousError1"));
  PreviousError1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));

  // Options is a direct action on the menu bar, not a menu, so a click opens the dialog at once.
  Options1 = menuBar()->addAction(QStringLiteral("&Options"));
  Options1->setObjectName(QStringLiteral("Options1"));
  Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  FieldNotations1 = Help1->addAction(QStringLiteral("&Field notations"));
  FieldNotations1->setObjectName(QStringLiteral("FieldNotations1"));
  FieldNotations1->setShortcut(QKeySequence::HelpContents);
  Version1 = Help1->addAction(QStringLiteral("Version"));
  Version1->setObjectName(QStringLiteral("Version1"));

  connect(Open1, &QAction::triggered, this, &TForm1::Open1Click);
  connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
  connect(ExportNet1, &QAction::triggered, this, &TForm1::ExportNet1Click);
  connect(ExportAs1, &QAction::triggered, this, &TForm1::ExportAs1Click);
  connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  connect(Convert1, &QAction::triggered, this, &TForm1::Button2Click);
  connect(NextError1, &QAction::triggered, this, &TForm1::NextError1Click);
  connect(PreviousError1, &QAction::triggered, this, &TForm1::PreviousError1Click);
  connect(FieldNotations1, &QAction::triggered, this, &TForm1::FieldNotations1Click);
  connect(Options1, &QAction::triggered, this, &TForm1::Options1Click);
  connect(Version1, &QAction::triggered, this, &TForm1::Version1Click);
}

void TForm1::BuildStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StaleLabel1 = Named<QLabel>("StaleLabel1", StatusBar1);
  // The label stays hidden until ShowFreshness finds changes since the last run.
  StaleLabel1->setStyleSheet(QStringLiteral("color: #a00000"));
  StaleLabel1->hide();
  StatusBar1->addPermanentWidget(StaleLabel1);
  // LongTask objects are handed this bar for reading files and for runs.
  ProgressBar1 = Named<QProgressBar>("ProgressBar1", StatusBar1);
  ProgressBar1->setMaximumWidth(160);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->hide();
  StatusBar1->addPermanentWidget(ProgressBar1);
  // ShowSite shows this label only when the caret's line has a site from the current run.
  SiteLabel1 = Named<QLabel>("SiteLabel1", StatusBar1);
  SiteLabel1->hide();
  StatusBar1->addPermanentWidget(SiteLabel1);
}

void TForm1::AddToolTips() {
  Button2->setToolTip(QStringLiteral("Convert the input into the Output page (F5 or Ctrl+Return)"));
  Edit1->setToolTip(QStringLiteral(
      "Magnetic declination in degrees, positive to the west (2, -3.5): subtracted from "
      "every dip direction and trend"));
  Edit2->setToolTip(QStringLiteral(
      "Untilting: the percentage of the bedding dip by which plane and lineation are "
      "rotated back about the bedding strike (0: as measured; 30-10 is 20). With "
      "anything but 0, every line ends in its bedding"));
  // The slider and the field edit the same value, so they share one tip.
  TrackBar1->setToolTip(Edit2->toolTip());
  // The presets keep their short hints ("75%") from the markers' own tool tips.
}

void TForm1::WatchForChanges() {
  // The input document also changes while a run marks its lines. InputTextChanged ignores those
  // changes through the marking_ flag.
  connect(RichEdit1->document(), &QTextDocument::contentsChanged, this, &TForm1::InputTextChanged);
  connect(RichEdit2->document(), &QTextDocument::contentsChanged, this,
          [this] { outputEdited_ = true; });
  connect(Edit1, &QLineEdit::textChanged, this, &TForm1::ShowFreshness);
  connect(Edit2, &QLineEdit::textChanged, this, &TForm1::ShowFreshness);
  new LineNoteTips(*RichEdit1);
  // The filter catches double clicks on both panes' viewports (see eventFilter).
  RichEdit1->viewport()->installEventFilter(this);
  RichEdit2->viewport()->installEventFilter(this);
  // A click on the stereonet selects the line in the output pane, while a click in the analysis
  // selects the line in the input pane.
  connect(Stereonet1, &StereonetView::FaultClicked, this, &TForm1::ShowOutputLine);
  connect(Analysis1, &AnalysisView::FaultClicked, this, &TForm1::ShowInputLine);
  // The same poor-line numbers tint both panes.
  connect(Analysis1, &AnalysisView::PoorLinesChanged, this, [this] {
    const std::vector<long> poor = Analysis1->PoorLines();
    TintPoorLines(*RichEdit1, poor);
    TintPoorLines(*RichEdit2, poor);
  });
  connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &TForm1::ShowSite);
  // The fault of the caret's line, or of a listed fault, emphasised on the nets.
  connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, [this] {
    // Input line numbers match the run's lines only while the output belongs to the current input.
    if (freshness_.OutputOfCurrentInput()) EmphasiseLine(RichEdit1->textCursor().blockNumber());
  });
  connect(RichEdit2, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    // Once the user edits the output, its line numbers may no longer match the run, so the caret
    // stops driving emphasis.
    if (!outputEdited_) EmphasiseLine(RichEdit2->textCursor().blockNumber());
  });
  connect(Analysis1, &AnalysisView::FaultPointed, this,
          [this](int line) { Stereonet1->EmphasiseLine(line); });
}

// The stereonet takes the run's line number directly, while the analysis takes it mapped through
// its own SourceLineOf.
void TForm1::EmphasiseLine(int line) {
  Stereonet1->EmphasiseLine(line);
  Analysis1->EmphasiseLine(Analysis1->SourceLineOf(line));
}

void TForm1::InputTextChanged() {
  // ConvertAllLines sets marking_ while it writes notes into this document; those changes are not
  // user edits.
  if (marking_) return;
  // The source lines hold for the text as it was opened.
  sourceLines_.clear();
  freshness_.InputEdited();
  inputUnsaved_ = true;
  ShowFreshness();
}

// The field texts pass on unparsed, as typed, and are read by the conversion itself.
orvane::ConversionOptions TForm1::Options() const {
  orvane::ConversionOptions options = options_.ReadSwitches();
  options.DeclinationText = Edit1->text().toStdString();
  options.UntiltingText = Edit2->text().toStdString();
  return options;
}

void TForm1::NotifyUser(const std::string& text) {
  ShowMessage(this, QString::fromStdString(text));
}

// The run writes through pane adapters and records lines into runRecords_. The completion callback
// alone decides whether the views, the save button and the freshness record take the result. A
// RunStopped exception updates the status and freshness, then is rethrown to the caller. Any other
// return without completion leaves the last completed run's views in place.
void TForm1::ConvertAllLines() {
  const orvane::ConversionOptions options = Options();
  bool completed = false;
  RunCounts counts;
  try {
    LongTask task(*ProgressBar1);
    // The rollback restores marking_ at scope end, even when RunStopped leaves through the catch
    // below.
    const QScopedValueRollback marking(marking_, true);
    Analysis1->RunStarting();
    ClearLineNotes(*RichEdit1->document());
    RichEditInputPane input(*RichEdit1);
    input.SetProgress([&task](int done, int total) { task.Progress(done, total); });
    input.SetSites(FirstSite(), &sourceSiteNames_);
    PlainTextOutputPane output(*RichEdit2);
    // The panes show the lines written so far even when the run stops.
    runOneDecimal_ = options.OneDecimal;
    counts = orvane::ConvertAllLines(
        options, input, output, [this](const std::string& text) { NotifyUser(text); },
        [&completed] { completed = true; }, &runRecords_);
    output.Finish();
    outputEdited_ = false;
    // Site names are replaced only by a completed run, so ShowSite never mixes a partial run's
    // sites with the old run's.
    if (completed) runSites_ = input.LineSites();
  } catch (const RunStopped&) {
    outputEdited_ = false;
    freshness_.RunStopped();
    // This passes the number of the line after the last one written: with 41 lines in the output
    // pane, the status gets 42.
    ShowStatus(StatusQString(StoppedStatusText(PaneLineCount(*RichEdit2->document()) + 1)));
    ShowFreshness();
    throw;
  }
  if (completed) {
    SpeedButton1->setEnabled(true);
    Stereonet1->SetRun(runRecords_.Lines(), options,
                       RunProvenance(inputPath_, QString::fromStdString(options.DeclinationText),
                                     QString::fromStdString(options.UntiltingText)));
    // followingUntilting_ is true here only when FollowUntilting started the run.
    Analysis1->SetRun(runRecords_.Lines(), options, followingUntilting_, sourceLines_);
    freshness_.RunCompleted(options);
    ShowStatus(StatusQString(RunStatusText(counts, options)));
  }
  // These run after both completed and unfinished-but-not-thrown runs, so the tabs and site label
  // reflect whichever state resulted.
  ShowFreshness();
  ShowSite();
}

// For a file, this is its name without the last suffix: "/data/site.a.txt" gives "site.a".
QString TForm1::FirstSite() const {
  return inputPath_.isEmpty() ? QStringLiteral("typed input")
                              : QFileInfo(inputPath_).completeBaseName();
}

QString TForm1::SiteText() const {
  return SiteLabel1->text();
}

void TForm1::ShowSite() {
  // The sites of the last run hold for the input it converted, line by line.
  const int line = RichEdit1->textCursor().blockNumber();
  // runSites_ is indexed by block number, so a caret below the run's last line shows no site.
  const bool known = freshness_.OutputOfCurrentInput() && line < runSites_.size();
  SiteLabel1->setText(known ? QStringLiteral("Site: ") + runSites_[line] : QString());
  SiteLabel1->setVisible(known);
}

QString TForm1::StatusText() const {
  return StatusBar1->currentMessage();
}

void TForm1::ShowStatus(const QString& text) {
  StatusBar1->showMessage(text);
}

void TForm1::ShowFreshness() {
  // An empty change text means the pages match the current input and options.
  const QString changes = freshness_.ChangesSinceRun(Options());
  const QString mark = changes.isEmpty() ? QString() : kOutOfDate;
  PageControl1->setTabText(PageControl1->indexOf(TabSheet2), QStringLiteral("Output") + mark);
  PageControl1->setTabText(PageControl1->indexOf(TabSheet3), QStringLiteral("Stereonet") + mark);
  PageControl1->setTabText(PageControl1->indexOf(TabSheet4), QStringLiteral("Analysis") + mark);
  for (int i = 0; i < PageControl1->count(); ++i) {
    // Tab tooltips repeat the tab texts, so a tab scrolled out of view can still be read in full.
    PageControl1->setTabToolTip(i, PageControl1->tabText(i));
  }
  StaleLabel1->setText(QStringLiteral("Out of date: ") + changes);
  StaleLabel1->setVisible(!changes.isEmpty());
}

void TForm1::ShowInputLine(int line) {
  // When SelectLine fails (returns false), the page and focus stay as they are.
  if (!SelectLine(*RichEdit1, line)) return;
  PageControl1->setCurrentWidget(TabSheet1);
  RichEdit1->setFocus();
}

void TForm1::ShowOutputLine(int line) {
  if (!SelectLine(*RichEdit2, line)) return;
  PageControl1->setCurrentWidget(TabSheet2);
  RichEdit2->setFocus();
}

void TForm1::MoveToError(bool forward) {
  // From the caret's line on (the line shown last is selected, with the caret in it).
  const int here = RichEdit1->textCursor().blockNumber();
  // FindErrorLine returns a negative value when no line qualifies.
  const int line = FindErrorLine(*RichEdit1->document(), here, forward);
  if (line < 0) {
    ShowStatus(QStringLiteral("No unreadable lines in the input"));
    return;
  }
  ShowInputLine(line);
  ShowStatus(QStringLiteral("Line %1: %2")
                 .arg(line + 1)
                 .arg(LineNoteText(RichEdit1->document()->findBlockByNumber(line))));
}

void TForm1::NextError1Click() {
  MoveToError(true);
}

void TForm1::PreviousError1Click() {
  MoveToError(false);
}

void TForm1::FieldNotations1Click() {
  // The help window is created once, parented to the main window, and reused on every later call.
  if (notationHelp_ == nullptr) notationHelp_ = new NotationHelp(this);
  notationHelp_->show();
  notationHelp_->raise();
  notationHelp_->activateWindow();
}

void TForm1::Button2Click() {
  RunHandler(this, [this] {
    // The Output page is shown first, so the lines appear as they are written. ConvertAllLines may
    // rethrow RunStopped into RunHandler.
    PageControl1->setCurrentWidget(TabSheet2);
    ConvertAllLines();
  });
}

void TForm1::SpeedButton1Click() {
  Save1Click();
}

void TForm1::Edit1Change() {
  // The warning repeats on every change that DeclinationFieldWarns flags.
  if (DeclinationFieldWarns(Edit1->text().toStdString())) {
    NotifyUser(std::string(kDeclinationMessage));
  }
}

void TForm1::Edit2Change() {
  // The action may carry a slider position, a warning, both or neither.
  const UntiltingFieldAction action = UntiltingFieldChanged(Edit2->text().toStdString());
  if (action.slider) TrackBar1->setValue(*action.slider);
  if (action.warn) NotifyUser(std::string(kUntiltingRangeMessage));
}

void TForm1::TrackBar1Change() {
  // Setting the text fires Edit2Change as well, before the live rerun check.
  Edit2->setText(QString::number(TrackBar1->value()));
  FollowUntilting();
}

// A live rerun happens only while the Analysis page is shown, only untilting differs from the last
// run, and at most 1000 faults are listed. Otherwise the tabs are just marked out of date by
// ShowFreshness.
void TForm1::FollowUntilting() {
  // 1,000 faults take about 0.03 to 0.08 s from Convert to the painted page.
  constexpr std::size_t kLiveAnalysisFaults = 1000;
  if (PageControl1->currentWidget() != TabSheet4 || !freshness_.OnlyUntiltingChanged(Options()) ||
      Analysis1->FaultCount() > kLiveAnalysisFaults) {
    return;
  }
  // The flag is true only for this run and is passed on through Analysis1->SetRun.
  const QScopedValueRollback following(followingUntilting_, true);
  RunHandler(this, [this] { ConvertAllLines(); });
}

// Each preset only moves the slider; TrackBar1Change then updates Edit2 and may rerun.
void TForm1::Image1Click() {
  TrackBar1->setValue(0);
}
void TForm1::Image2Click() {
  TrackBar1->setValue(25);
}
void TForm1::Image3Click() {
  TrackBar1->setValue(50);
}
void TForm1::Image4Click() {
  TrackBar1->setValue(75);
}
void TForm1::Image5Click() {
  TrackBar1->setValue(100);
}

void TForm1::Options1Click() {
  // The dialog is modal. Its switches may have changed, so freshness is checked again afterwards.
  options_.exec();
  ShowFreshness();
}

void TForm1::Version1Click() {
  version_.exec();
}

void TForm1::Exit1Click() {
  close();
}

bool TForm1::MayDiscardInput() {
  // Input that is already saved, or an empty document, can be dropped without asking.
  if (!inputUnsaved_ || RichEdit1->document()->isEmpty()) return true;
  switch (AskUnsaved(this, QStringLiteral("The input has changed since it was opened or saved.\n"
                                          "Save it, converted, as a fault data file?"))) {
    case UnsavedChoice::Discard:
      return true;
    case UnsavedChoice::Cancel:
      return false;
    case UnsavedChoice::Save:
      break;
  }
  // A save writes the output, so output that does not belong to the current input is first
  // regenerated by Convert.
  if (!freshness_.OutputOfCurrentInput()) {
    Button2Click();  // a run that stops says why, and nothing is discarded
    if (!freshness_.OutputOfCurrentInput()) return false;
  }
  return SaveOutput();
}

// The reader loops only to learn how numeric senses are coded: a failure that needs sense codes
// while codes are still Unknown asks once, and any later failure ends the load with an error.
bool TForm1::LoadInputFile(const QString& path) {
  // Files of other programs arrive translated into field-book lines.
  OpenedInput opened;
  OpenFailure failure;
  SenseCodes codes = SenseCodes::Unknown;
  char sense = 0;
  while (!ReadInputFile(path, codes, sense, &opened, &failure)) {
    // Numbers as senses mean different things in different programs: the user says
    // which, or cancels.
    if (!failure.needsSenseCodes || codes != SenseCodes::Unknown) {
      ShowError(this, failure.message);
      return false;
    }
    const std::optional<int> chosen =
        AskChoice(this, failure.message + QStringLiteral("\n\nRead the numbers as:"),
                  {QStringLiteral("TectonicsFP codes"), QStringLiteral("APSG codes")});
    if (!chosen) return false;
    // Choice 0 gives SenseCodes::TectonicsFp, and choice 1 gives SenseCodes::Apsg.
    codes = *chosen == 0 ? SenseCodes::TectonicsFp : SenseCodes::Apsg;
  }
  // A table that gives no sense (a paper's table of normal faults says so only in its
  // title): the user names the sense of all its faults, or takes them without one.
  if (opened.withoutSenseColumn && Options().SenseData) {
    const std::optional<int> chosen = AskChoice(
        this,
        QStringLiteral("\"%1\" has no sense column.\n\nRead all its faults as:")
            .arg(QFileInfo(path).fileName()),
        {QStringLiteral("Normal (N)"), QStringLiteral("Reverse (R)"), QStringLiteral("Dextral (D)"),
         QStringLiteral("Sinistral (S)"), QStringLiteral("Without a sense")});
    if (!chosen) return false;
    if (*chosen < 4) {
      // The choice index selects a letter of "NRDS": choice 2 gives 'D'. "Without a sense" (4)
      // skips the reread, keeping the first read with sense 0.
      sense = "NRDS"[*chosen];
      if (!ReadInputFile(path, codes, sense, &opened, &failure)) {
        ShowError(this, failure.message);
        return false;
      }
    }
  }
  // ShowInput clears sourceLines_ and sourceSiteNames_, so they are filled only after it.
  ShowInput(opened.file, path);
  sourceLines_ = std::move(opened.sourceLines);
  // The sites the file's source gives its lines go with the lines, as block states.
  sourceSiteNames_ = opened.siteNames;
  if (!sourceSiteNames_.isEmpty()) {
    // The first site name becomes the file's own base name from FirstSite.
    sourceSiteNames_[0] = FirstSite();
    QTextBlock block = RichEdit1->document()->firstBlock();
    for (std::size_t i = 0; i < opened.lineSites.size() && block.isValid(); ++i) {
      // Each block's user state takes the file's site value for that line, stopping at the shorter
      // of the list and the document.
      block.setUserState(opened.lineSites[i]);
      block = block.next();
    }
  }
  // This replaces the path title that ShowInput set.
  setWindowTitle(opened.caption);
  const QString name = QFileInfo(path).fileName();
  ShowStatus(OpenStatusText(name, PaneLineCount(*RichEdit1->document()), opened.records));
  if (!opened.notice.isEmpty()) ShowMessage(this, opened.notice);
  return true;
}

// The options are read before RunAside, which gets the reader; the result flag is whatever
// OpenInputFile returned.
bool TForm1::ReadInputFile(const QString& path, SenseCodes codes, char namedSense,
                           OpenedInput* opened, OpenFailure* failure) {
  LongTask task(*ProgressBar1);
  bool read = false;
  const ConversionOptions options = Options();
  task.RunAside([&] { read = OpenInputFile(path, options, codes, namedSense, opened, failure); });
  return read;
}

void TForm1::ShowInput(const DecodedFile& file, const QString& path) {
  // Qt takes the text in one go, about 3.5 s for a million lines (150,000 lines
  // take half a second): the bar says that something is going on.
  LongTask task(*ProgressBar1);
  // The busy display is used only for texts longer than 4,000,000 units.
  task.Busy(file.text.size() > 4'000'000);
  // Qt gives the new text the caret's format, which is red and bold when the caret
  // stood in an unreadable line: a new text starts plain.
  RichEdit1->setTextCursor(QTextCursor(RichEdit1->document()));
  RichEdit1->setCurrentCharFormat(QTextCharFormat());
  // An analysis of the last run still under way would tint the new text by the old
  // run's lines: it is dropped.
  if (Analysis1->Analysing()) Analysis1->RunStarting();
  // Empty lists remove every tint of the old text.
  TintLines(*RichEdit1, {}, {});       // tints of the old text's lines
  // setPlainText fires InputTextChanged, which sets inputUnsaved_ and clears sourceLines_. The
  // line below must come after it to mark the freshly loaded text as saved.
  RichEdit1->setPlainText(file.text);  // the input changed: the pages go out of date
  inputUnsaved_ = false;
  inputEncoding_ = file.encoding;
  inputPath_ = path;
  sourceSiteNames_.clear();
  sourceLines_.clear();
  setWindowTitle(path);
  PageControl1->setCurrentWidget(TabSheet1);
  SpeedButton1->setEnabled(false);
}

void TForm1::Open1Click() {
  // A cancelled save or a refused discard leaves the current input open.
  if (!MayDiscardInput()) return;
  const auto name = AskFileNameRemembered(FileDialogKind::Open, OpenFilter(), lastOpenName_);
  if (!name) return;
  LoadInputFile(QFileInfo(*name).absoluteFilePath());
}

void TForm1::Save1Click() {
  SaveOutput();
}

bool TForm1::SaveOutput() {
  // The file is made before the dialog opens: what the pane holds now is saved.
  const QStringList lines = OutputLines();
  const ConversionOptions options = Options();
  const std::string bytes = FormatFileBytes(FaultDataFileWriter(), OutputRecords().Lines(),
                                            OutputWriteOptions(), inputEncoding_);
  const QString stale = freshness_.ChangesSinceRun(options);
  const std::optional<QString> path = AskSavePath();
  if (!path) return false;
  QString error;
  if (!WriteWholeFile(*path, bytes, &error)) {
    ShowError(this, error);
    return false;
  }
  ShowStatus(
      SaveStatusText(CountSave(lines, options.RemoveComment), QFileInfo(*path).fileName(), stale));
  OutputSaved();
  return true;
}

void TForm1::OutputSaved() {
  // Input counts as saved only when the saved output was converted from it.
  if (freshness_.OutputOfCurrentInput()) inputUnsaved_ = false;
}

const RunRecords& TForm1::OutputRecords() {
  // An edited pane is reparsed into editedRecords_; the returned reference is valid until the next
  // call reparses again.
  if (!outputEdited_) return runRecords_;
  editedRecords_ = ReadOutputLines(OutputLines());
  return editedRecords_;
}

WriteOptions TForm1::OutputWriteOptions() const {
  WriteOptions options;
  options.run = Options();
  // The run's precision overrides the current switch, so an edited switch does not change what was
  // written.
  options.run.OneDecimal = runOneDecimal_;
  options.location = InputLocation(inputPath_).toStdString();
  return options;
}

QStringList TForm1::OutputLines() const {
  const QTextDocument& document = *RichEdit2->document();
  QStringList lines;
  // PaneLineCount decides how many blocks are read, starting at the first block.
  const int count = PaneLineCount(document);
  lines.reserve(count);
  QTextBlock block = document.begin();
  for (int i = 0; i < count; ++i, block = block.next()) lines.append(block.text());
  return lines;
}

std::optional<QString> TForm1::AskSavePath() {
  const auto chosen = AskFileNameRemembered(FileDialogKind::Save, SaveFilter(), lastSaveName_);
  if (!chosen) return std::nullopt;
  // FaultDataFileName may change the chosen name. If it does, MayWriteCompletedName asks before
  // the completed name is used.
  const QString path = FaultDataFileName(*chosen);
  if (!MayWriteCompletedName(this, *chosen, path)) return std::nullopt;
  return path;
}

void TForm1::ExportNet1Click() {
  const auto chosen =
      AskFileNameRemembered(FileDialogKind::Save, NetFilter(), lastNetName_, &lastNetFilter_);
  if (!chosen) return;
  const NetFile file = ChosenNetFile(*chosen, lastNetFilter_);
  if (!MayWriteCompletedName(this, *chosen, file.path)) return;
  QString error;
  if (!ExportStereonet(file.path, Stereonet1->Data(), &error, Stereonet1->Style())) {
    ShowError(this, error);
    return;
  }
  ShowStatus(QStringLiteral("Exported the stereonet to %1 (%2)")
                 .arg(QFileInfo(file.path).fileName(), file.type));
}

void TForm1::ExportAs1Click() {
  // Like Save, the lines are taken before the dialog opens.
  lastExport_.name = DialogStart(lastExport_.name);
  const std::optional<QString> written = ExportOutput(
      this, {OutputRecords().Lines(), OutputWriteOptions(), inputEncoding_}, lastExport_);
  if (written) {
    RememberFolder(*written);
    ShowStatus(QStringLiteral("Exported to %1").arg(QFileInfo(*written).fileName()));
    OutputSaved();
  }
}

std::optional<QString> TForm1::AskFileNameRemembered(FileDialogKind kind, const QString& filter,
                                                     QString& lastName, QString* lastFilter) {
  // Without lastFilter the dialog gets no filter to report back, and only the name is remembered.
  QString chosenFilter = lastFilter ? *lastFilter : QString();
  const auto chosen = AskFileName(this, {kind, filter, DialogStart(lastName), chosenFilter,
                                         lastFilter ? &chosenFilter : nullptr});
  // A cancel leaves the last name, filter and folder unchanged.
  if (!chosen) return std::nullopt;
  lastName = *chosen;
  if (lastFilter) *lastFilter = chosenFilter;
  RememberFolder(*chosen);
  return chosen;
}

QString TForm1::DialogStart(const QString& lastName) const {
  // The last name wins; with none yet, the last folder.
  return lastName.isEmpty() ? lastFolder_ : lastName;
}

void TForm1::RememberFolder(const QString& chosen) {
  // "/data/a/site.txt" leaves "/data/a" for the next dialog.
  lastFolder_ = QFileInfo(chosen).absolutePath();
}

void TForm1::RestoreWindowMemory(const WindowMemory& memory) {
  if (!memory.folder.isEmpty()) lastFolder_ = memory.folder;
  if (memory.geometry) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
      screens.append(screen->availableGeometry());
    }
    // A remembered rectangle is used only if ReachablePlace fits it to the available screens, and
    // the size grows to the minimum: a 200x400 place becomes 300x400.
    if (const auto place = ReachablePlace(*memory.geometry, screens)) {
      setGeometry(QRect(place->topLeft(), place->size().expandedTo(minimumSize())));
    }
  }
  // The state is applied after the geometry, so un-maximizing returns to the restored rectangle.
  if (memory.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

WindowMemory TForm1::CurrentWindowMemory() const {
  WindowMemory memory;
  memory.maximized = isMaximized();
  // When maximized, the normal geometry is kept, so the remembered size is not the full screen.
  memory.geometry = memory.maximized ? normalGeometry() : geometry();
  memory.folder = lastFolder_;
  return memory;
}

void TForm1::SetSettingsPathForTesting(const QString& path) {
  SettingsPathOverride() = path;
}

QString TForm1::SettingsPath() const {
  return SettingsPathOverride().isEmpty() ? SettingsFilePath() : SettingsPathOverride();
}

void TForm1::FormShow() {
  RunHandler(this, [this] { LoadSettings(*this, options_, SettingsPath()); });
  // Drops are accepted only from the first show on, after the settings are loaded.
  setAcceptDrops(true);
  TrackBar1->setTickInterval(10);
}

void TForm1::FormClose() {
  // A settings file that cannot be written is reported once; the window still closes.
  RunHandler(this, [this] { SaveSettings(*this, options_, SettingsPath()); });
}

void TForm1::PlacePresetMarkers() {
  for (int i = 0; i < 5; ++i) {
    ClickableImage* image = presets_[static_cast<std::size_t>(i)];
    const int centre = TrackBar1->HandleCentreAt(i * 25);
    // Each marker is centred on the handle's centre at 0, 25, 50, 75 or 100, and its bottom
    // touches the row's 15 px edge: y is 1 for a 14 px marker and 5 for a 10 px one.
    image->move(centre - image->width() / 2, 15 - image->height());
  }
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show sizes, centres, places the markers and loads settings; later shows just
  // pass to the base class.
  if (shown_) return;
  shown_ = true;
  resize(445, 351);
  if (const QScreen* screen = this->screen()) {
    // The move puts the window's centre on the centre of the screen's available area.
    move(screen->availableGeometry().center() - rect().center());
  }
  PlacePresetMarkers();
  FormShow();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Markers follow the handle's positions as the window resizes, but only after the first show has
  // placed them.
  if (shown_) PlacePresetMarkers();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // A double click on a line also shows the same line of the other page, once the
  // pane has taken the click itself.
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == RichEdit1->viewport() || watched == RichEdit2->viewport())) {
    // The click position maps to a block of the pane that received it.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (watched == RichEdit1->viewport()) {
      const int line = RichEdit1->cursorForPosition(at).blockNumber();
      QMetaObject::invokeMethod(
          this, [this, line] { ShowOutputLine(line); }, Qt::QueuedConnection);
    } else {
      const int line = RichEdit2->cursorForPosition(at).blockNumber();
      QMetaObject::invokeMethod(
          this, [this, line] { ShowInputLine(line); }, Qt::QueuedConnection);
    }
  }
  // The base result lets the double click still reach the pane.
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open; settings are saved only when closing goes ahead.
  if (!MayDiscardInput()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* mime = event->mimeData();
  // Only a drag whose first URL is a local file is accepted.
  if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile()) {
    event->acceptProposedAction();
  }
}

void TForm1::dropEvent(QDropEvent* event) {
  // Only the first file of a drop is loaded, with its full path.
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  // The drop is accepted before the discard question, so a refusal still ends the drag as accepted
  // but loads nothing.
  event->acceptProposedAction();
  if (!MayDiscardInput()) return;
  LoadInputFile(QFileInfo(urls.first().toLocalFile()).absoluteFilePath());
}

}  // namespace orvane::app
