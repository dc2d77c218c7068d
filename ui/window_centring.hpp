// SPDX-License-Identifier: MIT
#pragma once
// Centring a top-level window on the primary screen when it is first shown.
//
// The position is that of the window's outer size, frame included. Under X11
// the window manager adds the frame after the window is mapped. As soon as
// the native window exists the window manager is asked which frame it will
// add (_NET_REQUEST_FRAME_EXTENTS), and the answer is read when the window
// is shown, so that the window opens where it stays without start-up
// waiting for the window manager.
// Where it gives no answer, the window is centred by its client size when
// shown, and once more, by its outer size, when the window manager declares
// the frame it has put around it (_NET_FRAME_EXTENTS). After the window is
// shown nothing is waited for: no timer, no polling, so an idle program never
// wakes. Later showings leave the position alone.
#include <cstdint>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

#include "ui/x11.hpp"

class QWidget;

namespace korvalt {

// Moves `window` so that its outer frame is centred on the primary screen
// (left and top at least 0): by `frameMargins` around its client area when
// given, else by the frame as the window system knows it now.
void CentreOnScreen(QWidget& window, std::optional<QMargins> frameMargins = std::nullopt);

// Centres `window` as described above. A child object of the window, so it
// lives and dies with it; create one right after the window is built.
class WindowCentring final : public QObject, private QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit WindowCentring(QWidget& window);
  ~WindowCentring() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  void WatchForFrame();
  void StopWatching();
  void CentreByFrame();

  QWidget& window_;
  FrameExtentsRequest request_;
  bool shown_ = false;
  bool watching_ = false;
  std::uint32_t windowId_ = 0;
  std::uint32_t frameExtentsAtom_ = 0;
};

}  // namespace korvalt
