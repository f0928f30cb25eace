/*
 * Draws charge slip numbers, stores the rows a slip prints, and opens the slip report for a first
 * print or a reprint. The calls build on each other: a SlipSeries says how a number is drawn and
 * written, drawChargeSlipNumber draws it and readies the print table, and SlipPrintTable::addLine
 * then stores the lines. The draw has to come before the lines, because it may empty the table.
 * The report reads the rows back through chargeSlipLines, registered as a dataset during static
 * initialisation, so writer and reader must agree on whether rows are kept per slip.
 */
#include "charges/ChargeSlips.h"

#include "charges/ChargeLines.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/MessageBox.h"
#include "rules/AccountChecks.h"
#include "rules/SlipChecks.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/report/ReportEngine.h"

namespace charges {

QString SlipSeries::format(std::int64_t number) const
{
    // Trimming touches the digits alone, so padding from the picture goes while blanks in the
    // prefix or suffix would stay. With prefix "C", suffix "A" and no picture, 1234 becomes
    // "C1234A".
    const QString digits = picture.isEmpty() || !text::pictureHasDigits(picture) ? QString::number(number)
                                                                                   : text::numberPicture(number, picture);
    return prefix + digits.trimmed() + suffix;
}

SlipSeries slipSeriesFor(const QString &admissionId, const QString &newFormat, bool fifteen, const QString &birFormat)
{
    // The order of these tests matters: an empty newFormat wins even when fifteen is set, so
    // birFormat comes into play only with newFormat filled and fifteen true.
    if (newFormat.isEmpty())
        return {QStringLiteral("Chargeslip"), QStringLiteral("C"), QString(), QStringLiteral("A")};
    if (!fifteen)
        return {QStringLiteral("Chargeslip"), QStringLiteral("C"), newFormat, QStringLiteral("A")};
    // Out-patients and the rest count in separate columns, so both counters can stand at the same
    // number; the differing prefixes keep the slip texts apart.
    if (rules::isOutPatientNumber(admissionId))
        return {QStringLiteral("OChargeSlip"), QStringLiteral("WX1"), birFormat, QString()};
    return {QStringLiteral("IChargeSlip"), QStringLiteral("WX2"), birFormat, QString()};
}

SlipSeries slipSeriesFor(const QString &admissionId)
{
    return slipSeriesFor(admissionId, gParameters.NewCSlipFormat(), gParameters.FifteenCSlipFormat(),
                         gParameters.BirCSlipFormat());
}

bool hasSlipCounter(db::Connection &conn)
{
    // One row of any content is enough; the counter values themselves are not looked at.
    return !conn.open(QStringLiteral("Select * from STATION..tbNWXChargeSlip")).isEmpty();
}

// For a counter standing at 57, the callback receives 58 and formats 57, which a "C"/"A" series
// without a picture writes as "C57A".
QString drawSlipNumber(db::Connection &conn, const SlipSeries &series)
{
    // The counter holds the next number: the draw answers the value after
    // its increment, the slip takes the one before.
    return rules::DrawUnusedNumber(conn, QStringLiteral("STATION..tbNWXChargeSlip"), series.column,
                                   [&series](std::int64_t next) { return series.format(next - 1); });
}

// The parameter count is asked once, here, and the answer holds for the object's life; six or more
// parameters means the slip number is accepted.
SlipPrintTable::SlipPrintTable(db::Connection &conn)
    : m_keepsSlipsApart(
          CountProcedureParameters(conn, QStringLiteral("STATION"), QStringLiteral("sp_NWX_SaveChargePrint")) >= 6)
{
}

void SlipPrintTable::numberDrawn(db::Connection &conn) const
{
    // Where rows carry their slip number, this delete would take the lines of other slips too, so
    // it is skipped.
    if (!m_keepsSlipsApart)
        conn.execute(QStringLiteral("Delete  STATION..tbNWXChargePrint"));
}

void SlipPrintTable::addLine(db::Connection &conn, const QString &slipNumber, const QString &itemCode,
                             const db::Decimal &amount, const db::Decimal &quantity, const QString &department,
                             const QString &description) const
{
    // The values are passed by position, so their order must match the procedure's parameters. The
    // slip number can only be appended last, as the five-value procedure has no place for it.
    db::Params args{itemCode, amount, quantity, department, description};
    if (m_keepsSlipsApart)
        args << slipNumber;
    conn.callProcedure(QStringLiteral("STATION..sp_NWX_SaveChargePrint"), args);
}

QString drawChargeSlipNumber(db::Connection &conn, const SlipSeries &series, const SlipPrintTable &print)
{
    // Drawing first means that a draw that throws leaves the print table as it was.
    const QString number = drawSlipNumber(conn, series);
    print.numberDrawn(conn);
    return number;
}

db::Recordset chargeSlipLines(db::Connection &conn, const QString &slipNumber)
{
    // Both queries share this column list, so the report gets the same fields in either mode; the
    // trailing blank separates it from the clause appended below.
    const QString columns = QStringLiteral("SELECT RevenueID, ItemID, Description, Quantity, Amount FROM "
                                           "STATION..tbNWXChargePrint ");
    // The hospital's table holds the one slip being printed.
    if (!SlipPrintTable(conn).keepsSlipsApart())
        return conn.open(columns + QStringLiteral("ORDER BY PrintID"));
    // The slip's own lines only: a line stored without a slip number is no
    // slip's, and would otherwise print on every later one.
    return conn.open(columns + QStringLiteral("WHERE RefNum = ? ORDER BY PrintID"), {slipNumber.trimmed()});
}

QVariantList slipParameters(const ChargeContext &c, const QString &slipNumber, const QDateTime &when,
                            const QString &userId, const QString &userName, bool reprint)
{
    // The same text fills both date places, so they cannot differ on one slip.
    const QString stamp = text::usDateTime(when);
    // The templates know these values by position: an empty one must still keep its place, and a
    // new one in the middle would shift all that follow. Age "34 " and sex "F" print as "34 / F",
    // and user "E12 " is put in brackets as "(E12) " before the name.
    return {slipNumber.trimmed(),
            c.header.txtPatient,
            c.header.txtPno,
            c.header.txtAge.trimmed() + QStringLiteral(" / ") + c.header.txtSex.trimmed(),
            c.membership,
            c.accountCompany,
            c.header.txtRoom,
            c.header.txtId,
            stamp,
            stamp,
            c.header.txtDoctor2,
            c.admissionType,
            userName,
            QStringLiteral("(") + userId.trimmed() + QStringLiteral(") ") + userName,
            userName,
            reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY")};
}

namespace {

// Gives the template's file name. With gNurseNoPreprinted set the question is never shown, and any
// answer other than Yes also leads to the blank form.
QString slipTemplate(const QString &question)
{
    if (gNurseNoPreprinted)
        return QStringLiteral("Charge_Slip_BlankForm.RPT");
    const ui::Answer a = ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Message"), 1);
    return a == ui::Answer::Yes ? QStringLiteral("Charge_Slip_New.RPT") : QStringLiteral("Charge_Slip_BlankForm.RPT");
}

} // namespace

void printChargeSlip(const ChargeContext &context, const QString &slipNumber, const QDateTime &when,
                     const QString &userId, const QString &userName)
{
    // Checked before the template is chosen, so a ward that prints no slips is not asked about
    // paper either.
    if (!gIsPrintChargeSlip)
        return;
    const QString file = slipTemplate(QStringLiteral("Print Charge Slip. [YES] Preprinted Form [NO] Blank Paper"));
    OpenCrystalReport(reportTemplatePath(file), slipParameters(context, slipNumber, when, userId, userName, false));
    ShowCrystalReport(false, QStringLiteral("Print ChargeSlip"), false, false);
}

void reprintChargeSlip(const ChargeContext &context, const QString &slipNumber, const QDateTime &postedAt)
{
    // This also stands ahead of the procedure call, so with slip printing off the server's print
    // rows are left alone.
    if (!gIsPrintChargeSlip)
        return;
    // The rows must be back in the print table before the report opens, since the template's
    // dataset reads them from there. The stamp comes from postedAt, so the copy shows the posting
    // time and not the time of the reprint.
    shell::connection().callProcedure(QStringLiteral("STATION..sp_NWX_ReprintChargeSlip"), {slipNumber.trimmed()});
    const QString file = slipTemplate(QStringLiteral("Reprint Charge Slip. [YES] Preprinted Form [NO] Blank Paper"));
    // Without a session both code and name are empty, and the signer's place shows just the
    // brackets.
    const QString code = gSession ? gSession->EmployeeCode() : QString();
    // The signer in the form the original slip gives its signer.
    const QString name = gSession ? gSession->EmployeeFullName() : QString();
    OpenCrystalReport(reportTemplatePath(file), slipParameters(context, slipNumber, postedAt, code, name, true));
    ShowCrystalReport(false, QStringLiteral("Reprint ChargeSlip"), false, false);
}

namespace {

// The slip templates find their lines wherever this library is linked.
[[maybe_unused]] const bool kSlipLinesRegistered =
    (report::registerProgramDataset(QStringLiteral("chargeSlipLines"),
                                    [](db::Connection &conn, const QVariantList &values) {
                                        // QList::value answers an invalid QVariant for a missing
                                        // index, so a template that binds nothing yields an empty
                                        // slip number instead of an out-of-range access.
                                        return chargeSlipLines(conn, values.value(0).toString());
                                    }),
     true);

} // namespace

} // namespace charges
