// SPDX-License-Identifier: MIT
#pragma once
// The program's message box: the system's MessageBoxW, showing the message
// as core/shown_message.hpp lays it out (broken into lines that fit the
// screen, the user's text isolated, each paragraph with it left to right),
// and copying on Ctrl+C the box with the message exactly as given.
#include <windows.h>

#include <string_view>

#include "core/shown_message.hpp"

namespace korvalt::win32 {

// Shows the box and returns MessageBoxW's result. `user` marks the part of
// the message that the user typed.
int ShowMessageBox(HWND owner, std::wstring_view message, UserTextSpan user,
                   std::wstring_view caption, UINT flags);

// The widest line of a message box's text, in pixels: what a box half as
// wide as the work area of the owner's screen (at most 500 pixels at
// 96 dpi, as in the Linux edition) leaves beside its icon.
int MessageLineWidth(HWND owner);

// Makes the text control of the box `box` (a MessageBoxW box that the
// system has laid out) as tall as its wrapped text draws in its font, where
// the system made it taller (Wine measures the text in another font: a
// 15-line message stood in a static 29 lines tall), and moves the buttons up
// and shortens the box by what that gives back.
void FitTextControl(HWND box);

// The message box's text for `message`, broken into lines of at most
// `width` pixels in the system's message font.
std::wstring ShownMessageText(std::wstring_view message, UserTextSpan user, int width);

}  // namespace korvalt::win32
