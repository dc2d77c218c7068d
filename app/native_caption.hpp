#pragma once
// An empty caption shown empty. Qt puts the application's name into the
// title bar of a window whose title is empty; this takes it out again.
class QWidget;

namespace korvalt {

// Clears the caption that the window system shows for `window` (on X11 its
// _NET_WM_NAME and WM_NAME). Call it once the native window exists and
// before it is mapped, for a window whose title is empty. Does nothing on a
// window system without such a caption.
void ClearNativeCaption(QWidget* window);

}  // namespace korvalt
