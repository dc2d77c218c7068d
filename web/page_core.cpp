// The core's side of the web page: the page's script calls these functions
// for Calculate and Clear and at start; the commands read and write the
// page's boxes through a GeneratorView, and every error is handed back to the
// script as the text of the box that shows it. No number is read, computed or
// written anywhere else.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/errors.hpp"
#include "core/fatal_report.hpp"
#include "core/generator_commands.hpp"
#include "core/generator_view.hpp"
#include "core/number_settings.hpp"
#include "core/shown_message.hpp"
#include "core/title_name.hpp"
#include "core/utf16.hpp"
#include "core/utf8.hpp"
#include "ui/layout.hpp"

// The page's script: a box's text by the control's name (its room, then
// the copy), a box's new text, and the two kinds of error box. Texts cross
// as UTF-8 with their length, so that a NUL inside a text is kept. An error
// of the script never enters the WebAssembly code, whose catch-all would
// take it: the script keeps it for its own report, and the call returns
// false.
// clang-format off
EM_JS(bool, korvalt_page_take_box_text, (const char* name, std::size_t nameLength,
                                         std::size_t* room), {
  return KorvaltPage.fromCore(() => {
    HEAPU32[room >> 2] = KorvaltPage.takeBoxText(KorvaltPage.fromUtf8(name, nameLength));
  });
});
EM_JS(bool, korvalt_page_copy_taken_text, (char* into, std::size_t room, std::size_t* written), {
  return KorvaltPage.fromCore(() => {
    HEAPU32[written >> 2] = KorvaltPage.copyTakenText(into, room);
  });
});
EM_JS(bool, korvalt_page_set_box, (const char* name, std::size_t nameLength, const char* text,
                                   std::size_t textLength), {
  return KorvaltPage.fromCore(() => KorvaltPage.setBox(KorvaltPage.fromUtf8(name, nameLength),
                                                       KorvaltPage.fromUtf8(text, textLength)));
});
EM_JS(bool, korvalt_page_show_error, (const char* text, std::size_t length, std::size_t userStart,
                                      std::size_t userLength), {
  return KorvaltPage.fromCore(() => KorvaltPage.showError(
      KorvaltPage.fromUtf8(text, userStart),
      KorvaltPage.fromUtf8(text + userStart, userLength),
      KorvaltPage.fromUtf8(text + userStart + userLength, length - userStart - userLength)));
});
EM_JS(bool, korvalt_page_set_title_name, (const char* name, std::size_t length), {
  return KorvaltPage.fromCore(() => KorvaltPage.setTitleName(KorvaltPage.fromUtf8(name, length)));
});
EM_JS(bool, korvalt_page_show_fatal, (const char* caption, std::size_t captionLength,
                                      const char* text, std::size_t length), {
  return KorvaltPage.fromCore(() => KorvaltPage.showFatal(
      KorvaltPage.fromUtf8(caption, captionLength), KorvaltPage.fromUtf8(text, length)));
});
// clang-format on

namespace korvalt {

namespace {

std::string_view NameOf(Control c) { return RowOf(c).name; }

// Ends a command whose call into the script failed; the script reports it.
struct ScriptFailed {};

void Check(bool succeeded) {
  if (!succeeded) throw ScriptFailed{};
}

class PageView final : public GeneratorView {
 public:
  // The text stays in the view until the next call, as the commands expect.
  std::string_view InputText(Parameter parameter) const override {
    const std::string_view name = NameOf(BoxOf(parameter));
    std::size_t room = 0;
    Check(korvalt_page_take_box_text(name.data(), name.size(), &room));
    lastText_.resize(room);  // std::bad_alloc for a text too long for the memory
    std::size_t written = 0;
    Check(korvalt_page_copy_taken_text(lastText_.data(), room, &written));
    lastText_.resize(written);
    return lastText_;
  }
  void SetOutputText(OutputBox box, std::string_view text) override {
    const std::string_view name = NameOf(BoxOf(box));
    Check(korvalt_page_set_box(name.data(), name.size(), text.data(), text.size()));
  }

 private:
  mutable std::string lastText_;
};

// Where the typed text stands in a conversion error's message, in bytes
// (ConversionArgument finds it in UTF-16 units; the template's parts around
// it are ASCII, one byte a unit, so only the typed text's own length in
// bytes differs).
struct Span {
  std::size_t start = 0;
  std::size_t length = 0;
};
Span ConversionArgumentBytes(std::string_view message) {
  const std::u16string units = Utf16FromUtf8(message);
  const UserTextSpan user = ConversionArgument(units);
  if (user.length == 0 && user.start == 0) return {};
  const std::size_t after = units.size() - user.start - user.length;
  return {user.start, message.size() - user.start - after};
}

void ShowError(const std::string& message, Span user) {
  const std::string text = ErrorReportText(message);
  Check(korvalt_page_show_error(text.data(), text.size(), user.start, user.length));
}

void ShowFatal(const std::string& text) {
  const std::string_view caption = kFatalReportCaption;
  Check(korvalt_page_show_fatal(caption.data(), caption.size(), text.data(), text.size()));
}

// The page's file name, as the Application Error report names its module.
std::string moduleName;

// Runs a command the way the desktop editions' guards do: a silent error
// ends it, the program's errors are shown in the error box, anything else in
// the Application Error box; the page goes on in every case.
template <typename Command>
void RunReported(Command command) noexcept {
  try {
    try {
      PageView view;
      command(view);
    } catch (const EAbort&) {
    } catch (const ScriptFailed&) {
    } catch (const EConvertError& e) {
      ShowError(e.Message(), ConversionArgumentBytes(e.Message()));
    } catch (const Exception& e) {
      ShowError(e.Message(), {});
    } catch (...) {
      ShowFatal(FatalReportText(std::current_exception(), moduleName, std::nullopt));
    }
  } catch (...) {
    // Nothing is left to report with; the page goes on.
  }
}

}  // namespace

}  // namespace korvalt

extern "C" {

// Start: the decimal separator of the browser's language (UTF-8; one that is
// not exactly one byte gives ".") and the page's file name, of which the
// script gets back the part that makes the title. False when that call into
// the script failed; the script reports its own error.
EMSCRIPTEN_KEEPALIVE bool korvalt_start(const char* separator, std::size_t separatorLength,
                                        const char* module, std::size_t moduleLength) {
  korvalt::numberSettings.decimalSeparator = separatorLength == 1 ? separator[0] : '.';
  korvalt::moduleName.assign(module, moduleLength);
  const std::string_view name = korvalt::TitleName(korvalt::moduleName, '/');
  return korvalt_page_set_title_name(name.data(), name.size());
}

EMSCRIPTEN_KEEPALIVE void korvalt_calculate() {
  korvalt::RunReported([](korvalt::GeneratorView& view) { korvalt::RunCalculate(view); });
}

EMSCRIPTEN_KEEPALIVE void korvalt_clear() {
  korvalt::RunReported([](korvalt::GeneratorView& view) { korvalt::RunClear(view); });
}

// The Application Error text of an error the page's script did not expect
// (its class, e.g. "TypeError"): the same report as the core's own.
EMSCRIPTEN_KEEPALIVE void korvalt_report_script_error(const char* className,
                                                      std::size_t classLength) {
  korvalt::RunReported([&](korvalt::GeneratorView&) {
    korvalt::ShowFatal(korvalt::FatalReportText(
        std::string_view(className, classLength),
        korvalt::CutToChars(korvalt::moduleName, korvalt::kMaxModuleChars), std::nullopt, {}));
  });
}

}  // extern "C"
