/*
 * Keeps one flag up to date from D-Bus messages, using a private system bus connection. The start
 * subscribes to two signals and then sends a question; the caller's loop waits on the descriptor
 * and calls the update, which hands each queued message to `take`. That function sorts replies,
 * property changes and owner changes to their readers, which work on a copy of the flag that is
 * stored once the queue is empty. The connection, the flag and the awaited serial are plain
 * statics without a lock.
 */
#include "posix/battery_watch.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstring>

namespace {

DBusConnection* bus = nullptr;
// Written only by battery_watch_update, so the answer stays the same between two updates.
bool battery = false;
dbus_uint32_t asked_serial = 0;  // the Get still unanswered; 0: none

// Serves both as the bus name to call and as the interface that holds the property.
constexpr const char* upower_name = "org.freedesktop.UPower";
constexpr const char* upower_path = "/org/freedesktop/UPower";
constexpr const char* properties_interface = "org.freedesktop.DBus.Properties";

// Sends Get(org.freedesktop.UPower, OnBattery); the answer comes to the loop.
void ask_upower() {
    DBusMessage* question =
        dbus_message_new_method_call(upower_name, upower_path, properties_interface, "Get");
    if (question == nullptr) {
        return;
    }
    // libdbus takes the address of each string pointer, so both names need variables of their own.
    const char* interface = upower_name;
    const char* property = "OnBattery";
    if (dbus_message_append_args(question, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING,
                                 &property, DBUS_TYPE_INVALID) != 0) {
        dbus_uint32_t serial = 0;
        if (dbus_connection_send(bus, question, &serial) != 0) {
            // A later question replaces the serial, so a reply to an earlier one no longer matches
            // and is ignored.
            asked_serial = serial;
        }
    }
    // Sending takes its own reference to the message; this one is released whether or not the send
    // worked.
    dbus_message_unref(question);
}

// A boolean inside the variant `variant`; false when it holds anything else.
bool read_variant_boolean(DBusMessageIter* variant, bool* value) {
    if (dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_VARIANT) {
        return false;
    }
    DBusMessageIter inside;
    dbus_message_iter_recurse(variant, &inside);
    if (dbus_message_iter_get_arg_type(&inside) != DBUS_TYPE_BOOLEAN) {
        return false;
    }
    // libdbus writes a 32-bit dbus_bool_t, wider than a C++ bool, so it goes through a variable of
    // that type.
    dbus_bool_t flag = 0;
    dbus_message_iter_get_basic(&inside, &flag);
    *value = flag != 0;
    return true;
}

// PropertiesChanged(interface, {name: value}, [invalidated]) of UPower's main object.
void read_properties_changed(DBusMessage* message, bool* value) {
    // `value` changes only if an OnBattery entry holding a boolean is found; any other shape of
    // message leaves it as it was.
    DBusMessageIter arguments;
    if (dbus_message_iter_init(message, &arguments) == 0 ||
        dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_STRING) {
        return;
    }
    const char* interface = nullptr;
    dbus_message_iter_get_basic(&arguments, &interface);
    // The order matters: the interface name is compared first, then the iterator moves on to the
    // array of changed properties.
    if (std::strcmp(interface, upower_name) != 0 || dbus_message_iter_next(&arguments) == 0 ||
        dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_ARRAY) {
        return;
    }
    DBusMessageIter entries;
    dbus_message_iter_recurse(&arguments, &entries);
    // Past the last entry the type reads as invalid, which ends the loop; an empty array ends it
    // at once.
    while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        const char* name = nullptr;
        if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&entry, &name);
            // Moves from the key to its variant, which read_variant_boolean then opens.
            if (std::strcmp(name, "OnBattery") == 0 && dbus_message_iter_next(&entry) != 0) {
                read_variant_boolean(&entry, value);
            }
        }
        dbus_message_iter_next(&entries);
    }
}

