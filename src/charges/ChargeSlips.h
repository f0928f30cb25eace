#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <cstdint>

class QWidget;

namespace db {
class Connection;
}

namespace charges {
struct ChargeContext;

// Where a slip number comes from: the counter column of
// STATION..tbNWXChargeSlip and the text form of the number.
struct SlipSeries {
    QString column;  // "Chargeslip", "IChargeSlip" or "OChargeSlip"
    QString prefix;  // "C", "WX1" or "WX2"
    QString picture; // the number picture; empty for the plain number
    QString suffix;  // "A" or ""
    QString format(std::int64_t number) const;
};

// The series of a save for the admission, by the slip settings (CSlipFormat,
// FifteenCSlipFormat, BirCSlipFormat). A picture without a digit place
// stands for the plain number, so that every number stays distinct.
SlipSeries slipSeriesFor(const QString &admissionId, const QString &newFormat, bool fifteen,
                         const QString &birFormat);
// The same with the ward's current settings.
SlipSeries slipSeriesFor(const QString &admissionId);

// Draws the next unused slip number of the series (joining the caller's
// transaction): the counter's value before the draw, skipping numbers that
// already stand on a bill, a stock card or (with the fifteen-character
// format) an assessment. Throws db::DbError when the counter row is missing.
QString drawSlipNumber(db::Connection &conn, const SlipSeries &series);

// Whether the counter row exists.
bool hasSlipCounter(db::Connection &conn);

// The print table of the charge slips, STATION..tbNWXChargePrint, as the
// server's STATION..sp_NWX_SaveChargePrint keeps it. The hospital's
// procedure takes the five values of a line and the table holds the one slip
// being printed: it is emptied whole each time a number is drawn, and the
// slip prints every line of it (two desktops posting at once share it, and
// the later draw empties the earlier slip's lines). A procedure that takes
// the slip number as a sixth value keeps each slip's lines apart: nothing is
// emptied, and a slip prints its own lines only.
class SlipPrintTable {
public:
    // Asks the connection's procedure which version it is.
    explicit SlipPrintTable(db::Connection &conn);

    // The procedure takes the slip number: every slip keeps its own lines.
    bool keepsSlipsApart() const { return m_keepsSlipsApart; }
    // A number was drawn for a slip whose lines are to be printed: the
    // hospital's table is emptied for them.
    void numberDrawn(db::Connection &conn) const;
    // One line of the slip.
    void addLine(db::Connection &conn, const QString &slipNumber, const QString &itemCode, const db::Decimal &amount,
                 const db::Decimal &quantity, const QString &department, const QString &description) const;

private:
    bool m_keepsSlipsApart = false;
};

// The number of a charge slip drawn (drawSlipNumber) and the print table
// readied for its lines.
QString drawChargeSlipNumber(db::Connection &conn, const SlipSeries &series, const SlipPrintTable &print);

// The lines a charge slip prints, as the slip templates show them
// ("program = chargeSlipLines", bound to the slip number): the lines of the
// print table, by the version of the server's print procedure.
db::Recordset chargeSlipLines(db::Connection &conn, const QString &slipNumber);

// The 16 values of the charge-slip templates, in their order.
QVariantList slipParameters(const ChargeContext &context, const QString &slipNumber, const QDateTime &when,
                            const QString &userId, const QString &userName, bool reprint);

// The print step after a save: with slips printed at all, the preprinted
// form or blank paper (asked unless the ward never uses preprinted forms),
// opened in the report viewer. The print rows of the slip are in place.
void printChargeSlip(const ChargeContext &context, const QString &slipNumber, const QDateTime &when,
                     const QString &userId, const QString &userName);
// Reprint of a posted slip (its lines rebuilt first), named for the user
// signed in to the program.
void reprintChargeSlip(const ChargeContext &context, const QString &slipNumber, const QDateTime &postedAt);

} // namespace charges
