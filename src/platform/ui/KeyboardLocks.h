#pragma once

#include <functional>
#include <optional>

namespace ui {

// The state of the keyboard's lock keys as the platform tells it; no value
// where the platform cannot say (no X server, another windowing system).
struct KeyboardLocks {
    std::optional<bool> capsLock;
    std::optional<bool> numLock;
};

// Asks the platform now.
KeyboardLocks keyboardLocks();

// Tests put a reader of their own in place of the platform's; an empty
// function gives the platform's back.
void setKeyboardLocksReader(std::function<KeyboardLocks()> reader);

} // namespace ui
