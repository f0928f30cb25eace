#include "WardFixture.h"

#include "chart/ScheduleOperationPage.h"
#include "orders/frmRequest.h"
#include "platform/ui/EntryGrid.h"

#include <QToolButton>

using testsupport::WardTest;

namespace {

class Catalogues : public WardTest {
protected:
    // The codes the code search lists for an empty search text of a kind.
    QStringList listed(int kind, const QString &section = QString())
    {
        auto *search = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
        search->OtherSectionID = section;
        QStringList codes;
        pickFromList(0, &codes);
        search->SearchListing(QString(), kind);
        return codes;
    }
};

} // namespace

// Every listing kind the windows ask the code search for lists active rows
// of the seed: doctors, diets, dosages and each section's exams.
TEST_F(Catalogues, EveryCodeSearchKindListsRowsOnTheSeed)
{
    const struct {
        int kind;
        const char *where;  // the window that asks for it
    } kinds[] = {
        {clsCodeSearch::Doctors, "requesting doctor, doctors' fees, schedule"},
        {clsCodeSearch::Diets, "diet notice"},
        {clsCodeSearch::CTExams, "clinical assessment"},
        {clsCodeSearch::Dosages, "charge entry, pharmacy request"},
        {clsCodeSearch::HSExams, "clinical assessment"},
        {clsCodeSearch::LabExams, "laboratory request entry"},
        {clsCodeSearch::NuclearExams, "clinical assessment"},
        {clsCodeSearch::PTExams, "clinical assessment"},
        {clsCodeSearch::RTSExams, "clinical assessment"},
        {clsCodeSearch::UltrasoundExams, "ultrasound request entry"},
        {clsCodeSearch::XrayExams, "x-ray request entry"},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.where);
        EXPECT_FALSE(listed(k.kind).isEmpty()) << "kind " << k.kind;
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
}

// The services listing is searched by department: every section the
// other-departments list opens in the request entry grid, the operating
// room's procedures, and every service department the ward charges to.
TEST_F(Catalogues, EveryServiceDepartmentListsActiveServices)
{
    const QStringList pickListed = {"PT", "CT", "PA", "AU", "NU", "NE", "HS"};
    QStringList sections;
    for (const QString &code : values(QStringLiteral("SELECT RevenueID FROM STATION..tbNurseOtherExams")))
        if (!pickListed.contains(code))
            sections << code;
    sections << QStringLiteral("OR");
    const db::Recordset charging = wardDb().callProcedure(QStringLiteral("STATION..sp_NWX_ChargingCodes"));
    for (int r = 0; r < charging.recordCount(); ++r) {
        const QString dept = charging.at(r, 0).toString().trimmed();
        const QString location = values(QStringLiteral("SELECT ISNULL(LocationID, '') FROM BUILD_FILE..tbCoRevenueCode "
                                                       "WHERE RevenueID = ?"),
                                        {dept})
                                     .value(0);
        if (dept != QLatin1String("MD") && location.isEmpty())  // doctors and stock rooms list otherwise
            sections << dept;
    }
    ASSERT_TRUE(sections.contains("MI") && sections.contains("WC") && sections.contains("MR")
                && sections.contains("EN") && sections.contains("NWX") && sections.contains("OX"));

    for (const QString &section : sections) {
        SCOPED_TRACE(section.toStdString());
        const QStringList codes = listed(clsCodeSearch::OtherRevenue, section);
        EXPECT_FALSE(codes.isEmpty());
        // What is no longer offered is never listed.
        for (const QString &inactive : values(QStringLiteral("SELECT OtherRevenueID FROM BUILD_FILE..tbCoOtherRevenue "
                                                             "WHERE OtherSectionID = ? AND Status <> 'A'"),
                                              {section}))
            EXPECT_FALSE(codes.contains(inactive)) << inactive.toStdString();
    }
    // The seed keeps one service of the imaging sections that is no longer
    // offered, so that the rule above is seen at work.
    EXPECT_FALSE(values(QStringLiteral("SELECT OtherRevenueID FROM BUILD_FILE..tbCoOtherRevenue "
                                       "WHERE OtherSectionID = 'MI' AND Status <> 'A'"))
                     .isEmpty());
}

// The item pick-lists of the pharmacy and the supply room.
TEST_F(Catalogues, TheStockRoomsListTheirItems)
{
    for (const char *location : {"PHMAIN", "CSR"}) {
        SCOPED_TRACE(location);
        QStringList codes;
        pickFromList(0, &codes);
        dynamic_cast<components::DrugList &>(*gDrugList).ShowList(QString(), true, QLatin1String(location), pricing::ItemRule());
        EXPECT_FALSE(codes.isEmpty());
    }
}

// The windows, opened for a patient that reaches them: each section of the
// other-departments list that opens the request entry grid lists its
// services for the first letters typed; the chart's own lists hold lines.
TEST_F(Catalogues, TheRequestEntryOfEveryOtherSectionListsItsServices)
{
    frmFinal *chart = patientChart();  // 261116: let through every hold
    for (const char *name : {"lstListLaboratory", "lstListXray", "lstListUltra", "lstListOthers"})
        EXPECT_GT(list(*chart, name)->count(), 0) << name;

    const struct {
        const char *code;
        const char *typed;
    } sections[] = {{"MI", "MRI"}, {"WC", ""}, {"MR", "M"}, {"EN", ""}};
    for (const auto &s : sections) {
        SCOPED_TRACE(s.code);
        QStringList codes;
        dialogs.queue([&](QDialog &d) {
            auto *w = qobject_cast<orders::frmRequest *>(&d);
            EXPECT_NE(w, nullptr);
            if (w) {
                pickFromList(0, &codes);
                w->entryBox()->setText(QLatin1String(s.typed));
                QTest::keyClick(w->entryBox(), Qt::Key_Return);
            }
            return int(QDialog::Rejected);
        });
        tick(line(list(*chart, "lstListOthers"), QLatin1String(s.code)));
        EXPECT_FALSE(codes.isEmpty());
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
}

TEST_F(Catalogues, TheScheduleOperationProcedureLookUpListsTheOperatingRoomsProcedures)
{
    signIn(QStringLiteral("CNURSE"));
    frmFinal *chart = openChart(QStringLiteral("104243"), QStringLiteral("261133"));
    chart->tabs()->setCurrentIndex(7);
    auto *page = chart->findChild<chartrecords::ScheduleOperationPage *>();
    ASSERT_NE(page, nullptr);
    QStringList codes;
    pickFromList(1, &codes);
    testsupport::child<QToolButton>(*page, QStringLiteral("cmdProcedure"))->click();
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_FALSE(codes.contains("OR-TONS"));  // no longer offered
    // The picked procedure fills the code and the name.
    EXPECT_EQ(testsupport::child<QLineEdit>(*page, QStringLiteral("txtOperation_0"))->text(), codes.first());
    EXPECT_FALSE(testsupport::child<QLineEdit>(*page, QStringLiteral("txtOperation_1"))->text().isEmpty());
}
