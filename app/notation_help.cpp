#include "notation_help.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <string>

#include "file_formats.h"

namespace orvane::app {

namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Item(std::string_view title, std::string_view patterns) {
  return QStringLiteral("<li>%1 (<code>%2</code>)</li>")
      .arg(FromView(title).toHtmlEscaped(), FromView(patterns).toHtmlEscaped());
}

// One item for each format the program reads, from the formats' table:
// "<li>TectonicsFP fault file (<code>*.fpl *.cor</code>)</li>". The fault data file
// is a field book, read as the field book's row reads it, as the Open dialog offers it.
QString FormatsReadHtml() {
  QString items;
  for (const FormatRow& row : FormatRows()) {
    if (row.read.name.empty()) continue;
    items += Item(row.read.title, row.read.extensions);
    if (row.read.read == nullptr && row.written.writer != nullptr) {
      items += Item(row.written.title, "*" + std::string(row.written.extension));
    }
  }
  return items;
}

}  // namespace

QString FieldNotationsHtml() {
  return QStringLiteral(R"(
<h2>Field notations</h2>
<p>One measurement per line: the fault plane, the slip lineation, the sense letter and,
when untilting, the bedding. Fields are separated by blanks, commas or tabs; <code>#</code>
starts a comment, which is copied to the output. Each field may be written in any of
the notations below; letters are upper case.</p>
<p><code>120 30 45 20 N # site 1</code>: plane 120/30, lineation 45/20, normal fault.</p>

<h3>Plane</h3>
<table border="1" cellspacing="0" cellpadding="3">
<tr><th>notation</th><th>example</th><th>means</th></tr>
<tr><td>dip direction and dip</td><td><code>120 30</code></td><td>dips 30° toward 120°</td></tr>
<tr><td>quadrant strike and dip</td><td><code>N28E32S</code></td><td>strike N28E, dipping 32° to the south side: 118/32</td></tr>
<tr><td>north-south strike</td><td><code>NS70W</code></td><td>strike north-south, dipping 70° west: 270/70</td></tr>
<tr><td>east-west strike</td><td><code>EW45N</code></td><td>strike east-west, dipping 45° north: 0/45</td></tr>
<tr><td>slash</td><td><code>210/65</code></td><td>dip direction 210°, dip 65°</td></tr>
</table>

<h3>Lineation</h3>
<table border="1" cellspacing="0" cellpadding="3">
<tr><th>notation</th><th>example</th><th>means</th></tr>
<tr><td>trend and plunge</td><td><code>45 20</code></td><td>trend 45°, plunge 20°</td></tr>
<tr><td>rake (R)</td><td><code>R70N</code></td><td>70° down the plane from the strike end on the north side</td></tr>
<tr><td>plunge in the plane (P)</td><td><code>P5S</code></td><td>the line of the plane that plunges 5° toward the south end of the strike</td></tr>
<tr><td>quadrant trend (N)</td><td><code>N40W03N</code></td><td>trend N40W, plunging 3° with its north end down</td></tr>
<tr><td>quadrant azimuth (A)</td><td><code>AN10W</code></td><td>azimuth N10W; the plunge is the plane's dip in that direction</td></tr>
<tr><td>quadrant azimuth and plunge (A)</td><td><code>AS30W25</code></td><td>trend S30W (210°), plunge 25°</td></tr>
<tr><td>slash</td><td><code>215/60</code></td><td>trend 215°, plunge 60°</td></tr>
</table>

<h3>Sense of slip</h3>
<p><code>N</code> normal, <code>R</code> reverse, <code>D</code> dextral,
<code>S</code> sinistral. The lineation is turned to point the way the hanging wall
slipped.</p>

<h3>Bedding</h3>
<p>With an untilting percentage other than 0, every data line ends in the bedding,
in quadrant or slash notation (<code>N10E30E</code>, <code>90/30</code>). Plane and
lineation are rotated back about the bedding strike by that percentage of the
bedding dip, and the sense letter is derived afresh from the rotated fault.</p>

<h3>Output</h3>
<p>Each line becomes dip direction, dip, trend, plunge, the sense letter and the
comment: <code> 118 30  48 11 N # site 1</code>. Azimuths fill three columns, dips
two; with the "123.4" format every angle has one decimal. The declination (positive
to the west) is subtracted from both azimuths, and the lineation is projected onto
its plane unless the options say otherwise. A line that cannot be read becomes
<code># error in liniation data [the line]</code> and turns red and bold in the
Input page; rest the mouse on it to see why. A lineation that lies more than 20°
off its plane as measured is converted, but its line is tinted and the status bar
counts it.</p>

<h3>Stereonet</h3>
<p>Lower hemisphere, equal area (or equal angle): each plane a great circle, each
lineation a point with an arrow along the horizontal projection of the hanging
wall's slip. Arrows of normal faults point away from the centre, of reverse faults
toward it, of strike-slip faults along the edge of the net. One colour per sense
letter.</p>

<h3>Files</h3>
<p>Field books in UTF-8 or Windows-1252; spreadsheets saved as CSV with a header row;
tables of papers and programs, columns apart by blanks or tabs, with a header row
(also as a comment, <code>#Strike Dip Rake</code>) or none: strike, dip with its
side (<code>61S</code>) and rake with its strike end (<code>80E</code>; a rake
without a letter is the slickenside azimuth), or dip direction, dip, trend, plunge
and sense with the codes the file states (<code>#&nbsp;normal = N,n,2,-</code>).
Their records appear in the Input page as lines in the notations above. The files
read:</p>
<ul>%1</ul>

<h3>Keys</h3>
<p>F5 or Ctrl+Return: Convert. F8 and Shift+F8: the next and the previous unreadable
line. A double click on a line shows the same line in the other page.</p>
)")
      .arg(FormatsReadHtml());
}

NotationHelp::NotationHelp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NotationHelp"));
  setWindowTitle(QStringLiteral("Field notations"));
  setModal(false);
  resize(620, 560);
  Text = new QTextBrowser(this);
  Text->setObjectName(QStringLiteral("NotationText"));
  Text->setOpenLinks(false);
  Text->setHtml(FieldNotationsHtml());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addWidget(buttons);
}

}  // namespace orvane::app
