#include "platform/ui/KeyFilter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

// The key code a character is typed with, for the replacement key event.
int keyForChar(QChar ch, int fallback)
{
    const QChar up = ch.toUpper();
    if (up >= QLatin1Char('A') && up <= QLatin1Char('Z'))
        return Qt::Key_A + (up.unicode() - 'A');
    if (ch == QLatin1Char('`'))
        return Qt::Key_QuoteLeft;
    return fallback;
}

bool typesSomething(const QString &text)
{
    for (QChar ch : text) {
        if (ch.isPrint())
            return true;
    }
    return false;
}

} // namespace

KeyFilter::KeyFilter(Modes modes, QObject *parent) : QObject(parent), m_modes(modes) {}

KeyFilter *KeyFilter::install(QWidget *target, Modes modes)
{
    QWidget *receiver = target;
    if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->lineEdit())
        receiver = combo->lineEdit();
    auto *filter = new KeyFilter(modes, receiver);
    receiver->installEventFilter(filter);
    return filter;
}

QString KeyFilter::filterText(const QString &typed, Modes modes)
{
    QString out;
    out.reserve(typed.size());
    for (QChar ch : typed) {
        if (!ch.isPrint()) {
            out.append(ch);
            continue;
        }
        if (ch == QLatin1Char('\'')) {
            if (modes & NoQuote)
                continue;
            if (modes & QuoteToBacktick)
                ch = QLatin1Char('`');
        }
        if ((modes & DigitsOnly) && !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            continue;
        if (modes & UpperCase)
            ch = ch.toUpper();
        out.append(ch);
    }
    return out;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (m_resending || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString typed = key->text();
    if (!typesSomething(typed))
        return false;
    const QString wanted = filterText(typed, m_modes);
    if (wanted == typed)
        return false;
    if (wanted.isEmpty())
        return true;

    // A key event's text cannot be changed, so the edit gets a new event in
    // place of this one.
    const int code = wanted.size() == 1 ? keyForChar(wanted.at(0), key->key()) : key->key();
    QKeyEvent replacement(QEvent::KeyPress, code, key->modifiers(), wanted, key->isAutoRepeat(),
                          ushort(key->count()));
    m_resending = true;
    QCoreApplication::sendEvent(watched, &replacement);
    m_resending = false;
    return true;
}

} // namespace ui
