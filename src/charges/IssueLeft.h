#pragma once

#include "charges/ChargeRevocation.h"
#include "platform/db/Decimal.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QList>

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

namespace charges {

// The key of an issue (an item on a slip) wherever issues are summed or
// looked up: blanks around and the letters' case do not tell two issues
// apart, as the server's own comparisons do not.
QString issueKey(const QString &slip, const QString &itemCode);

// The stock card and the pharmacy's open return requests of every issue of
// an admission, by issueKey, whatever location issued or took it back.
QHash<QString, IssueBalance> issueBalances(db::Connection &conn, const QString &admissionId);

// What is left of an issue (an item on a slip) for the ward to give, keep,
// send back or revoke: issued less returned, revoked, asked of the pharmacy
// to be returned, given and kept unused or going home. Every list that
// offers an issue and every save that uses one up (a dose, an unused or
// going-home quantity, a return, a return request, a revocation) asks this,
// so that what a window offers is what its save accepts.
struct IssueLeft {
    IssueBalance balance;  // the stock card and the open return requests
    db::Decimal given;     // doses given on the slip's medicine lines
    db::Decimal kept;      // set aside unused or going home
    db::Decimal left() const { return balance.left() - given - kept; }
    // Why less than was issued is left, each use with its quantity:
    // "2 returned", "4 given", ...
    QStringList why() const;
};

// One issue as the patient had it: a movement of an item to the admission
// on the stock card (a medicine or a supply), with what the ward did with it.
// Its doses are those given on its medicine line (the line whose stock-card
// sequence number is the issue's), by the line's request number, as Entry
// for Administered Medicines records them; an issue with no line yet has
// none. What came back of the item on the issue's slip (returned or
// revoked) or waits at the pharmacy to come back is taken from the slip's
// issues of the item in their order, each giving at most what was not given
// or kept of it, so that no issue shows fewer than it has given or kept.
struct IssuedLine {
    qint64 sequence = 0;   // the stock card's sequence number of the issue
    int cardRow = -1;      // its row of the stock card as read (IssuesLeft::appendCardField)
    bool pharmacy = false; // issued by the pharmacy (revenue PH): a medicine
    bool hasLine = false;  // its medicine line is written (STATION..tbNursePatientMedicines)
    QString requestNum;    // the medicine line's request number; empty: no line yet
    QVariant orderDate;    // the doctor's order date on its medicine line, as stored; null: none
    QString lineSlip;      // the slip its medicine line names; empty: none, or no line yet
    db::Decimal issued;    // the movement's quantity
    db::Decimal given;     // doses given on its medicine line
    db::Decimal kept;      // set aside unused or going home
    db::Decimal fromPatient;  // received from the patient, on its medicine line
    db::Decimal cameBack;  // its share of what came back or waits to come back
    // What the patient had of it: the clinical summary's, the medication
    // sheet's and the administered-medicines window's quantity.
    db::Decimal had() const { return issued - cameBack; }
    // What is left of it to give, keep, send back or revoke.
    db::Decimal left() const { return had() - given - kept; }
};

// What is left of every issue of an admission (or of one issue: an item on
// a slip, the empty slip being the issues that name none), per stock-card line and per issue, worked out in one pass over
// the admission's stock card, medicine lines, doses and open return
// requests. Reading it writes nothing: the medicine lines are read as they
// are, so that no read waits for another desktop's save.
class IssuesLeft {
public:
    IssuesLeft(db::Connection &conn, const QString &admissionId);
    IssuesLeft(db::Connection &conn, const QString &admissionId, const QString &slip, const QString &itemCode);
    // Every issue of one item, on every slip: what is left of an item is
    // worked out from its own issues only.
    static IssuesLeft ofItem(db::Connection &conn, const QString &admissionId, const QString &itemCode);
    // None when the stock card holds no issue of the item on that slip.
    std::optional<IssueLeft> of(const QString &slip, const QString &itemCode) const;
    // Every issue line, in the order of issue (date, then stock-card sequence).
    const QList<IssuedLine> &lines() const { return m_lines; }
    // A field of the line's stock-card movement, appended to a result being
    // built as the stock card holds it: nothing is converted until that
    // result's field is read (a date-time is costly to read and most
    // callers need none).
    enum class CardField { IssuedAt, Slip, ItemCode, ItemName, Dosage };
    void appendCardField(db::Recordset &to, const IssuedLine &line, CardField field) const;
    // A field of the line's stock-card movement as text.
    QString cardText(const IssuedLine &line, CardField field) const;
    // Whether the line's item has a name in the item master.
    bool hasItemName(const IssuedLine &line) const;

private:
    IssuesLeft() = default;
    void read(db::Connection &conn, const QString &admissionId, const QString *slip, const QString *itemCode);

    QHash<QString, IssueLeft> m_issues;
    QList<IssuedLine> m_lines;
    db::Recordset m_card;  // the stock card as read, for the lines' dates
};

// The medicines the pharmacy issued to an admission as the patient had them
// (IssuedLine::had), one row an issue with something left of it, in the
// order of issue: TransDate, Refnum, ItemID, DrugName (the item's name or,
// without one, its code), Description (the item's name), Dosage, Quantity,
// Given, FromPatient, Unused. The clinical summary, on screen and printed,
// and the medication sheet list these rows.
db::Recordset medicinesHad(db::Connection &conn, const QString &admissionId);

// Lets the report templates take medicinesHad as their dataset
// "program = medicinesHad" (bound to the admission number).
void registerReportData();

// Hands patientMedicines and medicineLeftToGive to the demo database, whose
// administered-medicines list and check of medicines not given answer them,
// as the hospital's read its lines table.
// Done as this library loads; a program that calls those procedures but
// nothing else of this file calls it itself.
void registerMedicineRules();

// The administered-medicines window's list: one row a medicine line of the
// admission (STATION..tbNursePatientMedicines: a pharmacy issue whose line
// is written; the window writes the missing ones before it lists), in the
// order of the stock card (sequence number): Code, Description, Dosage, Qty
// (IssuedLine::had), Administered, Requestnum (the line's), QtyFromPx,
// OrderDate, Unused/GHM, SequenceNumber, RefNum (the slip its line names).
// STATION..sp_Nurse_GetPatientMedicines of the demo database answers these
// rows.
db::Recordset patientMedicines(db::Connection &conn, const QString &admissionId);

// What is left to give of a medicine issued to the admission, over all its
// medicine lines (an issue without its line counts only once the line is
// written): on each issue what its lines could still give (what is left of
// each, less what the patient brought), never more than is left of the
// issue itself, as the dose save allows. STATION..Check_NotAdministeredMeds
// of the demo database answers it as its column Unused.
db::Decimal medicineLeftToGive(db::Connection &conn, const QString &admissionId, const QString &itemCode);

// Brings the admission's medicine lines up to date with the stock card
// (the hospital's STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines,
// whose lines other programs read too) when a medicine issue has no line
// yet. Only then does it write; a save calls it under its hold.
void fillMedicineLines(db::Connection &conn, const QString &admissionId);

// The one issue; none when the stock card holds no issue of the item on
// that slip.
std::optional<IssueLeft> issueLeft(db::Connection &conn, const QString &admissionId, const QString &slip,
                                   const QString &itemCode);

// What is left of the issue (IssueLeft::left); none when the stock card
// holds no issue of the item on that slip.
std::optional<db::Decimal> leftOfIssue(db::Connection &conn, const QString &admissionId, const QString &slip, const QString &itemCode);

} // namespace charges
