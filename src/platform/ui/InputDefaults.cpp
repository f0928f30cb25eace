#include "platform/ui/InputDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

namespace {

bool keepsTabs(const QWidget *w)
{
    return w->property("insertsTab").toBool();
}

// A command button (push or tool button) that holds the focus: Return and
// Enter press it, as Space does. Buttons whose autoDefault is off would
// otherwise ignore the key, and a dialog without a default button drops it.
// Check boxes and option buttons keep Qt's handling (Return does not tick).
QAbstractButton *commandButton(QObject *watched)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
        return nullptr;
    if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
        return nullptr;
    return button->hasFocus() && button->isEnabled() && button->isVisible() ? button : nullptr;
}

bool isPlainReturn(const QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
}

class InputDefaults : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (auto *text = qobject_cast<QPlainTextEdit *>(watched); text && !keepsTabs(text))
                text->setTabChangesFocus(true);
            else if (auto *rich = qobject_cast<QTextEdit *>(watched); rich && !keepsTabs(rich))
                rich->setTabChangesFocus(true);
            break;
        case QEvent::KeyPress: {
            if (auto *button = commandButton(watched)) {
                auto *key = static_cast<QKeyEvent *>(event);
                if (!isPlainReturn(key))
                    break;
                if (!key->isAutoRepeat())
                    button->click();
                return true;
            }
            auto *date = qobject_cast<QDateTimeEdit *>(watched);
            if (!date || keepsTabs(date))
                break;
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                break;
            const bool back = key->key() == Qt::Key_Backtab
                              || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if (key->key() != Qt::Key_Tab && !back)
                break;
            moveFocusFrom(date, !back);
            return true;
        }
        default:
            break;
        }
        return false;
    }
};

bool takesTabFocus(const QWidget *w, const QWidget *from)
{
    return w->window() == from->window() && !from->isAncestorOf(w) && !w->focusProxy() && w->isVisible()
           && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

void installInputDefaults()
{
    static QObject *installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new InputDefaults(qApp);
    qApp->installEventFilter(installed);
}

bool moveFocusFrom(QWidget *from, bool forward)
{
    QWidget *w = from;
    // The focus chain is a ring; once round is enough.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return false;
        if (takesTabFocus(w, from)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool leavesForAnotherControl(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace ui
