#include "WardFixture.h"
#include "support/ChargeLedger.h"

#include "charges/ChargeLines.h"
#include "charges/ChargePosting.h"
#include "charges/ChargeRevocation.h"
#include "charges/IssueLeft.h"
#include "chart/Confinement.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "returns/ReturnPosting.h"
#include "returns/frmReturn.h"
#include "shell/Reports.h"
#include "shell/Settings.h"
#include "shell/report/ReportEngine.h"
#include "supplies/frmAdministeredMeds.h"
#include "supplies/frmMedQuantity.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

using testsupport::child;
using testsupport::WardTest;

namespace {

// What is left of a medicine issued to 261110 (who has none issued in the
// seed), through the windows that use it up: the doses given and the unused
// or going-home quantity in Entry for Administered Medicines, and the return
// to the pharmacy in Post Returned Medicines.
class MedicineLeft : public WardTest {
protected:
    static constexpr const char *kAdmission = "261110";

    void SetUp() override
    {
        WardTest::SetUp();
        gValidatedUserId = QStringLiteral("SNURSE");
    }

    QVariant value(const QString &sql, const db::Params &params = {})
    {
        const db::Recordset rs = wardDb().open(sql, params);
        return rs.eof() ? QVariant() : rs.value(0);
    }
    db::Decimal number(const QString &sql, const db::Params &params = {})
    {
        return db::Recordset::valueToDecimal(value(sql, params));
    }
    db::Decimal onHand()
    {
        return number(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = 'AMOX500' "
                                     "AND LocationID = 'PHMAIN'"));
    }

    // Post Charges: the pharmacy line of `quantity` capsules, as the charge
    // window posts it; the slip.
    QString issue(int quantity)
    {
        charges::ChargeContext ctx;
        ctx.header.txtId = QLatin1String(kAdmission);
        ctx.header.txtPno = QStringLiteral("104220");
        ctx.header.txtRoom = QStringLiteral("310");
        ctx.header.txtPatient = QStringLiteral("PATIENT 261110");
        ctx.deptCode = QStringLiteral("NWX");
        ui::MemoryTable table(charges::kChargeColumns, 1);
        table.appendRow();
        const int r = table.lastRow();
        table.setCell(r, charges::colNumber, QString::number(r));
        const QString amount = QString::number(quantity * 12.5);
        table.setRow(r, {"PH", "AMOX500", "AMOXICILLIN 500MG CAPSULE", QString::number(quantity), "12.5", amount,
                         "PHMAIN", ""});
        table.setCell(r, charges::colBasePrice, QStringLiteral("12.5"));
        table.setCell(r, charges::colDosage, QStringLiteral("TID"));
        table.appendRow();
        charges::PostingValues values;
        values.userId = QStringLiteral("SNURSE");
        values.stationCode = gStationCode;
        charges::ChargePosting posting(table, ctx);
        return posting.post(wardDb(), db::clockReading(QDate(2026, 12, 14), QTime(10, 0)), values).slipNumber;
    }
    // Answers the next sign-in dialog as `user`, typing `remarks` where the
    // dialog asks for them.
    static void signIn(ui::ModalResponder &signing, const char *user, const char *password,
                       const char *remarks = nullptr)
    {
        signing.queue([=](QDialog &d) {
            child<QLineEdit>(d, QStringLiteral("txtUserID"))->setText(QLatin1String(user));
            if (remarks)
                child<QPlainTextEdit>(d, QStringLiteral("txtRemarks"))->setPlainText(QLatin1String(remarks));
            QLineEdit *pw = child<QLineEdit>(d, QStringLiteral("txtAccessCode"));
            pw->setText(QLatin1String(password));
            QTest::keyClick(pw, Qt::Key_Return);
            return int(QDialog::Rejected);
        });
    }

