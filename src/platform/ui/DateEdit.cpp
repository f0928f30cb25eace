#include "platform/ui/DateEdit.h"

#include <QRegularExpression>

namespace ui {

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
        return QValidator::Invalid;
    }
    return state;
}

} // namespace ui
