/*
 * Builds the options dialog: an "Input Data" group and an "Output Format" group of check boxes, a
 * pair of format buttons and OK. Each caption comes from the switch's option row, and the
 * constructor walks kOptionRows once. It pairs each captioned bool row with a hand-placed box or
 * makes a new box for it, ticks it from a default ConversionOptions, and records the pair in
 * switches_. ReadSwitches and SwitchOf only look at switches_ and the format buttons, so the
 * controls themselves hold the options and are read whenever asked.
 */
#include "Unit2.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>
#include <variant>

#include "controls.h"

namespace orvane::app {

TForm2* Form2 = nullptr;

namespace {

// Reads the caption as UTF-8 with its explicit length, so the string_view need not end in a NUL.
QString Caption(bool ConversionOptions::*member) {
  const std::string_view caption = OptionOf(member).Caption;
  return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

}  // namespace

TForm2::TForm2(QWidget* parent) : NoCancelDialog(parent) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Options"));
  // A title bar without buttons: there is nothing to cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  GroupBox2 = Named<QGroupBox>("GroupBox2", QStringLiteral("Input Data"), this);
  CheckBox2 = Named<QCheckBox>("CheckBox2", Caption(&ConversionOptions::SurfaceData), GroupBox2);
  CheckBox3 = Named<QCheckBox>("CheckBox3", Caption(&ConversionOptions::LineationData), GroupBox2);
  CheckBox4 = Named<QCheckBox>("CheckBox4", Caption(&ConversionOptions::SenseData), GroupBox2);
  auto* inputLayout = new QVBoxLayout(GroupBox2);
  inputLayout->setSpacing(2);
  inputLayout->addWidget(CheckBox2);
  inputLayout->addWidget(CheckBox3);
  inputLayout->addWidget(CheckBox4);

  GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("Output Format"), this);
  Label3 = Named<QLabel>("Label3", QStringLiteral("format"), GroupBox1);
  RadioButton3 = Named<OptionRadioButton>("RadioButton3", QStringLiteral("123"), GroupBox1);
  RadioButton4 = Named<OptionRadioButton>("RadioButton4", QStringLiteral("123.4"), GroupBox1);
  // CheckBox1 has no text of its own: Label1 beside it in column 1 serves as its caption, so a
  // long, wrapping caption can take several lines while the box stays at the top right of column
  // 0.
  CheckBox1 = Named<QCheckBox>("CheckBox1", GroupBox1);
  Label1 = Named<QLabel>("Label1", Caption(&ConversionOptions::ProjectionToSurface), GroupBox1);
  Label1->setWordWrap(true);
  CheckBox5 = Named<QCheckBox>("CheckBox5", Caption(&ConversionOptions::RemoveComment), GroupBox1);
  Label2 = Named<QLabel>("Label2", QStringLiteral("(recommended)"), GroupBox1);

  auto* outputLayout = new QGridLayout(GroupBox1);
  outputLayout->setVerticalSpacing(2);
  outputLayout->addWidget(Label3, 0, 0);
  outputLayout->addWidget(RadioButton3, 0, 1);
  outputLayout->addWidget(RadioButton4, 1, 1);
  outputLayout->addWidget(CheckBox1, 2, 0, Qt::AlignTop | Qt::AlignRight);
  outputLayout->addWidget(Label1, 2, 1);
  outputLayout->addWidget(CheckBox5, 3, 0, 1, 2);
  // "(recommended)" stands under the check box's caption, not under its box.
  const int captionIndent = CheckBox5->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                            CheckBox5->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
  // The left margin equals the indicator's width plus its label spacing, so with a 13-pixel
  // indicator and 4 pixels of spacing the text starts 17 pixels in, level with "Remove comment
  // line".
  Label2->setContentsMargins(captionIndent, 0, 0, 0);
  outputLayout->addWidget(Label2, 4, 0, 1, 2);
  // Column 1 takes all spare width, so column 0 stays just wide enough for "format" and the box.
  outputLayout->setColumnStretch(1, 1);

