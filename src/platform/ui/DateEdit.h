#pragma once

#include <QDateEdit>

namespace ui {

// A date box that takes a date typed key by key as the nurse typed it, or
// says it cannot.
//
// Qt's date box fills one section at a time and makes some date of every
// key: it moves on to the next section by itself after "3" in a February's
// day (the "1" of "31" then lands in the year), takes the "/" typed after
// a section it has just left as a move past the next one, turns 02/29 of a
// common year into 02/28, drops a key no date can hold ("00") and, when the
// box is left, puts back an earlier date for what it could not read. Here a
// separator typed right after the box moved on by itself stays in the
// section it moved to, and an entry the box did not take as typed (a key
// dropped or changed, a day that month has not, a year left half typed) is
// kept, so that the window asks refusedEntry() before it uses the date.
//
// Besides, a year's first digit cannot be 0: Qt's date box takes a year
// typed from a leading 0 as year 0 and shows it as "0000" until the box is
// left, a year the nurse never meant; here the box keeps the year it had
// until a real one is typed.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The digits typed for a four-digit year of the display format start
    // with 0.
    static bool yearStartsWithZero(const QString &text, const QString &displayFormat);

    // What the nurse typed ("02/31/2026", "0231") when the box did not take
    // it as typed, empty when the box holds what was typed (or a date the
    // program or the calendar set). Asking ends the entry: the box shows
    // again the date it had before it, and the next key begins a new one.
    QString takeRefusedEntry();
    // The words for an entry the box did not take: after the latest date it
    // may hold, or no date of the calendar.
    QString refusalOf(const QString &typed) const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typedKey(QKeyEvent *event);
    // Ends the entry typed so far; one whose text is no whole date is
    // refused.
    void endEntry();
    bool isSeparator(QChar c) const;

    QString m_typed;          // the keys of the present entry
    QDate m_dateBefore;       // what the box held when it began
    bool m_entryOpen = false;
    bool m_refused = false;
    bool m_handling = false;  // within the box's own handling of a key or of leaving
    bool m_typingDigit = false;
    // The box moved on to the next section by itself with the last key.
    bool m_movedOn = false;
    // It moved on after one digit of a two-digit section (a February's
    // "3"): that digit and its section.
    int m_earlyDigit = -1;
    Section m_earlySection = NoSection;
    // Digits typed into the present section.
    int m_sectionIndex = -1;
    int m_sectionDigits = 0;
    // What validate() saw while a key was handled.
    mutable bool m_zeroYearDropped = false;
    mutable bool m_typedChanged = false;
};

} // namespace ui
