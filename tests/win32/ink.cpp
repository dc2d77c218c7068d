#include "tests/win32/ink.hpp"

#include <vector>

namespace korvalt::win32 {

int InkPixels(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  const int width = client.right, height = client.bottom;
  if (width <= 0 || height <= 0) return 0;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The parent's face first, as the window shows it under the control.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  GdiFlush();
  const auto* pixels = static_cast<const unsigned char*>(bits);
  int ink = 0;
  for (int i = 0; i < width * height; ++i) {
    const int blue = pixels[4 * i], green = pixels[4 * i + 1], red = pixels[4 * i + 2];
    if (red * 299 + green * 587 + blue * 114 < 100 * 1000) ++ink;
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ink;
}

int InkPixelsWithRoom(HWND control, int room) {
  RECT r{};
  GetWindowRect(control, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  SetWindowPos(control, nullptr, 0, 0, width + room, height + room, flags);
  const int ink = InkPixels(control);
  SetWindowPos(control, nullptr, 0, 0, width, height, flags);
  return ink;
}

}  // namespace korvalt::win32
