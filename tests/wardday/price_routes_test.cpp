// One item costs one patient one price on every route that prices it: Post
// Charges, the cash and clinical assessments and the receivable update each
// price a line through their own line entry, as their windows call it, and
// all of them agree for every kind of patient; the pharmacy and supply
// request entries and the transcription tell the pharmacy the price the bill
// will carry.

#include "WardFixture.h"

#include "assessments/AssessmentCore.h"
#include "assessments/CashAssessmentLines.h"
#include "assessments/ClinicalAssessmentLines.h"
#include "charges/ChargeEntry.h"
#include "charges/ChargeLines.h"
#include "orders/frmRequest.h"
#include "orders/frmSectionExams.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "receivables/ReceivableEntry.h"
#include "rules/RateLookups.h"
#include "shell/Settings.h"
#include "supplies/RequestEntry.h"
#include "supplies/Transcription.h"

#include <QLineEdit>
#include <functional>

using testsupport::WardTest;

namespace {

// What a route makes of a line that has no price for the patient.
const char *const kRefused = "refused";

class PriceRoutesTest : public WardTest {
protected:
    // The price the last item pick-list showed on the row picked.
    QString listedPrice;

    void SetUp() override
    {
        WardTest::SetUp();
        assessments::registerClinicalListings();
        // Amounts shown: a line without a price is refused all the same.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 1, isStat = 0"));
        setSwitch(QStringLiteral("EnableNWXHMORate"), QStringLiteral("1"));
        setSwitch(QStringLiteral("NWXAllowInternationalRate"), QStringLiteral("1"));
        // No dosage asked: it has nothing to do with the price.
        setSwitch(QStringLiteral("NWXShowDosagePostMedicines"), QStringLiteral("0"));
        // A supply whose out-patient price differs from its in-patient one.
        exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET SellingPriceOut = 90 WHERE ItemID = '50001'"));
        // The pharmacy's pick-list, as start-up connects it.
        auto list = std::make_unique<charges::clsListDrugs>();
        list->InitConnection(wardDb());
        gOrderDrugList = std::move(list);
    }

    void TearDown() override
    {
        // The pick-lists the exam routes loaded go with the chart they
        // ordered for.
        QStringList all;
        for (const auto &m : orders::frmSectionExams::members())
            all << QLatin1String(m.window);
        orders::frmSectionExams::unload(all);
        gOrderDrugList.reset();
        WardTest::TearDown();
    }

