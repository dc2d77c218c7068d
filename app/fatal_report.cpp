#include "app/fatal_report.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <QApplication>

#include "app/error_box.hpp"
#include "app/throw_address.hpp"
#include "app/title.hpp"
#include "core/errors.hpp"
#include "core/resources.hpp"
#include "core/utf8.hpp"

namespace korvalt {

namespace {

constexpr std::size_t kMaxModuleChars = 63;

std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

struct ErrorParts {
  std::string className;
  std::string message;
};

ErrorParts PartsOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message()};
  } catch (const std::exception& e) {
    return {Demangle(typeid(e).name()), {}};
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return {type ? Demangle(type->name()) : std::string("Exception"), {}};
  }
}

}  // namespace

std::string FatalReportText(std::string_view className, std::string_view module,
                            std::optional<std::uint64_t> codeOffset, std::string_view message) {
  char address[17];
  std::snprintf(address, sizeof address, "%08llX",
                static_cast<unsigned long long>(codeOffset.value_or(0)));
  std::string text = "Exception ";
  text.append(className);
  text.append(" in module ");
  text.append(module);
  text.append(" at ");
  text.append(address);
  text.append(".\n");
  text.append(message);
  if (!message.empty() && message.back() != '.') text += '.';
  return text;
}

std::string FatalReportText(const std::exception_ptr& error, const void* address) {
  const ErrorParts parts = PartsOf(error);
  const std::string path = OwnExecutablePath();
  const std::string_view module = CutToChars(FileNameOf(path), kMaxModuleChars);
  return FatalReportText(parts.className, module, CodeOffsetOf(address), parts.message);
}

void ShowFatalErrorReport(const std::exception_ptr& error, const void* address) noexcept {
  try {
    const std::string text = FatalReportText(error, address);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // Without a QApplication there is no display to show a box on.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    ShowErrorBox(QString::fromLatin1(kFatalReportCaption), QString::fromUtf8(text), nullptr);
  } catch (...) {
    std::fputs("Exception in the report of an error\n", stderr);
  }
}

}  // namespace korvalt
