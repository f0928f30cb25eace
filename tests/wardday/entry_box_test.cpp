#include "WardFixture.h"

#include "assessments/ClinicalAssessmentLines.h"
#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmCashAssessment.h"
#include "charges/ChargeLines.h"
#include "charges/EntryBox.h"
#include "charges/frmCharge.h"
#include "patients/PatientContext.h"
#include "platform/ui/EntryGrid.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::child;
using testsupport::WardTest;

namespace {

// The four windows that enter charge lines through the box laid over the
// entry grid, each shown as the nurse sees it, typed into with the keys and
// clicked with the mouse.
class EntryBoxTest : public WardTest {
protected:
    enum class Window { Charges, CashAssessment, ClinicalAssessment, Receivable };

    // One opened window: its grid, the line it takes and where its save
    // writes that line.
    struct Opened {
        QWidget *window = nullptr;
        ui::EntryGrid *grid = nullptr;
        QString dept, code, zeroCode;
        QString table, admission;
        std::function<void()> save;
    };

    void SetUp() override
    {
        WardTest::SetUp();
        // Amounts hidden, so that a line priced 0 is refused in every window;
        // no Stat question and no slip to answer.
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 0, isStat = 0, "
                                        "IsPrintChargeSlip = 0"));
        // A service and an examination without a price for any class.
        wardDb().execute(QStringLiteral(
            "INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose, "
            "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) "
            "VALUES ('NWX-ZERO', 'NO PRICE SERVICE', 'NWX', '0', 0, 0, 0, 0, 0, 0, 0, 0, 'A')"));
        wardDb().execute(QStringLiteral(
            "INSERT INTO BUILD_FILE..tbCoCTExam (CtExamID, CtExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, "
            "RateH, Status) VALUES ('CT-ZERO', 'NO PRICE EXAM', 0, 0, 0, 0, 0, 0, 0, 0, 'A')"));
        LoadSettingsFrom(wardDb());
    }
    void TearDown() override
    {
        closeOpened();
        WardTest::TearDown();
    }

    void closeOpened()
    {
        delete m_opened.window;
        m_opened = {};
        QApplication::processEvents();
    }

    Opened &open(Window which)
    {
        closeOpened();
        Opened o;
        o.dept = QStringLiteral("NWX");
        o.code = QStringLiteral("NWX-NEB");
        o.zeroCode = QStringLiteral("NWX-ZERO");
        switch (which) {
        case Window::Charges: {
            signIn(QStringLiteral("SNURSE"));
            frmFinal *chart = openChart(QStringLiteral("104243"), QStringLiteral("261133"));
            chart->sideButton(frmFinal::btnPostCharges)->click();
            QApplication::processEvents();
            for (frmCharge *w : frmCharge::openWindows())
                if (w->context().admissionId() == QLatin1String("261133"))
                    o.window = w;
            o.table = QStringLiteral("BILLING..tbBillDailyBill");
            o.admission = QStringLiteral("261133");
            o.save = [this, w = o.window] {
                boxes.queue(ui::Answer::Yes);
                queueSignIn();
                child<QPushButton>(*w, "Command1_0")->click();
            };
            break;
        }
        case Window::CashAssessment: {
            signIn(QStringLiteral("CNURSE"));
            frmFinal *chart = openChart(QStringLiteral("104213"), QStringLiteral("261103"));
            chart->cmdNextPatient_Click(frmFinal::btnCashAssessment);
            frmCashAssessment *w = frmCashAssessment::instance();
            o.window = w;
            o.table = QStringLiteral("BILLING..tbCashAssessment");
            o.admission = QStringLiteral("261103");
            o.save = [this, w] {
                boxes.queue(ui::Answer::Yes);
                queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
                w->Command1_Click(0);
            };
            break;
        }
        case Window::ClinicalAssessment: {
            signIn(QStringLiteral("SNURSE"));
            patients::ChartLaunch launch;
            launch.windowName = QStringLiteral("frmAssessmentClinical");
            launch.header.txtId = QStringLiteral("261130");
            launch.header.txtPno = QStringLiteral("104240");
            launch.header.txtRoom = QStringLiteral("317-B");
            launch.header.txtPatient = QStringLiteral("PATIENT 261130");
            const db::Recordset rs = wardDb().callProcedure(
                QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment"), {QStringLiteral("261130"), 0});
            for (int r = 0; r < rs.recordCount(); ++r)
                launch.departments.append({rs.at(r, 0).toString(), rs.at(r, 1).toString()});
            auto *w = new frmAssessmentClinical(launch, ChartPatientContext());
            w->lines().askRemarks = [](const QString &, const QString &) { return assessments::ExamRemarks{}; };
            o.window = w;
            o.dept = QStringLiteral("CT");
            o.code = QStringLiteral("CT01");
            o.zeroCode = QStringLiteral("CT-ZERO");
            o.table = QStringLiteral("BILLING..tbCashAssessment");
            o.admission = QStringLiteral("261130");
            o.save = [this, w] {
                queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
                w->Command1_Click(0);
            };
            break;
        }
        case Window::Receivable: {
            // Late charges are entered by the supervisor, for a patient
            // discharged last month.
            signIn(QStringLiteral("ADMIN"));
            auto *w = new frmRecievable;
            dialogs.queue([](QDialog &d) {
                auto *search = dynamic_cast<frmSearchRecievable *>(&d);
                if (!search)
                    return int(QDialog::Rejected);
                for (int i = 0; i < 3; ++i)
                    child<QLineEdit>(d, QStringLiteral("txtSearch_%1").arg(i))
                        ->setText(i == 2 ? QStringLiteral("261207") : QString());
                search->SearchPatients();
                auto *list = child<ui::FlexGrid>(d, "MSHFlexList");
                for (int r = 1; r < list->rows(); ++r)
                    if (list->textMatrix(r, 2) == QLatin1String("261207"))
                        list->setRow(r);
                search->pick();
                return int(QDialog::Accepted);
            });
            w->Command1_Click(3);
            o.window = w;
            o.table = QStringLiteral("BILLING..tbBillDailyBill");
            o.admission = QStringLiteral("261207");
            o.save = [this, w] {
                boxes.queue(ui::Answer::Yes);
                queueSignIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
                w->Command1_Click(0);
            };
            break;
        }
        }
        if (o.window) {
            o.grid = dynamic_cast<charges::EntryWindowParts *>(o.window)->entryGrid();
            o.window->show();
            o.window->activateWindow();
            QApplication::processEvents();
        }
        m_opened = o;
        return m_opened;
    }

    // Keys typed into the box, then Enter.
    static void type(const Opened &o, const QString &text)
    {
        QLineEdit *box = o.grid->editor();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A click where the cell is on the screen: on the box when the box lies
    // there, else on the grid.
    static void click(const Opened &o, int row, int col)
    {
        const QPoint at = o.grid->visualRect(o.grid->model()->index(row - 1, col)).center();
        QWidget *onTop = o.grid->viewport()->childAt(at);
        if (onTop)
            QTest::mouseClick(onTop, Qt::LeftButton, {}, onTop->mapFrom(o.grid->viewport(), at));
        else
            QTest::mouseClick(o.grid->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    int savedLines(const Opened &o, int quantity, const db::Decimal &amount)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + o.table
                          + QStringLiteral(" WHERE IDNum = ? AND ItemID = ? AND Quantity = ? AND Amount = ?"),
                      {o.admission, o.code, quantity, amount});
    }

    // The rows of a table for the admission, each as its columns' texts
    // joined by "|" (table and columns are this test's own names).
    QStringList rowsOf(const QString &table, const QString &columns, const QString &admission)
    {
        const db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE IDNum = ?"),
            {admission});
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns.count(QLatin1Char(',')) + 1; ++c)
                cells << rs.at(r, c).toString().trimmed();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The rows of `after` that `before` did not hold.
    static QStringList added(const QStringList &before, QStringList after)
    {
        for (const QString &row : before)
            after.removeOne(row);
        after.sort();
        return after;
    }

private:
    Opened m_opened;
};

} // namespace

