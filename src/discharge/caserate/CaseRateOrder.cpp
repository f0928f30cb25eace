/*
 * Reads the window's doctor and diagnosis grids into plain lines, totals their amounts and builds
 * the texts that a save or send puts into the notice. Grid walks start at row 1, the first data
 * row, and the tag list runs parallel to the rows of the diagnosis grid. Amounts stay text as
 * shown until text::groupedNumber parses them for a total. Nothing here touches the database.
 */
#include "discharge/caserate/CaseRateOrder.h"

#include "platform/text/OldForms.h"
#include "platform/ui/FlexGrid.h"

namespace discharge {

QColor caseTagColor(CaseTag tag)
{
    switch (tag) {
    case CaseTag::First:
        return ui::vbColor(0xC0FFC0);
    case CaseTag::Second:
        return ui::vbColor(0xFFFFC0);
    case CaseTag::None:
        break;
    }
    return ui::vbColor(0xFFFFFF);
}

QString caseTypeOf(CaseTag tag)
{
    switch (tag) {
    case CaseTag::First:
        return QStringLiteral("1");
    case CaseTag::Second:
        return QStringLiteral("2");
    case CaseTag::None:
        break;
    }
    return QString();
}

CaseTag caseTagFromType(const QString &caseType)
{
    const QString t = caseType.trimmed();
    if (t == QLatin1String("1"))
        return CaseTag::First;
    if (t == QLatin1String("2"))
        return CaseTag::Second;
    return CaseTag::None;
}

QString typedAmountText(const QString &typed)
{
    // The pattern "#,###" shows no digit for a zero, so a lone 0 has to skip the formatting or it
    // would vanish while being typed.
    if (typed == QLatin1String("0"))
        return typed;
    const qsizetype point = typed.indexOf(QLatin1Char('.'));
    QString shown = text::formatNumber(point < 0 ? typed : typed.left(point), QStringLiteral("#,###"));
    if (point >= 0) {
        shown += QLatin1Char('.');
        // Further points and other characters after the first point are dropped: "1234.5.6"
        // becomes "1,234.56".
        for (const QChar c : typed.mid(point + 1))
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                shown += c;
    }
    return shown;
}

qint64 roundHalfEven(const db::Decimal &value)
{
    const std::int64_t units = value.units();
    const std::int64_t f = db::Decimal::kFactor;
    // Division truncates towards zero and the remainder takes the sign of the value, so negatives
    // step down instead of up. Halves move only off an odd whole: 2.5 stays 2, 3.5 gives 4, -3.5
    // gives -4.
    std::int64_t whole = units / f;
    std::int64_t rest = units % f;
    if (rest < 0) {
        rest = -rest;
        if (rest * 2 > f || (rest * 2 == f && (whole % 2 != 0)))
            --whole;
        return whole;
    }
    if (rest * 2 > f || (rest * 2 == f && (whole % 2 != 0)))
        ++whole;
    return whole;
}

QVector<DoctorFeeLine> doctorLinesOf(const ui::FlexGrid &grid)
{
    QVector<DoctorFeeLine> lines;
    for (int r = 1; r < grid.rows(); ++r)
        lines.push_back({r, grid.textMatrix(r, 0), grid.textMatrix(r, 1), grid.textMatrix(r, 2)});
    return lines;
}

qint64 totalPF(const QVector<DoctorFeeLine> &lines)
{
    qint64 total = 0;
    // Rounding after each addition makes the result depend on the order of the lines: 1 then 0.5
    // gives 2, but 0.5 then 1 gives 1.
    for (const DoctorFeeLine &l : lines)
        total = roundHalfEven(db::Decimal(static_cast<long long>(total)) + text::groupedNumber(l.amount));
    return total;
}

qint64 ComputeTotalPF(const ui::FlexGrid &grid)
{
    return totalPF(doctorLinesOf(grid));
}

CaseRateTotals computeCaseRateTotals(const ui::FlexGrid &grid, const QVector<CaseTag> &tags)
{
    CaseRateTotals t;
    for (int r = 1; r < grid.rows(); ++r) {
        // A tag list shorter than the grid leaves the remaining rows untagged, and so out of the
        // totals.
        const CaseTag tag = r < tags.size() ? tags.at(r) : CaseTag::None;
        if (tag == CaseTag::None)
            continue;
        t.hospitalFee += text::groupedNumber(grid.textMatrix(r, 6));
        const db::Decimal pf = text::groupedNumber(grid.textMatrix(r, 7));
        t.professionalFee += pf;
        // Set, not added up: with several rows of one tag the last one decides the minimum, while
        // professionalFee sums them all.
        if (tag == CaseTag::First)
            t.caseRate1PF = roundHalfEven(pf);
        else
            t.caseRate2PF = roundHalfEven(pf);
    }
    return t;
}

QVector<DiagnosisLine> diagnosisLinesOf(const ui::FlexGrid &grid, const QVector<CaseTag> &tags)
{
    QVector<DiagnosisLine> lines;
    for (int r = 1; r < grid.rows(); ++r)
        lines.push_back({grid.textMatrix(r, 0), grid.textMatrix(r, 1), grid.textMatrix(r, 2), grid.textMatrix(r, 3),
                         grid.textMatrix(r, 5), r < tags.size() ? tags.at(r) : CaseTag::None});
    return lines;
}

QString feesText(const CaseRateOrderValue &order)
{
    QStringList lines;
    for (const QVector<DoctorFeeLine> *doctors : {&order.caseRate1Doctors, &order.caseRate2Doctors, &order.otherDoctors}) {
        for (const DoctorFeeLine &l : *doctors) {
            if (l.doctorId.isEmpty())
                continue;
            lines << l.name + QString(15, QLatin1Char(' ')) + l.amount;
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString operationText(const CaseRateOrderValue &order)
{
    QStringList parts;
    for (const DiagnosisLine &l : order.diagnoses)
        if (!l.rvs.isEmpty())
            parts << l.description + QLatin1Char('(') + l.rvs + QLatin1Char(')');
    return parts.join(QStringLiteral("; "));
}

QString finalDiagnosisText(const CaseRateOrderValue &order)
{
    QStringList parts;
    for (const DiagnosisLine &l : order.diagnoses) {
        if (l.icd.isEmpty())
            continue;
        // On a procedure row the description names the procedure, so the diagnosis text comes from
        // chosenDescription.
        parts << (l.rvs.isEmpty() ? l.description : l.chosenDescription);
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace discharge