    std::unique_ptr<supplies::frmAdministeredMeds> administered()
    {
        return std::make_unique<supplies::frmAdministeredMeds>(QLatin1String(kAdmission),
                                                                QStringLiteral("12/07/2026 01:00:00 PM"));
    }
    // Picks the slip's line of the window's list (the nth, from 0, when the
    // slip issued the medicine on more than one).
    static bool pick(supplies::frmAdministeredMeds &w, const QString &slip, int nth = 0)
    {
        auto *list = w.findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
        for (int r = 1; r < list->rows(); ++r) {
            if (list->textMatrix(r, 1).trimmed() == QLatin1String("AMOX500") && list->textMatrix(r, 11).trimmed() == slip
                && nth-- == 0) {
                w.mshFlexList_Click(r);
                return true;
            }
        }
        return false;
    }
    // Saves a dose of the slip's line; the message that answered.
    QString give(const QString &slip, const QString &quantity, int nth = 0)
    {
        auto w = administered();
        if (!pick(*w, slip, nth))
            return QStringLiteral("(no line)");
        child<QLineEdit>(*w, "txtQuantity")->setText(quantity);
        boxes.clear();
        boxes.queue(ui::Answer::Yes);
        w->cmdOption_Click(0);
        return boxes.count() ? boxes.last().text : QString();
    }
    // Saves the slip's line's unused or going-home quantity; the message.
    QString keep(const QString &slip, const QString &quantity)
    {
        auto w = administered();
        if (!pick(*w, slip))
            return QStringLiteral("(no line)");
        child<QCheckBox>(*w, "chkUnusedEntry")->setChecked(true);
        child<QLineEdit>(*w, "txtUnused")->setText(quantity);
        boxes.clear();
        w->cmdUpdateUnusedMeds_Click();
        return boxes.count() ? boxes.last().text : QString();
    }
    // Returns capsules of the slip to the pharmacy and posts the credit
    // memo (with `request`, the ward sends the pharmacy a return request
    // instead); the message that refused the quantity, "(not listed)" when
    // the list of issued medicines does not offer the slip, or the empty
    // text when it was posted.
    QString giveBack(const QString &slip, const QString &quantity, QString *issuedShown = nullptr, bool request = false)
    {
        QString refused;
        auto w = pickReturn(slip, quantity, &refused, issuedShown);
        if (!w)
            return refused;
        return postReturn(*w, slip, quantity, request);
    }
    // Post Returned Medicines with the slip's line picked and the quantity
    // typed, not yet posted; none, with the answer in `refused`, when the
    // slip is not offered or the quantity is refused as it is typed.
    std::unique_ptr<returns::frmReturn> pickReturn(const QString &slip, const QString &quantity, QString *refused,
                                                   QString *issuedShown = nullptr)
    {
        auto w = std::make_unique<returns::frmReturn>();
        w->isCSRMode = false;
        w->PatientID = QLatin1String(kAdmission);
        w->ReturnOrAdjustment = 1;
        w->loadWindow();
        // The list of issued medicines: the slip's row is picked. A list
        // with nothing to offer is not shown, and its answer waits for the
        // next one.
        m_returnSlip = slip;
        if (!m_listWaiting) {
            m_listWaiting = true;
            dialogs.queue([this](QDialog &d) {
                m_listWaiting = false;
                auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdListing"));
                for (int r = 1; grid && r < grid->rows(); ++r) {
                    if (grid->textMatrix(r, 1).trimmed() == QLatin1String("AMOX500")
                        && grid->textMatrix(r, 3).trimmed() == m_returnSlip) {
                        dynamic_cast<frmCodeSearchList &>(d).pickRow(r);
                        return int(QDialog::Accepted);
                    }
                }
                return int(QDialog::Rejected);
            });
        }
        child<QLineEdit>(*w, "txtEntry")->clear();
        w->pickItem();
        if (w->grid().textMatrix(1, returns::frmReturn::colCode).trimmed().isEmpty()) {
            *refused = QStringLiteral("(not listed)");
            return nullptr;
        }
        if (issuedShown)
            *issuedShown = w->grid().textMatrix(1, returns::frmReturn::colIssued);
        boxes.clear();
        QLineEdit *box = child<QLineEdit>(*w, "txtEntry");
        box->setText(quantity);
        if (!w->acceptQuantity()) {
            *refused = boxes.count() ? boxes.last().text : QStringLiteral("(refused)");
            return nullptr;
        }
        return w;
    }
    // Posts the picked return (`request`: as a return request to the
    // pharmacy); the message that refused it, or the empty text when it
    // was written.
    QString postReturn(returns::frmReturn &w, const QString &slip, const QString &quantity, bool request = false)
    {
        setSwitch(QStringLiteral("NoDirectReturnSupplies"), request ? QStringLiteral("1") : QStringLiteral("0"));
        // The window's own dialogs and boxes, apart from the fixture's: a
        // refused posting leaves the credit memo's viewer unanswered.
        ui::ModalResponder signing;
        ui::ScriptedResponder said;
        signIn(signing, "SNURSE", "nurse123", "RETURNED UNUSED");
        signIn(signing, "CNURSE", "charge123");   // the supervisor
        signing.queue([](QDialog &) { return int(QDialog::Rejected); });   // the credit memo's viewer
        const db::Decimal before = request ? requested(slip) : returned(slip);
        w.post();
        setSwitch(QStringLiteral("NoDirectReturnSupplies"), QStringLiteral("0"));
        const db::Decimal after = request ? requested(slip) : returned(slip);
        if (after == before + *db::Decimal::parse(quantity))
            return QString();
        return said.count() ? said.last().text : QStringLiteral("(not posted)");
    }

