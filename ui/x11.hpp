// SPDX-License-Identifier: MIT
#pragma once
// Everything the program asks of X11 itself, for the window-manager hints Qt
// does not offer: the frame the window manager puts around a window, the
// empty caption of a box, and whether an X display can be opened. The only
// code that speaks xcb; on another window system each call does nothing or
// answers "none", and the rest of the program knows no xcb type.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QMargins>

class QWidget;

namespace korvalt {

// A _NET_REQUEST_FRAME_EXTENTS sent for a native window, and until when its
// answer is waited for.
struct FrameExtentsRequest {
  bool sent = false;
  std::uint32_t frameExtentsAtom = 0;
  std::chrono::steady_clock::time_point deadline{};
};

// Asks the X11 window manager which frame it will put around `window` (a
// native window not yet mapped) and returns at once: the answer comes while
// the window is being prepared for showing. Nothing is sent when not on
// X11 or when the window manager does not offer the request.
FrameExtentsRequest RequestFrameExtents(const QWidget& window);

// The answer to `request`: the frame extents once the window manager has
// set them, waited for until the request's deadline, 100 ms after it was
// sent; empty when nothing was sent or no answer came in time.
std::optional<QMargins> AnsweredFrameExtents(const QWidget& window,
                                             const FrameExtentsRequest& request);

// Whether the X event `event` (an xcb_generic_event_t) is the change of the
// property `frameExtentsAtom` on the window `windowId`.
bool IsFrameExtentsChange(const void* event, std::uint32_t windowId,
                          std::uint32_t frameExtentsAtom) noexcept;

// The atom of _NET_FRAME_EXTENTS on Qt's X display, whose change
// IsFrameExtentsChange watches for; 0 when Qt does not run on X11.
std::uint32_t FrameExtentsAtom();

// Clears the caption that the window system shows for `window` (on X11 its
// _NET_WM_NAME and WM_NAME): Qt puts the application's name into the title
// bar of a window whose title is empty. Call it once the native window
// exists and before it is mapped, for a window whose title is empty. Does
// nothing on a window system without such a caption.
void ClearNativeCaption(QWidget* window);

// Tells the window manager that `window`, whose size is fixed, can be
// neither resized nor maximised: its Motif hints lose the resize and
// maximise functions and decorations, which Qt sets for every window. Call
// it once the native window exists and before it is mapped. Does nothing
// on a window system without such hints.
void DeclareFixedSize(QWidget* window);

// Writes the WM_CLASS of `window` again in ISO Latin-1, the property's
// encoding: Qt writes the program's names there in UTF-8. A character
// outside Latin-1 becomes "?". Call it once the native window exists.
void WriteLatin1WindowClass(QWidget* window);

// The bytes that the owner of the X selection `selection` ("CLIPBOARD" or
// "PRIMARY") gives for the target `target` ("UTF8_STRING"), read on a
// connection of the program's own, in increments where the owner sends
// them so; empty when the program does not run on X11, no owner gives that
// target, or the owner does not answer within `timeout`. The program's own
// selection is not to be read so: its owner answers only from the event
// loop that this waits in.
std::optional<std::string> X11SelectionBytes(const char* selection, const char* target,
                                             std::chrono::milliseconds timeout);

// Opens the X display `display` (a DISPLAY value) and closes it at once:
// "" when it answers, else why not. Needs no running Qt.
std::string X11ConnectionProblem(std::string_view display);

}  // namespace korvalt
