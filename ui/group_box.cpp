// SPDX-License-Identifier: MIT
#include "ui/group_box.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include "ui/layout.hpp"

namespace korvalt {

namespace {

// Paints a group box by hand and describes it to assistive technology. paintEvent draws the etched
// frame first, then clears a stretch of its top edge and writes the caption there, so the order of
// these steps matters. Distances given for the design text height pass through Scaled with the
// current font's height. Separately, the factory creates the accessible interface, which reads the
// title and the direct children from the widget on each query and stores neither.
int Scaled(int pixels, int textHeight) {
  return MulDivRound(pixels, textHeight, kDesignTextHeight);
}

class AccessibleGroupBox final : public QAccessibleWidget {
 public:
  explicit AccessibleGroupBox(FramedGroupBox* box)
      : QAccessibleWidget(box, QAccessible::Grouping) {}

  // An accessible name set on the widget wins; the title stands in only while that name is empty.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<const FramedGroupBox*>(widget())->title();
    return QAccessibleWidget::text(t);
  }

  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    // match is a set of flags, so the children are added only when Labelled is among them.
    if ((match & QAccessible::Labelled) == 0) return found;
    const QList<QWidget*> children = widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
      if (qobject_cast<QLabel*>(child) != nullptr) continue;
      if (QAccessibleInterface* control = QAccessible::queryAccessibleInterface(child))
        found.emplace_back(control, QAccessible::Labelled);
    }
    return found;
  }
};

}  // namespace

QAccessibleInterface* GroupBoxAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(FramedGroupBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<FramedGroupBox*>(object);
  return box ? new AccessibleGroupBox(box) : nullptr;
}

FramedGroupBox::FramedGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

// Integer division: a 13-pixel line puts the edge at row 6.
int FramedGroupBox::FrameTop() const { return fontMetrics().height() / 2; }

void FramedGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  const int top = FrameTop();

  // Etched: a shadow line with a light line inside it at the top and left,
  // the other way round at the bottom and right.
  qDrawShadeRect(&painter, 0, top, width(), height() - top, palette(), true, 1, 0);

  const QString caption = title();
  if (caption.isEmpty()) return;
  const int lineHeight = metrics.height();
  const int pad = Scaled(kDesignGroupCaptionPad, lineHeight);
  const QRect textRect(Scaled(kDesignGroupCaptionLeft, lineHeight), 0,
                       metrics.horizontalAdvance(caption), lineHeight);
  // Painted over the finished frame, this fill makes the gap in the top edge. At a text height of
  // 13 it starts at x = 6, two pixels before the text at 8.
  painter.fillRect(textRect.adjusted(-pad, 0, pad, 0), palette().window());
  style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        palette(), isEnabled(), caption, QPalette::WindowText);
}

}  // namespace korvalt
