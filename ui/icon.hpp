#pragma once
// The program's own icon: the circuit symbol of an AC generator on a grey
// square (icons/korvalt.xpm, compiled in as a Qt resource).
#include <QIcon>

namespace korvalt {

// The resource path of the 32 x 32 picture.
inline constexpr const char* kKorvaltIconPath = ":/korvalt/icons/korvalt.xpm";

QIcon KorvaltIcon();

}  // namespace korvalt
