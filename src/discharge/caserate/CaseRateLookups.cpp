/*
 * Runs parameterised look-ups on the connection the caller passes in and keeps no state between
 * calls. An ICD or RVS code is first turned into a package id, which then leads to the package's
 * name, its second-case-rate permission and its fees. Both fee functions read the package through
 * one helper, so they share its defaults and its test for a second case rate at 50 percent. A
 * look-up that finds no row answers with an empty string, false or nullopt.
 */
#include "discharge/caserate/CaseRateLookups.h"

#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frmCustomMessage.h"

namespace {

// Takes the first column of the first row. The statements passed in have no ORDER BY, so if
// several rows match, the server decides which one is used.
QString firstText(db::Connection &conn, const QString &sql, const db::Params &params)
{
    const db::Recordset rs = conn.open(sql, params);
    return rs.eof() ? QString() : rs.text(0);
}

bool anyRow(db::Connection &conn, const QString &sql, const db::Params &params)
{
    return !conn.open(sql, params).isEmpty();
}

// A package's row for the fee look-ups, with the statements' defaults for
// Nulls.
struct PackageFees {
    // Percentages are on a scale of 100, not fractions, so the fee functions divide by 100 before
    // multiplying.
    db::Decimal amount, pf, hospitalPercentage, pfPercentage, caseRatePercentage;
};

// Gives nullopt only when the package has no row. A Null amount or PF counts as 0 and a Null
// percentage as 100, so a Null case-rate percentage never meets the 50 test below.
std::optional<PackageFees> packageFees(db::Connection &conn, const QString &packageId)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("select isnull(Amount,0) as Amount, isnull(PF,0) as PF, isnull(HCIPercentage,100) as HCIPercentage, "
                       "isnull(PFPercentage,100) as PFPercentage, isnull(caseratepercentage,100) as CaseRatePercentage "
                       "from Medicare..tbmedpackage where packageid = ?"),
        {packageId});
    if (rs.eof())
        return std::nullopt;
    return PackageFees{rs.number(QStringLiteral("Amount")), rs.number(QStringLiteral("PF")),
                       rs.number(QStringLiteral("HCIPercentage")), rs.number(QStringLiteral("PFPercentage")),
                       rs.number(QStringLiteral("CaseRatePercentage"))};
}

// Both conditions must hold: a first case rate, or a second one at any percentage other than
// exactly 50, gets the regular split.
bool secondAtFifty(const PackageFees &p, qint16 caseRate)
{
    return caseRate == 2 && p.caseRatePercentage == db::Decimal(50);
}

} // namespace

QString GetPackageIdByIcd(db::Connection &conn, const QString &icdCode)
{
    return firstText(conn, QStringLiteral("select PackageId from Medicare..tbMed_MedicalCaseRates where ICDCode = ?"), {icdCode});
}

QString GetPackageIdByRvs(db::Connection &conn, const QString &rvsCode)
{
    return firstText(conn, QStringLiteral("select PackageID from Medicare..tbMed_Procedures where rvscode = ?"), {rvsCode});
}

bool IsSecondCaseRateAllowed(db::Connection &conn, const QString &packageId)
{
    return anyRow(conn, QStringLiteral("SELECT 1 FROM Medicare..tbMedPackage MP WHERE PACKAGEID = ? AND MP.isAllowSecondCR = 1"),
                  {packageId});
}

QString GetPackageNameByRvs(db::Connection &conn, const QString &rvsCode)
{
    const QString packageId = GetPackageIdByRvs(conn, rvsCode);
    return firstText(conn, QStringLiteral("select Package from Medicare..tbmedpackage where packageid = ?"), {packageId});
}

QString GetSavedRvsDescription(db::Connection &conn, const QString &rvsCode, const QString &admissionId)
{
    return firstText(conn, QStringLiteral("select RVSDescription from sTATION..tbPxICDRVS where IDNUM = ? AND RVS = ?"),
                     {admissionId, rvsCode});
}

QString GetRvsDescription(db::Connection &conn, const QString &rvsCode)
{
    return firstText(conn, QStringLiteral("select Description from medicare..tbmed_procedures where rvscode = ?"), {rvsCode});
}

std::optional<db::Decimal> GetRvsUnit(db::Connection &conn, const QString &rvsCode)
{
    const db::Recordset rs = conn.open(QStringLiteral("select Unit from medicare..tbmedrvs where node_key = ?"), {rvsCode});
    // A Null unit is treated like a missing row, so the caller can tell both from a stored unit of
    // 0.
    if (rs.eof() || rs.isNull(0))
        return std::nullopt;
    return rs.number(0);
}

