/*
 * Moves text between the main window's edit boxes and the commands, converting between the
 * controls' wide text and the core's narrow text.
 */
#include "win32/boxes_view.hpp"

#include "win32/main_window.hpp"
#include "win32/text.hpp"

namespace korvalt::win32 {

std::string_view BoxesView::InputText(Parameter parameter) const {
  HWND edit = window_.ControlHandle(BoxOf(parameter));
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  const int n = GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(n));
  // The returned view points into text_, so the next InputText on this object invalidates it.
  text_ = Narrow(text);
  return text_;
}

void BoxesView::SetOutputText(OutputBox box, std::string_view text) {
  SetWindowTextW(window_.ControlHandle(BoxOf(box)), Widen(text).c_str());
}

}  // namespace korvalt::win32
