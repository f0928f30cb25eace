#pragma once

#include "platform/ui/MessageBox.h"

#include <QString>

class QWidget;

// What the discharge and notice windows share.
namespace discharge::transfer {

// A message with an OK button, titled "Notification" unless told.
void info(const QString &text, ui::Icon icon = ui::Icon::Information,
          const QString &title = QStringLiteral("Notification"));

// A Yes/No question titled "Confirmation"; true for Yes.
bool ask(const QString &text, ui::Icon icon = ui::Icon::Question, const QString &title = QStringLiteral("Confirmation"));

// The per-transaction sign-in, asked again while the nurse answers Yes to
// the question after a cancelled or refused one. True when somebody signed
// in (gValidatedUserId).
bool signInOrGiveUp(QWidget *parent, const QString &question, ui::Icon icon = ui::Icon::Question);

} // namespace discharge::transfer