// After each refusal a click on the refused cell, straight or after another
// cell, puts the box there with the cell's text all selected and the focus
// in it: what the nurse types next replaces it, and the line, its amount and
// the saved row hold what she typed last.
TEST_F(EntryBoxTest, AfterARefusalAClickOpensTheBoxOnTheCellAndTypingReplacesItsText)
{
    enum class Refusal { Department, ZeroPrice, QuantityZero, QuantityHalf };
    const struct {
        Window window;
        const char *name;
    } windows[] = {{Window::Charges, "Post Charges"},
                   {Window::CashAssessment, "Cash Assessment"},
                   {Window::ClinicalAssessment, "Clinical Assessment"},
                   {Window::Receivable, "Receivable Update"}};
    const struct {
        Refusal refusal;
        const char *name;
    } refusals[] = {{Refusal::Department, "department"},
                    {Refusal::ZeroPrice, "zero price"},
                    {Refusal::QuantityZero, "quantity 0"},
                    {Refusal::QuantityHalf, "quantity 1/2"}};
    int quantity = 1;
    for (const auto &w : windows) {
        for (const auto &r : refusals) {
            for (const bool sameCell : {true, false}) {
                ++quantity;
                SCOPED_TRACE(std::string(w.name) + ", " + r.name + (sameCell ? ", the same cell" : ", another cell first"));
                const Opened &o = open(w.window);
                ASSERT_NE(o.window, nullptr) << boxes.texts().join(" / ").toStdString() << " | "
                                             << dialogs.shownNames().join(" / ").toStdString();
                QLineEdit *box = o.grid->editor();
                ASSERT_TRUE(box->isVisible());
                boxes.clear();
                int refusedCol = charges::colDept;
                switch (r.refusal) {
                case Refusal::Department:
                    type(o, QStringLiteral("ZZ"));
                    break;
                case Refusal::ZeroPrice:
                    type(o, o.dept);
                    type(o, o.zeroCode);
                    break;
                case Refusal::QuantityZero:
                case Refusal::QuantityHalf:
                    type(o, o.dept);
                    type(o, o.code);
                    ASSERT_EQ(o.grid->col(), int(charges::colQuantity)) << boxes.texts().join(" / ").toStdString();
                    type(o, r.refusal == Refusal::QuantityZero ? QStringLiteral("0") : QStringLiteral("1/2"));
                    refusedCol = charges::colQuantity;
                    break;
                }
                // The refusal (after the question whether to repeat an item
                // posted today, where the window asks it).
                ASSERT_GE(boxes.count(), 1);
                // The department of a refused code is the old one where the
                // window gives it back.
                if (r.refusal == Refusal::Department && w.window != Window::Charges && w.window != Window::Receivable)
                    EXPECT_EQ(o.grid->textMatrix(1, charges::colDept), "");
                // A refused department keeps the box where it is, with the
                // focus.
                if (r.refusal == Refusal::Department) {
                    EXPECT_TRUE(box->isVisible());
                    EXPECT_EQ(o.window->focusWidget(), box);
                }

                if (!sameCell)
                    click(o, 1, refusedCol == charges::colDept ? int(charges::colCode) : int(charges::colDept));
                click(o, 1, refusedCol);
                EXPECT_EQ(o.grid->row(), 1);
                EXPECT_EQ(o.grid->col(), refusedCol);
                EXPECT_TRUE(box->isVisible()) << "a click on the cell lays the box over it";
                if (!box->isVisible())
                    continue;
                EXPECT_EQ(box->text(), o.grid->textMatrix(1, refusedCol));
                EXPECT_EQ(box->selectedText(), box->text()) << "all of the cell's text selected";
                EXPECT_EQ(o.window->focusWidget(), box);

                const QString typed = QString::number(quantity);
                if (refusedCol == charges::colDept) {
                    type(o, o.dept);
                    type(o, o.code);
                }
                type(o, typed);
                EXPECT_EQ(o.grid->textMatrix(1, charges::colDept), o.dept);
                EXPECT_EQ(o.grid->textMatrix(1, charges::colCode), o.code);
                EXPECT_EQ(o.grid->textMatrix(1, charges::colQuantity), typed);
                const auto number = [&o](int col) {
                    return db::Decimal::parse(o.grid->textMatrix(1, col).trimmed()).value_or(db::Decimal());
                };
                const db::Decimal unit = number(charges::colUnitPrice);
                EXPECT_GT(unit, db::Decimal());
                const db::Decimal amount = unit * db::Decimal(quantity);
                EXPECT_EQ(number(charges::colAmount).toPlainString(), amount.toPlainString());
                o.save();
                EXPECT_EQ(savedLines(o, quantity, amount), 1) << boxes.texts().join(" / ").toStdString();
            }
        }
    }
}

