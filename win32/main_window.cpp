// SPDX-License-Identifier: MIT
#include "win32/main_window.hpp"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.hpp"
#include "core/generator_commands.hpp"
#include "core/generator_view.hpp"
#include "core/guard.hpp"
#include "win32/centring.hpp"
#include "win32/control_class.hpp"
#include "win32/control_id.hpp"
#include "win32/dialog_keys.hpp"
#include "win32/edit_margins.hpp"
#include "win32/glyph_button.hpp"
#include "win32/group_box.hpp"
#include "win32/paste.hpp"
#include "win32/text.hpp"
#include "win32/text_ink.hpp"
#include "win32/win32_error.hpp"
#include "win32/window_font.hpp"

namespace {

using korvalt::Control;
using korvalt::ControlKind;
using korvalt::RowOf;
using korvalt::win32::ControlOfId;
using korvalt::win32::IdOf;
using korvalt::win32::Widen;

constexpr const wchar_t* kClassName = L"TfGen";
constexpr int kEditTextMargin = 2;  // inside the sunken edge, at the design density

bool IsButton(Control c) { return korvalt::IsButton(RowOf(c).kind); }

// The commands see the window only through the texts of its boxes.
class BoxesView final : public korvalt::GeneratorView {
 public:
  explicit BoxesView(const TfGen& window) : window_(window) {}

  std::string_view InputText(korvalt::Parameter parameter) const override {
    HWND edit = window_.ControlHandle(korvalt::BoxOf(parameter));
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    const int n = GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n));
    text_ = korvalt::win32::Narrow(text);
    return text_;
  }

  void SetOutputText(korvalt::OutputBox box, std::string_view text) override {
    SetWindowTextW(window_.ControlHandle(korvalt::BoxOf(box)), Widen(text).c_str());
  }

 private:
  const TfGen& window_;
  mutable std::string text_;  // the last text handed over
};

}  // namespace

TfGen::TfGen(HINSTANCE instance)
    : instance_(instance), activeButton_(korvalt::win32::DefaultButton()) {
  WNDCLASSEXW wc{};
  if (!GetClassInfoExW(instance, kClassName, &wc)) {
    wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TfGen::WindowProc;
    wc.hInstance = instance;
    wc.hIcon =
        static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (RegisterClassExW(&wc) == 0) korvalt::win32::ThrowLastError("RegisterClassExW");
  }
  // The window is made at its final size and place: the layout, measured
  // on the screen first, gives the client area; centred by the outer size.
  const korvalt::win32::ScreenDc screen;
  MeasureLayout(screen.Dc());
  RECT outer{0, 0, layout_.clientWidth, layout_.clientHeight};
  AdjustWindowRectEx(&outer, korvalt::win32::kMainWindowStyle, FALSE, 0);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const POINT at = korvalt::win32::CentredPosition(width, height);
  hwnd_ = CreateWindowExW(0, kClassName, Widen(korvalt::kWindowCaption).c_str(),
                          korvalt::win32::kMainWindowStyle, at.x, at.y, width, height, nullptr,
                          nullptr, instance, this);
  if (hwnd_ == nullptr) korvalt::win32::ThrowLastError("CreateWindowExW(TfGen)");
  try {
    CreateControls(screen.Dc());
  } catch (...) {
    DestroyWindow(hwnd_);
    throw;
  }
}

TfGen::~TfGen() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  if (ownFont_ != nullptr && ownFont_ != windowFont_) DeleteObject(ownFont_);
  if (windowFont_ != nullptr) DeleteObject(windowFont_);
}

void TfGen::MeasureLayout(HDC dc) {
  // Density: the window font follows the screen's logical density, then the
  // whole layout follows the text height that font measures.
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  const wchar_t* face = korvalt::win32::WindowFace(dc);
  windowFont_ = korvalt::win32::MakeFont(face, korvalt::FontPixelsForDpi(dpi));
  const int textHeight = korvalt::win32::TextHeight(dc, windowFont_);
  textHeight_ = textHeight;
  if (korvalt::NeedsDensityAdjustment(dpi, textHeight))
    layout_ = korvalt::AdjustLayoutForDensity(dpi, textHeight);
  ownFont_ = layout_.ownFontPixels == layout_.fontPixels
                 ? windowFont_
                 : korvalt::win32::MakeFont(face, layout_.ownFontPixels);
}

