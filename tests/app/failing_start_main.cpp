// SPDX-License-Identifier: MIT
// The program's start-up with a main window whose constructor throws. The
// window reports the floating-point mode it finds, and arranges for the
// fatal box to be read and closed once it shows (unless KORVALT_KEEP_FATAL_BOX
// is set, as for the table of user cases); startup_failure_test.sh
// checks the rest (exit code, standard error, the raise address).
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "app/error_box.hpp"
#include "app/program.hpp"
#include "core/errors.hpp"
#include "core/fpu.hpp"
#if defined(__x86_64__) || defined(__i386__)
#include "core/x87.hpp"
#define KORVALT_HAS_X87 1
#endif

namespace {

void CloseFatalBoxWhenShown() {
  QTimer::singleShot(5, qApp, [] {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
      auto* box = qobject_cast<korvalt::ErrorBox*>(w);
      if (box == nullptr || !box->isVisible()) continue;
      // The text as reported; the box may show it broken into lines.
      std::printf("box caption: %s\nbox text: %s\n", qPrintable(box->windowTitle()),
                  qPrintable(box->Message()));
      std::fflush(stdout);
      box->buttons().first()->click();
      return;
    }
    CloseFatalBoxWhenShown();
  });
}

class FailingForm : public QWidget {
 public:
  FailingForm() {
#ifdef KORVALT_HAS_X87
    const bool programMode =
        korvalt::SameFpuControlWord(korvalt::ReadFpuControlWord(), korvalt::kProgramFpuControlWord);
    std::printf("fpu mode after start-up: %s\n", programMode ? "program" : "other");
#else
    std::printf("fpu mode after start-up: no x87\n");  // nothing to set on this processor
#endif
    // KORVALT_KEEP_FATAL_BOX: the box stays for whoever drives the program.
    if (std::getenv("KORVALT_KEEP_FATAL_BOX") == nullptr) CloseFatalBoxWhenShown();
    throw korvalt::EConvertError("'x' is not a valid floating point value");  // the throw
  }
};

FailingForm* mainForm = nullptr;

}  // namespace

int main(int argc, char* argv[]) {
  const int code = korvalt::RunProgram(argc > 0 ? argv[0] : nullptr, mainForm);
  std::printf("main form after the failure: %s\n", mainForm ? "set" : "empty");
  return code;
}
