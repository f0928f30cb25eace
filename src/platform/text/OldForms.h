#pragma once

#include "platform/db/Decimal.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// The text forms of numbers and dates that the ward's windows show and read.
// Values travel to the database as bound numbers and date-times; these forms
// are only for what a person sees or types.
namespace text {

// The leading number of a text, as entry grids read their cells: leading
// blanks are skipped, an optional sign and the longest run of digits with at
// most one decimal point are read; a text that does not begin with a number
// reads as 0. "12.5 tabs" -> 12.5, "abc" -> 0, " -3" -> -3.
db::Decimal leadingNumber(const QString &text);

// A number as the windows show it grouped by thousands ("4,500",
// "1,234,567.50"), read back to its value: the grouping commas are dropped
// and the leading number of the rest is read. For every text that a window
// formatted with a grouping picture, or that a box showing such figures
// holds while it is typed ("1,2345" -> 12345); leadingNumber stops at the
// first comma ("4,500" -> 4) and stays the reading of typed quantities.
db::Decimal groupedNumber(const QString &text);

// Computed numbers written back into cells: plain decimal text, no grouping.
inline QString plainNumber(const db::Decimal &d) { return d.toPlainString(); }

// A number through a picture of the old format function: '0' a digit always
// shown (padded with zeros), '#' a digit shown only when significant, ','
// (anywhere in the whole part) groups thousands, '.' the decimal point;
// other characters are shown as they stand, before or after the digits. The
// value is rounded to the picture's decimals (at most four are significant).
// The point is shown only when decimals follow it, and a value that leaves
// no digit at all ("#,###" of 0) is the empty text.
//   formatNumber(1234.5, "#,###") -> "1,235"; formatNumber(0, "#,###") -> ""
//   formatNumber(42, "000000") -> "000042"; formatNumber(12.5, "###0.00") -> "12.50"
QString formatNumber(const db::Decimal &value, const QString &picture);
// The same for a number held as text (a grid cell or a box, possibly shown
// grouped already): an empty or blank text is the empty text, any other is
// read by groupedNumber, so that "4,500" formats as "4,500" again.
QString formatNumber(const QString &number, const QString &picture);

// An amount as the ward's money figures show it: two decimals, thousands
// grouped, a negative amount in parentheses. 0 -> "0.00",
// -12.5 -> "(12.50)", 1234.5 -> "1,234.50".
QString parenthesizedAmount(const db::Decimal &value);
// A number laid out by a number picture, as the ward's number settings
// write them ("000000", "#,###", "###0.00", "####.000000000000"): '0' is a
// digit shown even when it is a leading or trailing zero, '#' a digit shown
// only when it is significant, ',' between digit places groups the whole
// part by thousands, the first '.' is the decimal point, and every other
// character stands for itself. Digits beyond the whole part's places are
// shown at its leftmost place; the fraction is rounded to its places (half
// away from zero). A negative number gets a leading '-'.
QString numberPicture(const db::Decimal &value, const QString &picture);
QString numberPicture(std::int64_t value, const QString &picture);
// Whether the picture has a digit place at all.
bool pictureHasDigits(const QString &picture);

// "mm/dd/yyyy hh:mm:ss AM/PM", the form handed to reports and components.
QString usDateTime(const QDateTime &dt);
// "mm/dd/yyyy"
QString usDate(const QDate &d);

// How a date value reads as text on the ward's desktops: "3/1/2026 8:05:00 AM",
// or "3/1/2026" when the time is midnight.
QString oldDateText(const QDateTime &dt);

// Reads "m/d/yyyy", "m/d/yyyy h:mm[:ss] AM/PM" and "m/d/yyyy H:mm[:ss]" as
// the clock reading they show (db::clockReading); invalid otherwise.
QDateTime parseOldDateTime(const QString &text);

} // namespace text