    // Entry for Administered Medicines with the slip's line picked and a
    // dose typed, or (`unused`) its unused or going-home quantity, not yet
    // saved.
    std::unique_ptr<supplies::frmAdministeredMeds> typeInto(const QString &slip, const QString &quantity, bool unused)
    {
        auto w = administered();
        if (!pick(*w, slip))
            return nullptr;
        if (unused) {
            child<QCheckBox>(*w, "chkUnusedEntry")->setChecked(true);
            child<QLineEdit>(*w, "txtUnused")->setText(quantity);
        } else {
            child<QLineEdit>(*w, "txtQuantity")->setText(quantity);
        }
        return w;
    }
    // Saves what typeInto typed; the message that answered.
    static QString saveTyped(supplies::frmAdministeredMeds &w, bool unused)
    {
        ui::ScriptedResponder said;
        said.queue(ui::Answer::Yes);   // "Save administered medicine?"
        if (unused)
            w.cmdUpdateUnusedMeds_Click();
        else
            w.cmdOption_Click(0);
        return said.count() ? said.last().text : QString();
    }

    // Post Charges: revokes the slip's line of the posted list, confirmed,
    // signed for by the charge nurse and allowed by a supervisor where the
    // hospital asks one; the first message it showed: the question (with
    // its note when only part of the line is taken back) or the refusal.
    QString revoke(const QString &slip)
    {
        const auto line = testsupport::ledger::postedLine(wardDb(), QStringLiteral("104220"), QString::fromLatin1(kAdmission),
                                                          gStationCode, QStringLiteral("AMOX500"), slip);
        if (!line)
            return QStringLiteral("(no line)");
        charges::ChargeContext ctx;
        ctx.header.txtId = QLatin1String(kAdmission);
        ctx.header.txtPno = QStringLiteral("104220");
        ctx.header.txtRoom = QStringLiteral("310");
        ctx.deptCode = QStringLiteral("NWX");
        ui::ModalResponder signing;
        ui::ScriptedResponder said;
        said.queue(ui::Answer::Yes);   // the confirmation
        signIn(signing, "CNURSE", "charge123", "NOT GIVEN");
        signIn(signing, "CNURSE", "charge123");   // the supervisor
        charges::revokeCharge(ctx, *line, nullptr);
        return said.count() ? said.shown().first().text : QStringLiteral("(nothing shown)");
    }

    void setSwitch(const QString &field, const QString &value)
    {
        wardDb().execute(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {field});
        wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, ?, '1')"),
                         {field, value});
        LoadSettingsFrom(wardDb());
    }

    // What the ward has done with the slip's capsules.
    db::Decimal given(const QString &slip)
    {
        return number(QStringLiteral("SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A "
                                     "INNER JOIN STATION..tbNursePatientMedicines M ON M.IDNum = A.IDNum "
                                     "AND M.ItemID = A.ItemID AND M.RequestNum = A.RequestNum "
                                     "WHERE M.IDNum = ? AND M.RefNum = ?"),
                      {QString::fromLatin1(kAdmission), slip});
    }
    db::Decimal kept(const QString &slip)
    {
        return number(QStringLiteral("SELECT SUM(QuantityRec) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? "
                                     "AND Refnum = ? AND Quantity > 0"),
                      {QString::fromLatin1(kAdmission), slip});
    }
    // Asked of the pharmacy to be returned and not yet processed.
    db::Decimal requested(const QString &slip)
    {
        return number(QStringLiteral("SELECT SUM(CR.QtyReturned) FROM INVENTORY..TBPHARMACOMMUNICATION CR "
                                     "WHERE CR.IDNum = ? AND CR.ChargeSlip = ? AND CR.ItemID = 'AMOX500' AND ")
                          + charges::openReturnRequestCondition(),
                      {QString::fromLatin1(kAdmission), slip});
    }
    // Taken back by revocations.
    db::Decimal revoked(const QString &slip)
    {
        return -number(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? "
                                      "AND Refnum = ? AND TransType = 'D'"),
                       {QString::fromLatin1(kAdmission), slip});
    }
    db::Decimal returned(const QString &slip)
    {
        return -number(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? "
                                      "AND Refnum = ? AND RevenueID = 'PC'"),
                       {QString::fromLatin1(kAdmission), slip});
    }

