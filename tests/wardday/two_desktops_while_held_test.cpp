#include "TwoDesktopsFixture.h"

namespace testsupport {
namespace {

// A save begun while another desktop holds the admission does not go past
// it: with no patience it is refused (the demo file is busy) and writes
// nothing, while reads go on; once the other desktop has committed, the
// same save decides on what it wrote.
TEST_F(TwoDesktops, ASaveWhileAnotherHoldsIsRefusedNotDoubled)
{
    issueMedicine();
    m_other->setBusyTimeout(0);
    {
        db::Transaction held(wardDb(), db::Hold::admission(QString::fromLatin1(kMedicinePatient)));
        EXPECT_EQ(charges::issueBalance(*m_other, QString::fromLatin1(kMedicinePatient), m_slip, m_item).left().toDouble(),
                  kIssued);
        EXPECT_EQ(revoke(*m_other).toStdString(), db::DemoConnection::busyRefusedText().toStdString());
        EXPECT_EQ(giveBack(*m_other, 1).toStdString(), db::DemoConnection::busyRefusedText().toStdString());
        EXPECT_FALSE(m_other->inTransaction());
        EXPECT_EQ(revoke(wardDb()).toStdString(), "");
        held.commit();
    }
    EXPECT_EQ(revoke(*m_other).toStdString(), kRevokedAlready.toStdString());
    EXPECT_EQ(giveBack(*m_other, 1).toStdString(), returnTakenSince(0).toStdString());
    EXPECT_EQ(usedOfSlip().toDouble(), kIssued);
}

} // namespace
} // namespace testsupport
