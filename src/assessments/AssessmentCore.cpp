/*
 * Writes assessments and their revocation to the database, and prepares the number, remarks and
 * values their slip needs. A save picks a number series, draws one number inside its transaction
 * and writes every complete grid line with it; the slip is staged afterwards by that number. A
 * revocation reads the states of the number's lines again under a hold and runs its procedure only
 * if one is still open. Errors travel to the caller as exceptions.
 */
#include "assessments/AssessmentCore.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "rules/AccountChecks.h"
#include "shell/clsParameters.h"

namespace assessments {

// The order of the checks matters: walk-in first, then an empty newFormat, which outranks fifteen,
// then clinical or fifteen off. Only what is left is split by admission number. With newFormat set
// and fifteen true, an out-patient's assessment that is neither walk-in nor clinical uses
// OChargeSlip, an in-patient's IChargeSlip, while a clinical one stays with AssessNum.
charges::SlipSeries assessmentSeries(Kind kind, const QString &admissionId, const QString &newFormat, bool fifteen,
                                     const QString &birFormat)
{
    if (kind == Kind::WalkIn)
        return {QStringLiteral("Chargeslip"), QStringLiteral("C"), QString(), QStringLiteral("A")};
    if (newFormat.isEmpty())
        return {QStringLiteral("AssessNum"), QStringLiteral("WX"), QString(), QString()};
    if (kind == Kind::Clinical || !fifteen)
        return {QStringLiteral("AssessNum"), QStringLiteral("WX"), newFormat, QString()};
    if (rules::isOutPatientNumber(admissionId))
        return {QStringLiteral("OChargeSlip"), QStringLiteral("WX1"), birFormat, QString()};
    return {QStringLiteral("IChargeSlip"), QStringLiteral("WX2"), birFormat, QString()};
}

charges::SlipSeries assessmentSeries(Kind kind, const QString &admissionId)
{
    return assessmentSeries(kind, admissionId, gParameters.NewCSlipFormat(), gParameters.FifteenCSlipFormat(),
                            gParameters.BirCSlipFormat());
}

// If the column holds 120, the draw answers 121 and the number given out is 120. Each call uses up
// a number, so a save must call it once.
QString DrawAssessmentNumber(db::Connection &conn, Kind kind, const QString &admissionId)
{
    const charges::SlipSeries series = assessmentSeries(kind, admissionId);
    // The counter holds the next number to give: the draw answers the value
    // after its increase.
    return series.format(conn.drawNextNumber(QStringLiteral("STATION..tbNWXChargeSlip"), series.column) - 1);
}

// The number, the lines and the oxygen records share one transaction whose commit comes last, so
// an exception on any line skips it. A grid without a complete line gives an empty number and zero
// lines, which the caller has to test for.
SavedAssessment writeAssessment(db::Connection &conn, const ui::CellTable &grid, Kind kind,
                                const AssessmentHeader &header, const QDateTime &now, const QString &stationCode)
{
    SavedAssessment out;
    // The admission's unpaid assessments gate its discharge order: the save
    // holds the admission as the order's send does.
    db::Transaction tx(conn, db::Hold::admission(header.admissionId));
    for (int r = 1; r < grid.rows(); ++r) {
        if (!charges::CompleteRow(grid, r))
            continue;
        // One number per save, drawn at its first complete line.
        if (out.number.isEmpty())
            out.number = DrawAssessmentNumber(conn, kind, header.admissionId);
        db::Params args{header.hospitalNumber,
                        header.admissionId,
                        header.patientName,
                        now,
                        grid.cell(r, acCode),
                        charges::cellNumber(grid, r, acQuantity),
                        out.number,
                        charges::cellNumber(grid, r, acAmount),
                        header.userId,
                        grid.cell(r, acDept),
                        header.doctorCode,
                        header.doctorName};
        // A clinical line passes two values after the twelve that the kinds share. The arguments
        // go by position, so their order must not change.
        if (kind == Kind::Clinical) {
            // The remarks dialog turns apostrophes into backticks.
            QString remarks = grid.cell(r, acRemarks);
            remarks.replace(QLatin1Char('\''), QLatin1Char('`'));
            args << remarks << grid.cell(r, acSpecimen);
        }
        conn.callProcedure(QStringLiteral("STATION..sp_NWX_AssessmentEntry"), args);
        ++out.lines;
        // An oxygen line also gets a monitoring record under the same number. It needs both
        // department OX and a flag above zero, so OX with a flag of 0 writes the entry alone;
        // walk-ins are left out.
        if (kind != Kind::WalkIn && text::leadingNumber(grid.cell(r, acPsiFlag).trimmed()) > db::Decimal()
            && grid.cell(r, acDept).trimmed() == QLatin1String("OX")) {
            conn.callProcedure(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
                               {header.admissionId.trimmed(), out.number, grid.cell(r, acCode).trimmed(),
                                charges::cellNumber(grid, r, acInitialPsi), charges::cellNumber(grid, r, acLastPsi),
                                grid.cell(r, acQuantity).trimmed(), grid.cell(r, acAmount).trimmed(),
                                grid.cell(r, acTank).trimmed(), header.userId, stationCode});
        }
    }
    tx.commit();
    return out;
}

void stageSlip(db::Connection &conn, const QString &number)
{
    conn.callProcedure(QStringLiteral("STATION..sp_NWX_PrintAssessment"), {number.trimmed()});
}

QVariantList slipValues(const charges::ChargeContext &c, const QString &number, const QDateTime &when,
                        const QString &userId, const QString &userName, bool reprint, const QString &remarks)
{
    QVariantList v = charges::slipParameters(c, number, when, userId, userName, reprint);
    v << remarks;
    return v;
}

// Complete lines for LB with the remarks "fasting" and XR with "chest" give "FOR LB: fasting, FOR
// XR: chest". The remarks go in as typed, without the backtick change made for the table.
QString clinicalSlipRemarks(const ui::CellTable &grid)
{
    QStringList parts;
    for (int r = 1; r < grid.rows(); ++r) {
        if (!charges::CompleteRow(grid, r))
            continue;
        parts << QStringLiteral("FOR ") + grid.cell(r, acDept).trimmed() + QStringLiteral(": ")
                     + grid.cell(r, acRemarks);
    }
    return parts.join(QStringLiteral(", "));
}

// The comparison is case-sensitive, and any other text, an empty one included, counts as Open.
AssessState stateOf(const QString &statusText)
{
    const QString s = statusText.trimmed();
    if (s == QLatin1String("REVOKED"))
        return AssessState::Revoked;
    if (s == QLatin1String("Given"))
        return AssessState::Given;
    return AssessState::Open;
}

// Walk-ins carry CASH in place of an admission number, so there is no admission to hold and they
// share one hold instead.
db::Hold assessmentHold(const QString &admissionId)
{
    if (admissionId.trimmed().compare(QLatin1String("CASH"), Qt::CaseInsensitive) == 0)
        return db::Hold::walkIns();
    return db::Hold::admission(admissionId);
}

QString missingAssessmentText()
{
    return QStringLiteral("Can't revoke this Assessment. It can no longer be found.");
}

AssessState writeAssessmentRevocation(db::Connection &conn, const QString &admissionId, const QString &reference,
                                      const QString &userId, const QString &reason)
{
    // The list showed the number open. The procedure revokes the lines
    // still open; with none, the number was processed or revoked as a
    // whole, and a number without lines is revoked by nobody.
    AssessState found = AssessState::Missing;
    // A record with the state as its one field reduces the comparison to a single question: is the
    // number still open?
    const auto stateRecord = [](AssessState state) {
        db::LoadedRecord record;
        record.set(QStringLiteral("State"), int(state));
        return record;
    };
    const auto changed = db::writeBackIfUnchanged(
        conn, assessmentHold(admissionId), stateRecord(AssessState::Open),
        [&](db::Connection &c) {
            const db::Recordset rs = c.open(
                QStringLiteral("SELECT ISNULL(Status, '') FROM BILLING..tbCashAssessment WHERE IDNum = ? AND Refnum = ?"),
                {admissionId, reference});
            bool anyOpen = false, given = false;
            for (int r = 0; r < rs.recordCount(); ++r) {
                const AssessState line = stateOf(rs.at(r, 0).toString());
                anyOpen = anyOpen || line == AssessState::Open;
                given = given || line == AssessState::Given;
            }
            // One open line is enough for Open: an empty status beside Given and REVOKED still
            // lets the procedure run. Without an open line, Given outranks REVOKED.
            found = rs.isEmpty() ? AssessState::Missing
                    : anyOpen    ? AssessState::Open
                    : given      ? AssessState::Given
                                 : AssessState::Revoked;
            return stateRecord(found);
        },
        [&] {
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Assessment"),
                               {admissionId, reference, userId, reason});
        });
    // When the state differs, the write was skipped and found tells why; otherwise the procedure
    // ran and Open reports success.
    return changed ? found : AssessState::Open;
}

} // namespace assessments
