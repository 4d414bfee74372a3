#include "file_types.h"

#include <QStringList>
#include <array>

#include "file_formats.h"
#include "format_readers.h"

namespace orvane::app {

namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kAllFiles = QStringLiteral("All files (*)");

struct NetType {
  const char* title;
  const char* extension;
};
constexpr std::array<NetType, 2> kNetTypes{{{"SVG drawing", ".svg"}, {"PNG image", ".png"}}};

QString NetEntry(const NetType& type) {
  return QStringLiteral("%1 (*%2)").arg(QLatin1String(type.title), QLatin1String(type.extension));
}

}  // namespace

QString FilterEntry(const FileFormat& format) {
  return QStringLiteral("%1 (*%2)").arg(FromView(format.title), FromView(format.extension));
}

QString OpenFilter() {
  struct Type {
    QString title;
    QString patterns;  // "*.fpl *.cor"
  };
  const FileFormat& fdt = *FindFileFormat("fdt");
  QList<Type> types = {
      {QStringLiteral("Text File"), QStringLiteral("*.txt")},
      {QStringLiteral("Text File with Comma Delimiter"), QStringLiteral("*.csv")},
      {QStringLiteral("Text File with Tab Delimiter"), QStringLiteral("*.tsv")},
      {QStringLiteral("Text File with Space Delimiter"), QStringLiteral("*.prn")},
      {FromView(fdt.title), QLatin1Char('*') + FromView(fdt.extension)},
  };
  for (const InputFormat& format : InputFormats()) {
    if (format.read) types.append({FromView(format.title), FromView(format.extensions)});
  }
  QStringList patterns;  // each once, in the types' order
  QStringList entries;
  for (const Type& type : types) {
    for (const QString& pattern : type.patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (!patterns.contains(pattern)) patterns.append(pattern);
    }
    entries.append(QStringLiteral("%1 (%2)").arg(type.title, type.patterns));
  }
  entries.prepend(QStringLiteral("All supported files (%1)").arg(patterns.join(QLatin1Char(' '))));
  entries.append(kAllFiles);
  return entries.join(QStringLiteral(";;"));
}

QString SaveFilter() {
  return FilterEntry(*FindFileFormat("fdt")) + QStringLiteral(";;") + kAllFiles;
}

QString NetFilter() {
  QStringList entries;
  for (const NetType& type : kNetTypes) entries.append(NetEntry(type));
  return entries.join(QStringLiteral(";;"));
}

NetFile ChosenNetFile(const QString& chosen, const QString& filterEntry) {
  for (const NetType& type : kNetTypes) {
    if (chosen.endsWith(QLatin1String(type.extension), Qt::CaseInsensitive)) {
      return {chosen, QLatin1String(type.title)};
    }
  }
  const NetType* type = &kNetTypes.front();
  for (const NetType& offered : kNetTypes) {
    if (NetEntry(offered) == filterEntry) type = &offered;
  }
  return {chosen + QLatin1String(type->extension), QLatin1String(type->title)};
}

}  // namespace orvane::app
