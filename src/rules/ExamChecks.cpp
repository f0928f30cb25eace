/*
 * Decides whether an exam may be ordered for a stay, and in what quantity. The order checks build
 * one gate line and test it against the exam order's gates, one condition at a time. The quantity
 * lookups each send their own catalogue query through a shared reader. All of it runs on the
 * shared connection and catches nothing, so errors reach the caller.
 */
#include "rules/ExamChecks.h"

#include "platform/db/Connection.h"
#include "rules/SaveGates.h"
#include "shell/Session.h"

namespace {

// The query must take the exam code as its one parameter and name its result MaxQty. A code
// missing from the catalogue gives 1.
db::Decimal maxQuantity(const QString &sql, const QString &examCode)
{
    const db::Recordset rs = shell::connection().open(sql, {examCode.trimmed()});
    if (rs.eof())
        return db::Decimal(1);
    return rs.number(QStringLiteral("MaxQty"));
}

// The exam as the exam order's line rows ask about it; repeatSeen says the
// window asks (nothing seen yet).
rules::GateLine examLine(const QString &examCode, const QString &sectionCode)
{
    rules::GateLine line;
    line.dept = sectionCode.trimmed();
    line.code = examCode.trimmed();
    line.repeatSeen = rules::GateLine::nothingSeen();
    return line;
}

// The line is passed by reference because examMayBeOrdered reads repeatSeen from it after the
// checks.
bool examLinePasses(const QString &admissionId, rules::GateLine &line, rules::LineCondition which)
{
    return rules::linePasses(shell::connection(), rules::examOrderGates(false), {admissionId.trimmed(), {}, {}}, line,
                             which);
}

} // namespace

bool IsExamAlreadyRequested(const QString &admissionId, const QString &itemCode, const QString &sectionCode)
{
    rules::GateLine line = examLine(itemCode, sectionCode);
    // The gate passes when no such request is pending, so the answer is turned round.
    return !examLinePasses(admissionId, line, rules::LineCondition::NotRequestedPending);
}

bool IsExamRepeatRefused(const QString &admissionId, const QString &itemCode, const QString &sectionCode)
{
    rules::GateLine line = examLine(itemCode, sectionCode);
    // Turned round as well. The line is local, so its repeatSeen is lost here; a caller that needs
    // it uses examMayBeOrdered.
    return !examLinePasses(admissionId, line, rules::LineCondition::NotProcessedToday);
}

std::optional<QString> examMayBeOrdered(const QString &admissionId, const QString &examCode,
                                        const QString &sectionCode)
{
    rules::GateLine line = examLine(examCode, sectionCode);
    // A pending request refuses at once, and the second condition is then not checked.
    if (!examLinePasses(admissionId, line, rules::LineCondition::NotRequestedPending)
        || !examLinePasses(admissionId, line, rules::LineCondition::NotProcessedToday))
        return std::nullopt;
    // A value means the exam may be ordered, even if its text is empty, so callers must test the
    // optional and not the text.
    return line.repeatSeen;
}

// With both flags 1, a MaxQty of 5 gives 5 and a null gives 1; with Openquantity 0, the same 5 is
// ignored and the answer is 1.
db::Decimal GetLabExamMaxQty(const QString &examCode)
{
    // An open-quantity procedure without a maximum in the catalogue is
    // ordered once, like every other exam.
    return maxQuantity(QStringLiteral("Select Case "
                                      "           When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 "
                                      "then IsNull(MaxQty,1) "
                                      "           Else 1 "
                                      "       End As MaxQty "
                                      "From BUILD_FILE..tbCoLabExam Where LabexamID = ?"),
                       examCode);
}

db::Decimal GetXrayExamMaxQty(const QString &examCode)
{
    // Differs from the laboratory query only in table and key column, so a change to the rule must
    // be made in each copy.
    return maxQuantity(QStringLiteral("Select Case "
                                      "           When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 "
                                      "then IsNull(MaxQty,1) "
                                      "           Else 1 "
                                      "       End As MaxQty "
                                      "From BUILD_FILE..tbCoXrayExam Where XrayexamID = ?"),
                       examCode);
}

db::Decimal GetUltrasoundMaxQty(const QString &examCode)
{
    // A stored MaxQty of 0 comes back as 0 when both flags are 1, because only null is replaced by
    // 1.
    return maxQuantity(QStringLiteral("Select Case "
                                      "           When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 "
                                      "then IsNull(MaxQty,1) "
                                      "           Else 1 "
                                      "       End As MaxQty "
                                      "From BUILD_FILE..tbCoultraExam Where UltraexamID = ?"),
                       examCode);
}
