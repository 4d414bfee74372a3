// The program's three windows as it makes them, for tests that drive them offscreen:
// every message box, question and file dialog goes through a hook that records it
// and answers it as the test has said.
#pragma once

#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "Unit1.h"
#include "Unit2.h"
#include "VersionForm.h"
#include "dialogs.h"
#include "program_windows.h"

namespace orvane::app::testing {

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The three windows as the program creates them, with the boxes answered by the
// test: each file dialog by the next of nextFileNames (cancelled when there is none)
// and, where nextFilters has one, that filter entry chosen; questions and choices by
// `answer` and `choice`, each recorded in `questions`; the question about unsaved input
// by `unsavedAnswer`, recorded in `unsavedQuestions`.
struct Program {
  explicit Program(const QString& settings) {
    TForm1::SetSettingsPathForTesting(settings);
    SetMessageHook([this](MessageKind kind, const QString& text) {
      (kind == MessageKind::Error ? errors : messages).append(text);
    });
    SetFileDialogHook([this](const FileDialogRequest& r) -> std::optional<QString> {
      requests.append(r);
      if (nextFileNames.isEmpty()) return std::nullopt;
      const QString filter = nextFilters.isEmpty() ? QString() : nextFilters.takeFirst();
      if (r.chosenFilter && !filter.isEmpty()) *r.chosenFilter = filter;
      return nextFileNames.takeFirst();
    });
    SetQuestionHook([this](const QString& text) {
      questions.append(text);
      return answer;
    });
    SetChoiceHook([this](const QString& text, const QStringList& offered) {
      questions.append(text + " [" + offered.join("|") + "]");
      return choice;
    });
    SetUnsavedHook([this](const QString& text) {
      unsavedQuestions.append(text);
      return unsavedAnswer;
    });
    windows = std::make_unique<ProgramWindows>();
    form1 = &windows->form1;
    form2 = &windows->form2;
    form3 = &windows->form3;
    form1->show();
  }
  ~Program() {
    unsavedAnswer = UnsavedChoice::Discard;
    form1->close();
    windows.reset();
    SetMessageHook({});
    SetFileDialogHook({});
    SetQuestionHook({});
    SetChoiceHook({});
    SetUnsavedHook({});
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void Type(const QString& input) { form1->RichEdit1->setPlainText(input); }
  QString Output() const { return form1->RichEdit2->toPlainText(); }
  void Convert(const QString& input) {
    Type(input);
    QTest::mouseClick(form1->Button2, Qt::LeftButton);
  }

  std::unique_ptr<ProgramWindows> windows;
  TForm1* form1;
  TForm2* form2;
  TForm3* form3;
  QStringList messages, errors, questions, nextFileNames, nextFilters, unsavedQuestions;
  QList<FileDialogRequest> requests;
  bool answer = true;         // to yes-or-no questions
  std::optional<int> choice;  // to a choice between buttons; nothing: Cancel
  UnsavedChoice unsavedAnswer = UnsavedChoice::Discard;
};

inline QTextCharFormat FormatOfLine(QTextEdit* edit, int line) {
  const QTextBlock block = edit->document()->findBlockByNumber(line);
  QTextCursor c(block);
  c.setPosition(block.position() + 1);
  return c.charFormat();
}

}  // namespace orvane::app::testing