private:
    QString m_returnSlip;
    bool m_listWaiting = false;
};

const QString kInvalidDose = QStringLiteral("You have entered an invalid quantity.");
const QString kDoseSaved = QStringLiteral("Administered medicines successfully recorded.");
const QString kKeptSaved = QStringLiteral("Unused medicine(s) successfully saved.");
const QString kKeptAbove = QStringLiteral("Invalid quantity entered! It should be <=");
const QString kReturnAbove = QStringLiteral("Quantity returned is greater than quantity issued.");
const QString kRevoke = QStringLiteral("Are you sure you want to revoke AMOXICILLIN 500MG CAPSULE?");
// A dose typed while the line still had enough, saved after other steps
// used it: the window says why, and shows the line as it is now.
const QString kChangedSince = db::changedElsewhereText();
const QString kGivenSince = supplies::doseGivenElsewhereText();
// A return picked while enough was left, saved after other steps used it:
// the item as the return window names it.
QString returnTakenSince(int left)
{
    return returns::returnChangedElsewhereText(QStringLiteral("AMOXICILLIN 500MG CAPSULE CAP"), db::Decimal(left));
}

// Post 3, return 1: the line shows the 2 the patient still has; 3 doses
// are refused, 2 are recorded.
TEST_F(MedicineLeft, AReturnedCapsuleIsNoLongerThereToGive)
{
    const QString slip = issue(3);
    ASSERT_FALSE(slip.isEmpty());
    ASSERT_EQ(giveBack(slip, QStringLiteral("1")).toStdString(), "") << "posted";
    ASSERT_EQ(returned(slip).toDouble(), 1);

    auto w = administered();
    ASSERT_TRUE(pick(*w, slip));
    EXPECT_EQ(w->lblMed(6)->text().toStdString(), "2 ");
    EXPECT_EQ(w->lblMed(7)->text().toStdString(), "0 ");
    EXPECT_EQ(give(slip, QStringLiteral("3")).toStdString(), kInvalidDose.toStdString());
    EXPECT_EQ(given(slip).toDouble(), 0);
    EXPECT_EQ(give(slip, QStringLiteral("2")).toStdString(), kDoseSaved.toStdString());
    EXPECT_EQ(given(slip).toDouble(), 2);
    EXPECT_EQ(give(slip, QStringLiteral("1")).toStdString(), kInvalidDose.toStdString());
}

// One step of an order of steps: its kind (each test names its kinds), the
// quantity typed, and the message that answered (for a return, empty when
// it was posted; notListed when the item was no longer offered).
struct Step {
    char kind;
    const char *quantity;
    QString answer;
};
struct StepCase {
    const char *name;
    QList<Step> steps;
};
const QString notListed = QStringLiteral("(not listed)");

