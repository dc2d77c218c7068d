// SPDX-License-Identifier: MIT
#include "app/application.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <QEvent>
#include <QMetaObject>
#include <QPointer>

#include "app/accessible_error_box.hpp"
#include "app/display.hpp"
#include "app/error_report.hpp"
#include "app/fatal_report.hpp"
#include "app/session_bus.hpp"
#include "app/title.hpp"
#include "core/errors.hpp"
#include "core/guard.hpp"
#include "core/throw_address.hpp"
#include "ui/icon.hpp"
#include "ui/window_process_setup.hpp"
#include "ui/x11.hpp"

namespace korvalt {

namespace {

// A thread that a Qt part needs and that cannot be started (the address
// space is used up, as under a small "ulimit -v"). Qt only warns then, and
// whoever waits for the thread waits for ever: the accessibility bridge
// blocks on its D-Bus thread before the window is shown.
KORVALT_ERROR_CLASS(EThreadError, Exception);

// The warning QThread gives when the thread cannot be created.
constexpr const char kThreadCreationError[] = "QThread::start: Thread creation error";

QtMessageHandler previousHandler = nullptr;
bool startingToolkit = false;

// Writes the fatal report of `error` to standard error and ends the process
// at once with code 1: called inside Qt's frames, where no exception may
// pass and Qt itself cannot go on.
[[noreturn]] void EndWithReport(const std::exception_ptr& error, const char* fallback) {
  ReleaseMemoryForReports();
  try {
    const std::string text = FatalReportText(error, ThrowAddressOf(error));
    std::fprintf(stderr, "%s\n", text.c_str());
  } catch (...) {
    std::fprintf(stderr, "%s\n", fallback);
  }
  std::fflush(stderr);
  std::_Exit(1);
}

// An exception that no handler catches, in any thread (Qt's D-Bus thread
// when memory runs out): the report goes to standard error, since only the
// main thread may show a box, and the process ends with code 1.
[[noreturn]] void EndOnUncaughtException() noexcept {
  EndWithReport(std::current_exception(), "An exception ended the program");
}

// Qt ends the process with a fatal message when its platform cannot be
// started: the display was checked before, so it is the platform plugin
// that could not be loaded or started (as when memory is short). The
// application object is only half built then, and no exception may cross
// Qt's frames: the report goes to standard error and the process ends at
// once with code 1. A thread that cannot be started ends the program the
// same way, at any time, instead of leaving it hanging. Qt's other messages
// are for developers, and reach standard error only where QT_LOGGING_RULES
// asks for Qt's messages: a desktop program started from a menu writes
// nothing there.
void ToolkitMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type == QtFatalMsg && startingToolkit) {
    std::exception_ptr error;
    try {
      const char* platform = std::getenv("QT_QPA_PLATFORM");
      // Thrown, so that the report gives the place in the program's code.
      throw EDisplayError(std::string("The window system could not be started: Qt's platform "
                                      "plugin \"") +
                          (platform != nullptr ? platform : "") +
                          "\" could not be loaded or started");
    } catch (...) {
      error = std::current_exception();
    }
    EndWithReport(error, "The window system could not be started");
  }
  if (message.startsWith(QLatin1String(kThreadCreationError))) {
    std::exception_ptr error;
    try {
      // Thrown, so that the report gives the place in the program's code.
      throw EThreadError("A thread could not be started" +
                         message.mid(qsizetype(sizeof kThreadCreationError) - 1).toStdString());
    } catch (...) {
      error = std::current_exception();
    }
    EndWithReport(error, "A thread could not be started");
  }
  if (type == QtFatalMsg || std::getenv("QT_LOGGING_RULES") != nullptr) {
    if (previousHandler) previousHandler(type, context, message);
  }
}

// The command line Qt sees. QApplication keeps references to the count and
// the array for its whole life, so they live as long as the process.
std::string toolkitProgramName;
int toolkitArgc = 1;
char* toolkitArgv[2] = {nullptr, nullptr};

// Fills in the command line with the program's name alone; returns its count.
int& PrepareToolkitCommandLine(const char* programName) {
  toolkitProgramName = programName != nullptr && *programName != '\0'
                           ? std::string(programName)
                           : std::string(FileNameOf(OwnExecutablePath()));
  if (toolkitProgramName.empty()) toolkitProgramName = "korvalt";
  toolkitArgc = 1;
  toolkitArgv[0] = toolkitProgramName.data();
  toolkitArgv[1] = nullptr;
  return toolkitArgc;
}

}  // namespace

