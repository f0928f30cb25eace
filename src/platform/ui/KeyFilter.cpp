#include "platform/ui/KeyFilter.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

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

bool isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

QString applyRules(const QString &text, KeyFilter::Modes modes, const KeyFilter::CharRule &allowed, bool typing)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (!ch.isPrint()) {
            // Control characters are keys when typed (they type nothing);
            // entered as text only line breaks of multi-line text pass.
            if (typing || ch == QLatin1Char('\n') || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
                out.append(ch);
            continue;
        }
        if (typing && ch == QLatin1Char('\'')) {
            if (modes & KeyFilter::NoQuote)
                continue;
            if (modes & KeyFilter::QuoteToBacktick)
                ch = QLatin1Char('`');
        }
        if ((modes & KeyFilter::DigitsOnly) && !isDigit(ch))
            continue;
        if ((modes & KeyFilter::NoDigits) && isDigit(ch))
            continue;
        if (allowed && !allowed(ch))
            continue;
        if (modes & KeyFilter::UpperCase)
            ch = ch.toUpper();
        out.append(ch);
    }
    return out;
}

} // namespace

KeyFilter::KeyFilter(Modes modes, QObject *parent) : QObject(parent), m_modes(modes) {}

KeyFilter *KeyFilter::install(QWidget *target, Modes modes, CharRule allowed)
{
    QWidget *receiver = target;
    if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->lineEdit())
        receiver = combo->lineEdit();
    auto *filter = new KeyFilter(modes, receiver);
    filter->m_allowed = std::move(allowed);
    receiver->installEventFilter(filter);
    if (auto *edit = qobject_cast<QLineEdit *>(receiver))
        filter->attachToLineEdit(edit);
    else if (auto *text = qobject_cast<QTextEdit *>(receiver))
        filter->attachToTextBox(text, text->viewport());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(receiver))
        filter->attachToTextBox(plain, plain->viewport());
    return filter;
}

bool KeyFilter::isNumberChar(QChar ch)
{
    return ch.unicode() >= 46 && ch.unicode() <= 57;
}

QString KeyFilter::filterText(const QString &typed, Modes modes, const CharRule &allowed)
{
    return applyRules(typed, modes, allowed, true);
}

QString KeyFilter::filterEntered(const QString &text, Modes modes, const CharRule &allowed)
{
    return applyRules(text, modes, allowed, false);
}

QString KeyFilter::filterEnteredText(const QString &text) const
{
    return filterEntered(text, m_modes, m_allowed);
}

void KeyFilter::attachToLineEdit(QLineEdit *edit)
{
    // textEdited is the edit's signal for every change the user makes (keys,
    // paste by key, menu or middle button, drop, input method, undo), never
    // for text the program sets.
    QPointer<QLineEdit> box(edit);
    connect(edit, &QLineEdit::textEdited, this, [this, box](const QString &text) {
        if (!box || m_fixing)
            return;
        const QString filtered = filterEnteredText(text);
        if (filtered == text)
            return;
        const int cursor = int(filterEnteredText(text.left(box->cursorPosition())).size());
        m_fixing = true;
        box->setText(filtered);
        box->setCursorPosition(cursor);
        m_fixing = false;
    });
}

void KeyFilter::attachToTextBox(QWidget *box, QWidget *viewport)
{
    m_textBox = box;
    viewport->installEventFilter(this);
}

void KeyFilter::insertIntoTextBox(const QString &text, const QPoint *at)
{
    QTextCursor cursor;
    QWidget *box = m_textBox;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        if (plain->isReadOnly())
            return;
        cursor = at ? plain->cursorForPosition(*at) : plain->textCursor();
        cursor.insertText(filterEnteredText(text));
        plain->setTextCursor(cursor);
    } else if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        if (rich->isReadOnly())
            return;
        cursor = at ? rich->cursorForPosition(*at) : rich->textCursor();
        cursor.insertText(filterEnteredText(text));
        rich->setTextCursor(cursor);
    }
}

bool KeyFilter::textBoxEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched != m_textBox || !key->matches(QKeySequence::Paste))
            return false;
        insertIntoTextBox(QGuiApplication::clipboard()->text());
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (watched == m_textBox || !drop->mimeData() || !drop->mimeData()->hasText())
            return false;
        const QPoint at = drop->position().toPoint();
        insertIntoTextBox(drop->mimeData()->text(), &at);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    case QEvent::InputMethod: {
        auto *im = static_cast<QInputMethodEvent *>(event);
        if (watched != m_textBox || m_resending)
            return false;
        const QString filtered = filterEnteredText(im->commitString());
        if (filtered == im->commitString())
            return false;
        QInputMethodEvent replacement(im->preeditString(), im->attributes());
        replacement.setCommitString(filtered, im->replacementStart(), im->replacementLength());
        m_resending = true;
        QCoreApplication::sendEvent(watched, &replacement);
        m_resending = false;
        return true;
    }
    case QEvent::ContextMenu: {
        // The box's own menu, whose Paste pastes through the filter.
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = nullptr;
        QPoint at = menuEvent->pos();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(m_textBox))
            menu = plain->createStandardContextMenu(at);
        else if (auto *rich = qobject_cast<QTextEdit *>(m_textBox))
            menu = rich->createStandardContextMenu(at);
        if (!menu)
            return false;
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste")) {
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, [this] { pasteFiltered(); });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(menuEvent->globalPos());
        return true;
    }
    default:
        return false;
    }
}

void KeyFilter::pasteFiltered()
{
    if (auto *edit = qobject_cast<QLineEdit *>(parent())) {
        edit->paste();  // textEdited filters it
        return;
    }
    if (m_textBox)
        insertIntoTextBox(QGuiApplication::clipboard()->text());
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (m_textBox && event->type() != QEvent::KeyPress && textBoxEvent(watched, event))
        return true;
    if (m_resending || event->type() != QEvent::KeyPress)
        return false;
    if (m_textBox && textBoxEvent(watched, event))
        return true;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString typed = key->text();
    if (!typesSomething(typed))
        return false;
    const QString wanted = filterText(typed, m_modes, m_allowed);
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
