// SPDX-License-Identifier: MIT
#include "ui/N_Generator.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSize>
#include <string>

#include "core/generator_commands.hpp"
#include "core/guard.hpp"
#include "ui/edit_box.hpp"
#include "ui/font.hpp"
#include "ui/glyph_button.hpp"
#include "ui/group_box.hpp"
#include "ui/icon.hpp"
#include "ui/layout.hpp"
#include "ui/window_centring.hpp"

namespace {

using korvalt::Control;
using korvalt::ControlKind;
using korvalt::ControlRow;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The commands see the window only through the texts of its boxes.
class BoxesView final : public korvalt::GeneratorView {
 public:
  explicit BoxesView(TfGen& window) : window_(window) {}

  std::string_view InputText(korvalt::Parameter parameter) const override {
    text_ = Box(korvalt::BoxOf(parameter))->text().toUtf8();
    return {text_.constData(), static_cast<std::size_t>(text_.size())};
  }

  void SetOutputText(korvalt::OutputBox box, std::string_view text) override {
    korvalt::SetBoxText(Box(korvalt::BoxOf(box)),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }

 private:
  QLineEdit* Box(Control c) const { return static_cast<QLineEdit*>(window_.ControlWidget(c)); }

  TfGen& window_;
  mutable QByteArray text_;  // the last text handed over
};

// Shift, Ctrl or Alt with Enter: no button takes the key.
bool IsModifiedEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

TfGen::TfGen(QWidget* parent) : QDialog(parent, kWindowFlags), controls_(CreateControls()) {
  setWindowTitle(Utf8(korvalt::kWindowCaption));
  setWindowIcon(korvalt::KorvaltIcon());
  setSizeGripEnabled(false);
  ApplyDensity();

  // Group boxes and labels take no focus, so this is the whole cycle; Tab
  // from the last stop wraps to the first.
  const auto& order = korvalt::TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i)
    setTabOrder(ControlWidget(order[i - 1]), ControlWidget(order[i]));
  // The first activation puts the focus on the first stop, the default
  // button, so Enter straight after start-up calculates.
  ControlWidget(order.front())->setFocus(Qt::OtherFocusReason);

