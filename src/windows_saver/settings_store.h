#pragma once

#include "windows_saver/saver_settings.h"

// The settings in the registry, under HKEY_CURRENT_USER\Software\Vorlin (saver_settings.h).

// The stored settings, each one's default where it is missing or not valid; the defaults when
// the key is not there.
SaverSettings load_saver_settings();

// Writes both values, making the key if it is not there; false when the registry refuses.
bool save_saver_settings(const SaverSettings& settings);
