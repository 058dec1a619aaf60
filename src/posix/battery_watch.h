#pragma once

// Whether the system runs on battery, as UPower tells it on the system D-Bus: its OnBattery
// property, and its changes as they come. Nothing here blocks after the start: the answer to the
// first question and every change arrive on the connection's descriptor, which the program's
// loop waits on, and battery_watch_update takes them. Without a system bus or without UPower the
// system is taken as not on battery, silently.

// Connects to the system bus (DBUS_SYSTEM_BUS_ADDRESS, or the system's own) and asks UPower.
// Call once; false when there is no bus to ask (the watch then always says "not on battery").
bool start_battery_watch();

// The descriptor to wait on for news; -1 without a bus.
int battery_watch_descriptor();

// Takes what has come on the connection; true when the answer changed.
bool battery_watch_update();

// What UPower said last; false until it said anything, and after it left the bus.
bool on_battery();

// Closes the connection.
void end_battery_watch();
