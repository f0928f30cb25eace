/*
 * Answers key codes one at a time and turns the same two rules into a KeyFilter on a box;
 * registerPlatformComponents makes the class creatable by ProgID.
 */
#include "platform/components/KeyPressFilter.h"

#include "platform/ui/KeyFilter.h"

#include <QChar>

namespace components {

int KeyPressFilter::AllUppers(int keyCode) const
{
    // QChar takes one 16-bit unit, so a code outside this range would be cut to another character.
    if (keyCode < 0 || keyCode > 0xFFFF)
        return keyCode;
    return QChar(char16_t(keyCode)).toUpper().unicode();
}

bool KeyPressFilter::IsNumber(int keyCode) const
{
    return keyCode >= '0' && keyCode <= '9';
}

ui::KeyFilter *KeyPressFilter::filterBox(QWidget *box, int rules) const
{
    ui::KeyFilter::Modes modes;
    if (rules & Uppers)
        modes |= ui::KeyFilter::UpperCase;
    if (rules & NoNumbers)
        modes |= ui::KeyFilter::NoDigits;
    return ui::KeyFilter::install(box, modes);
}

void registerPlatformComponents(Registry &registry)
{
    registry.registerClass<KeyPressFilter>(QString::fromLatin1(KeyPressFilter::progId));
}

} // namespace components
