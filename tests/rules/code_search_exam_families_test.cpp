#include "RulesFixture.h"

#include "platform/ui/FlexGrid.h"
#include "rules/clsCodeSearch.h"

#include <QDialog>

namespace {

class ExamFamilySearchTest : public testsupport::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        search.InitConnection(db());
    }
    clsCodeSearch search;
};

} // namespace

TEST_F(ExamFamilySearchTest, EachFamilyFindsItsExamWithNameAndClassRates)
{
    struct Case {
        int kind;
        const char *code;
        const char *nameMember;
        const char *name;
        const char *rateA;
        const char *rateH;
    };
    const Case cases[] = {
        {clsCodeSearch::CTExams, "CT01", "CTExam", "CT SCAN OF THE HEAD, PLAIN", "5500", "6000"},
        {clsCodeSearch::HSExams, "2DE", "HSExam", "2D ECHOCARDIOGRAPHY", "3500", "3700"},
        {clsCodeSearch::NuclearExams, "NU01", "NuclearExam", "THYROID SCAN", "4000", "4300"},
        {clsCodeSearch::PTExams, "PT02", "PTExam", "GAIT TRAINING", "400", "430"},
        {clsCodeSearch::RTSExams, "PA02", "RTSExam", "PULMONARY FUNCTION TEST", "1800", "1950"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(clsCodeSearch::hasListing(c.kind)) << c.kind;
        ASSERT_TRUE(search.SearchListing(QString::fromLatin1(c.code).toLower(), c.kind)) << c.code;
        const clsCodeSearch::clsListingRecord &r = search.Record(c.kind);
        EXPECT_EQ(r.ResultCode, c.code);
        EXPECT_EQ(r.field(c.nameMember), c.name);
        EXPECT_EQ(r.Rate("A").toPlainString(), c.rateA) << c.code;
        EXPECT_EQ(r.Rate("H").toPlainString(), c.rateH) << c.code;
        EXPECT_TRUE(r.Rate("Z").isZero());
    }
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(ExamFamilySearchTest, TextMatchingNothingAnswersFalseWithoutAList)
{
    for (int kind : {int(clsCodeSearch::CTExams), int(clsCodeSearch::HSExams), int(clsCodeSearch::NuclearExams),
                     int(clsCodeSearch::PTExams), int(clsCodeSearch::RTSExams)}) {
        for (const char *text : {"QQQ", "%", "_T01", "CT01'; --"})
            EXPECT_FALSE(search.SearchListing(text, kind)) << kind << " " << text;
    }
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(ExamFamilySearchTest, PartOfANameListsTheFamilysExams)
{
    QStringList listed;
    dialogs.queue([&listed](QDialog &d) {
        auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdListing"));
        for (int r = 1; grid && r < grid->rows(); ++r)
            listed << grid->textMatrix(r, 1);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(search.SearchListing("CT SCAN", clsCodeSearch::CTExams));
    EXPECT_EQ(listed, (QStringList{"CT02", "CT01"})); // by name
}