// Twenty capsules issued, then doses given (G), unused or going-home
// quantities set (K) and returns posted (R) in several orders: each window
// refuses, with its own message, the entry that would use more than is
// left, so that what was given, kept and returned never passes the twenty,
// and the pharmacy's stock never rises above what it held before the issue.
TEST_F(MedicineLeft, NoOrderOfStepsUsesMoreThanWasIssued)
{
    const StepCase cases[] = {
        {"all given, then going home and a return",
         {{'G', "20", kDoseSaved}, {'K', "10", kKeptAbove + "0"}, {'R', "20", notListed}}},
        {"going home first, then more given than is left",
         {{'K', "10", kKeptSaved}, {'G', "20", kInvalidDose}, {'G', "10", kDoseSaved}, {'R', "1", notListed}}},
        {"all returned, then nothing to give or keep",
         {{'R', "20", QString()}, {'G', "1", kInvalidDose}, {'K', "1", kKeptAbove + "0"}}},
        {"some of each, the return limited to what is left",
         {{'G', "5", kDoseSaved},
          {'K', "5", kKeptSaved},
          {'R', "11", kReturnAbove},
          {'R', "10", QString()},
          {'G', "1", kInvalidDose},
          {'K', "6", kKeptAbove + "5"},
          {'K', "5", kKeptSaved}}},
        {"a return first, then going home and doses",
         {{'R', "5", QString()},
          {'K', "10", kKeptSaved},
          {'G', "6", kInvalidDose},
          {'G', "5", kDoseSaved},
          {'R', "1", notListed}}},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        const db::Decimal before = onHand();
        const QString slip = issue(20);
        ASSERT_FALSE(slip.isEmpty());
        for (const Step &s : c.steps) {
            SCOPED_TRACE(std::string(1, s.kind) + " " + s.quantity);
            const QString quantity = QLatin1String(s.quantity);
            const QString answer = s.kind == 'G'   ? give(slip, quantity)
                                   : s.kind == 'K' ? keep(slip, quantity)
                                                   : giveBack(slip, quantity);
            EXPECT_EQ(answer.toStdString(), s.answer.toStdString());
            EXPECT_LE((given(slip) + kept(slip) + returned(slip)).toDouble(), 20);
            EXPECT_EQ(onHand().toDouble(), (before - db::Decimal(20) + returned(slip)).toDouble());
            EXPECT_LE(onHand().toDouble(), before.toDouble());
        }
    }
}

