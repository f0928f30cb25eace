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
    if (typed == QLatin1String("0"))
        return typed;
    const qsizetype point = typed.indexOf(QLatin1Char('.'));
    QString shown = text::formatNumber(point < 0 ? typed : typed.left(point), QStringLiteral("#,###"));
    if (point >= 0) {
        shown += QLatin1Char('.');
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

qint64 ComputeTotalPF(const ui::FlexGrid &grid)
{
    qint64 total = 0;
    for (int r = 1; r < grid.rows(); ++r)
        total = roundHalfEven(db::Decimal(static_cast<long long>(total)) + text::groupedNumber(grid.textMatrix(r, 2)));
    return total;
}

CaseRateTotals computeCaseRateTotals(const ui::FlexGrid &grid, const QVector<CaseTag> &tags)
{
    CaseRateTotals t;
    for (int r = 1; r < grid.rows(); ++r) {
        const CaseTag tag = r < tags.size() ? tags.at(r) : CaseTag::None;
        if (tag == CaseTag::None)
            continue;
        t.hospitalFee += text::groupedNumber(grid.textMatrix(r, 6));
        const db::Decimal pf = text::groupedNumber(grid.textMatrix(r, 7));
        t.professionalFee += pf;
        if (tag == CaseTag::First)
            t.caseRate1PF = roundHalfEven(pf);
        else
            t.caseRate2PF = roundHalfEven(pf);
    }
    return t;
}

QString feesText(const QList<const ui::FlexGrid *> &grids)
{
    QStringList lines;
    for (const ui::FlexGrid *g : grids) {
        for (int r = 1; r < g->rows(); ++r) {
            if (g->textMatrix(r, 0).isEmpty())
                continue;
            lines << g->textMatrix(r, 1) + QString(15, QLatin1Char(' ')) + g->textMatrix(r, 2);
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString operationText(const ui::FlexGrid &dx)
{
    QStringList parts;
    for (int r = 1; r < dx.rows(); ++r) {
        const QString rvs = dx.textMatrix(r, 2);
        if (!rvs.isEmpty())
            parts << dx.textMatrix(r, 3) + QLatin1Char('(') + rvs + QLatin1Char(')');
    }
    return parts.join(QStringLiteral("; "));
}

QString finalDiagnosisText(const ui::FlexGrid &dx)
{
    QStringList parts;
    for (int r = 1; r < dx.rows(); ++r) {
        if (dx.textMatrix(r, 1).isEmpty())
            continue;
        parts << (dx.textMatrix(r, 2).isEmpty() ? dx.textMatrix(r, 3) : dx.textMatrix(r, 0));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace discharge
