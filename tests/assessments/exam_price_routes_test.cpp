// One exam costs one patient one price, whichever window the nurse orders or
// assesses it through: the chart's common exam lists, a section's pick-list,
// the request entry and the clinical assessment's look-up.

#include "../orders/OrdersFixture.h"

#include "assessments/AssessmentCore.h"
#include "assessments/ClinicalAssessmentLines.h"
#include "charges/ChargeLines.h"
#include "orders/frmRequest.h"
#include "orders/frmSectionExams.h"
#include "platform/ui/EntryGrid.h"
#include "shell/Settings.h"

#include <QLineEdit>
#include <functional>

using orders::frmRequest;
using orders::frmSectionExams;
using testsupport::OrdersTest;

namespace {

class ExamPriceRoutesTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        assessments::registerClinicalListings();
    }
    void TearDown() override
    {
        QStringList all;
        for (const auto &m : frmSectionExams::members())
            all << QLatin1String(m.window);
        frmSectionExams::unload(all);
        OrdersTest::TearDown();
    }

    void exec(const QString &sql, const db::Params &params = {}) { wardDb().execute(sql, params); }
    void setHmoRate(bool on)
    {
        exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'EnableNWXHMORate'"));
        exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES ('EnableNWXHMORate', ?, '1')"),
             {on ? QStringLiteral("1") : QStringLiteral("0")});
        LoadSettingsFrom(wardDb());
    }

    // The price of the first order row after a common list's line is ticked.
    QString fromChartList(frmFinal &chart, const char *listName, const QString &code)
    {
        order(chart, listName, code);
        return ordersGrid(chart)->textMatrix(1, 5);
    }
    // The price of the first order row after a pick-list's exam is ticked.
    QString fromPickList(frmFinal &chart, const char *window, const QString &code)
    {
        frmSectionExams *w = frmSectionExams::window(QLatin1String(window), false);
        if (!w) {
            ADD_FAILURE() << window << " not loaded";
            return {};
        }
        w->setChart(&chart);
        queueRemarks();
        tick(line(w->examList(), code));
        return ordersGrid(chart)->textMatrix(1, 5);
    }
    // The amount of the request entry's first line after its code is typed.
    QString fromRequestEntry(frmFinal &chart, const QString &dept, const QString &code)
    {
        QString amount;
        dialogs.queue([&](QDialog &d) {
            auto *w = qobject_cast<frmRequest *>(&d);
            EXPECT_NE(w, nullptr);
            if (w) {
                queueRemarks();
                w->entryBox()->setText(code);
                QTest::keyClick(w->entryBox(), Qt::Key_Return);
                amount = w->grid()->textMatrix(1, 4);
            }
            return int(QDialog::Rejected);
        });
        orders::gSectionWindows.showRequestEntry(chart, QStringLiteral("Request Entry"), dept);
        EXPECT_EQ(dialogs.pending(), 0);
        return amount;
    }
    // The unit price of a clinical assessment line of the department.
    QString fromClinicalLookUp(const QString &admission, const QString &hospitalNumber, const QString &room,
                               const QString &dept, const QString &code)
    {
        charges::ChargeContext ctx;
        ctx.header.txtId = admission;
        ctx.header.txtPno = hospitalNumber;
        ctx.header.txtRoom = room;
        ctx.deptCode = QStringLiteral("NWX");
        ctx.departments = {"CT", "HS", "LB", "NU", "PA", "PT", "US", "XR"};
        ui::MemoryTable table(assessments::kClinicalColumns);
        assessments::ClinicalAssessmentLines lines(table, ctx);
        lines.askRemarks = [](const QString &, const QString &) { return assessments::ExamRemarks{}; };
        if (dept == QLatin1String("XR"))
            boxes.queue(ui::Answer::No); // no portable machine
        const charges::EntryOutcome d = lines.departmentStep(1, dept);
        EXPECT_FALSE(d.stopped);
        const charges::EntryOutcome c = lines.codeStep(1, code);
        EXPECT_FALSE(c.stopped) << boxes.texts().join(" / ").toStdString();
        return table.cell(1, assessments::acUnitPrice);
    }
};

// Prices compared as numbers: a pick-list writes its own leading blank.
QString price(const QString &text)
{
    const std::optional<db::Decimal> d = db::Decimal::parse(text.trimmed());
    return d ? d->toPlainString() : QStringLiteral("(") + text + QStringLiteral(")");
}

} // namespace

