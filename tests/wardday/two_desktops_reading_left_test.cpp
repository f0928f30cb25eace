#include "TwoDesktopsFixture.h"

namespace testsupport {
namespace {

// What is left of an issue is read without writing: while another desktop
// holds the admission (its save under way), every window that reads it
// answers at once on this desktop, which has no patience for a lock: the
// return window's list, Post Charges' and Receivable Update's revocation
// check, Entry for Administered Medicines opened and a line picked, the
// request entry's check of medicines not yet given, the clinical summary on
// screen and printed, and the medication sheet.
TEST_F(TwoDesktops, ReadingWhatIsLeftNeverWaitsForAnotherDesktopsSave)
{
    issueMedicine();
    ASSERT_EQ(dose(wardDb(), 1), QString());
    const QString id = QString::fromLatin1(kMedicinePatient);
    auto &mine = dynamic_cast<db::DemoConnection &>(wardDb());
    db::Transaction held(*m_other, db::Hold::admission(id));
    mine.setBusyTimeout(0);
    const auto answers = [](const char *what, const std::function<void()> &read) {
        SCOPED_TRACE(what);
        try {
            read();
        } catch (const db::DbError &e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    };
    answers("what is left of every issue", [&] {
        EXPECT_EQ(charges::IssuesLeft(wardDb(), id).of(m_slip, m_item)->left().toDouble(), kIssued - 1);
    });
    answers("the revocation's check", [&] {
        EXPECT_EQ(charges::revocationShare(wardDb(), id, postedLine(wardDb())).quantity.toDouble(), kIssued - 1);
    });
    answers("the return window's list", [&] {
        returns::frmReturn w;
        w.isCSRMode = false;
        w.PatientID = id;
        w.ReturnOrAdjustment = 1;
        w.loadWindow();
        QString listed;
        dialogs.queue([&](QDialog &d) {
            auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdListing"));
            for (int r = 1; grid && r < grid->rows(); ++r) {
                if (grid->textMatrix(r, 3).trimmed() == m_slip) {
                    dynamic_cast<frmCodeSearchList &>(d).pickRow(r);
                    return int(QDialog::Accepted);
                }
            }
            return int(QDialog::Rejected);
        });
        w.pickItem();
        EXPECT_EQ(w.grid().textMatrix(1, returns::frmReturn::colIssued).trimmed().toStdString(),
                  std::to_string(kIssued - 1));
    });
    answers("Entry for Administered Medicines, a line picked", [&] {
        supplies::frmAdministeredMeds w(id, QStringLiteral("12/07/2026 01:00:00 PM"));
        auto *list = w.findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
        int row = 0;
        for (int r = 1; r < list->rows(); ++r)
            if (list->textMatrix(r, 11).trimmed() == m_slip)
                row = r;
        ASSERT_GT(row, 0);
        w.mshFlexList_Click(row);
        EXPECT_EQ(w.lblMed(7)->text().trimmed().toStdString(), "1");
    });
    answers("the request entry's check of medicines not given", [&] {
        const db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"),
                                                        {id, m_item, QStringLiteral("2")});
        EXPECT_EQ(rs.number(QStringLiteral("Unused")).toDouble(), kIssued - 1);
    });
    answers("the clinical summary", [&] {
        const db::Recordset rs = chartrecords::confinementResults().GetConfinementResults(id, QStringLiteral("1"));
        EXPECT_GT(rs.recordCount(), 0);
    });
    for (const char *file : {"Clinical_Summary.RPT", "Medication_Sheet.rpt"}) {
        answers(file, [&] {
            OpenCrystalReport(reportTemplatePath(QLatin1String(file)), {id, QStringLiteral("ADDRESS")});
            EXPECT_TRUE(report::renderToText(gReport).contains(QStringLiteral("AMOXICILLIN 500MG CAPSULE")));
        });
    }
    mine.setBusyTimeout(30000);
    EXPECT_TRUE(m_other->inTransaction());
}

} // namespace
} // namespace testsupport
