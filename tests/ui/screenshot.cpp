// SPDX-License-Identifier: MIT
// Saves a picture of the main window: screenshot OUTPUT.png [--calculate]
// Run it under the real window system (Xvfb) for the README pictures; the
// device-pixel ratio comes from QT_SCALE_FACTOR.
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "tests/ui/named_control.hpp"
#include "ui/N_Generator.hpp"
#include "ui/window_process_setup.hpp"

using korvalt::test::ButtonNamed;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) return 2;
  korvalt::InstallWindowProcessSetup();  // what the shell installs
  TfGen window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  if (args.contains(QStringLiteral("--calculate"))) ButtonNamed(window, "bProcess")->click();
  QTest::qWait(200);
  const QPixmap picture = window.grab();
  return picture.save(args.at(1)) ? 0 : 1;
}
