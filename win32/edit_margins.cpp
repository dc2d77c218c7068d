// SPDX-License-Identifier: MIT
#include "win32/edit_margins.hpp"

namespace korvalt::win32 {

namespace {

void SetMargins(HWND box, int left, int right) {
  SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELPARAM(left < 0 ? 0 : left, right < 0 ? 0 : right));
}

// The inset of box's text inside margins left and right.
EditInset InsetOf(HWND box, int left, int right) {
  RECT client{};
  GetClientRect(box, &client);
  RECT format{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  return EditInset{true, format.left - client.left - left, client.right - format.right - right};
}

}  // namespace

void SetTextMargins(HWND box, int left, int right, EditInset& inset) {
  if (inset.known) {
    const bool inside = inset.left > 0 || inset.right > 0;
    const int l = inside ? left - inset.left : left;
    const int r = inside ? right - inset.right : right;
    SetMargins(box, l, r);
    const EditInset seen = InsetOf(box, l < 0 ? 0 : l, r < 0 ? 0 : r);
    if (seen.left == inset.left && seen.right == inset.right) return;
  }
  SetMargins(box, left, right);
  inset = InsetOf(box, left, right);
  if (inset.left > 0 || inset.right > 0) SetMargins(box, left - inset.left, right - inset.right);
}

}  // namespace korvalt::win32