// A line typed as one item and, before the save, typed over as another is
// written as the grid shows it: the bill or assessment line under the
// department and code shown, and the stock-card issue (with its stock
// location) only of a supply shown, never of the item typed first, also
// after that first line was refused.
TEST_F(EntryBoxTest, ALineTypedOverIsWrittenAsTheGridShowsIt)
{
    struct Line {
        const char *dept;
        const char *code;
        const char *quantity;
        bool picked;  // found through the item pick-list
        bool supply;  // a stock item of the supply room
    };
    struct Case {
        const char *name;
        Line first;
        Line over;
        bool firstRefused;
    };
    const Line supply{"CS", "50001", "3", false, true};
    const Line otherSupply{"CS", "GAUZE44", "2", true, true};
    const Line service{"NWX", "NWX-NEB", "2", false, false};
    const Line tooManySupplies{"CS", "50001", "99999", false, true};
    const QList<Case> stockCases{{"supply, then a service", supply, service, false},
                                 {"service, then a supply", service, supply, false},
                                 {"supply, then another supply", supply, otherSupply, false},
                                 {"refused supply, then a service", tooManySupplies, service, true}};
    // The clinical sections keep no stock: their exams and services.
    const Line labExam{"LB", "CBC", "1", false, false};
    const Line labService{"LB", "LB-VENI", "1", false, false};
    const Line ctExam{"CT", "CT01", "2", false, false};
    const Line tooManyLabExams{"LB", "CBC", "2", false, false};
    const QList<Case> clinicalCases{{"exam, then a service", labExam, labService, false},
                                    {"service, then an exam", labService, ctExam, false},
                                    {"exam, then another exam", ctExam, labExam, false},
                                    {"refused exam, then another exam", tooManyLabExams, ctExam, true}};
    const struct {
        Window window;
        const char *name;
        bool postsStock;
    } windows[] = {{Window::Charges, "Post Charges", true},
                   {Window::Receivable, "Receivable Update", true},
                   {Window::CashAssessment, "Cash Assessment", false},
                   {Window::ClinicalAssessment, "Clinical Assessment", false}};
    const QString stockCard = QStringLiteral("INVENTORY..tbInvStockcard");
    const QString stockColumns = QStringLiteral("ItemID, LocationID, Quantity");
    for (const auto &w : windows) {
        const bool clinical = w.window == Window::ClinicalAssessment;
        for (const Case &c : clinical ? clinicalCases : stockCases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.name);
            const Opened &o = open(w.window);
            ASSERT_NE(o.window, nullptr);
            if (auto *form = dynamic_cast<frmAssessmentClinical *>(o.window)) {
                // Each exam brings remarks and a specimen of its own.
                form->lines().askRemarks = [](const QString &exam, const QString &) {
                    return assessments::ExamRemarks{exam.left(3), QStringLiteral("FOR ") + exam};
                };
            }
            const QString billColumns = w.postsStock ? QStringLiteral("RevenueID, ItemID, Quantity")
                                                     : QStringLiteral("RevenueID, ItemID, Quantity, Remarks, SpecimenID");
            const QStringList billBefore = rowsOf(o.table, billColumns, o.admission);
            const QStringList stockBefore = rowsOf(stockCard, stockColumns, o.admission);
            boxes.clear();
            const auto typeLine = [&](const Line &line) {
                type(o, QString::fromLatin1(line.dept));
                if (line.picked)
                    testsupport::pickFromCodeList(dialogs, 1);
                type(o, QString::fromLatin1(line.code));
                type(o, QString::fromLatin1(line.quantity));
            };
            typeLine(c.first);
            ASSERT_EQ(o.grid->textMatrix(1, charges::colCode), QString::fromLatin1(c.first.code))
                << boxes.texts().join(" / ").toStdString();
            if (c.firstRefused)
                EXPECT_NE(o.grid->textMatrix(1, charges::colQuantity), QString::fromLatin1(c.first.quantity));
            else
                EXPECT_TRUE(charges::CompleteRow(ui::GridCells(*o.grid), 1)) << boxes.texts().join(" / ").toStdString();
            // Back to the line's department, typed over with the other item
            // (a window that asks before it empties the line is answered Yes).
            click(o, 1, charges::colDept);
            ASSERT_EQ(o.grid->col(), int(charges::colDept));
            typeLine(c.over);
            EXPECT_EQ(o.grid->textMatrix(1, charges::colDept), QString::fromLatin1(c.over.dept));
            EXPECT_EQ(o.grid->textMatrix(1, charges::colCode), QString::fromLatin1(c.over.code));
            EXPECT_EQ(o.grid->textMatrix(1, charges::colQuantity), QString::fromLatin1(c.over.quantity));
            EXPECT_EQ(o.grid->textMatrix(1, charges::colLocation),
                      c.over.supply ? QStringLiteral("CSR") : QString());
            ASSERT_TRUE(charges::CompleteRow(ui::GridCells(*o.grid), 1)) << boxes.texts().join(" / ").toStdString();

            o.save();
            // The bill line: under the department shown (a supply's issue
            // bills under the supply room).
            QString billed = QString::fromLatin1(c.over.dept) + QLatin1Char('|') + QString::fromLatin1(c.over.code)
                             + QLatin1Char('|') + QString::fromLatin1(c.over.quantity);
            if (!w.postsStock && clinical)
                billed += QStringLiteral("|FOR ") + QString::fromLatin1(c.over.code) + QLatin1Char('|')
                          + QString::fromLatin1(c.over.code).left(3);
            else if (!w.postsStock)
                billed += QStringLiteral("||");
            EXPECT_EQ(added(billBefore, rowsOf(o.table, billColumns, o.admission)), QStringList{billed})
                << boxes.texts().join(" / ").toStdString();
            // The stock card: the supply shown from its own room, nothing for
            // a service or an exam.
            QStringList issued;
            if (w.postsStock && c.over.supply)
                issued << QString::fromLatin1(c.over.code) + QStringLiteral("|CSR|") + QString::fromLatin1(c.over.quantity);
            EXPECT_EQ(added(stockBefore, rowsOf(stockCard, stockColumns, o.admission)), issued);
        }
    }
}

