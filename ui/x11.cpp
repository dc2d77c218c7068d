#include "ui/x11.hpp"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QWidget>
#include <qguiapplication_platform.h>

namespace korvalt {

namespace {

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

// Whether the window manager lists `atom` among the hints it supports.
bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
                           xcb_atom_t atom) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
      nullptr);
  if (reply == nullptr) return false;
  bool found = false;
  if (reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    found = std::find(atoms, atoms + count, atom) != atoms + count;
  }
  std::free(reply);
  return found;
}

// The frame extents (left, right, top, bottom) set on `window`, if any.
std::optional<QMargins> FrameExtentsOf(xcb_connection_t* connection, xcb_window_t window,
                                       xcb_atom_t frameExtents) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, frameExtents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  if (reply == nullptr) return std::nullopt;
  std::optional<QMargins> extents;
  if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    extents = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                       static_cast<int>(v[3]));
  }
  std::free(reply);
  return extents;
}

// The screen number a display name asks for (".screen", default 0), as
// written there without leading zeros: libxcb reads it into an int, which
// wraps for a long number.
std::string ScreenOf(std::string_view display) {
  const auto colon = display.rfind(':');
  std::string_view screen;
  if (colon != std::string_view::npos) {
    const auto dot = display.find('.', colon);
    if (dot != std::string_view::npos) screen = display.substr(dot + 1);
  }
  while (screen.size() > 1 && screen.front() == '0') screen.remove_prefix(1);
  return screen.empty() ? std::string("0") : std::string(screen);
}

}  // namespace

FrameExtentsRequest RequestFrameExtents(const QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return {};
  const auto id = static_cast<xcb_window_t>(window.winId());
  // The four questions go out together: one wait for all the answers.
  const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, id);
  const xcb_intern_atom_cookie_t supportedCookie = InternAtomRequest(connection, "_NET_SUPPORTED");
  const xcb_intern_atom_cookie_t requestCookie =
      InternAtomRequest(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_intern_atom_cookie_t extentsCookie =
      InternAtomRequest(connection, "_NET_FRAME_EXTENTS");
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, geometryCookie, nullptr);
  const xcb_atom_t supported = InternAtomReply(connection, supportedCookie);
  const xcb_atom_t request = InternAtomReply(connection, requestCookie);
  const xcb_atom_t frameExtents = InternAtomReply(connection, extentsCookie);
  if (geometry == nullptr) return {};
  const xcb_window_t root = geometry->root;
  std::free(geometry);
  if (supported == 0 || request == 0 || frameExtents == 0 ||
      !WindowManagerSupports(connection, root, supported, request)) {
    return {};
  }
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  return {true, frameExtents, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)};
}

std::optional<QMargins> AnsweredFrameExtents(const QWidget& window,
                                             const FrameExtentsRequest& request) {
  xcb_connection_t* connection = X11Connection();
  if (!request.sent || connection == nullptr) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // The window manager answers by setting the property, usually within a
  // millisecond. Its notice goes to Qt's event reader, so the property is
  // read until it is there; a window manager that never answers costs the
  // start at most until the deadline, and the window is then centred once
  // it is framed.
  for (;;) {
    if (auto extents = FrameExtentsOf(connection, id, request.frameExtentsAtom)) return extents;
    if (std::chrono::steady_clock::now() >= request.deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::uint32_t FrameExtentsAtom() {
  xcb_connection_t* connection = X11Connection();
  return connection != nullptr ? InternAtom(connection, "_NET_FRAME_EXTENTS") : 0;
}

bool IsFrameExtentsChange(const void* event, std::uint32_t windowId,
                          std::uint32_t frameExtentsAtom) noexcept {
  if (event == nullptr || frameExtentsAtom == 0) return false;
  const auto* generic = static_cast<const xcb_generic_event_t*>(event);
  // The high bit marks an event sent by another client; it is the same news.
  if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
  return property->window == windowId && property->atom == frameExtentsAtom &&
         property->state == XCB_PROPERTY_NEW_VALUE;
}

void ClearNativeCaption(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t netWmName = InternAtom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
  if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, "");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, "");
  xcb_flush(connection);
}

void DeclareFixedSize(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t motif = InternAtom(connection, "_MOTIF_WM_HINTS");
  if (motif == XCB_ATOM_NONE) return;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, id, motif, motif, 0, 5), nullptr);
  if (reply == nullptr) return;
  // flags, functions, decorations, input mode, status
  std::uint32_t hints[5] = {};
  const bool found = reply->format == 32 && xcb_get_property_value_length(reply) == 20;
  if (found) std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
  std::free(reply);
  constexpr std::uint32_t kFunctions = 1, kDecorations = 2;
  constexpr std::uint32_t kAll = 1, kResize = 2, kMaximize = 0x10;    // functions
  constexpr std::uint32_t kResizeHandle = 4, kMaximizeButton = 0x40;  // decorations
  if (!found || (hints[0] & kFunctions) == 0 || (hints[1] & kAll) != 0) return;
  hints[1] &= ~(kResize | kMaximize);
  if ((hints[0] & kDecorations) != 0 && (hints[2] & kAll) == 0)
    hints[2] &= ~(kResizeHandle | kMaximizeButton);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
  xcb_flush(connection);
}

void WriteLatin1WindowClass(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024),
      nullptr);
  if (reply == nullptr) return;
  const QByteArray utf8(static_cast<const char*>(xcb_get_property_value(reply)),
                        xcb_get_property_value_length(reply));
  std::free(reply);
  // Instance and class, each ended by a NUL.
  const QList<QByteArray> parts = utf8.split('\0');
  const qsizetype count = utf8.endsWith('\0') ? parts.size() - 1 : parts.size();
  QByteArray latin1;
  for (qsizetype i = 0; i < count; ++i) {
    for (const char32_t c : QString::fromUtf8(parts[i]).toUcs4())
      latin1 += c <= 0xFF ? static_cast<char>(c) : '?';
    latin1 += '\0';
  }
  if (latin1 == utf8) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(latin1.size()), latin1.constData());
  xcb_flush(connection);
}

std::string X11ConnectionProblem(std::string_view display) {
  const std::string name(display);
  // Asked for the screen, libxcb checks that the server has it; else the
  // connection is accepted whatever screen the name asks for, and Qt then
  // gives up without saying why.
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  switch (error) {
    case 0: return {};
    case XCB_CONN_ERROR: return "no X server accepted the connection";
    case XCB_CONN_CLOSED_PARSE_ERR: return "not a valid display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN: return "the X server has no screen " + ScreenOf(name);
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "out of memory";
    default: return "X connection error " + std::to_string(error);
  }
}

}  // namespace korvalt
