#include "app/native_caption.hpp"

#include <xcb/xcb.h>

#include <cstdlib>

#include <QGuiApplication>
#include <QWidget>

namespace korvalt {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name, std::uint16_t length) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, length, name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

void ClearNativeCaption(QWidget* window) {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || window == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME", 12);
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING", 11);
  if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, "");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, "");
  xcb_flush(connection);
}

}  // namespace korvalt
