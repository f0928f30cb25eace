#include "platform/ui/DateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

namespace {

QList<qint64> numbersIn(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QList<qint64> out;
    for (auto it = digits.globalMatch(text); it.hasNext();)
        out << it.next().captured(0).toLongLong();
    return out;
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    // A date the program or the calendar sets is the box's own choice: no
    // entry typed before it counts any more.
    connect(this, &QDateTimeEdit::dateChanged, this, [this] {
        if (m_handling)
            return;
        m_refused = false;
        m_entryOpen = false;
        m_movedOn = false;
        m_earlyDigit = -1;
    });
    // A click into the digits leaves Qt's caret between them, and the keys
    // typed next land where it fell: 02/28/2026 typed after a click on the
    // month reads 12/02. A click picks the section under it whole, as the
    // Tab that enters the box picks the first, so that what is typed fills
    // it from its start.
    lineEdit()->installEventFilter(this);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText()
        && currentSection() != NoSection)
        setSelectedSection(currentSection());
    return QDateEdit::eventFilter(watched, event);
}

bool DateEdit::yearStartsWithZero(const QString &text, const QString &displayFormat)
{
    // The format's number sections in order (a month or day by name is
    // letters, not digits), matched with the digit runs of the text. While
    // a section other than the year is empty the runs do not match the
    // sections; the year then is as it was, never a typed 0.
    static const QRegularExpression numberSection(QStringLiteral("(?<![dM])(d{1,2}|M{1,2})(?![dM])|y+|h+|H+|m+|s+|z+"));
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    // A two-digit year ("yy") starts with 0 in 2000 to 2009.
    int year = -1, sections = 0;
    for (auto it = numberSection.globalMatch(displayFormat); it.hasNext(); ++sections)
        if (const QString section = it.next().captured(0); section.startsWith(QLatin1Char('y')) && section.size() > 2)
            year = sections;
    QStringList runs;
    for (auto it = digits.globalMatch(text); it.hasNext();)
        runs << it.next().captured(0);
    return year >= 0 && runs.size() == sections && runs[year].startsWith(QLatin1Char('0'));
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    const QString typed = input;
    const int typedPos = pos;
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (state != QValidator::Invalid && yearStartsWithZero(input, displayFormat())) {
        input = typed;
        pos = typedPos;
        if (m_handling)
            m_zeroYearDropped = true;
        return QValidator::Invalid;
    }
    // Qt makes a date of a section it cannot take as typed (02/29 of a
    // common year becomes 02/28): the section being typed must stay as
    // typed.
    if (m_typingDigit && state != QValidator::Invalid) {
        const QList<qint64> before = numbersIn(typed);
        const QList<qint64> after = numbersIn(input);
        const int at = m_sectionIndex;
        if (before.size() == after.size() && at >= 0 && at < before.size() && before[at] != after[at])
            m_typedChanged = true;
    }
    return state;
}

bool DateEdit::isSeparator(QChar c) const
{
    return !c.isLetterOrNumber() && displayFormat().contains(c);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool types = text.size() == 1 && text.at(0).isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (types) {
        typedKey(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        endEntry();
    // Home and End go to the first and the last section, picked whole as a
    // click picks one, not to a caret before or after the digits.
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) && sectionCount() > 0
        && !(event->modifiers() & Qt::ShiftModifier)) {
        setSelectedSection(sectionAt(event->key() == Qt::Key_Home ? 0 : sectionCount() - 1));
        m_movedOn = false;
        m_earlyDigit = -1;
        event->accept();
        return;
    }
    m_movedOn = false;
    m_earlyDigit = -1;
    m_handling = true;
    QDateEdit::keyPressEvent(event);
    m_handling = false;
}

