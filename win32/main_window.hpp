// SPDX-License-Identifier: MIT
#pragma once
// The main window of the Windows edition: the same 23 controls as the Linux
// edition, as the platform's own EDIT, BUTTON and STATIC controls, placed by
// the shared layout table (ui/layout.hpp) and adjusted to the screen density.
// Its two handlers run the commands of core/generator_commands.hpp.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>

#include "ui/layout.hpp"
#include "win32/glyph_button.hpp"

class TfGen {
 public:
  // Registers the window class "TfGen" (once) and creates the window with
  // all its controls and their initial texts, hidden, sized by the layout
  // for the screen's density and centred on the primary screen by its outer
  // size. Throws EWin32Error when the system
  // refuses.
  explicit TfGen(HINSTANCE instance);
  ~TfGen();
  TfGen(const TfGen&) = delete;
  TfGen& operator=(const TfGen&) = delete;

  HWND Window() const noexcept { return hwnd_; }
  // The layout the window was made with, adjusted to the screen's density.
  const korvalt::WindowLayout& Layout() const noexcept { return layout_; }
  HWND ControlHandle(korvalt::Control c) const noexcept {
    return controls_[static_cast<std::size_t>(c)];
  }

  // Calculate: parameters to Ed, E0 and the status line.
  void bProcessClick();
  // Clear: empties Ed and E0, resets the status line.
  void bClearClick();

  // The keys the message loop drops before IsDialogMessageW sees them
  // (win32/dialog_keys.hpp).
  bool IsInertKey(const MSG& msg) const noexcept;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void MeasureLayout(HDC dc);
  void CreateControls(HDC dc);
  // A length of the design layout at the window's density: scaled by the
  // measured text height, as the layout is.
  int Scaled(int designPixels) const;
  void SetActiveButton(korvalt::Control button);
  void OnCommand(int id, int code, HWND control);

  HWND hwnd_ = nullptr;
  HINSTANCE instance_ = nullptr;
  korvalt::WindowLayout layout_ = korvalt::DesignLayout();
  int textHeight_ = korvalt::kDesignTextHeight;  // the window font's, as measured
  std::array<HWND, korvalt::kControlCount> controls_{};
  HFONT windowFont_ = nullptr;
  HFONT ownFont_ = nullptr;
  std::unique_ptr<korvalt::win32::GlyphButtonFace> exitGlyph_;  // the Exit button's face
  korvalt::Control activeButton_;  // the button Enter clicks: the default, or the focused one
  HWND lastFocus_ = nullptr;       // the control to give the focus back to on activation
};
