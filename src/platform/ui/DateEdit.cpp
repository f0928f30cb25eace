#include "platform/ui/DateEdit.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <optional>

namespace ui {

namespace {

// The keys of an entry as runs of digits and of letters; anything else
// (the format's "/", ":" and blanks, or any other mark) only parts them.
struct Run {
    QString text;
    bool digits;
};

QList<Run> runsOf(const QString &typed)
{
    QList<Run> runs;
    bool parted = true;
    for (const QChar c : typed) {
        const bool digit = c.isDigit();
        if (!digit && !c.isLetter()) {
            parted = true;
            continue;
        }
        if (parted || runs.last().digits != digit)
            runs << Run{QString(), digit};
        parted = false;
        runs.last().text += c;
    }
    return runs;
}

QString notADate(const QString &typed)
{
    return QStringLiteral("%1 is not a date. Please enter a date that is on the calendar.").arg(typed);
}

QString notATime(const QString &typed)
{
    return QStringLiteral("%1 is not a time of day. Please enter a time that is on the clock.").arg(typed);
}

bool isDateSection(QDateTimeEdit::Section s)
{
    return s == QDateTimeEdit::MonthSection || s == QDateTimeEdit::DaySection || s == QDateTimeEdit::YearSection;
}

int widthOf(QDateTimeEdit::Section s)
{
    switch (s) {
    case QDateTimeEdit::YearSection:
        return 4;
    case QDateTimeEdit::MSecSection:
        return 3;
    default:
        return 2;
    }
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateTimeEdit(parent)
{
    // A date box unless its window's format shows a time, over the whole
    // calendar a date box knows until the window sets its own limits.
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    setDateRange(QDate(1752, 9, 14), QDate(9999, 12, 31));
    // A date the program sets while an entry is open wins over the keys.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_settingValue || !m_entryOpen)
            return;
        m_entryOpen = false;
        m_typed.clear();
        releaseValidator();
    });
    // A click into the text ends an entry open, and keys sent to the text
    // itself are typed into the box as well.
    lineEdit()->installEventFilter(this);
}

bool DateEdit::showsTime() const
{
    return displayedSections() & TimeSections_Mask;
}

void DateEdit::setDisplayFormat(const QString &format)
{
    QDateTimeEdit::setDisplayFormat(format);
    if (displayedSections() & DateSections_Mask)
        return;
    const QDate day = date();
    setDateTimeRange(QDateTime(day, QTime(0, 0), timeSpec()), QDateTime(day, QTime(23, 59, 59, 999), timeSpec()));
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    const bool typing = text.size() == 1 && text.at(0).isPrint()
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing) {
        typeText(text);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (const QClipboard *clipboard = QGuiApplication::clipboard())
            typeText(clipboard->text().section(QLatin1Char('\n'), 0, 0).trimmed());
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        // A modifier pressed on its own is part of the next key (the Shift
        // of ":" or "PM"): it neither types nor ends the entry.
        event->ignore();
        return;
    case Qt::Key_Backspace:
        // Takes back the last key of the entry; with none typed it does
        // nothing, as nothing of the box's date was typed.
        if (m_entryOpen)
            backspace();
        event->accept();
        return;
    case Qt::Key_Delete:
        event->accept();
        return;
    case Qt::Key_Escape:
        // Esc belongs to the window; what was typed stays.
        event->ignore();
        return;
    default:
        break;
    }
    // Any other key (Enter, an arrow, Home) ends the entry first; a refused
    // one is told now and the key goes no further.
    if (m_entryOpen && !endEntry()) {
        tell();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The date is the box's already: Enter goes on to the window (its
        // default button), without Qt's second dateChanged for the same date.
        event->ignore();
        emit editingFinished();
        return;
    }
    // Home and End pick the first and the last section whole.
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) && sectionCount() > 0
        && !(event->modifiers() & Qt::ShiftModifier)) {
        setSelectedSection(sectionAt(event->key() == Qt::Key_Home ? 0 : sectionCount() - 1));
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void DateEdit::typeText(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!m_entryOpen) {
        m_entryOpen = true;
        m_typed.clear();
        m_firstSection = qMax(0, currentSectionIndex());
        // A new entry replaces one refused before that nobody told.
        m_refusedTyped.clear();
    }
    m_typed += text;
    showTyped();
}

void DateEdit::backspace()
{
    m_typed.chop(1);
    showTyped();
}

void DateEdit::showTyped()
{
    // Straight into the text, unseen by Qt's box, which would read it: its
    // validator would put a date of its own in place of the keys (02/28
    // for 02/30) and keep what it read for later.
    if (!m_heldValidator) {
        m_heldValidator = lineEdit()->validator();
        lineEdit()->setValidator(nullptr);
    }
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
}

