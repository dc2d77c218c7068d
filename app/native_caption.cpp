/*
 * Overwrites a window's two X11 title properties with zero-length values; without an X11
 * connection or a window it does nothing.
 */
#include "app/native_caption.hpp"

#include <QWidget>

#include "ui/x11.hpp"

namespace korvalt {

void ClearNativeCaption(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t netWmName = InternAtom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
  // If either atom is missing, only the older WM_NAME is cleared.
  if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, "");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, "");
  // xcb only queues requests, so the flush sends them now.
  xcb_flush(connection);
}

}  // namespace korvalt
