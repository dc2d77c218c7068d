// SPDX-License-Identifier: MIT
#include "win32/system_dlls.hpp"

#include <windows.h>

#include <string>

namespace korvalt::win32 {

void LoadDelayLoadedSystemDlls() noexcept {
  // OLE32 imports COMBASE, which imports RPCRT4; each is named here so that
  // none of them is left to a search by name, dependencies first.
  constexpr const wchar_t* kDlls[] = {L"rpcrt4.dll", L"combase.dll", L"ole32.dll", L"msimg32.dll"};
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  for (const wchar_t* dll : kDlls) {
    std::wstring path(system, length);
    path += L'\\';
    path += dll;
    // Kept loaded for the whole run; their own imports come from System32.
    LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
}

}  // namespace korvalt::win32
