// SPDX-License-Identifier: MIT
// The core's side of the web page: the page's script calls these functions
// for Calculate and Clear and at start; the commands read and write the
// page's boxes through a GeneratorView, and every error is handed back to the
// script as the text of the box that shows it. No number is read, computed or
// written anywhere else.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.hpp"
#include "core/escaped_error.hpp"
#include "core/fatal_report.hpp"
#include "core/generator_commands.hpp"
#include "core/generator_view.hpp"
#include "core/number_settings.hpp"
#include "core/pasted_text.hpp"
#include "core/shown_message.hpp"
#include "core/title_name.hpp"
#include "core/utf16.hpp"
#include "core/utf8.hpp"
#include "ui/layout.hpp"

namespace korvalt {
// A box's new text as the script reads it from the core's memory: four
// 32-bit words, the name's address and length, then the text's.
struct BoxWrite {
  const char* name;
  std::size_t nameLength;
  const char* text;
  std::size_t textLength;
};
static_assert(sizeof(BoxWrite) == 4 * sizeof(std::uint32_t));
}  // namespace korvalt

// The page's script: the parameter boxes' texts by the controls' names (their
// room, then the copy), the boxes' new texts and the two kinds of error box:
// an error's with the message as the box shows it and as it is, for screen
// readers. Texts cross with their length, so that a NUL inside a text is
// kept: a box's as UTF-8, an error box's as the UTF-16 units the page shows. An error of the script
// never enters the WebAssembly code, whose catch-all would take it: the script keeps it for its own
// report, and the call returns false.
// clang-format off
EM_JS(bool, korvalt_page_take_box_texts, (const char* names, std::size_t namesLength, char* into,
                                          std::size_t capacity, std::size_t* lengths,
                                          std::size_t* room), {
  return KorvaltPage.fromCore(() => {
    HEAPU32[room >> 2] = KorvaltPage.takeBoxTexts(names, namesLength, into, capacity, lengths);
  });
});
EM_JS(bool, korvalt_page_copy_taken_texts, (char* into, std::size_t room, std::size_t* lengths), {
  return KorvaltPage.fromCore(() => KorvaltPage.copyTakenTexts(into, room, lengths));
});
EM_JS(bool, korvalt_page_set_boxes, (const korvalt::BoxWrite* writes, std::size_t count), {
  return KorvaltPage.fromCore(() => KorvaltPage.setBoxes(writes, count));
});
EM_JS(bool, korvalt_page_show_error, (const char16_t* caption, std::size_t captionLength,
                                      const char16_t* shown, std::size_t shownLength,
                                      const char16_t* text, std::size_t length,
                                      const char16_t* copy, std::size_t copyLength), {
  return KorvaltPage.fromCore(() => KorvaltPage.showError(
      KorvaltPage.fromUtf16(caption, captionLength), KorvaltPage.fromUtf16(shown, shownLength),
      KorvaltPage.fromUtf16(text, length), KorvaltPage.fromUtf16(copy, copyLength)));
});
EM_JS(bool, korvalt_page_show_fatal, (const char16_t* caption, std::size_t captionLength,
                                      const char16_t* text, std::size_t length,
                                      const char16_t* copy, std::size_t copyLength), {
  return KorvaltPage.fromCore(() => KorvaltPage.showFatal(
      KorvaltPage.fromUtf16(caption, captionLength), KorvaltPage.fromUtf16(text, length),
      KorvaltPage.fromUtf16(copy, copyLength)));
});
// clang-format on

namespace korvalt {

namespace {

std::string_view NameOf(Control c) { return RowOf(c).name; }

// Ends a command whose call into the script failed, silently: the script
// reports its own error once the call into the core has returned.
KORVALT_ERROR_CLASS(EScriptFailed, EAbort);

void Check(bool succeeded) {
  if (!succeeded) throw EScriptFailed("");
}

// The parameter boxes' names in the order of kParameters, separated by
// spaces, as the script takes them.
const std::string& ParameterBoxNames() {
  static const std::string names = [] {
    std::string joined;
    for (const ParameterRow& row : kParameters) {
      if (!joined.empty()) joined += ' ';
      joined += NameOf(BoxOf(row.parameter));
    }
    return joined;
  }();
  return names;
}

class PageView final : public GeneratorView {
 public:
  // The first text asked for brings all five boxes' texts, where one box at
  // a time would cross between the core and the script ten times: in one
  // call when they fit the view's own room (the script copies them there at
  // once), else in two (the room they need, then the copy); the texts stay
  // in the view while it lives, as the commands expect.
  std::string_view InputText(Parameter parameter) const override {
    if (!taken_) {
      const std::string& names = ParameterBoxNames();
      std::size_t room = 0;
      std::array<std::size_t, kParameterCount> lengths{};
      Check(korvalt_page_take_box_texts(names.data(), names.size(), short_.data(), short_.size(),
                                        lengths.data(), &room));
      if (room <= short_.size()) {
        taken_at_ = short_.data();
      } else {
        texts_.resize(room);  // std::bad_alloc for texts too long for the memory
        Check(korvalt_page_copy_taken_texts(texts_.data(), room, lengths.data()));
        taken_at_ = texts_.data();
      }
      std::size_t at = 0;
      for (std::size_t i = 0; i < kParameterCount; ++i) {
        spans_[IndexOf(kParameters[i].parameter)] = {at, lengths[i]};
        at += lengths[i];
      }
      taken_ = true;
    }
    const Span span = spans_[IndexOf(parameter)];
    return std::string_view(taken_at_ + span.start, span.length);
  }
  // A command's box writes are kept and given to the script in one call
  // (WriteBoxes), in the order the command made them; a box written twice
  // keeps its place and takes the later text.
  void SetOutputText(OutputBox box, std::string_view text) override {
    for (std::size_t i = 0; i < written_; ++i) {
      if (writes_[i].box == box) {
        writes_[i].text.assign(text);
        return;
      }
    }
    writes_[written_++] = {box, std::string(text)};
  }

