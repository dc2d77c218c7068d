// SPDX-License-Identifier: MIT
#include "app/fatal_report.hpp"

#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "app/error_box.hpp"
#include "app/code_offset.hpp"
#include "app/title.hpp"

namespace korvalt {

namespace {

// Enough for the report's text and its box (Qt's message box under an
// address-space limit).
constexpr std::size_t kReportReserveBytes = 4 << 20;

void* volatile reserve = nullptr;

}  // namespace

void ReserveMemoryForReports() noexcept {
  if (reserve == nullptr) reserve = std::malloc(kReportReserveBytes);
}

void ReleaseMemoryForReports() noexcept {
  void* block = reserve;
  reserve = nullptr;
  std::free(block);
}

std::string FatalReportText(const std::exception_ptr& error, const void* address) {
  return FatalReportText(error, FileNameOf(OwnExecutablePath()), CodeOffsetOf(address));
}

void ShowFatalReport(const std::string& text) noexcept {
  ReleaseMemoryForReports();
  try {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // Without a QApplication there is no display to show a box on.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    ShowErrorBox(QString::fromLatin1(kFatalReportCaption), QString::fromUtf8(text), nullptr);
  } catch (...) {
    std::fputs("Exception in the report of an error\n", stderr);
  }
  // The program may go on: the next report has its memory too.
  ReserveMemoryForReports();
}

void ShowFatalErrorReport(const std::exception_ptr& error, const void* address) noexcept {
  ReleaseMemoryForReports();
  try {
    ShowFatalReport(FatalReportText(error, address));
  } catch (...) {
    std::fputs("Exception in the report of an error\n", stderr);
  }
}

}  // namespace korvalt