// A finished line is kept whole, hidden columns included, when its own code
// or department is entered again: Enter on the code as it stands, a refused
// department and then the line's own, or its own in small letters; no
// question is asked and the line saved is the one finished. Only another
// item or another department empties what the line held.
TEST_F(EntryBoxTest, AFinishedLineIsKeptWhenItsOwnCodeOrDepartmentIsEnteredAgain)
{
    enum class Again { Code, RefusedThenSameDepartment, SmallLetters, AnotherItem, AnotherDepartment };
    const struct {
        Again again;
        const char *name;
    } agains[] = {{Again::Code, "Enter on the code as it stands"},
                  {Again::RefusedThenSameDepartment, "a refused department, then the line's own"},
                  {Again::SmallLetters, "the line's department in small letters"},
                  {Again::AnotherItem, "another item of the department"},
                  {Again::AnotherDepartment, "another department"}};
    const struct {
        Window window;
        const char *name;
        const char *otherItem;
        const char *otherDept;
    } windows[] = {{Window::Charges, "Post Charges", "NWX-CBG", "CS"},
                   {Window::Receivable, "Receivable Update", "NWX-CBG", "CS"},
                   {Window::CashAssessment, "Cash Assessment", "NWX-CBG", "CS"},
                   {Window::ClinicalAssessment, "Clinical Assessment", "CT02", "LB"}};
    const auto lineOf = [](const Opened &o) {
        QStringList line;
        for (int col = charges::colDept; col < o.grid->cols(); ++col)
            line << o.grid->textMatrix(1, col);
        return line;
    };
    for (const auto &w : windows) {
        for (const auto &a : agains) {
            SCOPED_TRACE(std::string(w.name) + ": " + a.name);
            const Opened &o = open(w.window);
            ASSERT_NE(o.window, nullptr);
            if (auto *form = dynamic_cast<frmAssessmentClinical *>(o.window)) {
                form->lines().askRemarks = [](const QString &exam, const QString &) {
                    return assessments::ExamRemarks{exam.left(3), QStringLiteral("FOR ") + exam};
                };
            }
            boxes.clear();
            type(o, o.dept);
            type(o, o.code);
            type(o, QStringLiteral("3"));
            ASSERT_TRUE(charges::CompleteRow(ui::GridCells(*o.grid), 1)) << boxes.texts().join(" / ").toStdString();
            const QStringList finished = lineOf(o);
            boxes.clear();

            QString typedDept;
            switch (a.again) {
            case Again::Code:
                click(o, 1, charges::colCode);
                QTest::keyClick(o.grid->editor(), Qt::Key_Return);
                break;
            case Again::RefusedThenSameDepartment:
                click(o, 1, charges::colDept);
                type(o, QStringLiteral("ZZ"));
                ASSERT_EQ(boxes.count(), 1);
                click(o, 1, charges::colDept);
                type(o, o.dept);
                break;
            case Again::SmallLetters:
                click(o, 1, charges::colDept);
                type(o, o.dept.toLower());
                break;
            case Again::AnotherItem:
                click(o, 1, charges::colCode);
                type(o, QString::fromLatin1(w.otherItem));
                break;
            case Again::AnotherDepartment:
                // A window that asks before it empties the line is answered Yes.
                if (w.window != Window::Charges)
                    boxes.queue(ui::Answer::Yes);
                click(o, 1, charges::colDept);
                type(o, QString::fromLatin1(w.otherDept));
                break;
            }
            const QStringList line = lineOf(o);
            EXPECT_EQ(boxes.pending(), 0);
            EXPECT_EQ(boxes.texts().join(" / ").contains(QStringLiteral("This will remove")),
                      a.again == Again::AnotherDepartment && w.window != Window::Charges)
                << boxes.texts().join(" / ").toStdString();
            if (a.again == Again::AnotherItem) {
                EXPECT_EQ(line.at(charges::colCode - 1), QString::fromLatin1(w.otherItem));
                EXPECT_EQ(line.at(charges::colQuantity - 1), QStringLiteral("1"));
                continue;
            }
            if (a.again == Again::AnotherDepartment) {
                EXPECT_EQ(line.at(0), QString::fromLatin1(w.otherDept));
                EXPECT_EQ(line.mid(1).join(QString()), QString()) << line.join(QLatin1Char('|')).toStdString();
                continue;
            }
            // The department cell shows what was typed last, as entered.
            QStringList expected = finished;
            if (a.again == Again::SmallLetters)
                expected[0] = line.at(0);
            EXPECT_EQ(line, expected) << boxes.texts().join(" / ").toStdString();
            if (a.again != Again::SmallLetters)
                EXPECT_EQ(boxes.unexpected(), a.again == Again::RefusedThenSameDepartment ? 1 : 0)
                    << boxes.texts().join(" / ").toStdString();
            // The line saved is the one finished.
            const db::Decimal amount =
                db::Decimal::parse(finished.at(charges::colAmount - 1).trimmed()).value_or(db::Decimal());
            const int savedBefore = savedLines(o, 3, amount);
            o.save();
            EXPECT_EQ(savedLines(o, 3, amount), savedBefore + 1) << boxes.texts().join(" / ").toStdString();
        }
    }
}
