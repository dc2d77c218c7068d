#include "app/application.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QEvent>
#include <QMetaObject>

#include "app/display.hpp"
#include "app/error_report.hpp"
#include "app/fatal_report.hpp"
#include "app/session_bus.hpp"
#include "app/title.hpp"
#include "ui/guard.hpp"
#include "ui/icon.hpp"

namespace korvalt {

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt ends the process with a fatal message when its platform cannot be
// started (a DISPLAY that names no running server). The application object
// is only half built then, and no exception may cross Qt's frames: the
// report goes to standard error and the process ends at once with code 1.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type != QtFatalMsg) {
    if (previousHandler) previousHandler(type, context, message);
    return;
  }
  try {
    const QString firstLine = message.section(QLatin1Char('\n'), 0, 0);
    const EDisplayError error("The window system could not be started: " + firstLine.toStdString());
    const std::string text = FatalReportText(std::make_exception_ptr(error), nullptr);
    std::fprintf(stderr, "%s\n", text.c_str());
  } catch (...) {
    std::fputs("The window system could not be started\n", stderr);
  }
  std::fflush(stderr);
  std::_Exit(1);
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
      title_(QString::fromStdString(FormTitle(OwnExecutablePath()))) {
  // The X11 platform takes the class of WM_CLASS from the application name
  // when the first window is created.
  setApplicationName(title_);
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
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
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

QString ApplicationTitle() {
  if (const KorvaltApplication* app = KorvaltApplication::Instance()) return app->Title();
  return QString::fromStdString(FormTitle(OwnExecutablePath()));
}

void PrepareErrorMachinery() noexcept { SetErrorReporter(&ShowErrorReport); }

std::unique_ptr<KorvaltApplication> CreateApplication(const char* programName) {
  ChooseDefaultPlatform();
  CheckDisplayAvailable();
  AvoidSessionBusAutolaunch();
  struct HandlerScope {
    HandlerScope() { previousHandler = qInstallMessageHandler(&StartupMessageHandler); }
    ~HandlerScope() {
      qInstallMessageHandler(previousHandler);
      previousHandler = nullptr;
    }
  } scope;
  return std::make_unique<KorvaltApplication>(programName);
}

void RunMessageLoop() {
  KorvaltApplication* app = KorvaltApplication::Instance();
  if (app == nullptr || app->MainForm() == nullptr) return;
  app->MainForm()->show();
  QApplication::exec();
}

void RequestQuit() { QCoreApplication::exit(0); }

}  // namespace korvalt