    void exec(const QString &sql, const db::Params &params = {}) { wardDb().execute(sql, params); }
    void setSwitch(const QString &field, const QString &value)
    {
        exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {field});
        exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, ?, '1')"),
             {field, value});
        LoadSettingsFrom(wardDb());
    }

    charges::ChargeContext contextFor(const QString &id, const QString &room)
    {
        charges::ChargeContext c;
        c.header.txtId = id;
        c.header.txtRoom = room;
        c.deptCode = QStringLiteral("NWX");
        c.departments = values(QStringLiteral("SELECT RevenueID FROM STATION..tbNurseChargingDepartments "
                                              "WHERE Status = 'A'"));
        return c;
    }

    // The unit price the route's line entry gives the item on a fresh line
    // (kRefused when the line is refused for want of a price).
    QString enter(charges::LineEntry &entry, ui::CellTable &table, const QString &dept, const QString &code)
    {
        boxes.clear();
        if (entry.departmentStep(1, dept).stopped)
            return QStringLiteral("department refused");
        if (!code.at(0).isDigit() && !values(QStringLiteral("SELECT ItemID FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                                              {code})
                                          .isEmpty())
            testsupport::pickCodeFromCodeList(dialogs, code, &listedPrice);
        const charges::EntryOutcome out = entry.itemStep(1, code);
        if (out.stopped) {
            if (boxes.count() > 0 && boxes.last().text == rules::missingRateMessage()
                && table.cell(1, charges::colUnitPrice).isEmpty())
                return QLatin1String(kRefused);
            return QStringLiteral("stopped: ") + boxes.texts().join(QStringLiteral(" / "));
        }
        if (table.cell(1, charges::colCode).trimmed() != code)
            return QStringLiteral("found ") + table.cell(1, charges::colCode);
        const std::optional<db::Decimal> d = db::Decimal::parse(table.cell(1, charges::colUnitPrice).trimmed());
        return d ? d->toPlainString() : QStringLiteral("(") + table.cell(1, charges::colUnitPrice) + QStringLiteral(")");
    }

    // Each route as its window sets its line entry up for the patient.
    QString postCharges(const charges::ChargeContext &ctx, const QString &dept, const QString &code)
    {
        ui::MemoryTable table(charges::kChargeColumns, 2);
        charges::ChargeEntry entry(table, ctx);
        return enter(entry, table, dept, code);
    }
    QString cashAssessment(const charges::ChargeContext &ctx, const QString &dept, const QString &code)
    {
        ui::MemoryTable table(assessments::kCashColumns);
        assessments::AssessmentLines lines(table, assessments::AssessmentLines::Variant::Cash);
        lines.departments = ctx.departments;
        lines.admissionId = ctx.admissionId();
        lines.roomId = ctx.roomId();
        lines.patientType = ctx.patientType();
        return enter(lines, table, dept, code);
    }
    QString clinicalAssessment(const charges::ChargeContext &ctx, const QString &dept, const QString &code)
    {
        ui::MemoryTable table(assessments::kClinicalColumns);
        assessments::ClinicalAssessmentLines lines(table, ctx);
        lines.askRemarks = [](const QString &, const QString &) { return assessments::ExamRemarks{}; };
        return enter(lines, table, dept, code);
    }
    QString receivableUpdate(const charges::ChargeContext &ctx, const QString &dept, const QString &code)
    {
        ui::MemoryTable table(charges::kChargeColumns, 2);
        receivables::ReceivableEntry entry(table, ctx);
        return enter(entry, table, dept, code);
    }

    // The unit price a request's line entry wrote for the item on a fresh
    // line (its hidden price column, whose copy the amount is).
    static QString requestPrice(const ui::CellTable &table, int priceCol)
    {
        if (table.cell(1, supplies::rcAmount) != table.cell(1, priceCol))
            return QStringLiteral("amount ") + table.cell(1, supplies::rcAmount) + QStringLiteral(" beside price ")
                   + table.cell(1, priceCol);
        const std::optional<db::Decimal> d = db::Decimal::parse(table.cell(1, priceCol).trimmed());
        return d ? d->toPlainString() : QStringLiteral("(") + table.cell(1, priceCol) + QStringLiteral(")");
    }
    // The pharmacy's or the supply room's request entry, the code typed on
    // the first line as the window's grid hands it over (a code of letters
    // is picked from the item list, as the nurse picks it).
    QString itemRequest(bool pharmacy, const QString &admission, const QString &code)
    {
        const supplies::RequestPolicy policy =
            pharmacy ? supplies::RequestPolicy::forPharmacy() : supplies::RequestPolicy::forSupply();
        ui::MemoryTable table(policy.cols);
        supplies::RequestEntry entry(table, policy, [admission] { return admission; });
        boxes.clear();
        testsupport::pickCodeFromCodeList(dialogs, code, &listedPrice);
        if (entry.enter(1, supplies::rcCode, code).stopped)
            return QStringLiteral("stopped: ") + boxes.texts().join(QStringLiteral(" / "));
        return requestPrice(table, policy.priceCol);
    }
    QString transcription(const QString &admission, const QString &code)
    {
        ui::MemoryTable table(supplies::kTranscriptionColumns);
        supplies::TranscriptionEntry entry(table, admission);
        boxes.clear();
        testsupport::pickCodeFromCodeList(dialogs, code, &listedPrice);
        if (entry.enter(1, supplies::rcCode, code).stopped)
            return QStringLiteral("stopped: ") + boxes.texts().join(QStringLiteral(" / "));
        return requestPrice(table, supplies::tcUnitPrice);
    }

    // What an exam route made of the exam just chosen: the amount of the
    // order row it added (of the request entry's line), or kRefused when it
    // refused the exam with the missing-price message before the remarks and
    // added nothing.
    QString examOutcome(const QString &amount, bool added, bool lineTicked)
    {
        const bool remarksAsked = dialogs.shownNames().contains(QStringLiteral("frmRemarks"));
        const bool told = boxes.count() > 0 && boxes.last().text == rules::missingRateMessage()
                          && boxes.last().icon == ui::Icon::Critical && boxes.last().title == QLatin1String("Notification");
        if (told && !added && !remarksAsked && !lineTicked)
            return QLatin1String(kRefused);
        if (added) {
            const std::optional<db::Decimal> d = db::Decimal::parse(amount.trimmed());
            return d ? d->toPlainString() : QStringLiteral("(") + amount + QStringLiteral(")");
        }
        return QStringLiteral("nothing added, ") + (remarksAsked ? QStringLiteral("remarks asked, ") : QString())
               + QStringLiteral("boxes: ") + boxes.texts().join(QStringLiteral(" / "));
    }
    // Each exam route as the nurse takes it, the remarks dialog answered
    // when `remarks` (else left with Esc, should it be asked).
    // The chart's common exam list (the laboratory, x-ray, ultrasound).
    QString chartList(frmFinal &chart, const char *listName, const QString &code, bool remarks)
    {
        if (remarks)
            queueRemarks();
        QListWidgetItem *item = line(list(chart, listName), code);
        tick(item);
        return examOutcome(ordersGrid(chart)->textMatrix(1, 5), !ordersGrid(chart)->textMatrix(1, 2).isEmpty(),
                           ticked(item));
    }
    // A section's pick-list.
    QString pickList(frmFinal &chart, const char *window, const QString &code, bool remarks)
    {
        orders::frmSectionExams *w = orders::frmSectionExams::window(QLatin1String(window), false);
        if (!w)
            return QStringLiteral("pick-list not loaded");
        w->setChart(&chart);
        if (remarks)
            queueRemarks();
        QListWidgetItem *item = line(w->examList(), code);
        tick(item);
        return examOutcome(ordersGrid(chart)->textMatrix(1, 5), !ordersGrid(chart)->textMatrix(1, 2).isEmpty(),
                           ticked(item));
    }
    // The request entry of a section, its code typed on the first line.
    QString requestEntry(frmFinal &chart, const QString &dept, const QString &code, bool remarks)
    {
        QString outcome = QStringLiteral("request entry not shown");
        dialogs.queue([&](QDialog &d) {
            auto *w = qobject_cast<orders::frmRequest *>(&d);
            if (!w)
                return int(QDialog::Rejected);
            if (remarks)
                queueRemarks();
            w->entryBox()->setText(code);
            QTest::keyClick(w->entryBox(), Qt::Key_Return);
            const ui::FlexGrid *g = w->grid();
            outcome = examOutcome(g->textMatrix(1, orders::frmRequest::Amount),
                                  !g->textMatrix(1, orders::frmRequest::Code).isEmpty(), false);
            return int(QDialog::Rejected);
        });
        orders::gSectionWindows.showRequestEntry(chart, QStringLiteral("Request Entry"), dept);
        return outcome;
    }

    // Classifies the admission afresh: isSpecial (-1: no class row), HMO
    // member, international.
    void classify(const QString &id, int isSpecial, bool hmo, bool international)
    {
        exec(QStringLiteral("DELETE FROM STATION..tbNursePatientClass WHERE IDNum = ?"), {id});
        if (isSpecial >= 0)
            exec(QStringLiteral("INSERT INTO STATION..tbNursePatientClass (IDNum, isSpecial, isInternational) "
                                "VALUES (?, ?, ?)"),
                 {id, isSpecial, international ? QStringLiteral("Y") : QStringLiteral("N")});
        exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadPatientClass WHERE IDNum = ?"), {id});
        if (hmo)
            exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadPatientClass (IDNum, Class) VALUES (?, 'P')"), {id});
    }
};

} // namespace

