#include "app/box_text.hpp"

#include <algorithm>

#include <QChar>
#include <QFont>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace korvalt {

namespace {

constexpr char16_t kLri = 0x2066;
constexpr char16_t kRli = 0x2067;
constexpr char16_t kFsi = 0x2068;
constexpr char16_t kPdi = 0x2069;

bool IsIsolateInitiator(QChar c) { return c == kLri || c == kRli || c == kFsi; }

// One paragraph of the user's text in an isolate of its own. A PDI of the
// text that has no initiator before it would close our isolate early: it
// gets an FSI of its own at the start. An initiator the text leaves open
// would take our PDI: it gets a PDI of its own at the end.
void AppendIsolated(QString& out, QStringView paragraph) {
  int open = 0;
  int unopened = 0;
  for (QChar c : paragraph) {
    if (IsIsolateInitiator(c)) {
      ++open;
    } else if (c == kPdi) {
      if (open > 0) {
        --open;
      } else {
        ++unopened;
      }
    }
  }
  out += QChar(kFsi);
  for (int i = 0; i < unopened; ++i) out += QChar(kFsi);
  out += paragraph;
  for (int i = 0; i < open; ++i) out += QChar(kPdi);
  out += QChar(kPdi);
}

// Isolates end at a paragraph separator: each paragraph of the user's text
// is isolated on its own, the separators stay outside.
QString Isolated(QStringView user) {
  QString out;
  out.reserve(user.size() + 8);
  qsizetype from = 0;
  for (qsizetype i = 0; i <= user.size(); ++i) {
    if (i < user.size() && user[i].direction() != QChar::DirB) continue;
    AppendIsolated(out, user.mid(from, i - from));
    if (i < user.size()) out += user[i];
    from = i + 1;
  }
  return out;
}

void AppendWrapped(QStringList& lines, const QString& paragraph, const QFont& font, int width) {
  if (paragraph.isEmpty()) {
    lines << QString();
    return;
  }
  QTextLayout layout(paragraph, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    line.setLineWidth(width);
  layout.endLayout();
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    QString text = paragraph.mid(line.textStart(), line.textLength());
    // The blank where the line was broken is the break itself.
    if (i + 1 < layout.lineCount())
      while (!text.isEmpty() && text.back() == QLatin1Char(' ')) text.chop(1);
    lines << text;
  }
}

}  // namespace

QString IsolateUserText(const QString& message, UserTextSpan user) {
  const qsizetype start = std::clamp<qsizetype>(user.start, 0, message.size());
  const qsizetype length = std::clamp<qsizetype>(user.length, 0, message.size() - start);
  if (length == 0) return message;  // nothing of the user's to keep apart
  return message.left(start) + Isolated(QStringView(message).mid(start, length)) +
         message.mid(start + length);
}

QString WrapToWidth(const QString& text, const QFont& font, int width) {
  QStringList lines;
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (const QString& paragraph : paragraphs) AppendWrapped(lines, paragraph, font, width);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace korvalt
