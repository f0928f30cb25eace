#pragma once

#include "platform/db/Decimal.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}
namespace ui {
class FlexGrid;
}

// The case-rate look-ups of the discharge order: what the national health
// insurance pays for an ICD diagnosis or an RVS procedure, the package's
// hospital and professional fees as first or second case rate, the
// descriptions of codes from the catalogues or from the rows saved with the
// admission's order, and whether billing has computed the benefits. Each
// runs on the given connection; a database error passes to the caller. Codes
// and admission numbers are used as given (bound, never trimmed unless
// said). Texts read from a Null, or from no row, are empty.

// The package of an ICD code; empty when the code has no case rate.
QString GetPackageIdByIcd(db::Connection &conn, const QString &icdCode);
// The package of an RVS procedure; empty when it has none.
QString GetPackageIdByRvs(db::Connection &conn, const QString &rvsCode);
// Whether the package may be claimed as the second case rate.
bool IsSecondCaseRateAllowed(db::Connection &conn, const QString &packageId);
// The name of the package of an RVS procedure.
QString GetPackageNameByRvs(db::Connection &conn, const QString &rvsCode);
// The RVS description saved with the admission's order.
QString GetSavedRvsDescription(db::Connection &conn, const QString &rvsCode, const QString &admissionId);
// The catalogue's description of an RVS procedure.
QString GetRvsDescription(db::Connection &conn, const QString &rvsCode);
// The relative value units of a procedure; no value when it has no row.
std::optional<db::Decimal> GetRvsUnit(db::Connection &conn, const QString &rvsCode);

// The hospital fee of a package claimed as case rate 1 or 2: the amount
// less the professional fee, except for a second case rate of a package at
// 50 percent, which pays its hospital percentage of the amount. No value when
// there is no such package (distinct from a fee of 0).
std::optional<db::Decimal> GetHospitalFee(db::Connection &conn, const QString &packageId, qint16 caseRate);
// The professional fee: the package's PF, except for a second case rate at
// 50 percent, which pays its professional-fee percentage of the amount.
std::optional<db::Decimal> GetProfessionalFee(db::Connection &conn, const QString &packageId, qint16 caseRate);

// Whether billing has computed the insurance benefits of the admission.
bool IsBenefitComputed(db::Connection &conn, const QString &admissionId);
// A code of the hospital's ICD catalogue, or a case-rate code with status
// '1'.
bool IsValidIcdCode(db::Connection &conn, const QString &code);
// The case-rate window's message box (frmCustomMessage).
void ShowCustomMessage(const QString &message);
QString GetPackageName(db::Connection &conn, const QString &packageId);
// The ICD description saved with the admission's order.
QString GetSavedIcdDescription(db::Connection &conn, const QString &icdCode, const QString &admissionId);
// The case rate's description of an ICD code (may hold several, separated
// by ';').
QString GetCaseRateDescription(db::Connection &conn, const QString &icdCode);
// The ICD catalogue's description of a code.
QString GetIcdDescription(db::Connection &conn, const QString &code);

// The check the diagnosis entry makes before it opens the description list.
inline constexpr qint16 kSpecificDiagnosisCheck = 34;

// Fills the one-column list of specific descriptions for an ICD code: the
// insurance's sub-descriptions of the (trimmed) code in their order (True),
// or else the pieces of the diagnosis text between ';', each trimmed (True
// with two or more pieces, False with one or none). With mode 34 a False
// result leaves the list reset (a heading and one empty row) and lists
// nothing. The list is put into its no-fixed-column mode.
bool FillSpecificDiagnoses(db::Connection &conn, ui::FlexGrid &list, const QString &diagnosis, const QString &icdCode,
                           qint16 mode);

// The amount columns' key filter: backspace (8), the digits and codes of 0
// or less pass; any other key code becomes 0 (dropped).
void FilterDigitKey(qint16 &keyCode);
