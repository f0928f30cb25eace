#include "platform/ui/InputDefaults.h"

#include "platform/ui/EscKey.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLineEdit>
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

// A box filled by the program while the nurse is elsewhere shows its text
// from the first character, as a name or a diagnosis is read, rather than
// scrolled to its end where the cursor was left.
void showStartOfText(QLineEdit *line)
{
    // The boxes inside date, number and list boxes follow their owner.
    if (line->property("showsStartOfText").toBool() || qobject_cast<QAbstractSpinBox *>(line->parentWidget())
        || qobject_cast<QComboBox *>(line->parentWidget()))
        return;
    line->setProperty("showsStartOfText", true);
    // What the nurse types or pastes keeps its cursor, even in a box
    // without focus, and so does a box's own filter correcting it.
    constexpr const char *kEdited = "editedByUser";
    QObject::connect(line, &QLineEdit::textEdited, line, [line] { line->setProperty(kEdited, true); });
    const auto toStart = [line] {
        const bool edited = line->property(kEdited).toBool() || line->isModified();
        line->setProperty(kEdited, false);
        if (!edited && !line->hasFocus())
            line->setCursorPosition(0);
    };
    toStart();
    QObject::connect(line, &QLineEdit::textChanged, line, toStart);
}

class InputDefaults : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            // Left without a change of the nurse's, a box shows its start again.
            if (auto *line = qobject_cast<QLineEdit *>(watched);
                line && line->property("showsStartOfText").toBool() && !line->isModified())
                line->setCursorPosition(0);
            break;
        case QEvent::Polish:
            if (auto *line = qobject_cast<QLineEdit *>(watched))
                showStartOfText(line);
            else if (auto *text = qobject_cast<QPlainTextEdit *>(watched); text && !keepsTabs(text))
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
    installEscRule();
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