// The same, while a window is open: one window has its entry typed (and
// accepted as typed) before other steps use the issue up, and saves it
// after them. Each save reads again what is left, so that what was given,
// kept, returned, asked of the pharmacy to be returned and revoked never
// passes the twenty, and the pharmacy's stock never rises above what it
// held before the issue. A revocation takes back only what is left, and
// its confirmation says why when that is less than the line.
//   G give, K keep unused or going home, R return, Q ask the pharmacy to
//   take back (a return request), V revoke the line in Post Charges (its
//   answer: the confirmation or the refusal): saved at once;
//   g, k, r: typed into a window left open; S saves that window.
TEST_F(MedicineLeft, EveryWindowChecksWhatIsLeftWhenItSaves)
{
    const StepCase cases[] = {
        {"a return picked, then all given",
         {{'r', "20", {}}, {'G', "20", kDoseSaved}, {'S', "", returnTakenSince(0)}, {'R', "1", notListed}}},
        {"a return picked, then some going home",
         {{'r', "15", {}}, {'K', "10", kKeptSaved}, {'S', "", returnTakenSince(10)}, {'R', "10", QString()}}},
        {"doses typed, then all returned",
         {{'g', "20", {}}, {'R', "20", QString()}, {'S', "", kChangedSince}, {'G', "1", kInvalidDose}}},
        {"doses typed, then going home",
         {{'g', "15", {}}, {'K', "10", kKeptSaved}, {'S', "", kChangedSince}, {'G', "10", kDoseSaved}}},
        {"going home typed, then doses given",
         {{'k', "10", {}}, {'G', "15", kDoseSaved}, {'S', "", kKeptAbove + "5"}, {'K', "5", kKeptSaved}}},
        {"going home typed, then a return",
         {{'k', "10", {}}, {'R', "15", QString()}, {'S', "", kKeptAbove + "5"}, {'G', "5", kDoseSaved}}},
        {"all asked back of the pharmacy, then nothing to give, keep or return",
         {{'Q', "20", QString()}, {'G', "1", kInvalidDose}, {'K', "1", kKeptAbove + "0"}, {'R', "1", notListed}}},
        {"doses typed, then all asked back",
         {{'g', "5", {}}, {'Q', "20", QString()}, {'S', "", kChangedSince}}},
        {"going home, then more asked back than is left",
         {{'K', "5", kKeptSaved}, {'Q', "16", kReturnAbove}, {'Q', "15", QString()}, {'G', "1", kInvalidDose}}},
        {"doses given, then revoked",
         {{'G', "4", kDoseSaved},
          {'V', "", kRevoke + "\r\nOnly 16 of 20 can be revoked (4 given)."},
          {'V', "", "Can't revoke this charge. Nothing is left of it to take back (16 revoked, 4 given)."},
          {'G', "1", kInvalidDose},
          {'R', "1", notListed}}},
        {"all given, then nothing to revoke",
         {{'G', "20", kDoseSaved}, {'V', "", "Can't revoke this charge. Nothing is left of it to take back (20 given)."}}},
        {"a return, going home and doses, then revoked",
         {{'R', "3", QString()},
          {'K', "5", kKeptSaved},
          {'G', "2", kDoseSaved},
          {'V', "", kRevoke + "\r\nOnly 10 of 20 can be revoked (3 returned, 2 given, 5 kept unused or going home)."},
          {'G', "1", kInvalidDose},
          {'K', "6", kKeptAbove + "5"}}},
        {"asked back and doses given, then revoked",
         {{'Q', "5", QString()},
          {'G', "5", kDoseSaved},
          {'V', "", kRevoke + "\r\nOnly 10 of 20 can be revoked (5 waiting at the pharmacy to be returned, 5 given)."},
          {'G', "1", kInvalidDose}}},
        {"doses typed, then revoked",
         {{'g', "5", {}}, {'V', "", kRevoke}, {'S', "", kChangedSince}}},
        {"doses typed, some given, then revoked",
         {{'g', "5", {}}, {'G', "3", kDoseSaved}, {'V', "", kRevoke + "\r\nOnly 17 of 20 can be revoked (3 given)."},
          {'S', "", kGivenSince}}},
        {"going home typed, then revoked",
         {{'k', "5", {}}, {'V', "", kRevoke}, {'S', "", kKeptAbove + "0"}}},
        {"a return picked, doses given, then revoked",
         {{'r', "5", {}}, {'G', "2", kDoseSaved}, {'V', "", kRevoke + "\r\nOnly 18 of 20 can be revoked (2 given)."},
          {'S', "", returnTakenSince(0)}}},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        const db::Decimal before = onHand();
        const QString slip = issue(20);
        ASSERT_FALSE(slip.isEmpty());
        std::unique_ptr<supplies::frmAdministeredMeds> openMeds;
        std::unique_ptr<returns::frmReturn> openReturn;
        char open = 0;
        QString openQuantity;
        for (const Step &s : c.steps) {
            SCOPED_TRACE(std::string(1, s.kind) + " " + s.quantity);
            const QString quantity = QLatin1String(s.quantity);
            QString answer;
            switch (s.kind) {
            case 'G':
                answer = give(slip, quantity);
                break;
            case 'K':
                answer = keep(slip, quantity);
                break;
            case 'R':
            case 'Q':
                answer = giveBack(slip, quantity, nullptr, s.kind == 'Q');
                break;
            case 'V':
                answer = revoke(slip);
                break;
            case 'g':
            case 'k':
                openMeds = typeInto(slip, quantity, s.kind == 'k');
                ASSERT_TRUE(openMeds);
                break;
            case 'r':
                openReturn = pickReturn(slip, quantity, &answer);
                ASSERT_TRUE(openReturn) << answer.toStdString();
                break;
            default:   // 'S'
                answer = open == 'r' ? postReturn(*openReturn, slip, openQuantity) : saveTyped(*openMeds, open == 'k');
                openMeds.reset();
                openReturn.reset();
                break;
            }
            if (s.kind >= 'a' && s.kind <= 'z') {
                open = s.kind;
                openQuantity = quantity;
            }
            EXPECT_EQ(answer.toStdString(), s.answer.toStdString());
            EXPECT_LE((given(slip) + kept(slip) + returned(slip) + requested(slip) + revoked(slip)).toDouble(), 20);
            EXPECT_EQ(onHand().toDouble(), (before - db::Decimal(20) + returned(slip) + revoked(slip)).toDouble());
            EXPECT_LE((onHand() + requested(slip)).toDouble(), before.toDouble());
        }
    }
}

