#include "DischargeOrderFixture.h"

#include "discharge/Discharge.h"
#include "discharge/order/ICDCodeSearch.h"
#include "platform/components/Registry.h"
#include "platform/ui/FlexGrid.h"
#include "rules/frmCodeSearchList.h"
#include "support/CodeListAnswer.h"

namespace {

class IcdSearchTest : public testsupport::DischargeOrderTest {
protected:
    void SetUp() override
    {
        DischargeOrderTest::SetUp();
        search.InitConnection(wardDb());
    }
    // Answers the list: the codes it lists, then picks data row `row` (0
    // leaves it).
    void pickFromList(int row, QStringList *listed = nullptr) { testsupport::pickFromCodeList(dialogs, row, listed); }
    ICDCodeSearch search;
};

} // namespace

TEST_F(IcdSearchTest, AnExactCodeIsAcceptedWithoutAList)
{
    ASSERT_TRUE(search.ValidateICDCode(" i10 ", "Diagnosis"));
    EXPECT_EQ(search.clsICD.ICDCode, "I10");
    EXPECT_EQ(search.clsICD.Description, "ESSENTIAL (PRIMARY) HYPERTENSION");
    // A case-rate code only with isphilhealth, and only with status 1.
    search.clsICD.isphilhealth = true;
    ASSERT_TRUE(search.ValidateICDCode("J12.9", "Diagnosis"));
    EXPECT_EQ(search.clsICD.ICDCode, "J12.9");
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(IcdSearchTest, AKeywordListsCodesAndDescriptions)
{
    QStringList listed;
    pickFromList(2, &listed);
    ASSERT_TRUE(search.ValidateICDCode("pneumonia", "Diagnosis"));
    EXPECT_EQ(listed, (QStringList{"J18.0", "J18.9"}));
    EXPECT_EQ(search.clsICD.ICDCode, "J18.9");

    // With isphilhealth the valid case-rate codes join, once each.
    search.clsICD.isphilhealth = true;
    listed.clear();
    pickFromList(0, &listed);
    EXPECT_FALSE(search.ValidateICDCode("PNEUMONIA", "Diagnosis"));
    EXPECT_EQ(listed, (QStringList{"J12.9", "J18.0", "J18.9"}));
    // Leaving the list keeps what was accepted before.
    EXPECT_EQ(search.clsICD.ICDCode, "J18.9");

    // A code's beginning.
    listed.clear();
    pickFromList(0, &listed);
    EXPECT_FALSE(search.ValidateICDCode("J18", "Diagnosis"));
    EXPECT_EQ(listed, (QStringList{"J18.0", "J18.9"}));
}

TEST_F(IcdSearchTest, WildcardsInTheTextAreLiteral)
{
    wardDb().execute("INSERT INTO BUILD_FILE..tbICDDiagMain (Code, Description) VALUES "
                     "('Z99.1', 'BURNS OVER 50% OF BODY'), ('Z99.2', 'BURNS OVER 50 OF BODY'), "
                     "('Z99.3', 'A_B SYNDROME'), ('Z99.4', 'AXB SYNDROME')");
    QStringList listed;
    pickFromList(0, &listed);
    EXPECT_FALSE(search.ValidateICDCode("50%", "Diagnosis"));
    EXPECT_EQ(listed, QStringList{"Z99.1"});
    listed.clear();
    pickFromList(0, &listed);
    EXPECT_FALSE(search.ValidateICDCode("A_B", "Diagnosis"));
    EXPECT_EQ(listed, QStringList{"Z99.3"});

    // Nothing matching: no list, False.
    dialogs.clear();
    EXPECT_FALSE(search.ValidateICDCode("I10'; --", "Diagnosis"));
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(IcdSearchTest, F10OpensTheListThroughTheRegisteredComponent)
{
    discharge::registerDischargeOrder();
    gICDCodeSearch = components::createObjectAs<components::OutsideComponent>(ICDCodeSearch::progId);
    ASSERT_TRUE(dynamic_cast<ICDCodeSearch *>(gICDCodeSearch.get()));
    gICDCodeSearch->setActiveConnection(wardDb());
    frmFinal *chart = openChart("104211", "261101");
    QStringList listed;
    pickFromList(0, &listed);
    chart->handleFunctionKey(Qt::Key_F10);
    EXPECT_EQ(listed.size(), 12);
    gICDCodeSearch.reset();
    patients::setChartOpener("frmHBPS", nullptr);
    patients::setChartOpener("ValidateICDCode", nullptr);
    patients::gCdf = patients::CdfHooks();
}
