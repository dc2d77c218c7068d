// SPDX-License-Identifier: MIT
// How long a one-line EDIT control takes to take in, scroll through and
// paint a long text, by each way a program can hand the text over: the
// figures behind the long-paste note of docs/startup.md, run under Wine by
// bench/wine_edit.sh.
//
//   wine_edit_timing.exe WAY CHARACTERS
//
// The box is made as korvalt.exe makes its edit boxes (57 x 21 pixels,
// sunken edge, ES_AUTOHSCROLL, no length limit of its own) in a shown
// window, holds "0.25" all selected, and then gets CHARACTERS digits by WAY:
//   replace     EM_REPLACESEL of the whole text (as a paste does)
//   settext     WM_SETTEXT of the whole text
//   noredraw    EM_REPLACESEL between WM_SETREDRAW FALSE and TRUE
//   hidden      EM_REPLACESEL while the box is hidden
//   pieces      EM_REPLACESEL in pieces of 1,000 characters
// Prints the milliseconds of the handover, of one caret move afterwards
// (EM_SETSEL to the start) and of the next complete paint of the window.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

double NowMs() {
  LARGE_INTEGER frequency, count;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) * 1e3 / static_cast<double>(frequency.QuadPart);
}

void Replace(HWND edit, const wchar_t* text) {
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wine_edit_timing WAY CHARACTERS\n");
    return 2;
  }
  const std::wstring way = argv[1];
  const int count = _wtoi(argv[2]);
  HWND window = CreateWindowExW(0, L"STATIC", L"EDIT timing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"0.25",
                              WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT, 8, 8, 57, 21,
                              window, nullptr, nullptr, nullptr);
  if (window == nullptr || edit == nullptr) return 1;
  SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
  UpdateWindow(window);
  std::wstring text;
  for (int i = 0; i < count; ++i) text += static_cast<wchar_t>(L'0' + i % 10);
  SendMessageW(edit, EM_SETSEL, 0, -1);

  const double start = NowMs();
  if (way == L"replace") {
    Replace(edit, text.c_str());
  } else if (way == L"settext") {
    SetWindowTextW(edit, text.c_str());
  } else if (way == L"noredraw") {
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    Replace(edit, text.c_str());
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
  } else if (way == L"hidden") {
    ShowWindow(edit, SW_HIDE);
    Replace(edit, text.c_str());
    ShowWindow(edit, SW_SHOW);
  } else if (way == L"pieces") {
    for (std::size_t at = 0; at < text.size(); at += 1000)
      Replace(edit, text.substr(at, 1000).c_str());
  } else {
    std::fprintf(stderr, "wine_edit_timing: no way %ls\n", way.c_str());
    return 2;
  }
  const double handedOver = NowMs();
  SendMessageW(edit, EM_SETSEL, 0, 0);
  const double caretMoved = NowMs();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const double painted = NowMs();
  const int length = GetWindowTextLengthW(edit);
  std::printf("%ls %d %.1f %.1f %.1f\n", way.c_str(), length, handedOver - start,
              caretMoved - handedOver, painted - caretMoved);
  DestroyWindow(window);
  return length == count ? 0 : 1;
}
