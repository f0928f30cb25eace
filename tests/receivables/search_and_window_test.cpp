#include "ReceivablesFixture.h"

#include "platform/ui/EntryGrid.h"
#include "receivables/Receivables.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "shell/SelectedPatient.h"
#include "shell/mdiOrMenu.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace charges;
using testsupport::ReceivablesTest;
using testsupport::child;

namespace {

class ReceivableSearchTest : public ReceivablesTest {
protected:
    void TearDown() override
    {
        search.reset();
        ReceivablesTest::TearDown();
    }
    ui::FlexGrid *list() { return child<ui::FlexGrid>(*search, "MSHFlexList"); }
    void searchBy(int box, const QString &text)
    {
        for (int i = 0; i < 3; ++i)
            child<QLineEdit>(*search, QStringLiteral("txtSearch_%1").arg(i))->setText(i == box ? text : QString());
        search->SearchPatients();
    }
    int rowOf(const QString &admission)
    {
        for (int r = 1; r < list()->rows(); ++r)
            if (list()->textMatrix(r, 2) == admission)
                return r;
        return -1;
    }
    std::unique_ptr<frmSearchRecievable> search = std::make_unique<frmSearchRecievable>();
};

} // namespace

TEST_F(ReceivableSearchTest, CriteriaFindTheWardsDischargedPatientsLiterally)
{
    struct Case {
        int box;
        QString text;
        QStringList admissions;
    };
    const Case cases[] = {
        {0, "DELA", {"261201", "261202"}},  // newest discharge first
        {0, "DEL%", {}},
        {0, "DEL_", {}},
        {1, "104303", {"261203"}},
        {1, "10430", {}},  // numbers are exact
        {2, "261204", {"261204"}},
        {2, "'; --", {}},
    };
    for (const Case &c : cases) {
        searchBy(c.box, c.text);
        QStringList got;
        for (int r = 1; r < list()->rows(); ++r)
            if (!list()->textMatrix(r, 2).isEmpty())
                got << list()->textMatrix(r, 2);
        EXPECT_EQ(got, c.admissions) << c.text.toStdString();
        EXPECT_EQ(list()->isEnabled(), !c.admissions.isEmpty());
    }
    EXPECT_EQ(gPatientType, "I");
}

TEST_F(ReceivableSearchTest, BilledRowsBlueCashBasisRed)
{
    searchBy(0, "DE");
    const QColor blue(0, 0, 255), red(255, 0, 0);
    EXPECT_EQ(list()->cellForeColor(rowOf("261202"), 3), blue);
    EXPECT_EQ(list()->cellForeColor(rowOf("261205"), 3), blue);  // billed and on cash basis
    EXPECT_EQ(list()->cellForeColor(rowOf("261204"), 3), red);
    EXPECT_NE(list()->cellForeColor(rowOf("261201"), 3), red);
    EXPECT_NE(list()->cellForeColor(rowOf("261201"), 3), blue);
}

TEST_F(ReceivableSearchTest, KeysOfTheLastNameBox)
{
    QLineEdit *box = child<QLineEdit>(*search, "txtSearch_0");
    search->show();
    box->setFocus();
    QTest::keyClicks(box, "de1l'a");
    EXPECT_EQ(box->text(), "DELA");
    QLineEdit *number = child<QLineEdit>(*search, "txtSearch_1");
    QTest::keyClicks(number, "10'4");
    EXPECT_EQ(number->text(), "104");
    EXPECT_TRUE(child<QPushButton>(*search, "Command1")->isEnabled());
}

TEST_F(ReceivableSearchTest, AnInvoicedAccountIsRefusedAndThePickSetsThePatientWhole)
{
    gSelectedPatient.hospitalNumber = "104211";
    gSelectedPatient.admissionId = "261101";
    searchBy(0, "DEL");
    list()->setRow(rowOf("261203"));
    EXPECT_FALSE(search->pick());
    EXPECT_TRUE(boxes.last().text.startsWith("Record indicates that the Patient's Account was already been invoiced ! "));
    EXPECT_TRUE(gRecvAdmissionId.isEmpty());
    EXPECT_EQ(gAdmissionId, "261101");
    // A Null mark counts as invoiced.
    exec("UPDATE PATIENT_DATA..tbPatient SET IsReceivableUpdate = NULL WHERE IDNum = '261204'");
    list()->setRow(rowOf("261204"));
    EXPECT_FALSE(search->pick());

    list()->setRow(rowOf("261202"));
    ASSERT_TRUE(search->pick());
    EXPECT_EQ(gRecvHospitalNumber, "104302");
    EXPECT_EQ(gRecvAdmissionId, "261202");
    EXPECT_EQ(gRecvAccountCompany.isEmpty(), false);
    EXPECT_EQ(gHospitalNumber, "104302");
    EXPECT_EQ(gAdmissionId, "261202");
    EXPECT_EQ(gPatientName, "DELA CRUZ, PEDRO SAMSON");
    EXPECT_EQ(gRoomId, "302");
    EXPECT_FALSE(search->isVisible());

    list()->setRow(rowOf("261201"));
    ASSERT_TRUE(search->pick());
    EXPECT_EQ(gRecvAccountCompany, "PERSONAL");
}

