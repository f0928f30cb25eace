#include "ChargesFixture.h"

#include "charges/ChargeSlips.h"
#include "platform/app/Folders.h"
#include "shell/Reports.h"
#include "shell/frmReportViewer.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFileInfo>

using namespace charges;
using testsupport::ChargesTest;

namespace {

class SlipPrintingTest : public ChargesTest {
protected:
    void SetUp() override
    {
        ChargesTest::SetUp();
        // The ward's templates as the build copies them.
        app::setApplicationFolder(testsupport::applicationFolder());
        setHospital("IsPrintChargeSlip", 1);
        setHospital("NurseNoPreprinted", 0);
        ctx.header.txtDoctor2 = "Santiago, Emilio";
        ctx.membership = "PAY";
        ctx.accountCompany = "PERSONAL";
        ctx.admissionType = "REGULAR";
        exec("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, "
             "StationID, ReferenceNum, Description) VALUES ('261113', 'GAUZE44', 30, 2, '2026-12-14 09:30:00', 'CS', 'X', "
             "'NWX', 'C100000A', 'GAUZE PAD 4X4 STERILE')");
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReportViewer *>(w))
                delete w;
        ReleaseReport();
        app::setApplicationFolder(QString());
        ChargesTest::TearDown();
    }
};

} // namespace

TEST_F(SlipPrintingTest, TheSlipOfASaveAndItsReprintTellTheirCopies)
{
    const QDateTime posted(QDate(2026, 12, 14), QTime(9, 30));
    boxes.queue(ui::Answer::Yes);  // preprinted form
    printChargeSlip(ctx, "C100000A", posted, " SNURSE ", "S. NURSE");
    EXPECT_EQ(boxes.last().text, "Print Charge Slip. [YES] Preprinted Form [NO] Blank Paper");
    EXPECT_EQ(boxes.last().defaultButton, 1);
    EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), "Charge_Slip_New.RPT");
    const QVariantList expected = {"C100000A", "PATIENT 261113", "104223", "63 Y / M", "PAY", "PERSONAL", "312-B",
                                   "261113", "12/14/2026 09:30:00 AM", "12/14/2026 09:30:00 AM", "Santiago, Emilio",
                                   "REGULAR", "S. NURSE", "(SNURSE) S. NURSE", "S. NURSE", "ORIGINAL COPY"};
    EXPECT_EQ(gReport.parameters, expected);

    // The reprint names the user signed in to the program; the ward that
    // never uses preprinted forms is not asked.
    setHospital("NurseNoPreprinted", 1);
    boxes.clear();
    reprintChargeSlip(ctx, "C100000A", posted);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), "Charge_Slip_BlankForm.RPT");
    EXPECT_EQ(gReport.parameters.value(15), "REPRINTED COPY");
    EXPECT_EQ(gReport.parameters.value(8), "12/14/2026 09:30:00 AM");
    EXPECT_EQ(gReport.parameters.value(13), "(SNURSE) SNURSE (test)");
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNWXChargePrint WHERE RefNum = 'C100000A'"), 1);

    // Slips not printed at all.
    setHospital("IsPrintChargeSlip", 0);
    ReleaseReport();
    reprintChargeSlip(ctx, "C100000A", posted);
    EXPECT_FALSE(gReport.isOpen);
}
