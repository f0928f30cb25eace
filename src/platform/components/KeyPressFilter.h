#pragma once

#include "platform/components/Registry.h"

namespace components {

// The key-press filter component ("Plintrax.KeyPress"). The windows pass it
// the character code of a typed key and type what it answers in its place.
class KeyPressFilter : public Component {
public:
    static constexpr const char *progId = "Plintrax.KeyPress";

    // The character code in upper case; anything but a lower-case letter
    // comes back unchanged.
    int AllUppers(int keyCode) const;
    // True for the code of a digit 0-9.
    bool IsNumber(int keyCode) const;
};

// Registers the components that the platform itself provides.
void registerPlatformComponents(Registry &registry);

} // namespace components
