#pragma once
// The short sound that confirms a record added in the test-day entry windows. It plays without
// waiting; a test installs its own player to see that it was asked for.
#include <functional>

void PlayConfirmationSound();
using ConfirmationSoundPlayer = std::function<void()>;
// Returns the player it replaces; an empty player restores the program's own.
ConfirmationSoundPlayer SetConfirmationSoundPlayer(ConfirmationSoundPlayer player);
