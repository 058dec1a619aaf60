/*
 * Moves the two settings between SaverSettings and two REG_DWORD values of one registry key.
 * Loading fetches each value raw, with its type, size and whether it was found, and leaves judging
 * it to settings_from_stored, so one missing or odd value does not keep the other from being read.
 * Loading and saving each open the key with just the right they need and close it again before
 * they return.
 */
#include "windows_saver/settings_store.h"

#include <windows.h>

#include <cstdint>

namespace {

StoredValue read_value(HKEY key, const char* name) {
    // Room for more than a REG_DWORD, so a longer value reads as too long rather than failing.
    BYTE data[8]{};
    DWORD type = 0;
    DWORD size = sizeof data;
    const LONG result = RegQueryValueExA(key, name, nullptr, &type, data, &size);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) {
        return {false, 0, 0, 0};
    }
    // Put together lowest byte first, as a REG_DWORD is stored: E8 03 00 00 gives 1000.
    const std::uint32_t number =
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    return {true, static_cast<std::uint32_t>(type), static_cast<std::uint32_t>(size), number};
}

bool write_number(HKEY key, const char* name, std::uint32_t number) {
    const DWORD value = number;
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value) == ERROR_SUCCESS;
}

}  // namespace

SaverSettings load_saver_settings() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settings_key, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return SaverSettings{};
    }
    const StoredValue frame_delay = read_value(key, frame_delay_value);
    const StoredValue show_frame_rate = read_value(key, show_frame_rate_value);
    RegCloseKey(key);
    return settings_from_stored(frame_delay, show_frame_rate);
}

bool save_saver_settings(const SaverSettings& settings) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settings_key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The second value is written only once the first is, so false can also mean that the frame
    // delay alone was stored.
    const bool written =
        write_number(key, frame_delay_value, static_cast<std::uint32_t>(settings.frame_delay)) &&
        write_number(key, show_frame_rate_value, settings.show_frame_rate ? 1u : 0u);
    RegCloseKey(key);
    return written;
}
