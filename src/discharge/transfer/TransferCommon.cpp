/*
 * Shows the message and Yes/No boxes and repeats the sign-in on top of them: a Yes to the question
 * brings the sign-in back, and any other answer ends the loop with false.
 */
#include "discharge/transfer/TransferCommon.h"

#include "shell/frmTransaction_UserValidation.h"

namespace discharge::transfer {

void info(const QString &text, ui::Icon icon, const QString &title)
{
    ui::msgBox(text, ui::Buttons::Ok, icon, title);
}

bool ask(const QString &text, ui::Icon icon, const QString &title)
{
    return ui::msgBox(text, ui::Buttons::YesNo, icon, title) == ui::Answer::Yes;
}

bool signInOrGiveUp(QWidget *parent, const QString &question, ui::Icon icon)
{
    for (;;) {
        if (frmTransaction_UserValidation::ask(parent))
            return true;
        if (!ask(question, icon))
            return false;
    }
}

} // namespace discharge::transfer
