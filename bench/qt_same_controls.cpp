// SPDX-License-Identifier: MIT
// A fair peer for Korvalt's start-up in bench/startup.sh: a plain Qt 6
// program that shows the same window as Korvalt, written the way the toolkit
// suggests and with nothing of Korvalt's own code. A QDialog of 502 x 223
// pixels with the same 23 widgets (three heading labels, two group boxes,
// eight edit boxes with their seven captions, three buttons), the same
// Russian texts at the same places, DejaVu Sans semi-condensed at 11
// pixels, the heading colours through the palette, and the same pictures:
// the window icon at 32 and 16 pixels and the open door on the Exit button.
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

namespace {
// The pictures, as XPM (C arrays: no image plug-in reads them).
#include "../ui/icons/exit_door.xpm"
#include "../ui/icons/korvalt.xpm"
#include "../ui/icons/korvalt16.xpm"

struct Place {
  int left, top, width, height;
};

QLabel* Heading(QWidget* parent, const char* text, Place p, QColor colour) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setGeometry(p.left, p.top, p.width, p.height);
  return label;
}

void Row(QWidget* group, const char* value, const char* caption, int top, int captionWidth) {
  auto* edit = new QLineEdit(QString::fromUtf8(value), group);
  edit->setGeometry(8, top, 57, 21);
  auto* label = new QLabel(QString::fromUtf8(caption), group);
  label->setGeometry(72, top + 8, captionWidth, 13);
  label->setBuddy(edit);
}

QPushButton* Button(QWidget* parent, const char* text, Place p) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setGeometry(p.left, p.top, p.width, p.height);
  return button;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(QImage(korvalt16_xpm)));
  icon.addPixmap(QPixmap::fromImage(QImage(korvalt_xpm)));
  app.setWindowIcon(icon);

  QDialog window;
  window.setWindowTitle(QStringLiteral("Korvalt V1.0"));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  font.setStretch(QFont::SemiCondensed);
  window.setFont(font);

  const QColor blue(0, 0, 255);
  Heading(&window, "Расчет выходного напряжения n - полюсного низкооборотного", {8, 8, 489, 13},
          blue);
  Heading(&window, "электрогенератора на постоянных магнитах", {0, 24, 497, 13}, blue);
  Heading(&window, "Разработчики: команда Korvalt", {8, 40, 489, 13}, QColor(128, 0, 0));

  auto* parameters = new QGroupBox(QString::fromUtf8("Параметры генератора:"), &window);
  parameters->setGeometry(16, 64, 249, 145);
  Row(parameters, "6", "Число полюсов n", 16, 88);
  Row(parameters, "0.0003", "Площадь полюса S, кв. м", 40, 130);
  Row(parameters, "500", "Число витков катушки N", 64, 126);
  Row(parameters, "0.25", "Макс. индукция в зазоре B0, Тл", 88, 163);
  Row(parameters, "1", "Частота вращения f, об./сек", 112, 146);

  auto* results = new QGroupBox(QString::fromUtf8("Выходное напряжение:"), &window);
  results->setGeometry(280, 64, 209, 73);
  Row(results, "", "Действ. значение, В", 16, 104);
  Row(results, "", "Амплитуда, В", 40, 68);

  auto* status = new QLineEdit(QString::fromUtf8("Готов ..."), &window);
  status->setGeometry(280, 144, 209, 21);

  QPushButton* calculate = Button(&window, "Расчет", {280, 184, 65, 25});
  calculate->setDefault(true);
  Button(&window, "Очистить", {352, 184, 65, 25});
  QPushButton* exit = Button(&window, "Выход", {424, 184, 67, 25});
  exit->setIcon(QIcon(QPixmap::fromImage(QImage(door_xpm))));
  exit->setIconSize(QSize(18, 18));
  QObject::connect(exit, &QPushButton::clicked, &window, &QDialog::close);

  window.setFixedSize(502, 223);
  calculate->setFocus();
  window.show();
  return QApplication::exec();
}
