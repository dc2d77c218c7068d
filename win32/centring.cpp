// SPDX-License-Identifier: MIT
#include "win32/centring.hpp"

namespace korvalt::win32 {

POINT CentredPosition(int width, int height) {
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // 1000 wide on an 800 screen gives -100, so 0: the left edge stays visible.
  return POINT{left < 0 ? 0 : left, top < 0 ? 0 : top};
}

}  // namespace korvalt::win32