void DateEdit::releaseValidator()
{
    if (m_heldValidator)
        lineEdit()->setValidator(m_heldValidator);
    m_heldValidator = nullptr;
}

void DateEdit::showValue()
{
    releaseValidator();
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    // Typing begins again at the first section, as when the box is entered.
    if (sectionCount() > 0)
        setSelectedSection(sectionAt(0));
}

bool DateEdit::endEntry()
{
    if (!m_entryOpen)
        return true;
    m_entryOpen = false;
    const QString typed = m_typed;
    m_typed.clear();
    if (typed.isEmpty()) {
        showValue();
        return true;
    }
    const Reading r = read(typed, m_firstSection);
    if (r.value.isValid()) {
        m_settingValue = true;
        setDateTime(r.value);
        m_settingValue = false;
        showValue();
        return true;
    }
    m_refusedTyped = m_lastRefused = typed;
    m_refusal = r.refusal;
    showValue();
    return false;
}

void DateEdit::tell()
{
    if (m_refusedTyped.isEmpty())
        return;
    m_refusedTyped.clear();
    if (!isVisible())
        return;
    ui::msgBox(m_refusal, Buttons::Ok, Icon::Information, QStringLiteral("Notification"));
    setFocus();
    if (sectionCount() > 0)
        setSelectedSection(sectionAt(0));
}

