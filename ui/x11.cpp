// SPDX-License-Identifier: MIT
#include "ui/x11.hpp"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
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

// Gives Qt's own connection, which stays Qt's: callers never disconnect it or read events from it.
// It is null without an application object or on a platform other than X11, and the functions that
// use it take null as the sign to do nothing.
xcb_connection_t* X11Connection() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// Sends the question without waiting, so that a caller can queue several and pay for one round
// trip. The 0 lets the server create an unknown name, so a nonzero atom does not show that the
// window manager knows the hint; WindowManagerSupports finds that out.
xcb_intern_atom_cookie_t InternAtomRequest(xcb_connection_t* connection, const char* name) {
  return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

// Blocks until the answer is there. A failed request gives XCB_ATOM_NONE, which is 0, so callers
// may test against either.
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
  // The length is counted in 32-bit units, so at most 4096 atoms are read.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
      nullptr);
  if (reply == nullptr) return false;
  bool found = false;
  // A missing property comes back with format 0, one of another type with no value; both end as
  // "not supported". The value length is in bytes: 240 bytes are 60 atoms.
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
  // Until the window manager has set all four numbers (4 × 4 = 16 bytes) the result stays empty,
  // which AnsweredFrameExtents takes as "not yet".
  if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // QMargins takes left, top, right, bottom, so the middle two change places: a property of 1,
    // 1, 28, 1 becomes QMargins(1, 28, 1, 1).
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
  // The last colon is looked for first, so that dots in a host name are not taken for the screen:
  // "my.host:0" gives "0", "my.host:0.02" gives "2".
  const auto colon = display.rfind(':');
  std::string_view screen;
  if (colon != std::string_view::npos) {
    const auto dot = display.find('.', colon);
    if (dot != std::string_view::npos) screen = display.substr(dot + 1);
  }
  while (screen.size() > 1 && screen.front() == '0') screen.remove_prefix(1);
  // Empty when the name has no dot after the colon or ends with it, as ":0." does.
  return screen.empty() ? std::string("0") : std::string(screen);
}

}  // namespace

// Blocks for two round trips at most, one for the questions and one for the list of supported
// hints; the message to the window manager itself is not waited for. Each early return leaves
// `sent` false, and AnsweredFrameExtents then returns without waiting.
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
  // The geometry is wanted only for the root window it names. All four replies are collected
  // before the first return, so that none is left unclaimed on Qt's connection.
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, geometryCookie, nullptr);
  const xcb_atom_t supported = InternAtomReply(connection, supportedCookie);
  const xcb_atom_t request = InternAtomReply(connection, requestCookie);
  const xcb_atom_t frameExtents = InternAtomReply(connection, extentsCookie);
  if (geometry == nullptr) return {};
  const xcb_window_t root = geometry->root;
  std::free(geometry);
  // The support check stands last because it costs a round trip of its own, made only when all
  // three atoms are known.
  if (supported == 0 || request == 0 || frameExtents == 0 ||
      !WindowManagerSupports(connection, root, supported, request)) {
    return {};
  }
  // Zeroed, so the data words the request does not use go out as 0.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  // Sent to the root window with these masks, the message reaches the window manager, which
  // listens there for substructure events; `message.window` tells it which window is meant.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  // Flushed at once, so that the window manager can work while the window is still being prepared;
  // the 100 ms run from here, not from the showing.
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
    // Read before the deadline is looked at, so there is at least one try: a window shown 150 ms
    // after the request still gets an answer that has arrived, without any sleep.
    if (auto extents = FrameExtentsOf(connection, id, request.frameExtentsAtom)) return extents;
    if (std::chrono::steady_clock::now() >= request.deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Costs one blocking round trip. WatchForFrame takes 0 to mean that there is nothing to watch for.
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
  // The cast is valid only after the type check above: the event's layout depends on its response
  // type.
  const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
  // A deletion of the property is also a change but brings no frame, so only a new value counts.
  return property->window == windowId && property->atom == frameExtentsAtom &&
         property->state == XCB_PROPERTY_NEW_VALUE;
}

void ClearNativeCaption(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t netWmName = InternAtom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
  // Written with length 0 rather than deleted: the property exists and holds an empty caption.
  if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, "");
  // WM_NAME and STRING are predefined atoms that need no lookup, so this caption is cleared even
  // when the two atoms above could not be had.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, "");
  xcb_flush(connection);
}

