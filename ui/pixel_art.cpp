// SPDX-License-Identifier: MIT
#include "ui/pixel_art.hpp"

namespace korvalt {

namespace {
#include "ui/icons/exit_door.xpm"
#include "ui/icons/korvalt.xpm"
#include "ui/icons/korvalt16.xpm"
}  // namespace

// Picks the compiled-in XPM array for a picture and returns a pointer to it, not a copy, so
// callers must not free it.
const char* const* PixelArtRows(PixelArt picture) noexcept {
  switch (picture) {
    case PixelArt::Icon: return korvalt_xpm;
    case PixelArt::SmallIcon: return korvalt16_xpm;
    case PixelArt::ExitDoor: return door_xpm;
  }
  return korvalt_xpm;
}

}  // namespace korvalt