KorvaltApplication::KorvaltApplication(const char* programName)
    : QApplication(PrepareToolkitCommandLine(programName), toolkitArgv),
      title_(QString::fromStdString(ApplicationTitle())) {
  // The X11 platform takes the class of WM_CLASS from the application name
  // when the first window is created.
  setApplicationName(title_);
  // Wayland desktops match the window to its desktop entry by this name
  // (the xdg-toplevel app_id), X11 ones by WM_CLASS.
  setDesktopFileName(QStringLiteral(KORVALT_APP_ID));
  setWindowIcon(KorvaltIcon());
  // The end of the loop is tied to the main form alone (QuitIfMainFormClosed).
  setQuitOnLastWindowClosed(false);
}

KorvaltApplication::~KorvaltApplication() {
  mainForm_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

KorvaltApplication* KorvaltApplication::Instance() noexcept {
  return qobject_cast<KorvaltApplication*>(QCoreApplication::instance());
}

void KorvaltApplication::AdoptForm(std::unique_ptr<QWidget> form) {
  QWidget* added = form.get();
  forms_.push_back(std::move(form));
  if (mainForm_ == nullptr) {
    added->createWinId();
    added->installEventFilter(this);
    mainForm_ = added;
  }
}

bool KorvaltApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded([&] {
    // The event and its receiver may be gone once it is handled (a deferred
    // delete): what the answer needs is taken first.
    const QEvent::Type type = event->type();
    const bool answered =
        (type == QEvent::Show && !event->spontaneous()) || type == QEvent::WindowStateChange;
    const QPointer<QObject> window = answered && receiver->isWidgetType() ? receiver : nullptr;
    handled = QApplication::notify(receiver, event);
    if (window) AnswerWindowManager(*static_cast<QWidget*>(window.data()), type);
  });
  return handled;
}

void KorvaltApplication::AnswerWindowManager(QWidget& window, QEvent::Type type) {
  if (!window.isWindow()) return;
  const bool fixed = window.minimumSize() == window.maximumSize();
  // After the window's own handling of its first showing, before it is
  // mapped: what the window manager reads when it takes the window on.
  if (type == QEvent::Show) {
    WriteLatin1WindowClass(&window);
    if (fixed) DeclareFixedSize(&window);
    return;
  }
  // A window manager may still make a fixed-size window maximised or full
  // screen (openbox lists full screen for every window): the window takes
  // its size back.
  constexpr Qt::WindowStates kResized = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (type == QEvent::WindowStateChange && fixed && (window.windowState() & kResized)) {
    QMetaObject::invokeMethod(
        &window,
        [&window, kResized] {
          RunGuarded([&] { window.setWindowState(window.windowState() & ~kResized); });
        },
        Qt::QueuedConnection);
  }
}

bool KorvaltApplication::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mainForm_ && event->type() == QEvent::Close) {
    // The form may still refuse to close: look once its handling is over.
    RunGuarded([this] {
      QMetaObject::invokeMethod(this, &KorvaltApplication::QuitIfMainFormClosed,
                                Qt::QueuedConnection);
    });
  }
  return QApplication::eventFilter(watched, event);
}

void KorvaltApplication::QuitIfMainFormClosed() {
  RunGuarded([this] {
    if (mainForm_ != nullptr && !mainForm_->isVisible()) RequestQuit();
  });
}

void PrepareErrorMachinery() noexcept {
  ReserveMemoryForReports();
  std::set_terminate(&EndOnUncaughtException);
  SetErrorReporter(&ShowErrorReport);
}

std::unique_ptr<KorvaltApplication> CreateApplication(const char* programName) {
  ChooseDefaultPlatform();
  CheckDisplayAvailable();
  AvoidSessionBusAutolaunch();
  // Installed once, for the rest of the program's life.
  static const bool installed = [] {
    previousHandler = qInstallMessageHandler(&ToolkitMessageHandler);
    return true;
  }();
  static_cast<void>(installed);
  struct StartScope {
    StartScope() { startingToolkit = true; }
    ~StartScope() { startingToolkit = false; }
  } scope;
  auto app = std::make_unique<KorvaltApplication>(programName);
  InstallWindowProcessSetup();
  InstallErrorBoxAccessibility();
  return app;
}

void RunMessageLoop() {
  KorvaltApplication* app = KorvaltApplication::Instance();
  if (app == nullptr || app->MainForm() == nullptr) return;
  app->MainForm()->show();
  QApplication::exec();
}

void RequestQuit() { QCoreApplication::exit(0); }

}  // namespace korvalt