// Reads the hints, clears single bits and writes all five words back, so whatever else they
// already say is kept. Hints that are missing or of another shape are left untouched.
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
  // Copied out because the reply is freed before the words are changed.
  if (found) std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
  std::free(reply);
  constexpr std::uint32_t kFunctions = 1, kDecorations = 2;
  constexpr std::uint32_t kAll = 1, kResize = 2, kMaximize = 0x10;    // functions
  constexpr std::uint32_t kResizeHandle = 4, kMaximizeButton = 0x40;  // decorations
  // Without the kFunctions flag the functions word does not count. With kAll set the other bits
  // name what is taken away, so clearing them would allow resizing instead of forbidding it.
  if (!found || (hints[0] & kFunctions) == 0 || (hints[1] & kAll) != 0) return;
  // For example 0x3E (resize, move, minimise, maximise, close) becomes 0x2C: move, minimise and
  // close remain.
  hints[1] &= ~(kResize | kMaximize);
  // The decorations follow the same two rules, but failing them skips only this word; the
  // functions are still written. 0x7E becomes 0x3A.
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
  // split leaves an empty part after a closing NUL: "a\0B\0" gives three parts, of which two
  // count.
  const qsizetype count = utf8.endsWith('\0') ? parts.size() - 1 : parts.size();
  QByteArray latin1;
  for (qsizetype i = 0; i < count; ++i) {
    // Taken by whole code points, so a character beyond the 16-bit range gives one "?" and not
    // two. "é", two bytes in UTF-8, becomes the single byte 0xE9.
    for (const char32_t c : QString::fromUtf8(parts[i]).toUcs4())
      latin1 += c <= 0xFF ? static_cast<char>(c) : '?';
    latin1 += '\0';
  }
  // Plain ASCII names are the same in both encodings, and nothing is written for them.
  if (latin1 == utf8) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(latin1.size()), latin1.constData());
  xcb_flush(connection);
}

namespace {

// The next event of `connection` for which `wanted` holds, waited for until
// `deadline`; nullptr when none came. The caller frees it.
template <class Wanted>
xcb_generic_event_t* NextEvent(xcb_connection_t* connection,
                               std::chrono::steady_clock::time_point deadline, Wanted wanted) {
  for (;;) {
    // Events that are not wanted are freed and lost, so this may run only on a connection that
    // nobody else reads, never on Qt's.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      if (wanted(event)) return event;
      std::free(event);
    }
    // Checked after the queue is drained, so events that arrived before the connection broke are
    // still delivered.
    if (xcb_connection_has_error(connection)) return nullptr;
    // Rounded down to whole milliseconds: 0.6 ms left counts as none. Returning at 0 or less also
    // keeps a negative timeout from poll, which would wait without end.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return nullptr;
    // The result of poll is not needed: after data, a signal or a timeout the loop looks at the
    // queue, the connection and the clock again.
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    ::poll(&descriptor, 1, static_cast<int>(left.count()));
  }
}

// Reads and deletes `property` of `window`: its type and its bytes.
std::optional<std::pair<xcb_atom_t, std::string>> TakeProperty(xcb_connection_t* connection,
                                                               xcb_window_t window,
                                                               xcb_atom_t property) {
  // The 1 deletes the property once it is read to its end, which in an incremental transfer asks
  // the owner for the next piece. The length is the largest count of 32-bit units whose bytes
  // still fit 32 bits: 1073741823 units are 4294967292 bytes.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                       std::numeric_limits<std::uint32_t>::max() / 4),
      nullptr);
  if (reply == nullptr) return std::nullopt;
  // A property that is not there gives type 0 and no bytes; only a failed request gives nullopt.
  std::pair<xcb_atom_t, std::string> taken{
      reply->type, std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                               static_cast<std::size_t>(xcb_get_property_value_length(reply)))};
  std::free(reply);
  return taken;
}

}  // namespace