TEST_F(ReceivableSearchTest, TheHiddenOutPatientSearchFindsDischargedVisits)
{
    EXPECT_FALSE(child<QRadioButton>(*search, "optPatientType_1")->isVisibleTo(search.get()));
    EXPECT_FALSE(child<QRadioButton>(*search, "optPatientType_1")->isEnabled());
    search->setPatientType(1);
    searchBy(0, "DEO");
    EXPECT_EQ(gPatientType, "O");
    ASSERT_NE(rowOf("261206B"), -1);
    list()->setRow(rowOf("261206B"));
    EXPECT_TRUE(search->pick());
    EXPECT_EQ(gRecvAdmissionId, "261206B");
}

namespace {

class ReceivableWindowTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        window = std::make_unique<frmRecievable>();
    }
    void TearDown() override
    {
        window.reset();
        ReceivablesTest::TearDown();
    }
    QString box(const char *name) { return child<QLineEdit>(*window, name)->text(); }
    void load(const QString &pno, const QString &id)
    {
        gRecvHospitalNumber = pno;
        gRecvAdmissionId = id;
        gRecvAccountCompany = "PERSONAL";
        window->LoadReceivablePatient();
    }
    std::unique_ptr<frmRecievable> window;
};

} // namespace

TEST_F(ReceivableWindowTest, OpeningLaysOutTheGridAndEmptiesTheContext)
{
    gRecvMembership = "X";
    frmRecievable second;
    EXPECT_TRUE(gRecvMembership.isEmpty());
    ui::EntryGrid *grid = window->entryGrid();
    EXPECT_EQ(grid->cols(), kChargeColumns);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 0), " 1");
    EXPECT_EQ(grid->colWidthTwips(4), 1000);
    EXPECT_FALSE(child<QPushButton>(*window, "Command1_0")->isEnabled());
    EXPECT_FALSE(window->postedList()->isEnabled());
    // Reset twice: each department code once.
    window->Form_Load();
    window->Form_Load();
    QStringList departments = window->context().departments;
    EXPECT_FALSE(departments.isEmpty());
    EXPECT_EQ(departments.removeDuplicates(), 0);
}

TEST_F(ReceivableWindowTest, TheLoaderFillsTheHeaderAndKeepsTheComponentsAdmission)
{
    ASSERT_TRUE(component().ValidateAdmission("261101"));
    load("104301", "261201");
    EXPECT_EQ(box("txtPatient"), "DELA PAZ, ROSARIO VILLA");
    EXPECT_EQ(box("txtId"), "261201");
    EXPECT_EQ(box("txtPno"), "104301");
    EXPECT_EQ(box("txtRoom"), "301");
    EXPECT_EQ(box("txtDateDischarged"), "12/10/2026 10:00:00 AM");
    EXPECT_FALSE(box("txtAdiet").isEmpty());
    EXPECT_EQ(box("txtDiagnosis"), "PNEUMONIA");
    EXPECT_EQ(gRecvMembership, "MEMBER");
    EXPECT_EQ(window->PatientTypeCode(), "I");
    EXPECT_EQ(component().Admission().IDNumber(), "261101");
    // The posted list is reloaded with the patient.
    EXPECT_TRUE(child<QLineEdit>(*window, "txtMessage")->isVisibleTo(window.get()));

    // A second patient: every box emptied first (no diet, no diagnosis).
    load("104304", "261204");
    EXPECT_EQ(box("txtId"), "261204");
    EXPECT_TRUE(box("txtAdiet").isEmpty());
    EXPECT_TRUE(box("txtDiagnosis").isEmpty());

    // A visit.
    load("104306", "261206B");
    EXPECT_EQ(window->PatientTypeCode(), "O");
    EXPECT_EQ(box("txtRoom"), "ER/OPD");
    EXPECT_EQ(gPatientStationName, "ER/OP Department");
    EXPECT_EQ(box("txtId"), "261206B");
    // A visit whose patient record does not load: the doctor and dates only.
    exec("UPDATE PATIENT_DATA..tbOutPatient SET HospNum = '104306' WHERE IDNum = '261206B'");
    exec("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = '104306'");
    load("104306", "261206B");
    EXPECT_TRUE(box("txtId").isEmpty());
    EXPECT_TRUE(box("txtRoom").isEmpty());
    EXPECT_FALSE(box("txtDateAdmitted").isEmpty());
}

TEST_F(ReceivableWindowTest, TheMenuItemOpensOneWindow)
{
    receivables::registerWithShell();
    EXPECT_TRUE(bool(mdiOrMenu::opener("frmRecievable")));
}