void DateEdit::typedKey(QKeyEvent *event)
{
    if (!m_entryOpen) {
        m_entryOpen = true;
        m_refused = false;
        m_typed.clear();
        m_dateBefore = date();
    }
    const QChar c = event->text().at(0);
    m_typed += c;
    if (currentSectionIndex() != m_sectionIndex) {
        m_sectionIndex = currentSectionIndex();
        m_sectionDigits = 0;
    }
    const bool movedOn = m_movedOn;
    const int earlyDigit = m_earlyDigit;
    m_movedOn = false;
    m_earlyDigit = -1;
    if (!c.isDigit()) {
        // "02/": the box left the month after its two digits; the "/" the
        // nurse typed after them is that same step, not one more.
        if (movedOn && isSeparator(c)) {
            event->accept();
            return;
        }
        m_handling = true;
        QDateEdit::keyPressEvent(event);
        m_handling = false;
        return;
    }
    const int digit = c.digitValue();
    // "31" of a February: the box took the "3" as the whole day and moved
    // on; the "1" belongs to the day, which that month has not.
    if (earlyDigit >= 0) {
        const int meant = earlyDigit * 10 + digit;
        if ((m_earlySection == MonthSection && meant >= 1 && meant <= 12)
            || (m_earlySection == DaySection && meant >= 1 && meant <= 31))
            m_refused = true;
    }
    const QString before = lineEdit()->text();
    const int sectionBefore = currentSectionIndex();
    const Section kind = currentSection();
    m_zeroYearDropped = false;
    m_typedChanged = false;
    m_handling = m_typingDigit = true;
    QDateEdit::keyPressEvent(event);
    m_handling = m_typingDigit = false;
    if (m_typedChanged)
        m_refused = true;
    ++m_sectionDigits;
    if (currentSectionIndex() != sectionBefore) {
        m_movedOn = true;
        if ((kind == MonthSection || kind == DaySection) && m_sectionDigits < 2) {
            m_earlyDigit = digit;
            m_earlySection = kind;
        }
        m_sectionIndex = currentSectionIndex();
        m_sectionDigits = 0;
    } else if (lineEdit()->text() == before && !m_zeroYearDropped) {
        // A digit no date here can hold ("00", a day past the latest
        // date): dropped by the box, so the date is not the one typed.
        m_refused = true;
    }
}

void DateEdit::endEntry()
{
    if (!m_entryOpen)
        return;
    QString text = lineEdit()->text();
    int pos = 0;
    if (QDateEdit::validate(text, pos) != QValidator::Acceptable)
        m_refused = true;  // "02/18/1": a year half typed, or a section left empty
    m_entryOpen = false;
    m_movedOn = false;
    m_earlyDigit = -1;
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    endEntry();
    m_handling = true;
    QDateEdit::focusOutEvent(event);
    m_handling = false;
}

QString DateEdit::takeRefusedEntry()
{
    endEntry();
    if (!m_refused)
        return QString();
    m_refused = false;
    const QString typed = m_typed;
    m_typed.clear();
    setDate(m_dateBefore);
    // Typing begins again at the first section, as when the box is entered.
    setSelectedSection(sectionAt(0));
    return typed;
}

QString DateEdit::refusalOf(const QString &typed) const
{
    // A whole date typed as the box shows dates, or as its digits alone,
    // that lies after (or before) what the box may hold is a date: it is
    // told so, not that it is no date.
    QString separated = displayFormat();
    separated.replace(QStringLiteral("MM"), QStringLiteral("M")).replace(QStringLiteral("dd"), QStringLiteral("d"));
    QString digitsOnly = displayFormat();
    digitsOnly.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    for (const QString &form : {separated, digitsOnly}) {
        const QDate d = QDate::fromString(typed.trimmed(), form);
        if (!d.isValid())
            continue;
        if (d > maximumDate())
            return QStringLiteral("%1 is after %2, the latest date that can be entered.")
                .arg(typed, maximumDate().toString(displayFormat()));
        if (d < minimumDate())
            return QStringLiteral("%1 is before %2, the earliest date that can be entered.")
                .arg(typed, minimumDate().toString(displayFormat()));
    }
    return QStringLiteral("%1 is not a date. Please enter a date that is on the calendar.").arg(typed);
}

} // namespace ui
