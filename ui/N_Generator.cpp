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
#include "ui/accessible_edit_box.hpp"
#include "ui/edit_box.hpp"
#include "ui/font.hpp"
#include "ui/group_box.hpp"
#include "ui/guard.hpp"
#include "ui/icon.hpp"
#include "ui/layout.hpp"
#include "ui/qt_texts.hpp"
#include "ui/window_centring.hpp"

namespace {

using korvalt::Control;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The commands see the window only through the texts of its boxes.
class BoxesView final : public korvalt::GeneratorView {
 public:
  explicit BoxesView(TfGen& window) : window_(window) {}

  std::string InputText(korvalt::Parameter parameter) const override {
    return Input(parameter)->text().toStdString();
  }

  void SetOutputText(korvalt::OutputBox box, const std::string& text) override {
    korvalt::SetBoxText(Output(box), QString::fromStdString(text));
  }

 private:
  QLineEdit* Input(korvalt::Parameter parameter) const {
    switch (parameter) {
      case korvalt::Parameter::PoleCount: return window_.eM;
      case korvalt::Parameter::PoleArea: return window_.eS;
      case korvalt::Parameter::TurnsPerCoil: return window_.eN;
      case korvalt::Parameter::PeakInduction: return window_.eB0;
      case korvalt::Parameter::RotationFrequency: return window_.ef;
    }
    return window_.eM;
  }

  QLineEdit* Output(korvalt::OutputBox box) const {
    switch (box) {
      case korvalt::OutputBox::Ed: return window_.eEd;
      case korvalt::OutputBox::E0: return window_.eE0;
      case korvalt::OutputBox::Ready: return window_.eReady;
    }
    return window_.eReady;
  }

  TfGen& window_;
};

// Shift, Ctrl or Alt with Enter: no button takes the key.
bool IsModifiedEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

const QColor kHeadingColour(0, 0, 255);  // the two heading lines
const QColor kCreditColour(128, 0, 0);   // the credit line

}  // namespace

TfGen::TfGen(QWidget* parent) : QDialog(parent, kWindowFlags) {
  // The edit boxes' context menu and Qt's other texts in the window.
  korvalt::InstallRussianQtTexts();
  // Before the boxes exist, so that every box gets the program's own
  // accessible interface.
  korvalt::InstallEditBoxAccessibility();
  setWindowTitle(QStringLiteral("Korvalt V1.0"));
  setWindowIcon(korvalt::KorvaltIcon());
  setSizeGripEnabled(false);
  CreateControls();
  ApplyDensity();

  // Group boxes and labels take no focus, so this is the whole cycle; Tab
  // from eReady wraps to bProcess.
  QWidget* const order[] = {bProcess, bClear, bbExit, eM, eS, eN, eB0, ef, eEd, eE0, eReady};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  // The first activation puts the focus here, so Enter straight after
  // start-up calculates.
  bProcess->setFocus(Qt::OtherFocusReason);
  new korvalt::WindowCentring(*this);  // a child of the window
}

TfGen::~TfGen() = default;

