// SPDX-License-Identifier: MIT
// An exception thrown inside Qt's own handling of an event, not in the
// program's code: a paste into a plain QLineEdit whose text cannot be
// allocated. The application object delivers the event inside the guard, so
// the error reaches the installed reporter and the program goes on.
//
// The test program puts its own malloc and realloc in front of the C
// library's (every Qt library calls them), so that an allocation of a chosen
// size fails while the paste runs.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include <cerrno>
#include <cstddef>
#include <exception>
#include <limits>
#include <new>

#include "app/application.hpp"
#include "core/guard.hpp"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

namespace {

// While not 0, every allocation of at least this many bytes fails; the
// failures are counted.
std::size_t failFrom = 0;
int failures = 0;

bool Fails(std::size_t size) noexcept {
  if (failFrom == 0 || size < failFrom) return false;
  errno = ENOMEM;
  ++failures;
  return true;
}

}  // namespace

extern "C" void* malloc(std::size_t size) noexcept {
  return Fails(size) ? nullptr : __libc_malloc(size);
}

extern "C" void* realloc(void* block, std::size_t size) noexcept {
  return Fails(size) ? nullptr : __libc_realloc(block, size);
}

namespace korvalt {
namespace {

int reported = 0;
bool reportedBadAlloc = false;

void CountingReporter(std::exception_ptr error) noexcept {
  ++reported;
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    reportedBadAlloc = true;
  } catch (...) {
  }
}

class ToolkitGuardTest : public QObject {
  Q_OBJECT

 private slots:
  void PasteThatRunsOutOfMemory() {
    const ErrorReporter previous = SetErrorReporter(&CountingReporter);
    QLineEdit box(QStringLiteral("5"));
    box.setMaxLength(std::numeric_limits<int>::max());  // as the program's boxes
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    box.setCursorPosition(1);

    // 4,000,000 characters: 8 MB of UTF-16, so the pasted box text cannot
    // be allocated, while nothing else the event needs is as large.
    constexpr qsizetype kChars = 4'000'000;
    QGuiApplication::clipboard()->setText(QString(kChars, QLatin1Char('0')));
    failFrom = kChars;
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    failFrom = 0;
    QVERIFY2(failures > 0, "no allocation failed during the paste");
    QCOMPARE(reported, 1);
    QVERIFY(reportedBadAlloc);
    QVERIFY(box.text().size() < kChars);

    // The program goes on: the box still takes a paste.
    box.setText(QStringLiteral("5"));
    box.setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("512"));
    QCOMPARE(reported, 1);
    SetErrorReporter(previous);
  }
};

}  // namespace
}  // namespace korvalt

int main(int argc, char** argv) {
  korvalt::KorvaltApplication app(argc > 0 ? argv[0] : nullptr);
  korvalt::ToolkitGuardTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "toolkit_guard_test.moc"
