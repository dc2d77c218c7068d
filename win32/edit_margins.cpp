// SPDX-License-Identifier: MIT
#include "win32/edit_margins.hpp"

namespace korvalt::win32 {

void SetTextMargins(HWND box, int left, int right) {
  RECT client{};
  GetClientRect(box, &client);
  SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
  RECT format{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const int extraLeft = format.left - client.left - left;
  const int extraRight = client.right - format.right - right;
  if (extraLeft > 0 || extraRight > 0) {
    const int l = left - extraLeft, r = right - extraRight;
    SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(l < 0 ? 0 : l, r < 0 ? 0 : r));
  }
}

}  // namespace korvalt::win32
