#pragma once

#include <QDateEdit>

namespace ui {

// A date box whose year never shows as a row of zeros while a date is
// typed. Qt's date box takes a year typed from a leading 0 as year 0 and
// shows it as "0000" until the box is left, a year the nurse never meant;
// here a year's first digit cannot be 0, so the box keeps the year it had
// until a real one is typed.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    using QDateEdit::QDateEdit;

    // The digits typed for a four-digit year of the display format start
    // with 0.
    static bool yearStartsWithZero(const QString &text, const QString &displayFormat);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
};

} // namespace ui
