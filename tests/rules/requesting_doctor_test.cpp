#include "RulesFixture.h"

#include "platform/ui/FlexGrid.h"
#include "rules/Mailboxes.h"
#include "rules/clsCodeSearch.h"
#include "rules/frmCodeSearchList.h"
#include "rules/frmRequestingDoctor.h"
#include "shell/Components.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class RequestingDoctorTest : public testsupport::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        auto search = std::make_unique<clsCodeSearch>();
        search->InitConnection(db());
        gCodeSearch = std::move(search);
        gRequestingDoctorCode = QStringLiteral("STALE");
        gRequestingDoctorName = QStringLiteral("STALE");
    }
    void TearDown() override
    {
        gCodeSearch.reset();
        gAttendingDoctorCode.clear();
        RulesTest::TearDown();
    }

    // Opens the dialog; `act` drives it. Answers the dialog's result.
    int open(const std::function<void(frmRequestingDoctor &)> &act)
    {
        dialogs.queue([act](QDialog &d) {
            act(dynamic_cast<frmRequestingDoctor &>(d));
            return int(QDialog::Rejected);
        });
        frmRequestingDoctor dlg;
        return ui::execModal(dlg);
    }
};

QLineEdit *codeBox(QDialog &d)
{
    return d.findChild<QLineEdit *>(QStringLiteral("txtRequestingDoctor_1"));
}
QLineEdit *nameBox(QDialog &d)
{
    return d.findChild<QLineEdit *>(QStringLiteral("txtRequestingDoctor_0"));
}
QPushButton *okButton(QDialog &d)
{
    return d.findChild<QPushButton *>(QStringLiteral("cmdOption"));
}

} // namespace

