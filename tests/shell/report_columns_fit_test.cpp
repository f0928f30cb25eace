#include "ReportFixture.h"

#include "platform/db/Decimal.h"
#include "shell/report/ReportEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

using testsupport::ReportTest;

namespace {

// Where a printed value lies on the report's face: the lines its text
// takes in its cell, and whether its text stays clear of its neighbours in
// the row and of the page's edge.
struct Placement {
    int found = 0;     // blocks holding exactly the value
    int wrapped = 0;   // of them, laid out on more than one line
    int overflow = 0;  // of them, whose text reaches into a neighbour or past the page
};

// The span of a block's printed text across the page.
std::pair<qreal, qreal> inkOf(const QTextDocument &doc, const QTextBlock &b)
{
    const QRectF r = doc.documentLayout()->blockBoundingRect(b);
    const QTextLayout *layout = b.layout();
    qreal from = r.right(), to = r.left();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        from = std::min(from, r.left() + line.x());
        to = std::max(to, r.left() + line.x() + line.naturalTextWidth());
    }
    return {from, to};
}

Placement placementOf(const report::Rendered &rendered, const QString &value)
{
    // Laid out in pages, as the viewer and the printer take it.
    (void)rendered.pageCount();
    Placement p;
    const QTextDocument &doc = rendered.document();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // A line that may not break keeps its spaces unbreakable.
        if (b.text().replace(QChar::Nbsp, QLatin1Char(' ')).trimmed() != value)
            continue;
        ++p.found;
        if (b.layout()->lineCount() != 1)
            ++p.wrapped;
        const auto [from, to] = inkOf(doc, b);
        bool clear = from >= -0.5 && to <= doc.pageSize().width() + 0.5;
        QTextCursor at(b);
        if (QTextTable *table = at.currentTable()) {
            const QTextTableCell cell = table->cellAt(at);
            const QTextTableCell before = table->cellAt(cell.row(), cell.column() - 1);
            const QTextTableCell after = table->cellAt(cell.row(), cell.column() + cell.columnSpan());
            if (before.isValid())
                clear = clear && inkOf(doc, doc.findBlock(before.lastPosition())).second <= from + 0.5;
            if (after.isValid())
                clear = clear && inkOf(doc, doc.findBlock(after.firstPosition())).first >= to - 0.5;
        }
        if (!clear)
            ++p.overflow;
    }
    return p;
}

class ReportColumnsFit : public ReportTest {
protected:
    void exec(const QString &sql, const db::Params &params = {}) { gSession->sqlConnection().execute(sql, params); }
    std::shared_ptr<report::Rendered> rendered(const QString &file, const QVariantList &values)
    {
        OpenCrystalReport(reportTemplatePath(file), values);
        return report::render(gReport);
    }
    static void expectOnOneLine(const report::Rendered &r, const QString &value)
    {
        SCOPED_TRACE(value.toStdString());
        const Placement p = placementOf(r, value);
        EXPECT_GE(p.found, 1) << r.text().toStdString();
        EXPECT_EQ(p.wrapped, 0);
        EXPECT_EQ(p.overflow, 0);
    }
};

// The day's discharges print every result and disposition whole on one
// line of its column, the longest words ("UNIMPROVED", "TRANSFERRED",
// "DISCHARGED") and the two-word ones too.
TEST_F(ReportColumnsFit, EveryResultAndDispositionOfTheDaysDischargesFitsItsColumn)
{
    const QDateTime day = db::clockReading(QDate(2020, 4, 2), QTime(0, 0));
    const struct {
        const char *result, *disposition;
    } rows[] = {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"2", "6"}};
    int n = 0;
    for (const auto &r : rows) {
        ++n;
        exec(QStringLiteral("INSERT INTO STATION..tbNurseDischargeList (Hostname, StationID, ReportDate, IDNum, HospNum, "
                            "PatientName, RoomID, AdmDate, DcrDate, ResultID, DispositionID, DischargedBy) "
                            "VALUES (?, 'NWX', ?, ?, '104211', 'DELA CRUZ-SANTIAGO, MARIA CONCEPCION', '301', ?, ?, ?, ?, "
                            "'CNURSE')"),
             {sql().hostName(), day, QStringLiteral("2612%1").arg(n, 2, 10, QLatin1Char('0')), day.addDays(-3),
              day.addSecs(3600 * n), r.result, r.disposition});
    }
    const auto report =
        rendered(QStringLiteral("NurseDischargeReport.rpt"), {QStringLiteral("Nexwald Ward"), gHospitalName, gHospitalAddress});
    for (const char *word : {"RECOVERED", "IMPROVED", "UNIMPROVED", "DIED", "DIAGNOSIS ONLY", "DISCHARGED", "TRANSFERRED",
                             "ABSCONDED", "AUTOPSIED", "DAMA/HAMA", "HPR"})
        expectOnOneLine(*report, QLatin1String(word));
}