int TfGen::Scaled(int designPixels) const {
  return korvalt::MulDivRound(designPixels, textHeight_, korvalt::kDesignTextHeight);
}

void TfGen::CreateControls(HDC dc) {
  const korvalt::WindowLayout& layout = layout_;

  // Created in tab order first: the dialog manager walks the controls in
  // creation order, and the group boxes, created last, lie under the
  // controls they frame. Each label that names an edit box is created right
  // before it: the system's accessibility layer names a box after the label
  // just before it in that order; labels take no focus, so Tab's walk stays.
  std::array<Control, korvalt::kControlCount> order{};
  std::size_t n = 0;
  for (Control c : korvalt::TabOrder()) {
    if (const std::optional<Control> caption = RowOf(c).caption) order[n++] = *caption;
    order[n++] = c;
  }
  for (const korvalt::ControlRow& row : layout.controls) {
    const bool names = std::find(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
                                 row.id) != order.begin() + static_cast<std::ptrdiff_t>(n);
    if (korvalt::IsLabel(row.kind) && !names) order[n++] = row.id;
  }
  for (const korvalt::ControlRow& row : layout.controls) {
    if (row.kind == ControlKind::GroupBox) order[n++] = row.id;
  }

  auto originOf = [&layout](korvalt::Parent parent) {
    switch (parent) {
      case korvalt::Parent::Window: return POINT{0, 0};
      case korvalt::Parent::GroupBox1: {
        const korvalt::ControlRect& r = layout[Control::GroupBox1].rect;
        return POINT{r.left, r.top};
      }
      case korvalt::Parent::GroupBox2: {
        const korvalt::ControlRect& r = layout[Control::GroupBox2].rect;
        return POINT{r.left, r.top};
      }
    }
    return POINT{0, 0};
  };

  korvalt::win32::TextInkMeter ink(dc);
  korvalt::win32::EditInset editInset;
  for (Control c : order) {
    const korvalt::ControlRow& row = layout[c];
    const POINT origin = originOf(row.parent);
    const std::wstring text = Widen(row.text);
    const korvalt::win32::ControlClass cls = korvalt::win32::ClassOf(row);
    const HFONT font = korvalt::HasOwnFont(row.kind) ? ownFont_ : windowFont_;
    // A label is sized to its text, keeping its left and top edges; a
    // heading keeps its width, across the window, and grows in height
    // where its font's ink needs more than its place.
    int width = row.rect.width, height = row.rect.height;
    if (korvalt::IsLabel(row.kind)) {
      const SIZE needed = ink.Size(font, text);
      if (korvalt::IsSizedToText(row.kind)) width = needed.cx;
      if (needed.cy > height) height = needed.cy;
    }
    HWND control =
        CreateWindowExW(cls.exStyle, cls.name, text.c_str(), cls.style, origin.x + row.rect.left,
                        origin.y + row.rect.top, width, height, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(c))), instance_, nullptr);
    if (control == nullptr) korvalt::win32::ThrowLastError("CreateWindowExW(control)");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (row.kind == ControlKind::GroupBox) korvalt::win32::PaintAsGroupBox(control, textHeight_);
    if (row.kind == ControlKind::Edit) {
      // No limit of the box's own: 0 is the system's maximum, where the
      // default cuts a paste at 30,000 (Wine) or 32,767 (Windows) characters.
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
      // As in the Qt edition, the text starts 4 pixels inside the box at the
      // design density (the 2-pixel sunken edge and 2 pixels of margin) and
      // runs up to the sunken edge on the right, so a text too long for the
      // box shows the same characters in both. Set after the font, which
      // resets the margins.
      korvalt::win32::SetTextMargins(control, Scaled(kEditTextMargin), 0, editInset);
      korvalt::win32::UsePasteRule(control);
    }
    controls_[static_cast<std::size_t>(c)] = control;
  }

  exitGlyph_ = std::make_unique<korvalt::win32::GlyphButtonFace>(instance_, layout.glyphSize,
                                                                 layout.glyphGap);
}