  // Every switch with a caption has its check box: the ones above, and one made
  // from its row for any other, at the end of its group.
  const std::pair<bool ConversionOptions::*, QAbstractButton*> ownBoxes[] = {
      {&ConversionOptions::SurfaceData, CheckBox2},
      {&ConversionOptions::LineationData, CheckBox3},
      {&ConversionOptions::SenseData, CheckBox4},
      {&ConversionOptions::ProjectionToSurface, CheckBox1},
      {&ConversionOptions::RemoveComment, CheckBox5},
  };
  // Rows whose field is not a bool member, or that have no caption, get no box and are absent from
  // switches_, so SwitchOf returns null for them.
  for (const OptionRow& row : kOptionRows) {
    const auto* member = std::get_if<bool ConversionOptions::*>(&row.Field);
    if (member == nullptr || row.Caption.empty()) continue;
    QAbstractButton* box = nullptr;
    // ownBoxes names each member once, so at most one box matches.
    for (const auto& [own, ownBox] : ownBoxes) {
      if (own == *member) box = ownBox;
    }
    if (box == nullptr) {
      // Any place other than InputData puts the new box in the output group.
      const bool input = row.Place == OptionPlace::InputData;
      box = new QCheckBox(Caption(*member), input ? GroupBox2 : GroupBox1);
      box->setObjectName(QString::fromUtf8(row.Key.data(), static_cast<qsizetype>(row.Key.size())));
      if (input) {
        inputLayout->addWidget(box);
      } else {
        // rowCount() is the next free grid row: after the hand-laid rows 0 to 4 the first extra
        // box lands in row 5, spanning both columns.
        outputLayout->addWidget(box, outputLayout->rowCount(), 0, 1, 2);
      }
    }
    // The hand-made boxes are ticked here too, from the default options.
    box->setChecked(ConversionOptions().*(*member));
    switches_.push_back({*member, box});
  }

  Button1 = Named<QPushButton>("Button1", QStringLiteral("OK"), this);
  Button1->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(GroupBox2);
  layout->addWidget(GroupBox1);
  layout->addStretch(1);
  layout->addWidget(Button1, 0, Qt::AlignHCenter);

  // Only "123" is set from the default. ReadSwitches treats anything but a checked "123" as one
  // decimal.
  RadioButton3->setChecked(!ConversionOptions().OneDecimal);

  // The pair excludes each other: checking one clears the other, and clearing one
  // leaves the other as it is.
  connect(RadioButton3, &QRadioButton::toggled, this, [this](bool checked) {
    // Unchecking the other button emits its toggled with false, which does nothing, so the two
    // handlers do not call each other endlessly.
    if (checked) RadioButton4->setChecked(false);
  });
  connect(RadioButton4, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) RadioButton3->setChecked(false);
  });
  // Runs on every change of the tick, also one made by the program.
  connect(CheckBox3, &QCheckBox::toggled, this, &TForm2::CheckBox3Click);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  // 163 x 295 at 96 dpi with the classic 8-point font; larger desktop fonts get
  // the room their captions need, and the frame stays fixed either way.
  Label1->setMinimumWidth(
      Label1->fontMetrics().horizontalAdvance(QStringLiteral("projection of lineation")));
  // The dialog takes its layout's size hint and cannot be resized; the minimum keeps at least 163
  // x 295.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumSize(163, 295);
}

// Each entry writes through its member pointer into the copy of base: the entry for SenseData sets
// base.SenseData from CheckBox4's tick.
orvane::ConversionOptions TForm2::ReadSwitches(orvane::ConversionOptions base) const {
  for (const Switch& s : switches_) base.*s.member = s.box->isChecked();
  base.OneDecimal = !RadioButton3->isChecked();
  return base;
}

QAbstractButton* TForm2::SwitchOf(bool orvane::ConversionOptions::*member) const {
  for (const Switch& s : switches_) {
    if (s.member == member) return s.box;
  }
  return nullptr;
}

// Nothing is copied on OK, because ReadSwitches reads the boxes each time; accept only hides the
// dialog.
void TForm2::Button1Click() {
  accept();
}

void TForm2::CheckBox3Click() {
  CheckBox1->setEnabled(CheckBox3->isChecked());
}

}  // namespace orvane::app
