// SPDX-License-Identifier: MIT
#include "core/escaped_error.hpp"

#include "core/box_copy_text.hpp"
#include "core/errors.hpp"
#include "core/fatal_report.hpp"
#include "core/utf16.hpp"
#include "core/utf8.hpp"

namespace korvalt {

namespace {

// The byte offset in a UTF-8 text of the unit at `units` of its UTF-16 form
// (Utf16FromUtf8: a valid sequence gives one or two units, any other byte
// one U+FFFD).
std::size_t ByteOffsetOfUnit(std::string_view text, std::size_t units) noexcept {
  std::size_t i = 0;
  std::size_t unit = 0;
  while (i < text.size() && unit < units) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(text, i, cp);
    i += len == 0 ? 1 : len;
    unit += len != 0 && cp >= 0x10000 ? 2 : 1;
  }
  return i;
}

UserTextSpan BytesOf(std::string_view text, UserTextSpan units) noexcept {
  const std::size_t start = ByteOffsetOfUnit(text, units.start);
  const std::size_t end = start + ByteOffsetOfUnit(text.substr(start), units.length);
  return {start, end - start};
}

}  // namespace

EscapedError ClassifyEscapedError(const std::exception_ptr& error, const ReportSource& source) {
  EscapedError shown;
  bool conversion = false;
  try {
    std::rethrow_exception(error);
  } catch (const EAbort& e) {
    shown.className = e.ClassName();
    shown.message = e.Message();
    return shown;
  } catch (const EConvertError&) {
    shown.shown = ErrorShown::kErrorBox;
    conversion = true;
  } catch (const Exception&) {
    shown.shown = ErrorShown::kErrorBox;
  } catch (...) {
    shown.shown = ErrorShown::kApplicationError;
  }
  ErrorParts parts = PartsOf(error);
  shown.className = std::move(parts.className);
  shown.message = std::move(parts.message);
  if (shown.shown == ErrorShown::kErrorBox) {
    shown.caption = source.title;
    shown.text = ErrorReportText(shown.message);
    // The template's part after the typed text ends the message, so the
    // span is the same in the box's text, which only adds the dot.
    if (conversion) {
      shown.userUnits = ConversionArgument(Utf16FromUtf8(shown.message));
      shown.userBytes = BytesOf(shown.text, shown.userUnits);
    }
  } else {
    shown.caption = kFatalReportCaption;
    shown.text =
        FatalReportText(shown.className, CutToChars(source.moduleFileName, kMaxModuleChars),
                        source.codeOffset, shown.message);
  }
  return shown;
}

EscapedError ClassifyForeignError(std::string_view className, const ReportSource& source) {
  EscapedError shown;
  shown.shown = ErrorShown::kApplicationError;
  shown.className = className;
  shown.caption = kFatalReportCaption;
  shown.text = FatalReportText(shown.className, CutToChars(source.moduleFileName, kMaxModuleChars),
                               source.codeOffset, {});
  return shown;
}

std::u16string CopyTextOf(const EscapedError& shown, const std::vector<std::u16string>& buttons,
                          std::u16string_view newline) {
  return BoxCopyText(Utf16FromUtf8(shown.caption), Utf16FromUtf8(shown.text), buttons, newline);
}

}  // namespace korvalt
