#include "../patients/PatientsFixture.h"

#include "discharge/caserate/frmHBPSCaseRate.h"
#include "discharge/order/OrderPatient.h"
#include "discharge/order/frmHBPS.h"
#include "platform/ui/WindowFrame.h"
#include "returns/frmClaimBillSLip.h"
#include "shell/frmUserLogs.h"

#include <functional>
#include <memory>

using testsupport::PatientsTest;

namespace {

class WindowFrames : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
    }
};

discharge::OrderPatient orderPatient()
{
    discharge::OrderPatient p;
    p.admissionId = QStringLiteral("261101");
    p.patientName = QStringLiteral("SANTOS, MARIA LOPEZ");
    p.admissionDate = QDate(2026, 12, 1);
    p.patientType = QStringLiteral("I");
    return p;
}

struct FrameCase {
    const char *window;
    std::function<QWidget *()> make;
};

} // namespace

// The windows that close only by their own buttons show a title bar
// without the minimise and maximise buttons (and without a close box)
// on a window manager that reads the program's hints as they stand: a
// title bar naming no button gets them all.
TEST_F(WindowFrames, WindowsClosedByTheirOwnButtonsHaveNoTitleBarButtons)
{
    const FrameCase cases[] = {
        {"Discharge Order", [] { return new frmHBPS(orderPatient()); }},
        {"Discharge Order (case rates)", [] { return new frmHBPSCaseRate(orderPatient()); }},
        {"Print Bill Claim Slip", [] { return new returns::frmClaimBillSLip; }},
        {"NURSE Logs", [] { return new frmUserLogs; }},
    };
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w(c.make());
        w->show();
        EXPECT_TRUE(w->isWindow());
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowTitleHint));
        EXPECT_EQ(ui::titleBarButtons(*w), ui::NoTitleBarButtons);
        w->hide();
    }
    // The same flags without the full hints leave every button to the
    // window manager; a window with a close box keeps only that.
    QWidget plain(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    EXPECT_EQ(ui::titleBarButtons(plain), ui::MinimiseButton | ui::MaximiseButton | ui::CloseButton);
    QWidget closing(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    EXPECT_EQ(ui::titleBarButtons(closing), ui::CloseButton);
}
