#pragma once

#include "platform/components/Registry.h"

class QWidget;
namespace ui {
class KeyFilter;
}

namespace components {

// The key-press filter component ("Plintrax.KeyPress"). The windows pass it
// the character code of a typed key and type what it answers in its place.
// A window that filters a box by these rules attaches them with filterBox,
// so that they hold for pasted and dropped text as for typed keys.
class KeyPressFilter : public Component {
public:
    enum BoxRule {
        Uppers = 0x1,     // AllUppers for every character entered
        NoNumbers = 0x2,  // what IsNumber accepts never enters
    };
    // Installs the rules on a box (a ui::KeyFilter owned by the box).
    ui::KeyFilter *filterBox(QWidget *box, int rules) const;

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
