#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace db {

// The declared length, in characters, of a text parameter of a hospital
// procedure that a box of the program feeds. SQL Server cuts a longer
// argument to this length without a word, so a box holds no more than it,
// and a text put together at a save is checked against it before anything
// is written. The lengths are the hospital's declarations, the same on
// either back end (the demo database's procedures declare the same; a test
// holds every row to them), so that a window's limits never wait for a
// connection.
struct ParameterLength {
    QString procedure;  // full name as the program calls it: "STATION..sp_Name"
    QString parameter;  // without the '@'
    int length;
};

// Every row of the table, for the test that holds it to the declarations.
const QList<ParameterLength> &parameterLengths();

// The declared length of `parameter` of `procedure` (any spelling of the
// database part and any letter case). A pair that the table lacks is a
// mistake of the program: it throws std::logic_error naming it.
int parameterLength(QStringView procedure, QStringView parameter);

// Whether `text`, as a column counts characters (one outside the basic plane
// is one), fits `parameter` of `procedure`.
bool fitsParameter(const QString &text, QStringView procedure, QStringView parameter);

} // namespace db
