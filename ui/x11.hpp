#pragma once
// The X11 connection Qt has opened, for the few window-manager hints that Qt
// does not offer, and its atoms.
#include <xcb/xcb.h>

namespace korvalt {

// Qt's connection to the X server, or nullptr when Qt does not run on X11.
xcb_connection_t* X11Connection();

// The atom's number on the display of `connection`, or XCB_ATOM_NONE.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// The same in two steps, so that several questions can go out before the
// first answer is waited for.
xcb_intern_atom_cookie_t InternAtomRequest(xcb_connection_t* connection, const char* name);
xcb_atom_t InternAtomReply(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie);

}  // namespace korvalt
