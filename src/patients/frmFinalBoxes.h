#pragma once

#include "platform/ui/MessageBox.h"

#include <QString>

// The message box the chart window's own handlers and its navigation share.
namespace patients::chartboxes {

inline const QString kNotification = QStringLiteral("Notification");

inline void info(const QString &text, const QString &title = kNotification)
{
    ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Information, title);
}

} // namespace patients::chartboxes
