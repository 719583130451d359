#pragma once
// The game's sound setting as the store keeps it: int "Sound", 1 on, 0 off; a missing key is on,
// as for a new player.
#include "platform/store/PreferencesStore.h"

namespace fi::desktop {

inline bool SoundSettingOn(const PreferencesStore& store) { return store.GetInt("Sound", 1) != 0; }

}  // namespace fi::desktop