// Asks the owner to put the selection into a property of a window made here, waits for its notice
// and takes the property, whole or piece by piece. One deadline covers all the waits for events
// together, not each piece anew.
std::optional<std::string> X11SelectionBytes(const char* selection, const char* target,
                                             std::chrono::milliseconds timeout) {
  if (X11Connection() == nullptr) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  // Stands before the error check because a failed connection has to be released too.
  // Disconnecting also makes the server destroy the window created below, so no return path has
  // to.
  struct Closer {
    xcb_connection_t* connection;
    ~Closer() { xcb_disconnect(connection); }
  } closer{connection};
  if (xcb_connection_has_error(connection)) return std::nullopt;
  // Steps to the screen the display name chose; `rem` reaches 0 when the server has fewer screens
  // than that.
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return std::nullopt;

  // An unmapped window to receive the bytes in one of its properties.
  const xcb_window_t window = xcb_generate_id(connection);
  // Selected at creation, since the pieces of an incremental transfer are announced only by
  // property events. The selection notice needs no mask.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  const xcb_intern_atom_cookie_t cookies[] = {
      InternAtomRequest(connection, selection), InternAtomRequest(connection, target),
      InternAtomRequest(connection, "KORVALT_SELECTION"), InternAtomRequest(connection, "INCR")};
  xcb_atom_t atoms[4];
  for (int i = 0; i < 4; ++i) atoms[i] = InternAtomReply(connection, cookies[i]);
  const xcb_atom_t selectionAtom = atoms[0], targetAtom = atoms[1], property = atoms[2],
                   incr = atoms[3];
  if (selectionAtom == 0 || targetAtom == 0 || property == 0) return std::nullopt;
  xcb_convert_selection(connection, window, selectionAtom, targetAtom, property, XCB_CURRENT_TIME);
  xcb_flush(connection);

  xcb_generic_event_t* notice = NextEvent(connection, deadline, [&](xcb_generic_event_t* e) {
    return (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
           reinterpret_cast<xcb_selection_notify_event_t*>(e)->requestor == window;
  });
  if (notice == nullptr) return std::nullopt;
  // The server itself sends a notice without a property when nobody owns the selection, so that
  // case ends here at once and not at the deadline.
  const xcb_atom_t answered = reinterpret_cast<xcb_selection_notify_event_t*>(notice)->property;
  std::free(notice);
  if (answered == XCB_ATOM_NONE) return std::nullopt;  // the target is not offered
  auto first = TakeProperty(connection, window, property);
  if (!first) return std::nullopt;
  // Any type but INCR means that the property held the whole selection.
  if (first->first != incr) return std::move(first->second);

  // Deleting the INCR property asked for the first piece; each later one
  // comes as a new value, and an empty one ends the text.
  std::string bytes;
  for (;;) {
    // Asking for a new value passes over the notices of TakeProperty's own deletions. The notice
    // for the INCR property itself came before the selection notice and was dropped in that wait;
    // taken for a piece, it would end the text too early.
    xcb_generic_event_t* change = NextEvent(connection, deadline, [&](xcb_generic_event_t* e) {
      if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
      const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
      return p->window == window && p->atom == property && p->state == XCB_PROPERTY_NEW_VALUE;
    });
    // A transfer that stops halfway gives nothing, never a part of the text.
    if (change == nullptr) return std::nullopt;
    std::free(change);
    auto piece = TakeProperty(connection, window, property);
    if (!piece) return std::nullopt;
    // Pieces of 65536, 65536, 100 and 0 bytes give 131172 bytes.
    if (piece->second.empty()) return bytes;
    bytes += piece->second;
  }
}

std::string X11ConnectionProblem(std::string_view display) {
  // Copied because xcb_connect needs a NUL at the end, which a string_view does not promise.
  const std::string name(display);
  // Asked for the screen, libxcb checks that the server has it; else the
  // connection is accepted whatever screen the name asks for, and Qt then
  // gives up without saying why.
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
  // Read before the disconnect, which frees the connection; xcb_connect returns an object to
  // release even when it fails.
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  switch (error) {
    case 0: return {};
    case XCB_CONN_ERROR: return "no X server accepted the connection";
    case XCB_CONN_CLOSED_PARSE_ERR: return "not a valid display name";
    // ":0.3" on a server with one screen gives "the X server has no screen 3".
    case XCB_CONN_CLOSED_INVALID_SCREEN: return "the X server has no screen " + ScreenOf(name);
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "out of memory";
    default: return "X connection error " + std::to_string(error);
  }
}

}  // namespace korvalt
