// SPDX-License-Identifier: MIT
#include "ui/window_centring.hpp"

#include <algorithm>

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
  frameExtentsAtom_ = FrameExtentsAtom();
  if (frameExtentsAtom_ == 0) return;  // not X11 (the frame is known), or no such hint
  windowId_ = static_cast<std::uint32_t>(window_.winId());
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