  connect(bProcess, &QPushButton::clicked, this, &TfGen::bProcessClick);
  connect(bClear, &QPushButton::clicked, this, &TfGen::bClearClick);
  connect(bbExit, &QPushButton::clicked, this, &QWidget::close);
  new korvalt::WindowCentring(*this);  // a child of the window
}

TfGen::~TfGen() = default;

std::array<QWidget*, korvalt::kControlCount> TfGen::CreateControls() {
  // Created in the order of the layout table, which is also the painting
  // order; nothing overlaps, so it only matters for the tab order, set later.
  // A group box comes before the controls inside it.
  std::array<QWidget*, korvalt::kControlCount> made{};
  auto parentOf = [&](const ControlRow& c) -> QWidget* {
    switch (c.parent) {
      case korvalt::Parent::GroupBox1: return made[korvalt::IndexOf(Control::GroupBox1)];
      case korvalt::Parent::GroupBox2: return made[korvalt::IndexOf(Control::GroupBox2)];
      case korvalt::Parent::Window: break;
    }
    return this;
  };
  for (const ControlRow& c : korvalt::DesignLayout().controls) {
    QWidget* const parent = parentOf(c);
    const QString text = Utf8(c.text);
    QWidget* widget = nullptr;
    switch (c.kind) {
      case ControlKind::Label:
      case ControlKind::CentredLabel: {
        auto* l = new QLabel(text, parent);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment((c.kind == ControlKind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignTop);
        if (c.colour) {
          QPalette p = l->palette();
          p.setColor(QPalette::WindowText, QColor(c.colour->red, c.colour->green, c.colour->blue));
          l->setPalette(p);
        }
        widget = l;
        break;
      }
      case ControlKind::GroupBox: widget = new korvalt::FramedGroupBox(text, parent); break;
      case ControlKind::Edit: widget = new korvalt::EditBox(text, parent); break;
      case ControlKind::Button:
      case ControlKind::GlyphButton: {
        auto* b = c.kind == ControlKind::GlyphButton ? new korvalt::GlyphButton(text, parent)
                                                     : new QPushButton(text, parent);
        b->setAutoDefault(true);
        b->setDefault(c.defaultButton);
        if (c.kind == ControlKind::GlyphButton) b->setIcon(korvalt::ExitGlyph());
        b->installEventFilter(this);
        widget = b;
        break;
      }
    }
    widget->setObjectName(QString::fromLatin1(c.name.data(), c.name.size()));
    if (const char* name = korvalt::AccessibleNameOf(c.id); *name != '\0')
      widget->setAccessibleName(Utf8(name));
    made[korvalt::IndexOf(c.id)] = widget;
  }
  // A caption is the buddy of the box it names.
  for (const ControlRow& c : korvalt::DesignLayout().controls) {
    if (c.caption)
      static_cast<QLabel*>(made[korvalt::IndexOf(*c.caption)])
          ->setBuddy(made[korvalt::IndexOf(c.id)]);
  }
  return made;
}

void TfGen::ApplyDensity() {
  // Qt already scales the whole window by the device-pixel ratio on
  // high-density screens and reports 96 logical pixels per inch there, so
  // this changes anything only where the logical density itself differs or
  // the font does not measure its usual height.
  const int dpi = logicalDpiY();
  const QFont font = korvalt::WindowFont(korvalt::FontPixelsForDpi(dpi));
  setFont(font);
  const int textHeight = korvalt::TextHeight(font, this);
  PlaceControls(dpi, textHeight);
}

void TfGen::PlaceControls(int dpi, int textHeight) {
  const korvalt::WindowLayout& layout = korvalt::NeedsDensityAdjustment(dpi, textHeight)
                                            ? korvalt::AdjustLayoutForDensity(dpi, textHeight)
                                            : korvalt::DesignLayout();
  const QFont windowFont = korvalt::WindowFont(layout.fontPixels);
  const QFont ownFont = korvalt::WindowFont(layout.ownFontPixels);

  setFont(windowFont);
  for (const ControlRow& c : layout.controls) {
    QWidget* const widget = ControlWidget(c.id);
    widget->setFont(korvalt::HasOwnFont(c.kind) ? ownFont : windowFont);
    int width = c.rect.width;
    // The labels beside the boxes size themselves to their text, keeping
    // their left and top edges; the centred lines keep their full-width box.
    if (korvalt::IsSizedToText(c.kind)) {
      const auto* l = static_cast<QLabel*>(widget);
      width = QFontMetrics(l->font(), l).horizontalAdvance(l->text());
    }
    widget->setGeometry(c.rect.left, c.rect.top, width, c.rect.height);
    if (c.kind == ControlKind::GlyphButton) {
      auto* b = static_cast<korvalt::GlyphButton*>(widget);
      b->setIconSize(QSize(layout.glyphSize, layout.glyphSize));
      b->SetGap(layout.glyphGap);
    }
  }
  setFixedSize(layout.clientWidth, layout.clientHeight);
}

void TfGen::bProcessClick() {
  korvalt::RunGuarded([this] {
    BoxesView view(*this);
    korvalt::RunCalculate(view);
  });
}

void TfGen::bClearClick() {
  korvalt::RunGuarded([this] {
    BoxesView view(*this);
    korvalt::RunClear(view);
  });
}

bool TfGen::eventFilter(QObject* watched, QEvent* e) {
  bool consumed = false;
  korvalt::RunGuarded([&] {
    // A focused button clicks itself on Enter whatever the modifiers; with
    // Shift, Ctrl or Alt held nothing may run.
    if (e->type() == QEvent::KeyPress && IsModifiedEnter(*static_cast<QKeyEvent*>(e))) {
      e->accept();
      consumed = true;
      return;
    }
    consumed = QDialog::eventFilter(watched, e);
  });
  return consumed;
}

void TfGen::keyPressEvent(QKeyEvent* e) {
  korvalt::RunGuarded([&] {
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Reaches the window from the edit boxes, which do not keep Enter.
        // QDialog would also click on Shift/Ctrl with the keypad's Enter.
        e->accept();
        if (!IsModifiedEnter(*e)) ClickActiveButton();
        return;
      case Qt::Key_Escape:
        // There is no cancel button: Escape neither runs nor closes anything.
        e->accept();
        return;
      default: QDialog::keyPressEvent(e);
    }
  });
}

void TfGen::ClickActiveButton() {
  for (const ControlRow& c : korvalt::DesignLayout().controls) {
    if (!korvalt::IsButton(c.kind)) continue;
    auto* b = static_cast<QPushButton*>(ControlWidget(c.id));
    if (b->isDefault()) {
      if (b->isVisible() && b->isEnabled()) b->click();
      return;
    }
  }
}
