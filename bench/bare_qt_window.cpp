// SPDX-License-Identifier: MIT
// The floor of a Qt start-up, measured beside Korvalt by bench/startup.sh:
// a bare Qt 6 QDialog holding one QLineEdit, shown with Qt's defaults (no
// icon, no translation, no font of its own).
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLineEdit(&dialog));
  dialog.show();
  return QApplication::exec();
}