// UPower started or left the bus: NameOwnerChanged(name, old owner, new owner).
void read_owner_changed(DBusMessage* message, bool* value) {
    const char* name = nullptr;
    const char* old_owner = nullptr;
    const char* new_owner = nullptr;
    // The three strings point into the message and are not freed here.
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING,
                              &old_owner, DBUS_TYPE_STRING, &new_owner, DBUS_TYPE_INVALID) == 0 ||
        std::strcmp(name, upower_name) != 0) {
        return;
    }
    if (new_owner[0] == '\0') {
        *value = false;  // gone: nobody says the system runs on battery
    } else {
        // The old value stands until the reply to this new question is taken.
        ask_upower();
    }
}

// Replies are recognised by serial and signals by interface and member; anything else is dropped
// without touching `value`.
void take(DBusMessage* message, bool* value) {
    const int type = dbus_message_get_type(message);
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN && asked_serial != 0 &&
        dbus_message_get_reply_serial(message) == asked_serial) {
        asked_serial = 0;
        DBusMessageIter arguments;
        if (dbus_message_iter_init(message, &arguments) != 0) {
            read_variant_boolean(&arguments, value);
        }
    } else if (type == DBUS_MESSAGE_TYPE_ERROR &&
               dbus_message_get_reply_serial(message) == asked_serial) {
        asked_serial = 0;  // no UPower (yet): not on battery
    } else if (dbus_message_is_signal(message, properties_interface, "PropertiesChanged") != 0 &&
               dbus_message_has_path(message, upower_path) != 0) {
        read_properties_changed(message, value);
    } else if (dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged") != 0) {
        read_owner_changed(message, value);
    }
}

}  // namespace

bool start_battery_watch() {
    // A repeated call keeps the open connection and adds no second set of matches.
    if (bus != nullptr) {
        return true;
    }
    DBusError error;
    dbus_error_init(&error);
    // Private, so that end_battery_watch may close it; a shared connection must not be closed by
    // its user.
    bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
    dbus_error_free(&error);
    if (bus == nullptr) {
        return false;
    }
    // The program ends in its own way, never because the bus went away.
    dbus_connection_set_exit_on_disconnect(bus, 0);
    // Without an answer awaited (no error argument): the matches are sent and the loop goes on.
    dbus_bus_add_match(bus,
                       "type='signal',interface='org.freedesktop.DBus.Properties',"
                       "member='PropertiesChanged',path='/org/freedesktop/UPower'",
                       nullptr);
    dbus_bus_add_match(bus,
                       "type='signal',interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                       "arg0='org.freedesktop.UPower'",
                       nullptr);
    // Asked after the matches are sent, so a change that follows the answer still arrives as a
    // signal.
    ask_upower();
    // Writes out the queued matches and question now, since the loop waits for input and might
    // otherwise wait for an answer to something unsent.
    dbus_connection_flush(bus);
    return true;
}

int battery_watch_descriptor() {
    // The descriptor still belongs to the connection: the caller polls it but must not close it.
    int descriptor = -1;
    if (bus == nullptr || dbus_connection_get_unix_fd(bus, &descriptor) == 0) {
        return -1;
    }
    return descriptor;
}

bool battery_watch_update() {
    if (bus == nullptr) {
        return false;
    }
    const bool before = battery;
    // Messages change this copy, and only the net result counts: from false, a batch saying true
    // and then false reports no change.
    bool value = battery;
    // Reads what the socket has without waiting, then takes every whole message.
    if (dbus_connection_read_write(bus, 0) == 0) {
        // Disconnected: the bus went away, and nobody says the system runs on battery.
        end_battery_watch();
        // end_battery_watch leaves the flag alone, so it is cleared here; that is a change only if
        // it was true before.
        battery = false;
        return before;
    }
    for (DBusMessage* message = dbus_connection_pop_message(bus); message != nullptr;
         message = dbus_connection_pop_message(bus)) {
        take(message, &value);
        // A popped message belongs to the caller, so each one is released after use.
        dbus_message_unref(message);
    }
    battery = value;
    return battery != before;
}

bool on_battery() {
    return battery;
}

void end_battery_watch() {
    if (bus == nullptr) {
        return;
    }
    // A private connection has to be closed before its last reference is given up.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    bus = nullptr;
    // Serials count per connection, so an old one must not match a reply on a later connection.
    asked_serial = 0;
}
