#include "ui/window_centring.hpp"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "core/guard.hpp"
#include "ui/x11.hpp"

namespace korvalt {

namespace {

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

void CentreOnScreen(QWidget& window, std::optional<QMargins> frameMargins) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The native window knows the frame as soon as the window manager has
  // declared it; the widget learns it only with its next move or resize.
  const QWindow* native = window.windowHandle();
  const QRect client = native ? native->geometry() : window.geometry();
  const QRect frame = frameMargins ? client.marginsAdded(*frameMargins)
                      : native     ? native->frameGeometry()
                                   : window.frameGeometry();
  const QRect area = screen->geometry();
  const QPoint frameTopLeft(area.left() + std::max(0, (area.width() - frame.width()) / 2),
                            area.top() + std::max(0, (area.height() - frame.height()) / 2));
  // Placed by the client area, which the widget keeps as its own geometry
  // and hands to the native window when it is shown.
  window.setGeometry(QRect(frameTopLeft + (client.topLeft() - frame.topLeft()), window.size()));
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

WindowCentring::WindowCentring(QWidget& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
}

WindowCentring::~WindowCentring() { StopWatching(); }

bool WindowCentring::eventFilter(QObject* watched, QEvent* event) {
  // The question about the frame goes out as soon as there is a native
  // window to ask about, before the first showing.
  if (watched == &window_ && event->type() == QEvent::WinIdChange && !shown_ && !request_.sent &&
      window_.internalWinId() != 0) {
    RunGuarded([this] { request_ = RequestFrameExtents(window_); });
  }
  // The show event comes before the native window is mapped, so the window
  // manager first sees the window where it is placed here.
  if (watched == &window_ && event->type() == QEvent::Show && !shown_ && !event->spontaneous()) {
    RunGuarded([this] {
      shown_ = true;
      window_.removeEventFilter(this);
      // Centred by the frame to come, so that the window opens where it
      // stays; without an answer it is centred again once it is framed.
      if (!request_.sent) request_ = RequestFrameExtents(window_);
      CentreOnScreen(window_, AnsweredFrameExtents(window_, request_));
      if (window_.frameGeometry().size() == window_.size()) WatchForFrame();
    });
  }
  return QObject::eventFilter(watched, event);
}

void WindowCentring::WatchForFrame() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;  // not X11: the frame is known
  frameExtentsAtom_ = InternAtom(connection, "_NET_FRAME_EXTENTS");
  windowId_ = static_cast<std::uint32_t>(window_.winId());
  if (frameExtentsAtom_ == 0) return;
  QCoreApplication::instance()->installNativeEventFilter(this);
  watching_ = true;
}

void WindowCentring::StopWatching() {
  if (!watching_) return;
  watching_ = false;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WindowCentring::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (watching_ && eventType == "xcb_generic_event_t" &&
      IsFrameExtentsChange(message, windowId_, frameExtentsAtom_)) {
    RunGuarded([this] {
      // Qt reads the new frame once it has handled this event itself.
      StopWatching();
      QMetaObject::invokeMethod(this, &WindowCentring::CentreByFrame, Qt::QueuedConnection);
    });
  }
  return false;  // the event goes on to Qt
}

void WindowCentring::CentreByFrame() {
  RunGuarded([this] { CentreOnScreen(window_); });
}

}  // namespace korvalt
