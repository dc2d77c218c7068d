// SPDX-License-Identifier: MIT
#include "win32/control_class.hpp"

namespace korvalt::win32 {

ControlClass ClassOf(const ControlRow& row) {
  // WS_CLIPSIBLINGS keeps a group box from painting over the controls that overlap it.
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (row.kind) {
    case ControlKind::Label: return {L"STATIC", kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::CentredLabel: return {L"STATIC", kChild | SS_CENTER | SS_NOPREFIX, 0};
    case ControlKind::GroupBox: return {L"BUTTON", kChild | BS_GROUPBOX, 0};
    case ControlKind::Edit:
      return {L"EDIT", kChild | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
    case ControlKind::Button:
    case ControlKind::GlyphButton:
      return {L"BUTTON",
              kChild | WS_TABSTOP | WS_GROUP | BS_NOTIFY |
                  static_cast<DWORD>(row.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
              0};
  }
  // Reached only if kind holds a value outside the cases above.
  return {L"STATIC", kChild, 0};
}

}  // namespace korvalt::win32
