#include "RulesFixture.h"

#include "platform/components/Registry.h"
#include "platform/ui/FlexGrid.h"
#include "rules/clsCodeSearch.h"
#include "rules/frmCodeSearchList.h"
#include "support/CodeListAnswer.h"

#include <QApplication>

#include <algorithm>

namespace {

class CodeSearchTest : public testsupport::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        search.InitConnection(db());
    }

    // Answers the pick-list: the rows it lists (codes), then picks data row
    // `row` (0 leaves the list without a pick).
    void pickFromList(int row, QStringList *listed = nullptr) { testsupport::pickFromCodeList(dialogs, row, listed); }

    clsCodeSearch search;
};

} // namespace

TEST_F(CodeSearchTest, ADoctorCodeIsFoundWithoutAList)
{
    ASSERT_TRUE(search.SearchListing("D001", clsCodeSearch::Doctors));
    EXPECT_EQ(search.DoctorRecord.ResultCode, "D001");
    EXPECT_EQ(search.DoctorRecord.Lastname, "Santiago");
    EXPECT_EQ(search.DoctorRecord.FirstName, "Emilio");

    // The catalogue's own spelling of the code comes back.
    ASSERT_TRUE(search.SearchListing(" d002 ", clsCodeSearch::Doctors));
    EXPECT_EQ(search.DoctorRecord.ResultCode, "D002");
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(CodeSearchTest, NothingMatchingAnswersFalseWithoutAList)
{
    for (const char *text : {"ZZZ", "D009" /* no longer active */, "%", "_001", "[D]001", "D001'; --"}) {
        search.DoctorRecord = {};
        EXPECT_FALSE(search.SearchListing(text, clsCodeSearch::Doctors)) << text;
        EXPECT_TRUE(search.DoctorRecord.ResultCode.isEmpty()) << text;
    }
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(CodeSearchTest, PartOfANameListsTheDoctorsToPickFrom)
{
    QStringList listed;
    pickFromList(2, &listed);
    ASSERT_TRUE(search.SearchListing("sant", clsCodeSearch::Doctors));
    EXPECT_EQ(listed, (QStringList{"D001", "D004"}));  // by last name: Santiago, Santos
    EXPECT_EQ(search.DoctorRecord.ResultCode, "D004");
    EXPECT_EQ(search.DoctorRecord.Lastname, "Santos");

    // Leaving the list picks nobody and keeps the record.
    pickFromList(0);
    EXPECT_FALSE(search.SearchListing("sant", clsCodeSearch::Doctors));
    EXPECT_EQ(search.DoctorRecord.ResultCode, "D004");

    // A quote in a name is just a letter.
    listed.clear();
    pickFromList(1, &listed);
    ASSERT_TRUE(search.SearchListing("O'N", clsCodeSearch::Doctors));
    EXPECT_EQ(listed, QStringList{"D006"});
    EXPECT_EQ(search.DoctorRecord.Lastname, "O'Neill");

    // No text lists every active doctor.
    listed.clear();
    pickFromList(0, &listed);
    EXPECT_FALSE(search.SearchListing("", clsCodeSearch::Doctors));
    EXPECT_EQ(listed.size(), 7);
    EXPECT_FALSE(listed.contains("D009"));
}

TEST_F(CodeSearchTest, OtherKindsAreListedOnceTheirSubsystemRegistersThem)
{
    constexpr int kind = 9901;
    EXPECT_FALSE(clsCodeSearch::hasListing(kind));
    EXPECT_FALSE(search.SearchListing("CBC", kind));

    clsCodeSearch::registerListing(
        kind, {QStringLiteral("Laboratory"),
               [](db::Connection &conn, const QString &text, const clsCodeSearch &s) {
                   EXPECT_EQ(s.OtherSectionID, "LB");
                   return conn.open(QStringLiteral("SELECT LabexamID, LabExam, RateA, RateC FROM "
                                                   "BUILD_FILE..tbCoLabExam WHERE LabexamID = ?"),
                                    {text});
               },
               [](db::Connection &, const QString &, const clsCodeSearch &) { return db::Recordset(); }});
    search.OtherSectionID = QStringLiteral("LB");
    ASSERT_TRUE(search.SearchListing("CBC", kind));
    const auto &record = search.Record(kind);
    EXPECT_EQ(record.ResultCode, "CBC");
    EXPECT_EQ(record.field("LabExam"), "COMPLETE BLOOD COUNT");
    EXPECT_EQ(record.Rate("c"), db::Decimal(420));
    EXPECT_EQ(record.Rate("B"), db::Decimal(0));  // not listed
    EXPECT_EQ(record.Rate("Z"), db::Decimal(0));
}

TEST_F(CodeSearchTest, RegisteredUnderItsProgIdAndTakesItsStartUpProperties)
{
    rules::registerComponents();
    auto created = components::createObjectAs<clsCodeSearch>(QString::fromLatin1(clsCodeSearch::progId));
    ASSERT_TRUE(created);
    created->setProperty("MTS_Server", QStringLiteral("APPSRV01"));
    created->setProperty("SearchMode", true);
    created->setProperty("CompanyName", QStringLiteral("Nexwald General Hospital"));
    EXPECT_EQ(created->MTS_Server, "APPSRV01");
    EXPECT_TRUE(created->SearchMode);
    EXPECT_EQ(created->CompanyName, "Nexwald General Hospital");
    // Without the connection hand-over it cannot search.
    EXPECT_THROW(created->SearchListing("D001", clsCodeSearch::Doctors), db::DbError);
}

// A long description gives way in the pick-list at its opening size: the
// code before it and any column after it stand whole in view, and the
// description's whole text is a hover away.
TEST_F(CodeSearchTest, ALongDescriptionGivesWayToTheColumnsThatTellLinesApart)
{
    const struct {
        const char *name;
        const char *sql;
    } lists[] = {
        {"code and description", "SELECT Code, Description FROM Build_File..tbICDDiagMain ORDER BY Code"},
        {"a column after the description",
         "SELECT Code, Description, Code AS Again FROM Build_File..tbICDDiagMain ORDER BY Code"},
    };
    for (const auto &l : lists) {
        frmCodeSearchList list(QStringLiteral("List of Diagnosis Codes (ICD)"), db().open(QLatin1String(l.sql)));
        list.show();
        QApplication::processEvents();
        auto *grid = list.findChild<ui::FlexGrid *>(QStringLiteral("grdListing"));
        ASSERT_TRUE(grid) << l.name;
        const int last = grid->cols() - 1;
        EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width()) << l.name;
        const int description = 2;
        int longest = 0;
        for (int r = 1; r < grid->rows(); ++r)
            longest = std::max(longest, int(grid->textMatrix(r, description).size()));
        EXPECT_GT(longest, 60) << l.name;  // the fixture holds a description that cannot fit
        EXPECT_EQ(grid->property("freeTextColumn").toInt(), description) << l.name;
        for (int c = 1; c <= last; ++c)
            if (c != description)
                EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(grid->textMatrix(1, c).trimmed()))
                    << l.name << " column " << c;
    }
}
