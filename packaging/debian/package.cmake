# SPDX-License-Identifier: MIT
# What the Debian package says about itself: read by packaging/CMakeLists.txt
# for CPack and by packaging/debian/generate.cmake for the source package's
# debian/control, so that both packages say the same.
set(KORVALT_DEB_MAINTAINER_DEFAULT "The Korvalt developers <korvalt@example.org>")
set(KORVALT_DEB_SECTION math)
set(KORVALT_DEB_PRIORITY optional)
set(KORVALT_DEB_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
# Qt's Wayland platform, for sessions without X.
set(KORVALT_DEB_RECOMMENDS "qt6-wayland")
set(KORVALT_DEB_SUMMARY "output voltage of a low-speed permanent-magnet generator")
set(KORVALT_DEB_DESCRIPTION "Korvalt is a small desktop calculator for builders of low-speed electric
generators with permanent magnets. From the number of poles, the pole area,
the turns per coil, the peak induction in the air gap and the rotation
frequency it computes the effective value and the amplitude of the output
voltage, with four significant digits, in 80-bit extended precision.
.
The window and its texts are in Russian.")