TEST_F(PriceRoutesTest, OneItemHasOnePriceForThePatientOnEveryRoute)
{
    // Catalogue: NWX-NEB A-H 175 200 225 250 275 150 300 180; LB-VENI 50 55
    // 60 65 70 40 75 52; AMOX500 in-patient 12.50, out-patient 11; supply
    // 50001 95 / 90; package 20001P 990 / 880 (its class rates A-E 1500 1650
    // 1800 (none) 2100 are not what it sells at).
    struct Kind {
        const char *name;
        const char *admission;
        const char *room;
        bool classify;  // else as seeded
        int isSpecial;
        bool hmo;
        bool international;
        const char *neb, *veni, *amox, *supply, *package;
    };
    const Kind kinds[] = {
        {"special in a class-D room", "261103", "303", false, 0, false, false, "150", "40", "12.5", "95", "990"},
        {"HMO member in class C", "261116", "315-A", true, 0, true, false, "180", "52", "12.5", "95", "990"},
        {"special HMO member", "261116", "315-A", true, 1, true, false, "180", "52", "12.5", "95", "990"},
        {"international in class C", "261116", "315-A", true, 0, false, true, "247.5", "66", "12.5", "95", "990"},
        {"no class row, class-C room", "261116", "315-A", true, -1, false, false, "175", "50", "12.5", "95", "990"},
        {"special visit", "45002B", "ER-2", false, 0, false, false, "150", "40", "11", "90", "880"},
        {"discharged, not billed, special", "261201", "301", true, 1, false, false, "150", "40", "12.5", "95", "990"},
        {"discharged, not billed, international", "261201", "301", true, 0, false, true, "302.5", "77", "12.5", "95", "990"},
    };
    const struct {
        const char *dept, *code;
        const char *Kind::*expected;
    } items[] = {
        {"NWX", "NWX-NEB", &Kind::neb}, {"LB", "LB-VENI", &Kind::veni}, {"PH", "AMOX500", &Kind::amox},
        {"CS", "50001", &Kind::supply}, {"PH", "20001P", &Kind::package},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        if (k.classify)
            classify(QLatin1String(k.admission), k.isSpecial, k.hmo, k.international);
        const charges::ChargeContext ctx = contextFor(QLatin1String(k.admission), QLatin1String(k.room));
        for (const auto &item : items) {
            const QString dept = QLatin1String(item.dept), code = QLatin1String(item.code);
            const QStringList prices = {postCharges(ctx, dept, code), cashAssessment(ctx, dept, code),
                                        clinicalAssessment(ctx, dept, code), receivableUpdate(ctx, dept, code)};
            const QString expected = QLatin1String(k.*item.expected);
            EXPECT_EQ(prices.join(" / ").toStdString(),
                      QStringList({expected, expected, expected, expected}).join(" / ").toStdString())
                << item.code << ": Post Charges / Cash Assessment / Clinical Assessment / Receivable Update";
        }
    }
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PriceRoutesTest, AnItemCostsAStayOnePriceOnEveryWindowAndItsPickList)
{
    // PARA500 sells at 5 to an in-patient, 4.50 to an out-patient, 6 in a
    // class-D room and 4 on a company's account (the pharmacy's list);
    // CEFTX1G at 360 / 340, 420 in a class-D room; GAUZE44 at 15 / 15, 12 on
    // a company's account (the supply room's list). The request's own
    // checks (stock, formulary, medicines not given, high alert) have
    // nothing to do with the price.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnHand = 0, HighAlert = 0, Bygeneric = 0"));
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ValidateUnusedMedClearance = 0"));
    setSwitch(QStringLiteral("CheckPNF"), QStringLiteral("0"));
    const struct {
        const char *name, *admission, *room;
        // The prices of PARA500, CEFTX1G and GAUZE44 with the hospital's
        // switches off, then on.
        const char *off[3], *on[3];
    } stays[] = {
        {"an emergency-room visit", "45002B", "ER-2", {"4.5", "340", "15"}, {"4.5", "340", "15"}},
        {"an admission in a class-C room", "261116", "315-A", {"5", "360", "15"}, {"5", "360", "15"}},
        {"an admission on a company's account", "261102", "302", {"5", "360", "15"}, {"4", "360", "12"}},
        {"an admission in a class-D room", "261104", "304", {"5", "360", "15"}, {"6", "420", "15"}},
        // The company's price comes before the room class's, where the
        // company's list has the item.
        {"an admission on a company's account in a class-D room", "261109", "309", {"5", "360", "15"},
         {"4", "420", "12"}},
    };
    const struct {
        const char *dept, *code;
    } items[] = {{"PH", "PARA500"}, {"PH", "CEFTX1G"}, {"CS", "GAUZE44"}};
    // Each window as the nurse takes it, for the sections it requests or
    // charges.
    const struct {
        const char *name;
        const char *section;  // "" for every section
        std::function<QString(const charges::ChargeContext &, const char *dept, const QString &code)> price;
    } windows[] = {
        {"Pharmacy Request Entry", "PH",
         [&](const charges::ChargeContext &c, const char *, const QString &code) {
             return itemRequest(true, c.admissionId(), code);
         }},
        {"Central Supply Request Entry", "CS",
         [&](const charges::ChargeContext &c, const char *, const QString &code) {
             return itemRequest(false, c.admissionId(), code);
         }},
        {"Pharmacy Transcription Notes", "PH",
         [&](const charges::ChargeContext &c, const char *, const QString &code) {
             return transcription(c.admissionId(), code);
         }},
        {"Post Charges", "",
         [&](const charges::ChargeContext &c, const char *dept, const QString &code) {
             return postCharges(c, dept, code);
         }},
        {"Cash Assessment", "",
         [&](const charges::ChargeContext &c, const char *dept, const QString &code) {
             return cashAssessment(c, dept, code);
         }},
        {"Clinical Assessment", "",
         [&](const charges::ChargeContext &c, const char *dept, const QString &code) {
             return clinicalAssessment(c, dept, code);
         }},
        {"Receivable Update", "",
         [&](const charges::ChargeContext &c, const char *dept, const QString &code) {
             return receivableUpdate(c, dept, code);
         }},
    };
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "room-class and company prices on" : "room-class and company prices off");
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isCompanyPrice = ?"), {on ? 1 : 0});
        setSwitch(QStringLiteral("InventoryRoomClassRate"), on ? QStringLiteral("1") : QStringLiteral("0"));
        for (const auto &stay : stays) {
            SCOPED_TRACE(stay.name);
            const charges::ChargeContext ctx = contextFor(QLatin1String(stay.admission), QLatin1String(stay.room));
            for (int i = 0; i < 3; ++i) {
                const QString code = QLatin1String(items[i].code);
                const char *expected = on ? stay.on[i] : stay.off[i];
                for (const auto &window : windows) {
                    if (*window.section && qstrcmp(window.section, items[i].dept) != 0)
                        continue;
                    listedPrice.clear();
                    EXPECT_EQ(window.price(ctx, items[i].dept, code).toStdString(), expected)
                        << window.name << ", " << items[i].code;
                    // The pick-list the nurse chose the item from showed that
                    // price.
                    const std::optional<db::Decimal> listed = db::Decimal::parse(listedPrice);
                    EXPECT_EQ((listed ? listed->toPlainString() : QStringLiteral("(%1)").arg(listedPrice)).toStdString(),
                              expected)
                        << window.name << ", " << items[i].code << ": the list";
                }
            }
        }
    }
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PriceRoutesTest, AWindowsOwnPriceRuleIsItsPickListsToo)
{
    // A window's own rule prices the line before the stay's: Post Charges'
    // list cost (an admission of type 9 takes the average cost; one whose
    // type cannot be read is left unpriced) and the HIPTO site's rule of the
    // cash and clinical assessments (a pharmacy line takes the out-patient
    // price). The pick-list the item is chosen from shows the price its line
    // takes, with the room-class and company switches on. PARA500 sells at
    // 5 / 4.50, 6 in a class-D room, 4 on a company's account, average cost
    // 2; GAUZE44 at 15 / 15, 12 on a company's account, average cost 7.
    // CEFTX1G, at 360, 420 in a class-D room, is given here an average cost
    // and an out-patient price of 0: a window's own price is taken as it
    // is, 0 too, where the stay's price of 0 would leave the line unpriced.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isCompanyPrice = 1"));
    exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET AverageCost = 0, SellingPriceOut = 0 "
                        "WHERE ItemID = 'CEFTX1G'"));
    setSwitch(QStringLiteral("InventoryRoomClassRate"), QStringLiteral("1"));
    // 261116 is of admission type 9; 261105 (in a class-D room) has no
    // second record to read a type from.
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '261105'"));
    const struct {
        const char *name;
        bool listCost;
        const char *clientName;
        const char *admission, *room, *dept, *code;
        // The price on Post Charges, Cash Assessment, Clinical Assessment and
        // Receivable Update ("" for none).
        const char *prices[4];
        // The window whose own rule refuses a line of that price (the
        // clinical assessment's of a price of 0), its list showing it.
        const char *refusedOn = nullptr;
    } cases[] = {
        {"list cost, an admission of type 9", true, "", "261116", "315-A", "PH", "PARA500", {"2", "5", "5", "5"}},
        {"list cost, a supply for type 9", true, "", "261116", "315-A", "CS", "GAUZE44", {"7", "15", "15", "15"}},
        {"list cost, another type in a class-D room", true, "", "261104", "304", "PH", "PARA500", {"6", "6", "6", "6"}},
        {"list cost, another type on a company's account", true, "", "261102", "302", "PH", "PARA500",
         {"4", "4", "4", "4"}},
        {"list cost, an admission without its type", true, "", "261105", "305", "PH", "PARA500", {"", "6", "6", "6"}},
        {"HIPTO, a class-D room", false, "HIPTO", "261104", "304", "PH", "PARA500", {"6", "4.5", "4.5", "6"}},
        {"HIPTO, a company's account", false, "HIPTO", "261102", "302", "PH", "PARA500", {"4", "4.5", "4.5", "4"}},
        {"HIPTO, the supply room's line", false, "HIPTO", "261102", "302", "CS", "GAUZE44", {"12", "12", "12", "12"}},
        {"HIPTO and list cost, type 9", true, "HIPTO", "261116", "315-A", "PH", "PARA500", {"2", "4.5", "4.5", "5"}},
        {"the site's code as stored", false, " HIPTO", "261104", "304", "PH", "PARA500", {"6", "6", "6", "6"}},
        {"list cost, type 9, an average cost of 0", true, "", "261116", "315-A", "PH", "CEFTX1G",
         {"0", "360", "360", "360"}},
        {"HIPTO, an out-patient price of 0", false, "HIPTO", "261104", "304", "PH", "CEFTX1G", {"420", "0", "0", "420"},
         "Clinical Assessment"},
    };
    const char *const windows[] = {"Post Charges", "Cash Assessment", "Clinical Assessment", "Receivable Update"};
    // A price as a cell or the list shows it, "" for none.
    const auto shown = [](const QString &text) {
        const std::optional<db::Decimal> d = db::Decimal::parse(text.trimmed());
        return d ? d->toPlainString() : text.trimmed().isEmpty() ? QString() : QStringLiteral("(%1)").arg(text);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isListCost = ?, clientname = ?"),
             {c.listCost ? 1 : 0, QString::fromLatin1(c.clientName)});
        LoadSettingsFrom(wardDb());
        const charges::ChargeContext ctx = contextFor(QLatin1String(c.admission), QLatin1String(c.room));
        const QString dept = QLatin1String(c.dept), code = QLatin1String(c.code);
        for (int w = 0; w < 4; ++w) {
            listedPrice = QStringLiteral("(not listed)");
            QString line;
            switch (w) {
            case 0:
                line = postCharges(ctx, dept, code);
                break;
            case 1:
                line = cashAssessment(ctx, dept, code);
                break;
            case 2:
                line = clinicalAssessment(ctx, dept, code);
                break;
            default:
                line = receivableUpdate(ctx, dept, code);
                break;
            }
            const bool refused = c.refusedOn && QLatin1String(c.refusedOn) == QLatin1String(windows[w]);
            EXPECT_EQ(shown(line == QLatin1String("()") ? QString() : line).toStdString(),
                      refused ? std::string("(") + kRefused + ")" : std::string(c.prices[w]))
                << windows[w] << ": the line";
            EXPECT_EQ(shown(listedPrice).toStdString(), c.prices[w]) << windows[w] << ": the list";
        }
    }
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PriceRoutesTest, AListCostLineCarriesNineTenthsOfOneUnitMore)
{
    // Under the list cost an admission of type 9 (261116) takes PARA500 at
    // its average cost 2, and two of them come to 2 x 2 + 0.9 x 2.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isListCost = 1"));
    LoadSettingsFrom(wardDb());
    ui::MemoryTable table(charges::kChargeColumns, 2);
    const charges::ChargeContext ctx = contextFor(QStringLiteral("261116"), QStringLiteral("315-A"));
    charges::ChargeEntry entry(table, ctx);
    EXPECT_EQ(enter(entry, table, "PH", "PARA500").toStdString(), "2");
    EXPECT_EQ(listedPrice.toStdString(), "2");
    EXPECT_EQ(table.cell(1, charges::colAmount).toStdString(), "3.8");
    ASSERT_FALSE(entry.quantityStep(1, QStringLiteral("2")).stopped);
    EXPECT_EQ(table.cell(1, charges::colAmount).toStdString(), "5.8");
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PriceRoutesTest, TheInternationalTenthComesAfterTheIntensiveCareRate)
{
    setSwitch(QStringLiteral("NWXUseICURatePostCharge"), QStringLiteral("1"));
    setSwitch(QStringLiteral("UseICURatesClinical"), QStringLiteral("1"));
    classify(QStringLiteral("261116"), 0, false, true);
    const charges::ChargeContext ctx = contextFor(QStringLiteral("261116"), QStringLiteral("315-A"));
    // ICU-MON's intensive-care rate is 1500.
    EXPECT_EQ(postCharges(ctx, "IC", "ICU-MON").toStdString(), "1650");
    EXPECT_EQ(clinicalAssessment(ctx, "IC", "ICU-MON").toStdString(), "1650");
    // An item without an intensive-care rate has no price while the rates
    // are on.
    EXPECT_EQ(postCharges(ctx, "NWX", "NWX-NEB").toStdString(), kRefused);
    EXPECT_EQ(clinicalAssessment(ctx, "NWX", "NWX-NEB").toStdString(), kRefused);
}

