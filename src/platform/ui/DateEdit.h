#pragma once

#include <QDateTimeEdit>
#include <QPointer>
#include <QValidator>

namespace ui {

// The program's date box, and its date-and-time box: the display format
// says which (a format with hours is a date-and-time box).
//
// The keys the nurse types are not handed to Qt's box one at a time. Qt
// fills one section at a time and makes some date of every key: it drops a
// key that would pass the latest date while the other sections still show
// the old date (12/03/2025 typed on 03/10/2026 under a latest date of that
// day), moves on by itself after a February's "3", turns 02/29 of a common
// year into 02/28 and puts back an earlier date for what it cannot read.
// Here the keys of one entry are kept as typed and shown as typed (Backspace
// takes back the last one); when the entry ends (Enter, leaving the box, a
// click into it, a key that moves in it, or the window asking) the whole
// entry is read at once:
// - a whole date in the display format, with one- or two-digit month and
//   day ("2/28/2026", "02/28/2026") or as digits alone ("02282026"), is that
//   date, whatever section the entry began in; in a date-and-time box a
//   time may follow it;
// - otherwise the sections typed fill the box from the section the entry
//   began in (or from the first, when they do not fit there), over the date
//   and time shown before;
// - what is no calendar date, no time of day, or lies outside the box's
//   earliest and latest date (Qt's own range, which the arrows and the
//   calendar keep to as well) is refused: the box shows again what it showed
//   before, and the nurse is told once, in words naming what was typed and
//   the limit it passes.
//
// The box tells the nurse itself when the entry ended by Enter or Tab. When
// it ended otherwise (a click elsewhere), the window's action that uses the
// date asks first (refusedIn, or takeRefusedEntry and refusalOf) and tells
// it instead; when no action asks, the box tells once the click is over.
// A refused entry never changes the box's date, so no dateChanged handler
// sees it.
class DateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // What the nurse typed ("02/31/2026", "0231") in an entry the box
    // refused and that nobody has told yet, empty otherwise. Asking ends an
    // entry still open; the caller tells refusalOf(typed).
    QString takeRefusedEntry();
    // The words for an entry refused: no date of the calendar (or no time
    // of day), or after the latest (before the earliest) date of the box.
    QString refusalOf(const QString &typed) const;

    // Before an action uses the dates of a window: a box of it holding a
    // refused entry nobody told is told (once), focused, and true returned,
    // so that the action stops.
    static bool refusedIn(QWidget &window);

    // As Qt's, and a format of the time alone keeps the box on one whole
    // day, as a time box does: Qt would keep it between the clock times of
    // its earliest and latest moments (a few minutes, in a zone whose
    // earliest date had another offset), and move every time set into them.
    void setDisplayFormat(const QString &format);

    // Whether the box shows a time as well as a date.
    bool showsTime() const;

    // How an entry reads, or the words that refuse it; exposed for the
    // box's own use and its tests.
    struct Reading {
        QDateTime value;  // valid when taken
        QString refusal;  // the words, when refused
    };
    Reading read(const QString &typed, int firstSection) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Reading readFilled(const QList<QPair<int, QString>> &filled, const QString &typed, bool &real) const;
    void typeText(const QString &text);
    void backspace();
    void showTyped();
    void showValue();
    void releaseValidator();
    // Ends the entry open, taking or refusing it. Returns false when it
    // was refused.
    bool endEntry();
    void tell();
    // Tells the refused entry once the click that ended it is over, so
    // that the action clicked may ask for it first.
    void tellAfterTheClick();

    QString m_typed;           // the keys of the present entry
    int m_firstSection = 0;    // the section it began in
    bool m_entryOpen = false;
    bool m_settingValue = false;
    QString m_refusedTyped;    // a refused entry nobody has told yet
    QString m_lastRefused;     // the last entry refused, and its words
    QString m_refusal;
    bool m_waitingForRelease = false;
    QPointer<const QValidator> m_heldValidator;  // Qt's, while the keys are shown
};

} // namespace ui
