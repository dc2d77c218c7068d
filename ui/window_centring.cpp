#include "ui/window_centring.hpp"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include "ui/guard.hpp"

namespace korvalt {

namespace {

// The atom's number on the display of `connection`, or 0.
std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return 0;
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The native window knows the frame as soon as the window manager has
  // declared it; the widget learns it only with its next move or resize.
  const QWindow* native = window.windowHandle();
  const QRect frame = native ? native->frameGeometry() : window.frameGeometry();
  const QRect client = native ? native->geometry() : window.geometry();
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
  // The show event comes before the native window is mapped, so the window
  // manager first sees the window where it is placed here.
  if (watched == &window_ && event->type() == QEvent::Show && !shown_ && !event->spontaneous()) {
    RunGuarded([this] {
      shown_ = true;
      window_.removeEventFilter(this);
      CentreOnScreen(window_);
      if (window_.frameGeometry().size() == window_.size()) WatchForFrame();
    });
  }
  return QObject::eventFilter(watched, event);
}

void WindowCentring::WatchForFrame() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return;  // not X11: the frame is known
  frameExtentsAtom_ = InternAtom(x11->connection(), "_NET_FRAME_EXTENTS");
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
