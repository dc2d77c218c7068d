#include "ui/x11.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <qguiapplication_platform.h>

namespace korvalt {

xcb_connection_t* X11Connection() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t InternAtomRequest(xcb_connection_t* connection, const char* name) {
  return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t InternAtomReply(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  return InternAtomReply(connection, InternAtomRequest(connection, name));
}

}  // namespace korvalt
