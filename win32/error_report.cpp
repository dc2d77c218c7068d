#include "win32/error_report.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/errors.hpp"
#include "core/utf8.hpp"
#include "win32/text.hpp"
#include "win32/throw_address.hpp"
#include "win32/title.hpp"

namespace korvalt::win32 {

namespace {

constexpr std::size_t kMaxModuleChars = 63;

std::wstring caption;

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

void SetReportCaption(std::wstring title) { caption = std::move(title); }

const std::wstring& ReportCaption() { return caption; }

std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  text += '.';
  return text;
}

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

void ShowErrorReport(std::exception_ptr error) noexcept {
  try {
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    try {
      std::rethrow_exception(error);
    } catch (const EAbort&) {
      return;
    } catch (const Exception& e) {
      const std::wstring text = Widen(ErrorReportText(e.Message()));
      const HWND active = GetActiveWindow();
      MessageBoxW(active, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
      if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
    } catch (...) {
      ShowFatalErrorReport(error, ThrowAddressOf(error));
    }
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

void ShowFatalErrorReport(std::exception_ptr error, const void* address) noexcept {
  try {
    const ErrorParts parts = PartsOf(error);
    const std::wstring path = OwnExecutablePath();
    const std::string module(CutToChars(Narrow(FileNameOf(path)), kMaxModuleChars));
    const std::string text =
        FatalReportText(parts.className, module, CodeOffsetOf(address), parts.message);
    MessageBoxW(nullptr, Widen(text).c_str(), kFatalReportCaption,
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  } catch (...) {
  }
}

}  // namespace korvalt::win32
