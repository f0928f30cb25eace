#include "platform/ui/KeyFilter.h"

#include "platform/ui/MessageBox.h"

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

namespace {

QWidget *receiverOf(QWidget *target)
{
    if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->lineEdit())
        return combo->lineEdit();
    return target;
}

bool isLineBreakKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

KeyFilter *KeyFilter::of(QWidget *target)
{
    return target ? receiverOf(target)->findChild<KeyFilter *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

KeyFilter *KeyFilter::install(QWidget *target, Modes modes, CharRule allowed)
{
    if (KeyFilter *existing = of(target)) {
        existing->m_modes = modes;
        existing->m_allowed = std::move(allowed);
        return existing;
    }
    QWidget *receiver = receiverOf(target);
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

void KeyFilter::setLimit(int maxChars, const QString &fieldName)
{
    m_limit = qMax(0, maxChars);
    m_fieldName = fieldName;
}

QString KeyFilter::tooLongMessage(const QString &fieldName, int maxChars)
{
    return QStringLiteral("The text is too long for %1, which holds at most %2 characters. Nothing was added.")
        .arg(fieldName)
        .arg(maxChars);
}

int KeyFilter::charCount(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

bool KeyFilter::fits(int present, int selected, int adding) const
{
    // A change that does not lengthen the text is always taken, so that a
    // longer text the program put in the box can still be shortened.
    return m_limit <= 0 || adding <= selected || present - selected + adding <= m_limit;
}

void KeyFilter::refusePaste() const
{
    ::ui::msgBox(tooLongMessage(m_fieldName, m_limit), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                 QStringLiteral("Notification"));
}

int KeyFilter::textBoxLength() const
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(m_textBox))
        return charCount(plain->toPlainText());
    if (auto *rich = qobject_cast<QTextEdit *>(m_textBox))
        return charCount(rich->toPlainText());
    return 0;
}

int KeyFilter::textBoxSelectionLength() const
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(m_textBox))
        return charCount(plain->textCursor().selectedText());
    if (auto *rich = qobject_cast<QTextEdit *>(m_textBox))
        return charCount(rich->textCursor().selectedText());
    return 0;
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
        lineEditEdited(box, text);
    });
}

void KeyFilter::lineEditEdited(QLineEdit *edit, const QString &text)
{
    const QString filtered = filterEnteredText(text);
    if (m_limit > 0) {
        const QString &before = m_lineTextBefore;
        const int length = charCount(filtered);
        if (length > m_limit && length > charCount(before)) {
            // Put back what the box held, the insertion point where the
            // change began.
            const int cursor = int(qMax<qsizetype>(0, edit->cursorPosition() - (text.size() - before.size())));
            m_fixing = true;
            edit->setText(before);
            edit->setCursorPosition(cursor);
            m_fixing = false;
            if (!m_lastWasKey)
                refusePaste();
            return;
        }
    }
    if (filtered == text)
        return;
    const int cursor = int(filterEnteredText(text.left(edit->cursorPosition())).size());
    m_fixing = true;
    edit->setText(filtered);
    edit->setCursorPosition(cursor);
    m_fixing = false;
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
    if (!box || box->property("readOnly").toBool())
        return;
    // A drop goes where it lands and replaces nothing.
    if (!fits(textBoxLength(), at ? 0 : textBoxSelectionLength(), charCount(filterEnteredText(text)))) {
        refusePaste();
        return;
    }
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
        if (!filtered.isEmpty() && !fits(textBoxLength(), textBoxSelectionLength(), charCount(filtered)))
            return true;  // the box is full: as a typed key, the text is not taken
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
    // What the next change of a line edit comes from: a typed key (the box
    // just stops at its limit) or a paste, drop or menu (refused with a
    // message).
    auto *line = m_textBox ? nullptr : qobject_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_resending) {
            const auto *key = static_cast<QKeyEvent *>(event);
            m_lastWasKey = !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && typesSomething(key->text());
            if (line)
                m_lineTextBefore = line->text();
        }
        break;
    case QEvent::InputMethod:
        m_lastWasKey = true;
        if (line)
            m_lineTextBefore = line->text();
        break;
    case QEvent::ContextMenu:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        m_lastWasKey = false;
        if (line)
            m_lineTextBefore = line->text();
        break;
    default:
        break;
    }
    if (m_textBox && event->type() != QEvent::KeyPress && textBoxEvent(watched, event))
        return true;
    if (m_resending || event->type() != QEvent::KeyPress)
        return false;
    if (m_textBox && textBoxEvent(watched, event))
        return true;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const bool textBoxTyping = m_textBox && watched == m_textBox && m_limit > 0
                               && !m_textBox->property("readOnly").toBool();
    if (textBoxTyping && isLineBreakKey(key) && !fits(textBoxLength(), textBoxSelectionLength(), 1))
        return true;  // a full box takes no more lines either
    const QString typed = key->text();
    if (!typesSomething(typed))
        return false;
    const QString wanted = filterText(typed, m_modes, m_allowed);
    if (textBoxTyping && !fits(textBoxLength(), textBoxSelectionLength(), charCount(wanted)))
        return true;  // the box is full: the key types nothing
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

KeyFilter *limitText(QWidget *box, int maxChars, const QString &fieldName)
{
    KeyFilter *filter = KeyFilter::of(box);
    if (!filter)
        filter = KeyFilter::install(box, KeyFilter::Modes());
    filter->setLimit(maxChars, fieldName);
    return filter;
}

void limitTexts(std::initializer_list<TextLimit> limits)
{
    for (const TextLimit &l : limits)
        limitText(l.box, l.maxChars, l.fieldName);
}

} // namespace ui
