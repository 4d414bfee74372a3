#include "dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <exception>
#include <new>
#include <utility>

#include "run_stopped.h"

namespace orvane::app {

namespace {

MessageHook& CurrentMessageHook() {
  static MessageHook hook;
  return hook;
}

QuestionHook& CurrentQuestionHook() {
  static QuestionHook hook;
  return hook;
}

ChoiceHook& CurrentChoiceHook() {
  static ChoiceHook hook;
  return hook;
}

UnsavedHook& CurrentUnsavedHook() {
  static UnsavedHook hook;
  return hook;
}

FileDialogHook& CurrentFileDialogHook() {
  static FileDialogHook hook;
  return hook;
}

void ShowBox(QWidget* parent, MessageKind kind, const QString& text) {
  if (const MessageHook& hook = CurrentMessageHook()) {
    hook(kind, text);
    return;
  }
  const auto icon = kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) {
  ShowBox(parent, MessageKind::Information, text);
}

void ShowError(QWidget* parent, const QString& text) {
  ShowBox(parent, MessageKind::Error, text);
}

bool AskQuestion(QWidget* parent, const QString& text) {
  if (const QuestionHook& hook = CurrentQuestionHook()) return hook(text);
  return QMessageBox::question(parent, QString::fromUtf8(kApplicationTitle), text,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

std::optional<int> AskChoice(QWidget* parent, const QString& text, const QStringList& choices) {
  if (const ChoiceHook& hook = CurrentChoiceHook()) return hook(text, choices);
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::Cancel, parent);
  QList<QPushButton*> buttons;
  for (const QString& choice : choices)
    buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
  box.exec();
  const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
  if (chosen < 0) return std::nullopt;
  return static_cast<int>(chosen);
}

ChoiceHook SetChoiceHook(ChoiceHook hook) {
  return std::exchange(CurrentChoiceHook(), std::move(hook));
}

QuestionHook SetQuestionHook(QuestionHook hook) {
  return std::exchange(CurrentQuestionHook(), std::move(hook));
}

MessageHook SetMessageHook(MessageHook hook) {
  return std::exchange(CurrentMessageHook(), std::move(hook));
}

UnsavedChoice AskUnsaved(QWidget* parent, const QString& text) {
  if (const UnsavedHook& hook = CurrentUnsavedHook()) return hook(text);
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return UnsavedChoice::Save;
    case QMessageBox::Discard:
      return UnsavedChoice::Discard;
    default:
      return UnsavedChoice::Cancel;
  }
}

UnsavedHook SetUnsavedHook(UnsavedHook hook) {
  return std::exchange(CurrentUnsavedHook(), std::move(hook));
}

bool MayWriteCompletedName(QWidget* parent, const QString& chosen, const QString& path) {
  return path == chosen || !QFileInfo::exists(path) ||
         AskQuestion(parent, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName()));
}

std::optional<QString> AskFileName(QWidget* parent, const FileDialogRequest& request) {
  if (const FileDialogHook& hook = CurrentFileDialogHook()) return hook(request);
  QString selected = request.selectedFilter;
  const QString name = request.kind == FileDialogKind::Open
                           ? QFileDialog::getOpenFileName(parent, QString(), request.suggestedName,
                                                          request.filter, &selected)
                           : QFileDialog::getSaveFileName(parent, QString(), request.suggestedName,
                                                          request.filter, &selected);
  if (name.isEmpty()) return std::nullopt;
  if (request.chosenFilter) *request.chosenFilter = selected;
  return name;
}

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
  return std::exchange(CurrentFileDialogHook(), std::move(hook));
}

void RunHandler(QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const orvane::RunStopped& stopped) {
    if (!stopped.AlreadyShown()) ShowError(parent, QString::fromUtf8(stopped.what()));
  } catch (const std::bad_alloc&) {
    ShowError(parent, QString::fromUtf8(kOutOfMemoryMessage));
  } catch (const std::exception& error) {
    ShowError(parent, QString::fromUtf8(error.what()));
  }
}

NoCancelDialog::NoCancelDialog(QWidget* parent) : QDialog(parent) {}

void NoCancelDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog maps Escape to reject(); with no Cancel button there is nothing to undo.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace orvane::app
