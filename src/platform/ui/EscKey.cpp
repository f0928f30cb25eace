/*
 * Decides what the Esc key does in a window and carries it out through one event filter on the
 * application. A window's choice is kept in a child object of that window, so it goes when the
 * window goes. When Esc reaches a window, the filter asks escActionOf, which takes the stated
 * choice first, then Qt's own dialogs, then a button box. The filter then clicks the cancel
 * button, closes the window or swallows the key.
 */
#include "platform/ui/EscKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace ui {

namespace {

// The statement of a window, kept as a child of it.
class EscStatement : public QObject {
public:
    EscStatement(QWidget *window, EscAction action, QAbstractButton *button)
        : QObject(window), action(action), button(button)
    {
        setObjectName(QStringLiteral("escStatement"));
    }
    EscAction action;
    // Turns null by itself when the button is destroyed, so cancelButtonOf then answers null
    // instead of a dangling pointer.
    QPointer<QAbstractButton> button;
};

EscStatement *statementOf(const QWidget *window)
{
    // Looks at direct children only. The cast is dynamic_cast because EscStatement has no
    // Q_OBJECT, which qobject_cast needs.
    for (QObject *child : window->children())
        if (auto *s = dynamic_cast<EscStatement *>(child))
            return s;
    return nullptr;
}

void state(QWidget *window, EscAction action, QAbstractButton *button)
{
    if (!window)
        return;
    // A second statement overwrites the first in place, so a window has one statement and the
    // latest call wins.
    if (EscStatement *s = statementOf(window)) {
        s->action = action;
        s->button = button;
        return;
    }
    new EscStatement(window, action, button);
}

// A window of its own (a dialog, a top-level window, a child window of the
// work area), not a pop-up list or menu.
bool isWindowLevel(const QWidget *w)
{
    // The widget inside a QMdiSubWindow is not a window to Qt, so isWindow() would say no; its
    // parent's type tells.
    if (qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
        return true;
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}

QWidget *windowLevelOf(QWidget *w)
{
    while (w && !isWindowLevel(w))
        w = w->parentWidget();
    return w;
}

// Qt's own dialogs (message box, file and print dialogs) have their cancel
// buttons and answer Esc themselves.
bool isQtsOwnDialog(const QWidget *w)
{
    // className() gives the nearest class with Q_OBJECT. A plain QDialog, or a subclass without
    // the macro, reads "QDialog" and follows the rule here; QFileDialog or QMessageBox keeps its
    // own Esc.
    const char *name = w->metaObject()->className();
    return qobject_cast<const QDialog *>(w) && name[0] == 'Q' && qstrcmp(name, "QDialog") != 0;
}

QAbstractButton *buttonBoxCancel(QWidget *window)
{
    for (QDialogButtonBox *box : window->findChildren<QDialogButtonBox *>()) {
        // findChildren also goes down into dialogs parented to this window; a box in one of those
        // belongs to that dialog.
        if (windowLevelOf(box) != window)
            continue;
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::RejectRole)
                return b;
    }
    return nullptr;
}

bool isEsc(const QKeyEvent *key)
{
    // Esc with Ctrl, Alt, Meta or Shift is a different key to this rule and passes through
    // untouched.
    return key->key() == Qt::Key_Escape
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
}

void closeAsItsCloseBox(QWidget *window)
{
    // Goes through reject() for a dialog, so an override of it runs. For a child window the frame
    // is closed, not the widget inside it.
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

class EscRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt passes an unused key press from the focused widget up through its parents, and the
        // filter sees each step. Answering false below window level lets a control have the key
        // first.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isEsc(key))
            return false;
        auto *window = static_cast<QWidget *>(watched);
        // A child window's frame holds the keyboard once its window menu
        // has closed: Esc there is the child window's.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window); sub && sub->widget())
            window = sub->widget();
        if (!isWindowLevel(window))
            return false;
        switch (escActionOf(window)) {
        case EscAction::OwnHandling:
            return false;
        case EscAction::PressesCancelButton:
            // A hidden or disabled button is not clicked, yet the key still counts as used below.
            if (QAbstractButton *b = cancelButtonOf(window); b && b->isEnabled() && b->isVisible())
                b->click();
            break;
        case EscAction::Closes:
            closeAsItsCloseBox(window);
            break;
        case EscAction::Nothing:
            break;
        }
        // Using up the key keeps it from QDialog's key handling, which would reject the dialog on
        // Esc even where the action is Nothing.
        key->accept();
        return true;
    }
};

} // namespace

void setCancelButton(QWidget *window, QAbstractButton *button)
{
    state(window, EscAction::PressesCancelButton, button);
}

void setEscCloses(QWidget *window)
{
    state(window, EscAction::Closes, nullptr);
}

EscAction escActionOf(QWidget *window)
{
    if (!window)
        return EscAction::Nothing;
    if (const EscStatement *s = statementOf(window))
        return s->action;
    if (isQtsOwnDialog(window))
        return EscAction::OwnHandling;
    return buttonBoxCancel(window) ? EscAction::PressesCancelButton : EscAction::Nothing;
}

QAbstractButton *cancelButtonOf(QWidget *window)
{
    if (!window)
        return nullptr;
    if (const EscStatement *s = statementOf(window))
        return s->button;
    return buttonBoxCancel(window);
}

void installEscRule()
{
    // A second call does nothing, since two filters would be redundant. A call before the
    // application exists leaves installed null, so a later call can still install the rule.
    static QObject *installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new EscRule(qApp);
    qApp->installEventFilter(installed);
}

} // namespace ui