void TfGen::CreateControls() {
  auto label = [](QWidget* parent, const char* text) {
    auto* l = new QLabel(Utf8(text), parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
  };
  auto edit = [](QWidget* parent, const char* text, QLabel* caption) {
    auto* e = new korvalt::EditBox(Utf8(text), parent);
    if (caption) {
      caption->setBuddy(e);
      e->setAccessibleName(caption->text());
    }
    return e;
  };
  auto heading = [&](const char* text, const QColor& colour) {
    QLabel* l = label(this, text);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
  };
  auto button = [this](const char* text) {
    auto* b = new QPushButton(Utf8(text), this);
    b->setAutoDefault(true);
    b->setAccessibleName(b->text());
    return b;
  };
  auto group = [this](const char* title) {
    auto* g = new korvalt::FramedGroupBox(Utf8(title), this);
    g->setAccessibleName(g->title());
    return g;
  };

  // Created in the order of the layout table, which is also the painting
  // order; nothing overlaps, so it only matters for the tab order, set later.
  Label8 = heading("Расчет выходного напряжения n - полюсного низкооборотного", kHeadingColour);
  Label10 = heading("электрогенератора на постоянных магнитах", kHeadingColour);
  Label9 = heading(kCreditText, kCreditColour);

  GroupBox1 = group("Параметры генератора:");
  Label1 = label(GroupBox1, "Число полюсов n");
  Label2 = label(GroupBox1, "Площадь полюса S, кв. м");
  Label4 = label(GroupBox1, "Число витков катушки N");
  Label3 = label(GroupBox1, "Макс. индукция в зазоре B0, Тл");
  Label5 = label(GroupBox1, "Частота вращения f, об./сек");
  using korvalt::Parameter;
  using korvalt::RowOf;
  eM = edit(GroupBox1, RowOf(Parameter::PoleCount).initialText, Label1);
  eS = edit(GroupBox1, RowOf(Parameter::PoleArea).initialText, Label2);
  eN = edit(GroupBox1, RowOf(Parameter::TurnsPerCoil).initialText, Label4);
  eB0 = edit(GroupBox1, RowOf(Parameter::PeakInduction).initialText, Label3);
  ef = edit(GroupBox1, RowOf(Parameter::RotationFrequency).initialText, Label5);

  GroupBox2 = group("Выходное напряжение:");
  Label6 = label(GroupBox2, "Действ. значение, В");
  Label7 = label(GroupBox2, "Амплитуда, В");
  eEd = edit(GroupBox2, "", Label6);
  eE0 = edit(GroupBox2, "", Label7);

  eReady = edit(this, korvalt::kReadyText, nullptr);
  eReady->setAccessibleName(Utf8("Состояние"));

  bProcess = button("Расчет");
  bProcess->setDefault(true);
  bClear = button("Очистить");
  bbExit = button("Выход");
  bbExit->setIcon(korvalt::ExitGlyph());
  bbExit->setIconSize(QSize(18, 18));

  connect(bProcess, &QPushButton::clicked, this, &TfGen::bProcessClick);
  connect(bClear, &QPushButton::clicked, this, &TfGen::bClearClick);
  connect(bbExit, &QPushButton::clicked, this, &QWidget::close);
  for (QPushButton* b : {bProcess, bClear, bbExit}) b->installEventFilter(this);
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

  struct Item {
    Control id;
    QWidget* widget;
  };
  const Item items[] = {
      {Control::Label8, Label8}, {Control::Label10, Label10}, {Control::Label9, Label9},
      {Control::GroupBox1, GroupBox1}, {Control::eM, eM}, {Control::Label1, Label1},
      {Control::eS, eS}, {Control::Label2, Label2}, {Control::eN, eN},
      {Control::Label4, Label4}, {Control::eB0, eB0}, {Control::Label3, Label3},
      {Control::ef, ef}, {Control::Label5, Label5}, {Control::GroupBox2, GroupBox2},
      {Control::eEd, eEd}, {Control::Label6, Label6}, {Control::eE0, eE0},
      {Control::Label7, Label7}, {Control::eReady, eReady}, {Control::bProcess, bProcess},
      {Control::bClear, bClear}, {Control::bbExit, bbExit},
  };
  static_assert(std::size(items) == korvalt::kControlCount);

  setFont(windowFont);
  for (const Item& item : items) {
    const bool own = item.widget == Label8 || item.widget == Label9 || item.widget == Label10;
    item.widget->setFont(own ? ownFont : windowFont);
    const korvalt::ControlRect r = layout[item.id].rect;
    int width = r.width;
    // The labels beside the boxes size themselves to their text, keeping
    // their left and top edges; the centred lines keep their full-width box.
    if (auto* l = qobject_cast<QLabel*>(item.widget); l && !own)
      width = QFontMetrics(l->font(), l).horizontalAdvance(l->text());
    item.widget->setGeometry(r.left, r.top, width, r.height);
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
      default:
        QDialog::keyPressEvent(e);
    }
  });
}

void TfGen::ClickActiveButton() {
  for (QPushButton* b : {bProcess, bClear, bbExit}) {
    if (b->isDefault()) {
      if (b->isVisible() && b->isEnabled()) b->click();
      return;
    }
  }
}