std::optional<db::Decimal> GetHospitalFee(db::Connection &conn, const QString &packageId, qint16 caseRate)
{
    const auto p = packageFees(conn, packageId);
    if (!p)
        return std::nullopt;
    // With Amount 10000, PF 4000 and a hospital percentage of 30, a second case rate at 50 gives
    // 30 / 100 * 10000 = 3000. Otherwise the hospital gets what the PF leaves, 6000.
    if (secondAtFifty(*p, caseRate))
        return p->hospitalPercentage / db::Decimal(100) * p->amount;
    return p->amount - p->pf;
}

std::optional<db::Decimal> GetProfessionalFee(db::Connection &conn, const QString &packageId, qint16 caseRate)
{
    const auto p = packageFees(conn, packageId);
    if (!p)
        return std::nullopt;
    // The percentage applies to the whole Amount, not to PF: 20 percent of 10000 gives 2000,
    // whatever PF holds.
    if (secondAtFifty(*p, caseRate))
        return p->pfPercentage / db::Decimal(100) * p->amount;
    return p->pf;
}

bool IsBenefitComputed(db::Connection &conn, const QString &admissionId)
{
    return anyRow(conn, QStringLiteral("SELECT 1 FROM MEDICARE..TBMEDACTUAL WHERE IDNUM = ?"), {admissionId});
}

bool IsValidIcdCode(db::Connection &conn, const QString &code)
{
    // A code in the diagnosis table is accepted whatever its status. Only a code absent there
    // needs a case-rate row with Status '1'.
    if (anyRow(conn, QStringLiteral("SELECT 1 FROM Build_File..tbICDDiagMain WHERE Code = ?"), {code}))
        return true;
    return anyRow(conn, QStringLiteral("SELECT 1 FROM Medicare..tbMed_MedicalCaseRates WHERE ICDcode = ? and Status = '1'"),
                  {code});
}

void ShowCustomMessage(const QString &message)
{
    frmCustomMessage::showMessage(message);
}

QString GetPackageName(db::Connection &conn, const QString &packageId)
{
    return firstText(conn, QStringLiteral("SELECT Package FROM Medicare..tbMedPackage WHERE packageID = ?"), {packageId});
}

QString GetSavedIcdDescription(db::Connection &conn, const QString &icdCode, const QString &admissionId)
{
    return firstText(conn, QStringLiteral("select ICDDescription from STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = ?"),
                     {admissionId, icdCode});
}

QString GetCaseRateDescription(db::Connection &conn, const QString &icdCode)
{
    return firstText(conn, QStringLiteral("select Description from Medicare..tbMed_MedicalCaseRates WHERE ICDCode = ?"),
                     {icdCode});
}

QString GetIcdDescription(db::Connection &conn, const QString &code)
{
    return firstText(conn, QStringLiteral("select Description from build_file..tbICDDiagMain where code = ?"), {code});
}

// Returns true when stored sub-descriptions exist or the diagnosis text splits into at least two
// pieces. The grid is reset before either test, so its former rows are gone even when the result
// is false.
bool FillSpecificDiagnoses(db::Connection &conn, ui::FlexGrid &list, const QString &diagnosis, const QString &icdCode,
                           qint16 mode)
{
    const QString code = icdCode.trimmed();
    list.setFixedFirstColumn(false);
    list.clearGrid();
    list.setCols(1);
    list.setRows(2);
    list.clearGrid();
    // The viewport can still have no width, in which case the widget's own width is used.
    list.setColumnWidth(0, list.viewport()->width() > 0 ? list.viewport()->width() : list.width());
    list.setTextMatrix(0, 0, QStringLiteral("Description"));

    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT SubDesc as Description FROM STATION..TBPHICSUBDESC WHERE CODE = ? ORDER BY [Order]"), {code});
    if (!rs.isEmpty()) {
        list.bindRecordset(rs);
        return true;
    }
    const QStringList pieces = diagnosis.isEmpty() ? QStringList() : diagnosis.split(QLatin1Char(';'));
    const bool several = pieces.size() >= 2;
    // In check mode a single or empty diagnosis stops here with only the header written. In other
    // modes the single piece is still listed, though the result is false.
    if (!several && mode == kSpecificDiagnosisCheck)
        return false;
    // Row 0 is the header: "A; B" makes three rows, with "A" and "B" trimmed in rows 1 and 2.
    list.setRows(1 + int(pieces.size()));
    for (int i = 0; i < pieces.size(); ++i)
        list.setTextMatrix(i + 1, 0, pieces.at(i).trimmed());
    return several;
}

void FilterDigitKey(qint16 &keyCode)
{
    // Backspace (8) and the digits 0 to 9 (48 to 57) pass, as do zero and negative codes. Any
    // other key is cancelled by setting the caller's variable to 0, so 55 stays and 65 becomes 0.
    if (keyCode <= 0 || keyCode == 8 || (keyCode >= 48 && keyCode <= 57))
        return;
    keyCode = 0;
}
