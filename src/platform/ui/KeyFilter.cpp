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

// One character of a text: a code point and how many UTF-16 units it takes
// (a character outside the basic plane, such as an emoji or U+2070E, takes
// two; a lone half of such a pair is one unit that is no character).
struct CodePoint {
    char32_t value;
    int units;
    bool lone;
};

CodePoint codePointAt(const QString &text, qsizetype i)
{
    const QChar ch = text.at(i);
    if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(ch, text.at(i + 1)), 2, false};
    return {ch.unicode(), 1, ch.isSurrogate()};
}

void appendCodePoint(QString &out, char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        out.append(QChar(QChar::highSurrogate(cp)));
        out.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        out.append(QChar(char16_t(cp)));
    }
}

bool isLineBreak(char32_t cp)
{
    return cp == U'\n' || cp == QChar::ParagraphSeparator || cp == QChar::LineSeparator;
}

// Control characters type nothing: their keys (Enter, Tab, Backspace) edit
// or move instead. Everything else types itself, format characters (a
// right-to-left mark, the joiner of an emoji sequence) included.
bool isControl(char32_t cp)
{
    return QChar::category(cp) == QChar::Other_Control;
}

bool typesSomething(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const CodePoint cp = codePointAt(text, i);
        i += cp.units;
        if (!cp.lone && !isControl(cp.value))
            return true;
    }
    return false;
}

bool isDigit(char32_t cp)
{
    return cp >= U'0' && cp <= U'9';
}

// What entering `text` leaves, typed or pasted alike, character by
// character: half a character and control characters enter nothing, line
// breaks (and tabs where the box types them) only in a multi-line box; then
// the box's own rules.
QString applyRules(const QString &text, KeyFilter::Modes modes, const KeyFilter::CharRule &allowed, KeyFilter::Lines lines)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const CodePoint at = codePointAt(text, i);
        const QChar first = text.at(i);
        const QChar second = at.units == 2 ? text.at(i + 1) : QChar();
        i += at.units;
        char32_t cp = at.value;
        if (at.lone)
            continue;
        if (isLineBreak(cp) || cp == U'\t') {
            const bool kept = lines == KeyFilter::Lines::MultiLineWithTabs
                              || (lines == KeyFilter::Lines::MultiLine && cp != U'\t');
            if (kept)
                appendCodePoint(out, cp);
            continue;
        }
        if (isControl(cp))
            continue;
        if (cp == U'\'') {
            if (modes & KeyFilter::NoQuote)
                continue;
            if (modes & KeyFilter::QuoteToBacktick)
                cp = U'`';
        }
        if ((modes & KeyFilter::DigitsOnly) && !isDigit(cp))
            continue;
        if ((modes & KeyFilter::NoDigits) && isDigit(cp))
            continue;
        // A rule of characters sees both halves of a character outside the
        // basic plane: a rule of what a box takes (digits, amounts) lets
        // neither through, a rule of what it refuses lets both.
        if (allowed && !(at.units == 2 ? allowed(first) && allowed(second) : allowed(QChar(char16_t(cp)))))
            continue;
        if (modes & KeyFilter::UpperCase)
            cp = QChar::toUpper(cp);
        appendCodePoint(out, cp);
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
    // The limit counts characters as the column does; a line edit's own
    // length counts UTF-16 units and would stop at half of it, or cut a
    // character outside the basic plane in two.
    if (auto *edit = qobject_cast<QLineEdit *>(parent()); edit && m_limit > 0 && edit->maxLength() < 2 * m_limit)
        edit->setMaxLength(qMin(32767, 2 * m_limit));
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

QString KeyFilter::notTakenMessage(const QString &fieldName)
{
    return QStringLiteral("The text holds characters that %1 does not take. Nothing was added.").arg(fieldName);
}

QString KeyFilter::pastedValue(const QString &entered) const
{
    // A value copied from a spreadsheet's cell or a line of text comes with
    // its line end, or a blank around it: none of it is the value, and
    // none of it should refuse the value whole.
    return !m_lastWasKey && m_refuseChangedPaste ? entered.trimmed() : entered;
}

bool KeyFilter::refusesChanged(const QString &entered) const
{
    if (!m_refuseChangedPaste || filterEnteredText(entered) == entered)
        return false;
    ::ui::msgBox(notTakenMessage(m_fieldName), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                 QStringLiteral("Notification"));
    return true;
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

QString KeyFilter::filterText(const QString &typed, Modes modes, const CharRule &allowed, Lines lines)
{
    return applyRules(typed, modes, allowed, lines);
}

QString KeyFilter::filterEntered(const QString &text, Modes modes, const CharRule &allowed, Lines lines)
{
    return applyRules(text, modes, allowed, lines);
}

KeyFilter::Lines KeyFilter::boxLines() const
{
    if (!m_textBox)
        return Lines::OneLine;
    return m_textBox->property("insertsTab").toBool() ? Lines::MultiLineWithTabs : Lines::MultiLine;
}

QString KeyFilter::filterEnteredText(const QString &text) const
{
    return filterEntered(text, m_modes, m_allowed, boxLines());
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
    // Only what this change entered goes through the rules: the text between
    // the part the change kept at the start and the part it kept at the end.
    // What the program had put in the box stays as it was shown.
    const QString &before = m_lineTextBefore;
    qsizetype head = 0;
    while (head < before.size() && head < text.size() && before.at(head) == text.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < text.size() - head
           && before.at(before.size() - 1 - tail) == text.at(text.size() - 1 - tail))
        ++tail;
    // Never between the two halves of one character.
    if (head > 0 && head < text.size() && text.at(head).isLowSurrogate())
        --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    const qsizetype enteredEnd = text.size() - tail;
    const QString entered = pastedValue(text.mid(head, enteredEnd - head));
    const QString filtered = text.left(head) + filterEnteredText(entered) + text.right(tail);
    if (!m_lastWasKey && filtered != text && refusesChanged(entered)) {
        // Put back what the box held, the insertion point where the paste
        // began.
        m_fixing = true;
        edit->setText(before);
        edit->setCursorPosition(int(qMin(head, before.size())));
        m_fixing = false;
        return;
    }
    if (m_limit > 0) {
        const int length = charCount(filtered);
        if (length > m_limit && length > charCount(before)) {
            // Put back what the box held, the insertion point where the
            // change began.
            m_fixing = true;
            edit->setText(before);
            edit->setCursorPosition(int(qMin(head, before.size())));
            m_fixing = false;
            if (!m_lastWasKey)
                refusePaste();
            return;
        }
    }
    if (filtered == text)
        return;
    const qsizetype at = edit->cursorPosition();
    qsizetype cursor = at;
    if (at >= enteredEnd)
        cursor = at - (text.size() - filtered.size());
    else if (at > head)
        cursor = head + filterEnteredText(text.mid(head, at - head)).size();
    m_fixing = true;
    edit->setText(filtered);
    edit->setCursorPosition(int(cursor));
    m_fixing = false;
}

void KeyFilter::attachToTextBox(QWidget *box, QWidget *viewport)
{
    m_textBox = box;
    viewport->installEventFilter(this);
}

void KeyFilter::insertIntoTextBox(const QString &pasted, const QPoint *at)
{
    QTextCursor cursor;
    QWidget *box = m_textBox;
    if (!box || box->property("readOnly").toBool())
        return;
    const QString text = m_refuseChangedPaste ? pasted.trimmed() : pasted;
    if (refusesChanged(text))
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
    const QString wanted = filterText(typed, m_modes, m_allowed, boxLines());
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