// Amounts of 14 digits (a quantity of 99,999,999,999 at 10.00) and of 13,
// and their reversals, print on one line of their column on the charge
// slip's two forms and on both income reports, lines and totals; so does
// the largest quantity beside them.
TEST_F(ReportColumnsFit, FourteenDigitAmountsPrintOnOneLine)
{
    const QDateTime noon = db::clockReading(QDate(2020, 1, 15), QTime(12, 0));
    const QVariantList period{QStringLiteral("1/15/2020"), QStringLiteral("1/15/2020"), QStringLiteral("NWX"), true};
    const struct {
        const char *amount, *quantity;
        const char *shownAmount, *shownQuantity;
    } cases[] = {
        {"999999999999.99", "99999999999", "999,999,999,999.99", "99999999999"},
        {"-999999999999.99", "-99999999999", "-999,999,999,999.99", "-99999999999"},
        {"99999999999.99", "1", "99,999,999,999.99", "1"},
        {"-99999999999.99", "-1", "-99,999,999,999.99", "-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        const db::Decimal amount = *db::Decimal::parse(QLatin1String(c.amount));
        const db::Decimal quantity = *db::Decimal::parse(QLatin1String(c.quantity));
        const QString description = QStringLiteral("PARACETAMOL 500MG FILM-COATED TABLET, BOX OF 100");
        exec(QStringLiteral("DELETE FROM STATION..tbNWXChargePrint"));
        exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook"));
        exec(QStringLiteral("INSERT INTO STATION..tbNWXChargePrint (RefNum, ItemID, Amount, Quantity, RevenueID, Description) "
                            "VALUES ('C-1', 'M1', ?, ?, 'PH', ?)"),
             {amount, quantity, description});
        exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, ItemID, Amount, Quantity, TransDate, "
                            "RevenueID, RecordStatus, UserID, Description, StationID, ReferenceNum) "
                            "VALUES ('261101', '104211', 'M1', ?, ?, ?, 'PH', 'X', 'SNURSE', ?, 'NWX', 'C-1')"),
             {amount, quantity, noon, description});
        QVariantList slip{QStringLiteral("C-1")};
        for (int i = 1; i < 16; ++i)
            slip << QStringLiteral("X");
        for (const char *file : {"Charge_Slip_New.RPT", "Charge_Slip_BlankForm.RPT"}) {
            SCOPED_TRACE(file);
            const auto r = rendered(QLatin1String(file), slip);
            // The line and the slip's total.
            EXPECT_EQ(placementOf(*r, QLatin1String(c.shownAmount)).found, 2) << r->text().toStdString();
            expectOnOneLine(*r, QLatin1String(c.shownAmount));
            expectOnOneLine(*r, QLatin1String(c.shownQuantity));
        }
        for (const char *file : {"Nurse_Station_Income_Detailed.RPT", "Nurse_Station_Income_Summary.RPT"}) {
            SCOPED_TRACE(file);
            const auto r = rendered(QLatin1String(file), period);
            expectOnOneLine(*r, QLatin1String(c.shownAmount));
            expectOnOneLine(*r, QLatin1String(c.shownQuantity));
        }
    }
}

} // namespace
