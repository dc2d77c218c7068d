// SPDX-License-Identifier: MIT
#pragma once
// The system DLLs that other system DLLs load by name on their first use,
// loaded from System32 by their full path before anything can ask for them.
namespace korvalt::win32 {

// Under Wine, a system DLL's own delay load (IMM32's of OLE32, UXTHEME's of
// MSIMG32) searches the program's folder first, whatever the process's
// default DLL directories say, so a DLL planted there under such a name
// would be loaded. Once each of these is loaded from System32, a later load
// by name finds it already loaded. On Windows OLE32, COMBASE and RPCRT4 are
// KnownDLLs, which are never looked up in the program's folder, and the
// default directories hold for every load; the preload costs a few mapped
// files there. A DLL the system lacks is skipped.
void LoadDelayLoadedSystemDlls() noexcept;

}  // namespace korvalt::win32
