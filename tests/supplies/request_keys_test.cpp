#include "SuppliesFixture.h"

#include "platform/ui/EntryGrid.h"
#include "supplies/frmRequestEntry.h"

#include <QLineEdit>
#include <QTest>

using supplies::RequestPolicy;
using testsupport::SuppliesTest;

namespace {

class RequestKeysTest : public SuppliesTest {
protected:
    supplies::RequestPatient patient()
    {
        supplies::RequestPatient p;
        p.txtId = QStringLiteral("261101");
        p.txtPno = QStringLiteral("104211");
        p.txtPatient = QStringLiteral("SANTOS, MARIA LOPEZ");
        p.txtRoom = QStringLiteral("301");
        return p;
    }
};

struct WindowCase {
    const char *name;
    bool pharmacy;
};

const WindowCase windows[] = {{"pharmacy", true}, {"central supply", false}};

} // namespace

TEST_F(RequestKeysTest, TheFirstKeysTypedGoIntoTheCodeCellOfANewRequest)
{
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        supplies::frmRequestEntry w(c.pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply(), patient());
        w.show();
        ui::EntryGrid *g = w.grid();

        ASSERT_EQ(w.focusWidget(), g->editor());
        EXPECT_TRUE(g->editor()->isVisible());
        EXPECT_EQ(g->row(), 1);
        EXPECT_EQ(g->col(), 1);
        QTest::keyClicks(w.focusWidget(), QStringLiteral("10001"));
        EXPECT_EQ(g->editor()->text(), QStringLiteral("10001"));
        w.hide();
    }
}

TEST_F(RequestKeysTest, EndInTheRemarksColumnStaysInRemarks)
{
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        supplies::frmRequestEntry w(c.pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply(), patient());
        w.show();
        ui::EntryGrid *g = w.grid();
        g->setTextMatrix(1, 1, QStringLiteral("10001"));
        g->setTextMatrix(1, 2, QStringLiteral("ASCORBIC ACID"));
        g->moveTo(1, 6);
        ASSERT_TRUE(g->editor()->isVisible());

        QTest::keyClick(g->editor(), Qt::Key_End);

        EXPECT_EQ(g->col(), 6);
        w.hide();
    }
}