  // Writes the kept texts into their boxes, before anything else the command
  // shows (an error box) and at its end.
  void WriteBoxes() {
    if (written_ == 0) return;
    std::array<BoxWrite, kOutputBoxCount> writes{};
    for (std::size_t i = 0; i < written_; ++i) {
      const std::string_view name = NameOf(BoxOf(writes_[i].box));
      writes[i] = {name.data(), name.size(), writes_[i].text.data(), writes_[i].text.size()};
    }
    const std::size_t count = written_;
    written_ = 0;
    Check(korvalt_page_set_boxes(writes.data(), count));
  }

 private:
  static constexpr std::size_t kOutputBoxCount = 3;
  struct Kept {
    OutputBox box{};
    std::string text;
  };
  std::array<Kept, kOutputBoxCount> writes_{};
  std::size_t written_ = 0;
  struct Span {
    std::size_t start = 0;
    std::size_t length = 0;
  };
  mutable bool taken_ = false;
  // Room for the texts as a user types them (a few characters each); longer
  // ones go to texts_.
  mutable std::array<char, 256> short_;
  mutable std::string texts_;
  mutable const char* taken_at_ = nullptr;
  mutable std::array<Span, kParameterCount> spans_{};
};

// The page's file name, as the Application Error report names its module,
// and the application title made of it, the error box's caption.
std::string moduleName;
std::string title;

// The caption of the page's one box button, as its markup has it.
const std::vector<std::u16string> kBoxButtons = {u"OK"};

void Show(const EscapedError& shown) {
  const std::u16string caption = Utf16FromUtf8(shown.caption);
  const std::u16string text = Utf16FromUtf8(shown.text);
  const std::u16string copy = CopyTextOf(shown, kBoxButtons, u"\n");
  switch (shown.shown) {
    case ErrorShown::kNothing: break;
    case ErrorShown::kErrorBox: {
      // The page's box breaks long lines itself.
      const std::u16string message = ShownMessage(text, shown.userUnits);
      Check(korvalt_page_show_error(caption.data(), caption.size(), message.data(), message.size(),
                                    text.data(), text.size(), copy.data(), copy.size()));
      break;
    }
    case ErrorShown::kApplicationError:
      Check(korvalt_page_show_fatal(caption.data(), caption.size(), text.data(), text.size(),
                                    copy.data(), copy.size()));
      break;
  }
}

// Runs a command the way the desktop editions' guards do: what escapes it
// is shown as the core classifies it, and the page goes on in every case.
template <typename Command>
void RunReported(Command command) noexcept {
  try {
    try {
      PageView view;
      try {
        command(view);
      } catch (...) {
        view.WriteBoxes();
        throw;
      }
      view.WriteBoxes();
    } catch (...) {
      Show(ClassifyEscapedError(std::current_exception(), {title, moduleName, std::nullopt}));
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
// title is made.
EMSCRIPTEN_KEEPALIVE void korvalt_start(const char* separator, std::size_t separatorLength,
                                        const char* module, std::size_t moduleLength) {
  korvalt::RunReported([&](korvalt::GeneratorView&) {
    korvalt::numberSettings.decimalSeparator = separatorLength == 1 ? separator[0] : '.';
    korvalt::moduleName.assign(module, moduleLength);
    korvalt::title = korvalt::TitleOf(korvalt::TitleName(korvalt::moduleName, '/'));
  });
}

// How many UTF-16 units of a pasted or dropped text go into a box
// (PastedLine).
EMSCRIPTEN_KEEPALIVE std::size_t korvalt_pasted_length(const char16_t* text, std::size_t length) {
  return korvalt::PastedLine(std::u16string_view(text, length)).size();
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
    korvalt::Show(
        korvalt::ClassifyForeignError(std::string_view(className, classLength),
                                      {korvalt::title, korvalt::moduleName, std::nullopt}));
  });
}

}  // extern "C"