TEST_F(PriceRoutesTest, EveryExamRouteRefusesAnExamWithoutAPrice)
{
    // 261116, an ordinary patient of his class-C room 315-A. An exam whose
    // class rate is missing or 0 has no price for him: every exam route
    // refuses it with the message the line routes give (the clinical
    // look-up is one of those) before the remarks are asked, where it
    // ordered it with an empty amount (the request entry with 0).
    classify(QStringLiteral("261116"), 0, false, false);
    const struct {
        const char *route;
        const char *catalogue, *codeColumn, *code;
        const char *price;  // its class-C rate
        std::function<QString(frmFinal &, bool remarks)> order;
    } routes[] = {
        {"the chart's laboratory list", "BUILD_FILE..tbCoLabExam", "LabexamID", "CBC", "420",
         [this](frmFinal &c, bool r) { return chartList(c, "lstListLaboratory", "CBC", r); }},
        {"the chart's x-ray list", "BUILD_FILE..tbCoXrayExam", "XrayexamID", "XR001", "520",
         [this](frmFinal &c, bool r) { return chartList(c, "lstListXray", "XR001", r); }},
        {"the chart's ultrasound list", "BUILD_FILE..tbCoUltraExam", "UltraexamID", "US002", "2700",
         [this](frmFinal &c, bool r) { return chartList(c, "lstListUltra", "US002", r); }},
        {"the CT scan pick-list", "BUILD_FILE..tbCoCTExam", "CtExamID", "CT01", "6100",
         [this](frmFinal &c, bool r) { return pickList(c, "frmCTfile", "CT01", r); }},
        {"the heart station pick-list", "BUILD_FILE..tbCoHSExam", "HSExamID", "ECG", "440",
         [this](frmFinal &c, bool r) { return pickList(c, "frmHeart", "ECG", r); }},
        {"the laboratory request entry", "BUILD_FILE..tbCoLabExam", "LabexamID", "CBC", "420",
         [this](frmFinal &c, bool r) { return requestEntry(c, "LB", "CBC", r); }},
        {"the x-ray request entry", "BUILD_FILE..tbCoXrayExam", "XrayexamID", "XR001", "520",
         [this](frmFinal &c, bool r) { return requestEntry(c, "XR", "XR001", r); }},
        {"the clinical look-up", "BUILD_FILE..tbCoLabExam", "LabexamID", "CBC", "420",
         [this](frmFinal &, bool) {
             return clinicalAssessment(contextFor(QStringLiteral("261116"), QStringLiteral("315-A")), "LB", "CBC");
         }},
    };
    for (const auto &r : routes) {
        SCOPED_TRACE(r.route);
        const QString catalogue = QLatin1String(r.catalogue), codeColumn = QLatin1String(r.codeColumn);
        const QString setRate = QStringLiteral("UPDATE %1 SET RateC = ? WHERE %2 = ?").arg(catalogue, codeColumn);
        const QString code = QLatin1String(r.code);
        const db::Recordset before =
            wardDb().open(QStringLiteral("SELECT RateC FROM %1 WHERE %2 = ?").arg(catalogue, codeColumn), {code});
        ASSERT_FALSE(before.eof());
        const db::Param rate =
            before.isNull(QStringLiteral("RateC")) ? db::Param(db::Null) : db::Param(before.number(QStringLiteral("RateC")));
        closeWindows();
        frmFinal *chart = patientChart(QStringLiteral("104226"), QStringLiteral("261116"));
        ASSERT_NE(chart, nullptr);
        orders::OrderEntry &entry = orders::OrderEntry::of(*chart);
        const auto fresh = [&] {
            entry.Initialize();
            boxes.clear();
            dialogs.clear();
        };

        // Priced, the route takes the exam at its class rate.
        fresh();
        EXPECT_EQ(r.order(*chart, true).toStdString(), r.price);
        for (const db::Param &blank : {db::Param(db::Null), db::Param(0)}) {
            SCOPED_TRACE(blank.isNull() ? "rate missing" : "rate 0");
            exec(setRate, {blank, code});
            fresh();
            EXPECT_EQ(r.order(*chart, false).toStdString(), kRefused);
        }
        exec(setRate, {rate, code});
        entry.Initialize();
        EXPECT_EQ(dialogs.pending(), 0);
    }
}
