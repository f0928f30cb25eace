#pragma once

#include "platform/ui/MessageBox.h"

#include <QString>

// The message boxes the order entry's handlers and its save share.
namespace orders::entry {

inline const QString kNotification = QStringLiteral("Notification");
inline const QString kConfirmation = QStringLiteral("Confirmation");
inline const QString kCrLf = QStringLiteral("\r\n");

inline void info(const QString &text, const QString &title = kNotification)
{
    ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Information, title);
}

inline bool yes(const QString &text, const QString &title, ::ui::Icon icon = ::ui::Icon::Information)
{
    return ::ui::msgBox(text, ::ui::Buttons::YesNo, icon, title) == ::ui::Answer::Yes;
}

} // namespace orders::entry