// The advance-quantity entry turns an amount into its share of what is left
// to give: what goes home or stays unused is not given. Twenty issued, ten
// going home: the whole current amount stands for the other ten.
TEST_F(MedicineLeft, AnAdvanceQuantityIsAShareOfWhatIsLeftToGive)
{
    const QString slip = issue(20);
    ASSERT_EQ(keep(slip, QStringLiteral("10")).toStdString(), kKeptSaved.toStdString());
    auto w = administered();
    ASSERT_TRUE(pick(*w, slip));
    dialogs.queue([](QDialog &d) {
        child<QLineEdit>(d, QStringLiteral("txtUnit"))->setText(QStringLiteral("CAP"));
        child<QLineEdit>(d, QStringLiteral("txtCurrentAmt"))->setText(QStringLiteral("10"));
        child<QLineEdit>(d, QStringLiteral("txtAmtAdministered"))->setText(QStringLiteral("10"));
        dynamic_cast<supplies::frmMedQuantity &>(d).cmdSave_Click();
        return d.result();
    });
    w->cmdAdvQty_Click();
    EXPECT_EQ(child<QLineEdit>(*w, "txtQuantity")->text().toStdString(), "10");
    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    w->cmdOption_Click(0);
    EXPECT_EQ(boxes.last().text.toStdString(), kDoseSaved.toStdString());
    EXPECT_EQ(given(slip).toDouble(), 10);
}

// The return window offers what is left of the slip: the issue less what
// came back, the doses given and what goes home.
TEST_F(MedicineLeft, TheReturnWindowShowsWhatIsLeftToReturn)
{
    const QString slip = issue(20);
    ASSERT_EQ(give(slip, QStringLiteral("4")).toStdString(), kDoseSaved.toStdString());
    ASSERT_EQ(keep(slip, QStringLiteral("3")).toStdString(), kKeptSaved.toStdString());
    ASSERT_EQ(giveBack(slip, QStringLiteral("2")).toStdString(), "") << "posted";
    QString shown;
    EXPECT_EQ(giveBack(slip, QStringLiteral("12"), &shown).toStdString(), kReturnAbove.toStdString());
    EXPECT_EQ(shown.toStdString(), "11");
    EXPECT_EQ(giveBack(slip, QStringLiteral("11")).toStdString(), "") << "posted";
    EXPECT_EQ(returned(slip).toDouble(), 13);
}

// A slip that issued the medicine on two lines (as the pharmacy may): what
// came back of it is taken from the lines that still have capsules, so that
// no line shows fewer posted than it has given.
TEST_F(MedicineLeft, WhatCameBackOfASlipIsTakenFromTheLinesThatStillHaveIt)
{
    const QString slip = QStringLiteral("C777001A");
    for (int quantity : {3, 2})
        wardDb().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, "
                            "HospNum, Amount, UserID, DosageID, RoomID, RevenueID, TransType, PatientType) VALUES "
                            "(?, 'PHMAIN', 'AMOX500', ?, '2026-12-14 08:00:00', '261110', '104220', ?, 'PHARM01', 'TID', "
                            "'310', 'PH', '', 'I')"),
             {slip, quantity, db::Decimal(quantity) * db::Decimal::fromDouble(12.5)});
    ASSERT_EQ(give(slip, QStringLiteral("2"), 1).toStdString(), kDoseSaved.toStdString());
    QString shown;
    ASSERT_EQ(giveBack(slip, QStringLiteral("4"), &shown).toStdString(), kReturnAbove.toStdString());
    EXPECT_EQ(shown.toStdString(), "3");
    ASSERT_EQ(giveBack(slip, QStringLiteral("3")).toStdString(), "") << "posted";

    auto w = administered();
    struct Line {
        const char *posted, *given;
    } lines[] = {{"0 ", "0 "}, {"2 ", "2 "}};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(pick(*w, slip, n));
        EXPECT_EQ(w->lblMed(6)->text().toStdString(), lines[n].posted);
        EXPECT_EQ(w->lblMed(7)->text().toStdString(), lines[n].given);
        EXPECT_EQ(give(slip, QStringLiteral("1"), n).toStdString(), kInvalidDose.toStdString());
    }
}

} // namespace

