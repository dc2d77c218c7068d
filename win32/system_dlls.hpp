#pragma once
// The system DLLs that other system DLLs load by name on their first use,
// loaded from System32 by their full path before anything can ask for them.
namespace korvalt::win32 {

// Under Wine, a system DLL's own delay load (IMM32's of OLE32 when a window
// is first activated, UXTHEME's of MSIMG32 when it first draws a themed
// part) searches the program's folder first, whatever the process's default
// DLL directories say, so a DLL planted there under such a name would be
// loaded. Once each of these is loaded from System32, a later load by name
// finds it already loaded. On Windows OLE32, COMBASE and RPCRT4 are
// KnownDLLs, which are never looked up in the program's folder, and the
// default directories hold for every load; the preload costs a few mapped
// files there. A DLL the system lacks is skipped.
//
// Called just before the first window is shown and before every message
// box, the first moments at which a system DLL asks for one of them; only
// the first call loads anything. Loading them then rather than at the
// program's first line keeps them out of the way of the window's creation:
// under Wine the window is mapped about 7 ms sooner, and as IMM32 and
// UXTHEME would load them while the window opens anyway, nothing is added.
void LoadDelayLoadedSystemDlls() noexcept;

}  // namespace korvalt::win32