TEST_F(ExamPriceRoutesTest, OneExamHasOnePriceForThePatientWhateverTheRoute)
{
    // Catalogue prices, classes A to H:
    //   XR001 450 480 520 560 600 400 650 500;  CBC 350 380 420 450 500 300 550 400;
    //   US002 2500 2600 2700 2800 2900 2300 3000 2650;  CT01 5500 5800 6100 6400 6700 5000 7000 6000.
    struct Case {
        const char *kind;
        const char *admission;
        const char *hospitalNumber;
        const char *room;
        // For 261116 (room 315-A, class C): isSpecial (-1: the ward does not
        // classify the patient), HMO member, international.
        bool rewrite;
        int isSpecial;
        bool hmo;
        bool international;
        bool hmoRate; // EnableNWXHMORate
        const char *xr001, *cbc, *us002, *ct01;
    };
    const Case cases[] = {
        {"by the room's class", "261116", "104226", "315-A", true, 0, false, false, true, "520", "420", "2700", "6100"},
        {"not classified", "261116", "104226", "315-A", true, -1, false, false, true, "450", "350", "2500", "5500"},
        {"special", "261116", "104226", "315-A", true, 1, false, false, true, "400", "300", "2300", "5000"},
        {"HMO, rate on", "261116", "104226", "315-A", true, 0, true, false, true, "500", "400", "2650", "6000"},
        {"HMO, rate off", "261116", "104226", "315-A", true, 0, true, false, false, "520", "420", "2700", "6100"},
        // The HMO's rates stand for a special patient too, as in Post Charges.
        {"special HMO", "261116", "104226", "315-A", true, 1, true, false, true, "500", "400", "2650", "6000"},
        {"special HMO, rate off", "261116", "104226", "315-A", true, 1, true, false, false, "400", "300", "2300",
         "5000"},
        {"international", "261116", "104226", "315-A", true, 0, false, true, true, "572", "462", "2970", "6710"},
        {"international HMO", "261116", "104226", "315-A", true, 0, true, true, true, "550", "440", "2915", "6600"},
        {"international HMO, rate off", "261116", "104226", "315-A", true, 0, true, true, false, "572", "462", "2970",
         "6710"},
        // The ward as seeded: an international HMO member in a class-E room,
        // and a special patient in a class-D room.
        {"seeded HMO", "261101", "104211", "301", false, 0, false, false, true, "550", "440", "2915", "6600"},
        {"seeded special", "261103", "104213", "303", false, 0, false, false, true, "400", "300", "2300", "5000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        setHmoRate(c.hmoRate);
        if (c.rewrite) {
            const QString id = QLatin1String(c.admission);
            exec(QStringLiteral("DELETE FROM STATION..tbNursePatientClass WHERE IDNum = ?"), {id});
            if (c.isSpecial >= 0)
                exec(QStringLiteral("INSERT INTO STATION..tbNursePatientClass (IDNum, isSpecial, isInternational) "
                                    "VALUES (?, ?, ?)"),
                     {id, c.isSpecial, c.international ? QStringLiteral("Y") : QStringLiteral("N")});
            exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadPatientClass WHERE IDNum = ?"), {id});
            if (c.hmo)
                exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadPatientClass (IDNum, Class) VALUES (?, 'P')"),
                     {id});
        }
        // The laboratory on account, so that its list takes the order.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 1 WHERE IDNum = ?"),
             {QString::fromLatin1(c.admission)});
        closeWindows();
        frmFinal *chart = patientChart(QLatin1String(c.hospitalNumber), QLatin1String(c.admission));
        ASSERT_NE(chart, nullptr);
        orders::OrderEntry &entry = orders::OrderEntry::of(*chart);
        // Each route starts from an empty order grid.
        const auto route = [&](const std::function<QString()> &priced) {
            entry.Initialize();
            const QString p = priced();
            EXPECT_EQ(dialogs.pending(), 0) << "refused: " << boxes.texts().join(" / ").toStdString();
            entry.Initialize();
            return price(p);
        };
        const QString id = QLatin1String(c.admission), pno = QLatin1String(c.hospitalNumber), room = QLatin1String(c.room);
        // The seeded 261101 had a CBC processed this morning: the order routes
        // ask whether to repeat it, and the nurse does.
        const auto repeatDoneToday = [this](const QString &admission) {
            if (admission == QLatin1String("261101"))
                boxes.queue(ui::Answer::Yes);
        };
        const struct {
            const char *code;
            const char *expected;
            QStringList prices;
        } exams[] = {
            {"XR001", c.xr001,
             {route([&] { return fromChartList(*chart, "lstListXray", "XR001"); }),
              route([&] { return fromRequestEntry(*chart, "XR", "XR001"); }),
              route([&] { return fromClinicalLookUp(id, pno, room, "XR", "XR001"); })}},
            {"CBC", c.cbc,
             {route([&] { repeatDoneToday(id); return fromChartList(*chart, "lstListLaboratory", "CBC"); }),
              route([&] { repeatDoneToday(id); return fromRequestEntry(*chart, "LB", "CBC"); }),
              route([&] { return fromClinicalLookUp(id, pno, room, "LB", "CBC"); })}},
            {"US002", c.us002,
             {route([&] { return fromChartList(*chart, "lstListUltra", "US002"); }),
              route([&] { return fromRequestEntry(*chart, "US", "US002"); }),
              route([&] { return fromClinicalLookUp(id, pno, room, "US", "US002"); })}},
            {"CT01", c.ct01,
             {route([&] { return fromPickList(*chart, "frmCTfile", "CT01"); }),
              route([&] { return fromClinicalLookUp(id, pno, room, "CT", "CT01"); })}},
        };
        for (const auto &e : exams) {
            QStringList expected;
            for (int i = 0; i < e.prices.size(); ++i)
                expected << QLatin1String(e.expected);
            EXPECT_EQ(e.prices.join(" / ").toStdString(), expected.join(" / ").toStdString())
                << e.code << ": the chart's list or the pick-list / the request entry / the clinical look-up";
        }
    }
    EXPECT_EQ(boxes.unexpected(), 0) << boxes.texts().join(" / ").toStdString();
}