namespace {

// What the patient had of each issue, as the clinical summary's medications
// (on screen and printed), the medication sheet's "MEDICINES ISSUED" and
// Entry for Administered Medicines show it: the issue less what came back on
// its slip, returned or revoked, and what waits at the pharmacy to come
// back; an issue with nothing left is not listed on the documents, and shows
// nothing posted in the window.
TEST_F(MedicineLeft, TheRecordsListWhatThePatientHad)
{
    struct Case {
        const char *name;
        int returned;   // posted as returned
        int requested;  // asked of the pharmacy to be returned, not yet processed
        int given;      // doses given before the revocation
        bool revoke;    // the line revoked (what is left of it)
        const char *had;   // the quantity listed; none: not listed
    } const cases[] = {
        {"issued", 0, 0, 0, false, "10"},
        {"part returned", 4, 0, 0, false, "6"},
        {"wholly returned", 10, 0, 0, false, nullptr},
        {"revoked", 0, 0, 0, true, nullptr},
        {"revoked after doses", 0, 0, 4, true, "4"},
        {"pending return request", 0, 4, 0, false, "6"},
    };
    QStringList slips;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString slip = issue(10);
        ASSERT_FALSE(slip.isEmpty());
        slips << slip;
        if (c.returned > 0)
            ASSERT_EQ(giveBack(slip, QString::number(c.returned)).toStdString(), "") << "posted";
        if (c.requested > 0)
            ASSERT_EQ(giveBack(slip, QString::number(c.requested), nullptr, true).toStdString(), "") << "asked";
        if (c.given > 0)
            ASSERT_EQ(give(slip, QString::number(c.given)).toStdString(), kDoseSaved.toStdString());
        if (c.revoke)
            ASSERT_TRUE(revoke(slip).startsWith(kRevoke));
    }

    // The clinical summary: the medicine's lines, in the order of issue.
    QStringList summary;
    const db::Recordset rs = chartrecords::confinementResults().GetConfinementResults(QLatin1String(kAdmission),
                                                                                     QStringLiteral("1"));
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.at(r, rs.columnIndex(QStringLiteral("Drug Name"))).toString().trimmed() == QLatin1String("AMOXICILLIN 500MG CAPSULE"))
            summary << db::Recordset::valueToDecimal(rs.at(r, rs.columnIndex(QStringLiteral("Quantity")))).toPlainString();
    }
    // The printed clinical summary: a row's cells come one a line, the
    // date, the medicine, the quantity.
    QStringList printed;
    OpenCrystalReport(reportTemplatePath(QStringLiteral("Clinical_Summary.RPT")),
                      {QLatin1String(kAdmission), QStringLiteral("ADDRESS")});
    ASSERT_TRUE(gReport.isOpen);
    const QStringList medications = report::renderToText(gReport)
                                        .section(QStringLiteral("Medications"), 1)
                                        .section(QStringLiteral("Radiology Results"), 0, 0)
                                        .split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < medications.size(); ++i)
        if (medications[i].trimmed() == QLatin1String("AMOXICILLIN 500MG CAPSULE"))
            printed << medications[i + 1].trimmed();
    // The medication sheet: each issue's row, by its slip.
    OpenCrystalReport(reportTemplatePath(QStringLiteral("Medication_Sheet.rpt")), {QLatin1String(kAdmission)});
    ASSERT_TRUE(gReport.isOpen);
    const QString sheet = report::renderToText(gReport);
    const QString issued = sheet.section(QStringLiteral("MEDICINES ISSUED"), 1).section(QStringLiteral("DOSES GIVEN"), 0, 0);

    QStringList expected;
    auto w = administered();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.had)
            expected << QLatin1String(c.had);
        ASSERT_TRUE(pick(*w, slips[i]));
        EXPECT_EQ(w->lblMed(6)->text().trimmed().toStdString(), c.had ? c.had : "0");
        // What is left of the issue, as the windows that use it up read it.
        const auto left = charges::issueLeft(wardDb(), QLatin1String(kAdmission), slips[i], QStringLiteral("AMOX500"));
        ASSERT_TRUE(left);
        EXPECT_EQ(left->left().toDouble(), c.had ? QString::fromLatin1(c.had).toDouble() - c.given : 0.0);
        // A row's cells come one a line: the slip, the medicine, the
        // dosage, the quantity.
        const QStringList lines = issued.split(QLatin1Char('\n'));
        const qsizetype at = lines.indexOf(slips[i]);
        if (!c.had) {
            EXPECT_EQ(at, -1) << issued.toStdString();
            continue;
        }
        ASSERT_GE(at, 0) << issued.toStdString();
        ASSERT_LT(at + 3, lines.size());
        EXPECT_EQ(lines[at + 3].trimmed().toStdString(), c.had) << issued.toStdString();
    }
    EXPECT_EQ(summary.join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString());
    EXPECT_EQ(printed.join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString());
}

} // namespace
