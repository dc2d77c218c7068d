// SPDX-License-Identifier: MIT
#pragma once
// The D-Bus session bus, which Qt's accessibility bridge and platform theme
// look for at start-up.
namespace korvalt {

// When no session bus is announced (DBUS_SESSION_BUS_ADDRESS unset or empty)
// and none listens where the user's bus lives ($XDG_RUNTIME_DIR/bus), libdbus
// would "autolaunch" one: start a dbus-daemon of its own through
// dbus-launch, which lives on after the program, as long as the X server.
// Instead this points DBUS_SESSION_BUS_ADDRESS at an address where no bus
// answers, so that the program runs without a bus and leaves nothing behind.
void AvoidSessionBusAutolaunch();

}  // namespace korvalt
