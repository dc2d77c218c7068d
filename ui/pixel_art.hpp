// SPDX-License-Identifier: MIT
#pragma once
// The program's pictures as pixel art, the same in every edition: the icon
// at 32 and at 16 pixels and the Exit button's door, each as the rows of an
// XPM picture (a header "width height colours 1", one row per colour, then
// one row per line of pixels). The Qt edition draws them as they are, the
// Windows edition turns them into its resources at build time, and the web
// page's generator writes the door as SVG.
namespace korvalt {

enum class PixelArt { Icon, SmallIcon, ExitDoor };

const char* const* PixelArtRows(PixelArt picture) noexcept;

}  // namespace korvalt