void TfGen::bProcessClick() {
  BoxesView view(*this);
  korvalt::RunCalculate(view);
}

void TfGen::bClearClick() {
  BoxesView view(*this);
  korvalt::RunClear(view);
}

bool TfGen::IsInertKey(const MSG& msg) const noexcept {
  return korvalt::win32::IsInertKey(hwnd_, msg);
}

void TfGen::SetActiveButton(Control button) {
  activeButton_ = button;
  for (const korvalt::ControlRow& row : layout_.controls) {
    if (!korvalt::IsButton(row.kind)) continue;
    HWND handle = ControlHandle(row.id);
    const LONG_PTR style = row.id == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // A button that has its style already keeps its face: setting it again
    // would repaint the button for nothing (every button at every focus
    // move, and all three while the window shows its first paint).
    if ((GetWindowLongPtrW(handle, GWL_STYLE) & BS_TYPEMASK) == style) continue;
    SendMessageW(handle, BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
  }
}

void TfGen::OnCommand(int id, int code, HWND) {
  Control c;
  if (!ControlOfId(id, c)) return;  // IDCANCEL (Escape) and IDOK run nothing
  switch (code) {
    case BN_CLICKED:
      if (c == Control::bProcess) bProcessClick();
      if (c == Control::bClear) bClearClick();
      if (c == Control::bbExit) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      break;
    case BN_SETFOCUS:
      if (IsButton(c)) SetActiveButton(c);
      break;
    case EN_SETFOCUS: SetActiveButton(korvalt::win32::DefaultButton()); break;
    default: break;
  }
}

LRESULT CALLBACK TfGen::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TfGen* self = reinterpret_cast<TfGen*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    self = static_cast<TfGen*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  bool handled = false;
  korvalt::RunGuarded([&] {
    result = self->HandleMessage(message, wParam, lParam);
    handled = true;
  });
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return handled ? result : 0;
}

LRESULT TfGen::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY: {
      // The glyph button's face is drawn here, its frame by the system.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      Control c;
      if (header->code == NM_CUSTOMDRAW && exitGlyph_ != nullptr &&
          ControlOfId(static_cast<int>(header->idFrom), c) &&
          RowOf(c).kind == ControlKind::GlyphButton)
        return exitGlyph_->OnCustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
      return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    case DM_GETDEFID:
      // Enter from a control that does not take it clicks the active button.
      return MAKELRESULT(IdOf(activeButton_), DC_HASDEFID);
    case WM_NEXTDLGCTL: {
      // Sent by the dialog manager for Tab and Shift+Tab.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0);
      korvalt::win32::FocusFromKeyboard(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) lastFocus_ = focus;
      } else if (!HIWORD(wParam)) {  // not while minimised
        // First activation: the first tab stop, Calculate; later the control
        // that had the focus last.
        HWND target = lastFocus_ != nullptr && IsWindow(lastFocus_)
                          ? lastFocus_
                          : ControlHandle(korvalt::TabOrder().front());
        SetFocus(target);
      }
      return 0;
    case WM_SETFOCUS:
      // The window itself never keeps the focus (after a restore, say).
      SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_)
                   ? lastFocus_
                   : ControlHandle(korvalt::TabOrder().front()));
      return 0;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HWND control = reinterpret_cast<HWND>(lParam);
      Control c;
      COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
      if (ControlOfId(GetDlgCtrlID(control), c) && RowOf(c).colour) {
        const korvalt::Rgb& rgb = *RowOf(c).colour;
        colour = RGB(rgb.red, rgb.green, rgb.blue);
      }
      SetTextColor(dc, colour);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE: DestroyWindow(hwnd_); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}
