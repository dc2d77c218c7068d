// SPDX-License-Identifier: MIT
// A fair peer for the start-up of korvalt.exe in bench/win32_startup.sh: a
// plain Win32 program that shows the same window, written the way the
// system suggests and with nothing of Korvalt's own code. A window of the
// same style with a client area of 502 x 223 pixels holding the same 23
// child controls (three STATIC headings, two BUTTON group boxes, eight EDIT
// boxes with their seven STATIC captions, three push buttons) with the same
// Russian texts, classes and styles at the same places, one 11-pixel
// "MS Shell Dlg" font of the Cyrillic character set, the heading colours by
// WM_CTLCOLORSTATIC, and the same pictures: the window icon at its two
// sizes and the open door on the Exit button (an image list, common
// controls 6). bench/win32_same_controls.rc gives the pictures and the
// manifest.
#include <windows.h>

#include <commctrl.h>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct Child {
  const wchar_t* className;
  const wchar_t* text;
  DWORD style;
  DWORD exStyle;
  int left, top, width, height;
  COLORREF colour;  // of a heading's text
};

constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | ES_LEFT;
constexpr DWORD kCaption = kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr DWORD kHeading = kChild | SS_CENTER | SS_NOPREFIX;
constexpr DWORD kButton = kChild | WS_TABSTOP | WS_GROUP | BS_NOTIFY;
constexpr DWORD kGroup = kChild | BS_GROUPBOX;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kCredit = RGB(128, 0, 0);
constexpr COLORREF kNone = CLR_INVALID;

// In tab order, then the labels, then the group boxes, which lie under the
// controls they frame; places in the window's client area.
// clang-format off
constexpr Child kChildren[] = {
    {L"BUTTON", L"Расчет", kButton | BS_DEFPUSHBUTTON, 0, 280, 184, 65, 25, kNone},
    {L"BUTTON", L"Очистить", kButton | BS_PUSHBUTTON, 0, 352, 184, 65, 25, kNone},
    {L"BUTTON", L"Выход", kButton | BS_PUSHBUTTON, 0, 424, 184, 67, 25, kNone},
    {L"EDIT", L"6", kEdit, WS_EX_CLIENTEDGE, 24, 80, 57, 21, kNone},
    {L"EDIT", L"0.0003", kEdit, WS_EX_CLIENTEDGE, 24, 104, 57, 21, kNone},
    {L"EDIT", L"500", kEdit, WS_EX_CLIENTEDGE, 24, 128, 57, 21, kNone},
    {L"EDIT", L"0.25", kEdit, WS_EX_CLIENTEDGE, 24, 152, 57, 21, kNone},
    {L"EDIT", L"1", kEdit, WS_EX_CLIENTEDGE, 24, 176, 57, 21, kNone},
    {L"EDIT", L"", kEdit, WS_EX_CLIENTEDGE, 288, 80, 57, 21, kNone},
    {L"EDIT", L"", kEdit, WS_EX_CLIENTEDGE, 288, 104, 57, 21, kNone},
    {L"EDIT", L"Готов ...", kEdit, WS_EX_CLIENTEDGE, 280, 144, 209, 21, kNone},
    {L"STATIC", L"Расчет выходного напряжения n - полюсного низкооборотного", kHeading, 0, 8, 8, 489, 13, kBlue},
    {L"STATIC", L"электрогенератора на постоянных магнитах", kHeading, 0, 0, 24, 497, 13, kBlue},
    {L"STATIC", L"Разработчики: команда Korvalt", kHeading, 0, 8, 40, 489, 13, kCredit},
    {L"STATIC", L"Число полюсов n", kCaption, 0, 88, 88, 88, 13, kNone},
    {L"STATIC", L"Площадь полюса S, кв. м", kCaption, 0, 88, 112, 130, 13, kNone},
    {L"STATIC", L"Число витков катушки N", kCaption, 0, 88, 136, 126, 13, kNone},
    {L"STATIC", L"Макс. индукция в зазоре B0, Тл", kCaption, 0, 88, 160, 163, 13, kNone},
    {L"STATIC", L"Частота вращения f, об./сек", kCaption, 0, 88, 184, 146, 13, kNone},
    {L"STATIC", L"Действ. значение, В", kCaption, 0, 352, 88, 104, 13, kNone},
    {L"STATIC", L"Амплитуда, В", kCaption, 0, 352, 112, 68, 13, kNone},
    {L"BUTTON", L"Параметры генератора:", kGroup, 0, 16, 64, 249, 145, kNone},
    {L"BUTTON", L"Выходное напряжение:", kGroup, 0, 280, 64, 209, 73, kNone},
};
// clang-format on
constexpr int kCount = sizeof kChildren / sizeof kChildren[0];
static_assert(kCount == 23);
constexpr int kFirstId = 100;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORSTATIC: {
      const int index = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - kFirstId;
      const COLORREF colour = index >= 0 && index < kCount ? kChildren[index].colour : kNone;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, colour == kNone ? GetSysColor(COLOR_WINDOWTEXT) : colour);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kFirstId + 2 && HIWORD(wParam) == BN_CLICKED) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowProc;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, 32, 32, 0));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, 16, 16, 0));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"SameControls";
  if (!RegisterClassExW(&wc)) return 1;
  RECT outer{0, 0, 502, 223};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Korvalt V1.0", kStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                              nullptr, nullptr, instance, nullptr);
  if (hwnd == nullptr) return 1;
  HFONT font =
      CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Shell Dlg");
  HWND exitButton = nullptr;
  for (int i = 0; i < kCount; ++i) {
    const Child& c = kChildren[i];
    HWND child =
        CreateWindowExW(c.exStyle, c.className, c.text, c.style, c.left, c.top, c.width, c.height,
                        hwnd, reinterpret_cast<HMENU>(INT_PTR{kFirstId + i}), instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (i == 2) exitButton = child;
  }
  // The bitmap holds the normal and the disabled door side by side.
  HIMAGELIST glyphs = ImageList_LoadImageW(instance, L"EXITGLYPH", 18, 0, RGB(255, 0, 255),
                                           IMAGE_BITMAP, LR_CREATEDIBSECTION);
  if (glyphs != nullptr) {
    ImageList_Remove(glyphs, 1);
    BUTTON_IMAGELIST list{glyphs, {0, 0, 4, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
    SendMessageW(exitButton, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
  }
  ShowWindow(hwnd, showCommand);
  SetFocus(GetDlgItem(hwnd, kFirstId));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