TEST_F(RequestingDoctorTest, TheAttendingDoctorIsProposedAndOkAcceptsAtOnce)
{
    gAttendingDoctorCode = QStringLiteral("D001");
    const int result = open([](frmRequestingDoctor &d) {
        EXPECT_EQ(d.windowTitle(), "Enter Requesting Doctor");
        EXPECT_EQ(codeBox(d)->text(), "D001");
        EXPECT_EQ(nameBox(d)->text(), "Santiago, Emilio");
        EXPECT_FALSE(nameBox(d)->isEnabled());
        EXPECT_EQ(d.focusWidget(), okButton(d));
        // Loading emptied the mailboxes.
        EXPECT_EQ(gRequestingDoctorCode, "");
        EXPECT_EQ(gRequestingDoctorName, "");
        okButton(d)->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(gRequestingDoctorCode, "D001");
    EXPECT_EQ(gRequestingDoctorName, "Santiago, Emilio");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(RequestingDoctorTest, OkDoesNothingUntilBothBoxesAreFilled)
{
    const int result = open([](frmRequestingDoctor &d) {
        EXPECT_EQ(codeBox(d)->text(), "");
        EXPECT_EQ(nameBox(d)->text(), "");
        okButton(d)->click();
        EXPECT_TRUE(d.isVisible());

        // A code typed in lower case arrives in upper case; a quote never.
        QTest::keyClicks(codeBox(d), "d'002");
        EXPECT_EQ(codeBox(d)->text(), "D002");
        QTest::keyClick(codeBox(d), Qt::Key_Return);
        EXPECT_EQ(nameBox(d)->text(), "Navarro, Celia");
        okButton(d)->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(gRequestingDoctorCode, "D002");
    EXPECT_EQ(gRequestingDoctorName, "Navarro, Celia");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(RequestingDoctorTest, AnUnknownAttendingCodeIsToldBeforeTheWindowShows)
{
    gAttendingDoctorCode = QStringLiteral("D999");
    boxes.queue(ui::Answer::Ok);
    const int result = open([this](frmRequestingDoctor &d) {
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Doctor code not exist.");
        EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        EXPECT_EQ(boxes.last().title, "Notification");
        EXPECT_EQ(nameBox(d)->text(), "");
        EXPECT_FALSE(nameBox(d)->isEnabled());
        EXPECT_EQ(d.focusWidget(), codeBox(d));
        // OK with the focus in the code box checks the code first.
        boxes.queue(ui::Answer::Ok);
        okButton(d)->click();
        EXPECT_EQ(boxes.count(), 2);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(gRequestingDoctorCode, "");
}

TEST_F(RequestingDoctorTest, CodeZeroTakesADoctorTypedByName)
{
    gAttendingDoctorCode = QStringLiteral("0");
    boxes.queue(ui::Answer::Ok);
    const int result = open([this](frmRequestingDoctor &d) {
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Please Enter the Name of the requesting Doctor.");
        EXPECT_EQ(boxes.last().icon, ui::Icon::Exclamation);
        EXPECT_TRUE(nameBox(d)->isEnabled());
        EXPECT_EQ(nameBox(d)->text(), "");
        EXPECT_EQ(d.focusWidget(), nameBox(d));

        QTest::keyClicks(nameBox(d), "dr. o'hara");
        EXPECT_EQ(nameBox(d)->text(), "DR. OHARA");
        okButton(d)->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(gRequestingDoctorCode, "0");
    EXPECT_EQ(gRequestingDoctorName, "DR. OHARA");
}

TEST_F(RequestingDoctorTest, EnterOnCodeZeroAlwaysAsksForTheNameFirst)
{
    gAttendingDoctorCode = QStringLiteral("D001");
    const int result = open([this](frmRequestingDoctor &d) {
        codeBox(d)->setFocus();
        codeBox(d)->setText(QStringLiteral("0"));
        boxes.queue(ui::Answer::Ok);
        QTest::keyClick(codeBox(d), Qt::Key_Return);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Please Enter the Name of the requesting Doctor.");
        EXPECT_EQ(nameBox(d)->text(), "");  // the attending doctor's name is gone

        QTest::keyClicks(nameBox(d), "Reyes");
        QTest::keyClick(nameBox(d), Qt::Key_Return);
        EXPECT_NE(d.focusWidget(), nameBox(d));  // Enter moves on, as Tab does
        EXPECT_EQ(nameBox(d)->text(), "REYES");
        okButton(d)->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(gRequestingDoctorCode, "0");
    EXPECT_EQ(gRequestingDoctorName, "REYES");
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(RequestingDoctorTest, TheSearchButtonPicksFromTheListOrSaysTheCodeDoesNotExist)
{
    const int result = open([this](frmRequestingDoctor &d) {
        auto *searchButton = d.findChild<QToolButton *>(QStringLiteral("cmdReqDoc"));
        codeBox(d)->setText(QStringLiteral("XYZ"));
        boxes.queue(ui::Answer::Ok);
        searchButton->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Doctor code does not exist.");
        EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        EXPECT_EQ(codeBox(d)->text(), "XYZ");
        EXPECT_EQ(nameBox(d)->text(), "");

        codeBox(d)->setText(QStringLiteral("SANT"));
        dialogs.queue([](QDialog &list) {
            dynamic_cast<frmCodeSearchList &>(list).pickRow(2);
            return int(QDialog::Accepted);
        });
        searchButton->click();
        EXPECT_EQ(codeBox(d)->text(), "D004");
        EXPECT_EQ(nameBox(d)->text(), "Santos, Miguel");
        EXPECT_FALSE(nameBox(d)->isEnabled());
        okButton(d)->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(gRequestingDoctorCode, "D004");
    EXPECT_EQ(gRequestingDoctorName, "Santos, Miguel");
}

TEST_F(RequestingDoctorTest, EscapeDoesNotCloseIt)
{
    gAttendingDoctorCode = QStringLiteral("D001");
    open([](frmRequestingDoctor &d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        d.reject();
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(gRequestingDoctorCode, "");
    EXPECT_EQ(gRequestingDoctorName, "");
}

TEST_F(RequestingDoctorTest, HostileTextIsOnlyACodeThatDoesNotExist)
{
    const int result = open([this](frmRequestingDoctor &d) {
        codeBox(d)->setText(QStringLiteral("D001%'; --"));
        boxes.queue(ui::Answer::Ok);
        QTest::keyClick(codeBox(d), Qt::Key_Return);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Doctor code not exist.");
        EXPECT_EQ(nameBox(d)->text(), "");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialogs.count(), 1);  // no pick-list: nothing matched
}

TEST_F(RequestingDoctorTest, LeavingTheCodeBoxChecksTheCodeButTheSearchButtonDoesNot)
{
    open([this](frmRequestingDoctor &d) {
        QApplication::setActiveWindow(&d);
        if (!QTest::qWaitForWindowActive(&d))
            GTEST_SKIP() << "the platform gives no window the focus";
        codeBox(d)->setFocus();
        QTest::keyClicks(codeBox(d), "ZZZ");

        // The search button takes no focus: the box is not left.
        auto *searchButton = d.findChild<QToolButton *>(QStringLiteral("cmdReqDoc"));
        boxes.queue(ui::Answer::Ok);
        QTest::mouseClick(searchButton, Qt::LeftButton);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Doctor code does not exist.");

        // Tab leaves it: the code is checked and the focus comes back.
        boxes.queue(ui::Answer::Ok);
        QTest::keyClick(codeBox(d), Qt::Key_Tab);
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_EQ(boxes.last().text, "Doctor code not exist.");
        EXPECT_EQ(QApplication::focusWidget(), codeBox(d));

        codeBox(d)->setText(QStringLiteral("D007"));
        QTest::keyClick(codeBox(d), Qt::Key_Tab);
        EXPECT_EQ(boxes.count(), 2);
        EXPECT_EQ(nameBox(d)->text(), "Velasco, Corazon");
        EXPECT_EQ(QApplication::focusWidget(), okButton(d));
    });
}