void DateEdit::tellAfterTheClick()
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        QMetaObject::invokeMethod(this, &DateEdit::tell, Qt::QueuedConnection);
        return;
    }
    if (!m_waitingForRelease) {
        m_waitingForRelease = true;
        qApp->installEventFilter(this);
    }
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    const bool refused = !endEntry();
    QDateTimeEdit::focusOutEvent(event);
    if (!refused)
        return;
    // Left by Tab the nurse is told at once; left by a click, the action
    // clicked may ask first. Left by a button's Alt+letter, the button
    // clicks only a moment later: told now, the refusal would be gone by
    // then and the action would take the date from before; it stays for the
    // action (or the next window action that asks) to tell.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        tell();
    else if (event->reason() != Qt::ShortcutFocusReason)
        tellAfterTheClick();
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    // The arrows and the calendar's button act on the date the entry made.
    if (!endEntry()) {
        tellAfterTheClick();
        event->accept();
        return;
    }
    QDateTimeEdit::mousePressEvent(event);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_waitingForRelease && event->type() == QEvent::MouseButtonRelease) {
        // The click goes on to what was clicked, then the box tells.
        m_waitingForRelease = false;
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &DateEdit::tell, Qt::QueuedConnection);
        return false;
    }
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress && m_entryOpen) {
            // The click picks where the next entry begins, on the date the
            // entry made; a refused entry is told once the click is over.
            if (!endEntry()) {
                tellAfterTheClick();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

QString DateEdit::takeRefusedEntry()
{
    endEntry();
    const QString typed = m_refusedTyped;
    m_refusedTyped.clear();
    return typed;
}

QString DateEdit::refusalOf(const QString &typed) const
{
    if (typed == m_lastRefused)
        return m_refusal;
    return read(typed, 0).refusal;
}

bool DateEdit::refusedIn(QWidget &window)
{
    for (DateEdit *box : window.findChildren<DateEdit *>()) {
        const QString typed = box->takeRefusedEntry();
        if (typed.isEmpty())
            continue;
        ui::msgBox(box->refusalOf(typed), Buttons::Ok, Icon::Information, QStringLiteral("Notification"));
        box->setFocus();
        return true;
    }
    return false;
}

DateEdit::Reading DateEdit::read(const QString &typed, int firstSection) const
{
    const QList<Run> runs = runsOf(typed);
    const int count = sectionCount();
    int lastDate = -1, amPm = -1;
    for (int i = 0; i < count; ++i) {
        if (isDateSection(sectionAt(i)))
            lastDate = i;
        if (sectionAt(i) == AmPmSection)
            amPm = i;
    }

    // The sections the runs fill from a first one: a run of digits longer
    // than its section goes on into the next ("02282026"); letters are the
    // AM/PM. Empty when they do not fit.
    using Filled = QList<QPair<int, QString>>;
    const auto fill = [&](int from) -> std::optional<Filled> {
        Filled out;
        int at = from;
        for (const Run &run : runs) {
            if (!run.digits) {
                if (amPm < at)
                    return std::nullopt;
                out << qMakePair(amPm, run.text);
                at = amPm + 1;
                continue;
            }
            QString digits = run.text;
            while (!digits.isEmpty()) {
                if (at >= count || sectionAt(at) == AmPmSection)
                    return std::nullopt;
                if (sectionAt(at) == YearSection) {
                    // A year is never typed from a 0: "02025" is 2025.
                    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
                        digits.remove(0, 1);
                }
                const int width = widthOf(sectionAt(at));
                out << qMakePair(at++, digits.left(width));
                digits.remove(0, width);
            }
        }
        return out;
    };
    const auto fillsTheDate = [&](const Filled &f) {
        int dateSections = 0;
        for (const auto &[section, value] : f)
            dateSections += section <= lastDate ? 1 : 0;
        return lastDate >= 0 && dateSections == lastDate + 1;
    };

    // A whole date, whatever section the entry began in; else the sections
    // from where it began, or from the first when they do not fit there.
    // The first of them that is a date of the calendar is the entry's.
    QList<Filled> candidates;
    if (firstSection <= lastDate)
        if (auto whole = fill(0); whole && fillsTheDate(*whole))
            candidates << *whole;
    if (auto here = fill(firstSection))
        candidates << *here;
    else if (auto first = fill(0))
        candidates << *first;
    std::optional<Reading> firstReading;
    for (const Filled &filled : candidates) {
        if (filled.isEmpty())
            continue;
        bool real = false;
        const Reading r = readFilled(filled, typed, real);
        if (real)
            return r;
        if (!firstReading)
            firstReading = r;
    }
    return firstReading ? *firstReading : Reading{QDateTime(), notADate(typed)};
}

DateEdit::Reading DateEdit::readFilled(const QList<QPair<int, QString>> &filled, const QString &typed, bool &real) const
{
    int amPm = -1;
    for (int i = 0; i < sectionCount(); ++i)
        if (sectionAt(i) == AmPmSection)
            amPm = i;
    real = false;
    const QDateTime before = dateTime();
    int year = before.date().year(), month = before.date().month(), day = before.date().day();
    int hour = before.time().hour(), minute = before.time().minute(), second = before.time().second();
    int msec = before.time().msec();
    bool pm = hour >= 12;
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    bool dateOk = true, timeOk = true;
    for (const auto &[section, value] : filled) {
        bool number = false;
        const int v = value.toInt(&number);
        switch (sectionAt(section)) {
        case MonthSection:
            month = v;
            dateOk = dateOk && number && v >= 1 && v <= 12;
            break;
        case DaySection:
            day = v;
            dateOk = dateOk && number && v >= 1 && v <= 31;
            break;
        case YearSection:
            year = v;
            dateOk = dateOk && number && value.size() == 4;
            break;
        case HourSection:
            if (amPm >= 0) {
                hour12 = v;
                timeOk = timeOk && number && v >= 1 && v <= 12;
            } else {
                hour = v;
                timeOk = timeOk && number && v >= 0 && v <= 23;
            }
            break;
        case MinuteSection:
            minute = v;
            timeOk = timeOk && number && v >= 0 && v <= 59;
            break;
        case SecondSection:
            second = v;
            timeOk = timeOk && number && v >= 0 && v <= 59;
            break;
        case MSecSection:
            msec = v;
            timeOk = timeOk && number && v >= 0 && v <= 999;
            break;
        case AmPmSection: {
            const QString ap = value.toLower();
            pm = ap.startsWith(QLatin1Char('p'));
            timeOk = timeOk && (ap == QLatin1String("a") || ap == QLatin1String("am") || ap == QLatin1String("p")
                                || ap == QLatin1String("pm"));
            break;
        }
        default:
            dateOk = false;
            break;
        }
    }
    const QDate date = dateOk ? QDate(year, month, day) : QDate();
    if (!date.isValid())
        return {QDateTime(), notADate(typed)};
    if (amPm >= 0)
        hour = hour12 % 12 + (pm ? 12 : 0);
    const QTime time = timeOk ? QTime(hour, minute, second, msec) : QTime();
    if (!time.isValid())
        return {QDateTime(), notATime(typed)};
    QDateTime value = before;
    value.setDate(date);
    value.setTime(time);
    real = true;

    // The box's own earliest and latest: dates alone in a date box, the
    // moment in a box that shows the time.
    const bool afterLatest = showsTime() ? value > maximumDateTime() : date > maximumDate();
    const bool beforeEarliest = showsTime() ? value < minimumDateTime() : date < minimumDate();
    const QString format = displayFormat();
    if (afterLatest)
        return {QDateTime(), QStringLiteral("%1 is after %2, the latest date that can be entered.")
                                 .arg(typed, showsTime() ? textFromDateTime(maximumDateTime())
                                                         : maximumDate().toString(format))};
    if (beforeEarliest)
        return {QDateTime(), QStringLiteral("%1 is before %2, the earliest date that can be entered.")
                                 .arg(typed, showsTime() ? textFromDateTime(minimumDateTime())
                                                         : minimumDate().toString(format))};
    return {value, QString()};
}

} // namespace ui
