// SPDX-License-Identifier: MIT
#pragma once
// The application object and the steps of the program's life: creating the
// application, the main form, the event loop and the request to quit.
#include <memory>
#include <type_traits>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

namespace korvalt {

class KorvaltApplication : public QApplication {
  Q_OBJECT

 public:
  // Forms the title from the executable's file name once and makes it the
  // application name (so the X11 WM_CLASS carries it); the main window's
  // own caption is left alone. Sets the program's icon.
  //
  // Qt is handed `programName` alone as its command line (the executable's
  // file name when it is null or empty): the program takes no arguments, so
  // Qt's own options (-platform, -style, -reverse, -qwindowtitle ...) are
  // never read. Qt's environment variables still apply.
  explicit KorvaltApplication(const char* programName);
  // Destroys the forms, the most recently created first, while the
  // application still exists.
  ~KorvaltApplication() override;

  static KorvaltApplication* Instance() noexcept;

  const QString& Title() const noexcept { return title_; }
  QWidget* MainForm() const noexcept { return mainForm_; }

  // Takes ownership of a constructed form. The first one becomes the main
  // form: its native window is created now, still hidden, and closing it
  // ends the event loop.
  void AdoptForm(std::unique_ptr<QWidget> form);

  // Delivers every event inside the guard: an exception thrown by Qt's own
  // handling of an event (a paste that runs out of memory inside QLineEdit)
  // is reported like one from the program's handlers, the event counts as
  // not handled, and the event loop goes on.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void QuitIfMainFormClosed();
  // What a top-level window tells the window manager when it is first
  // shown (its class in Latin-1; no resizing or maximising where its size is
  // fixed), and a fixed-size window's answer to being maximised or made full
  // screen: it takes its own size back.
  // `type` is the type of an event that `window` has just handled: a first
  // Show (not a spontaneous one) or a WindowStateChange.
  static void AnswerWindowManager(QWidget& window, QEvent::Type type);

  QString title_;
  std::vector<std::unique_ptr<QWidget>> forms_;
  QWidget* mainForm_ = nullptr;
};

// Makes ShowErrorReport the reporter of the guard around every handler, sets
// memory aside for the reports, and makes an exception that nothing catches
// (in any thread) end the program with its report on standard error and exit
// code 1. Processor faults need nothing here: they stay masked, and the arithmetic
// reports its own faults as errors (see ResetFpuMode in core/fpu.hpp).
void PrepareErrorMachinery() noexcept;

// Chooses the default platform, keeps libdbus from launching a session bus
// of its own (app/session_bus.hpp), then creates the application object with
// `programName` as its whole command line, and installs what every window
// of the process shares (ui/window_process_setup.hpp) and the error box's
// accessible interface (app/accessible_error_box.hpp). Throws
// EDisplayError when no display can be had, instead of letting Qt abort the
// process.
std::unique_ptr<KorvaltApplication> CreateApplication(const char* programName);

// Creates a form of class Form (a QWidget with a default constructor) owned
// by the application object and stores it in `reference`; the first form so
// created becomes the main form. When the constructor throws, `reference`
// stays empty and the error passes on.
template <class Form>
void CreateMainForm(Form*& reference) {
  static_assert(std::is_base_of_v<QWidget, Form>, "a form is a QWidget");
  reference = nullptr;
  auto form = std::make_unique<Form>();
  Form* created = form.get();
  KorvaltApplication::Instance()->AdoptForm(std::move(form));
  reference = created;
}

// Shows the main form and runs the event loop until RequestQuit. Blocks while
// there is nothing to do. Returns at once when there is no main form.
void RunMessageLoop();

// Ends the event loop; called when the main form has closed.
void RequestQuit();

}  // namespace korvalt
