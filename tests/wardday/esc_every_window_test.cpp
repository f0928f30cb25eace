#include "../patients/PatientsFixture.h"
#include "app/Subsystems.h"

#include "assessments/frmClinicalAssessmentRemarks.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmListPackage.h"
#include "charges/frmPSIReading.h"
#include "charges/frmPipe.h"
#include "discharge/caserate/frmSpecificDiagnosis.h"
#include "discharge/cdf/frmCdfViewing.h"
#include "rules/frmCodeSearchList.h"
#include "orders/SectionWindows.h"
#include "orders/frmPrintRequestForm.h"
#include "orders/frmReprintLabForm.h"
#include "orders/frmSectionExams.h"
#include "patients/frmSearcher.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/EscKey.h"
#include "receivables/frmSearchRecievable.h"
#include "returns/frmListPosted.h"
#include "returns/frmPendingReturnedItems.h"
#include "rules/frmRemarks.h"
#include "rules/frmRequestingDoctor.h"
#include "shell/WindowNames.h"
#include "shell/frmCMRemarks.h"
#include "shell/frmCustomMessage.h"
#include "shell/frmMessage.h"
#include "shell/frmReport.h"
#include "shell/frmReportMedicationsheet.h"
#include "shell/frmReportViewer.h"
#include "shell/frmSplash.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/frmUser.h"
#include "shell/frmUserLogs.h"
#include "shell/frmUserRights.h"
#include "shell/mdiOrMenu.h"
#include "supplies/frmAdministeredMeds.h"
#include "supplies/frmMedQuantity.h"
#include "supplies/frmTranscriptionStatus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <optional>

using testsupport::PatientsTest;

namespace {

// The windows whose cancel button, or whose own words, make Esc close them,
// and the question their Close asks first. Every other window of the
// program has no cancel button: Esc leaves it open with what was typed.
struct EscCloses {
    const char *window;
    const char *asks;  // the question of its Close, or null
};
const EscCloses kEscCloses[] = {
    {"frmTransaction_UserValidation", nullptr},  // Esc cancels the sign-in
    {"frmSupervisorAccessCode", nullptr},        // "Close" and Esc
    {"frmRemarks", nullptr},                     // Esc leaves the remarks cancelled
    {"frmReturn", "Are you sure to leave this window?"},
    {"frmListPosted", nullptr},                  // Esc does what "&Close" does
    {"frmCdfViewing", nullptr},                  // "&Close" is its cancel button
    {"frmReportViewer", nullptr},                // the child report viewer
    {"frmReportMedicationsheet", nullptr},       // the modal report viewer
    {"ValidateICDCode", nullptr},                // the code search's list: Esc is its Cancel
    {"frmReport", nullptr},                      // the report date prompt: Esc is its CANCEL
};

// Names that are frames of another window, whose Esc is that window's.
const QStringList kFrames = {QStringLiteral("frmGridPF"), QStringLiteral("frmNewOR"), QStringLiteral("frmNewDisposition")};

struct Seen {
    bool closedFromBox = false;     // Esc in its grid cell editor or text box
    bool closedFromWindow = false;  // Esc on the window itself
    bool hadBox = false;
    QStringList asked;
};

QString nameOf(const QWidget &w)
{
    if (shell::isKnownWindowName(w.objectName()))
        return w.objectName();
    return QString::fromLatin1(w.metaObject()->className());
}

bool isOpen(const QPointer<QWidget> &w)
{
    if (w.isNull() || !w->isVisible())
        return false;
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    return !sub || sub->isVisible();
}

// The box Esc is pressed in: the window's grid cell editor, placed over its
// cell as a click places it, or else its first text box.
QWidget *boxOf(QWidget &window)
{
    for (ui::EntryGrid *grid : window.findChildren<ui::EntryGrid *>())
        if (grid->isVisible() && grid->editor() && grid->isEnabled()) {
            grid->enterCell();
            if (grid->editor()->isVisible())
                return grid->editor();
        }
    for (QLineEdit *edit : window.findChildren<QLineEdit *>()) {
        QWidget *p = edit->parentWidget();
        while (p && p != &window && !qobject_cast<QAbstractItemView *>(p))
            p = p->parentWidget();
        if (p && p != &window && p->isVisible()) {
            edit->show();
            edit->setFocus();
            return edit;
        }
    }
    for (QWidget *w : window.findChildren<QWidget *>())
        if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
            && w->isVisible() && w->isEnabled() && !qobject_cast<QAbstractSpinBox *>(w->parentWidget())
            && !qobject_cast<QComboBox *>(w->parentWidget()))
            return w;
    return nullptr;
}

class EscEveryWindow : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        app::registerSubsystems();
        main = std::make_unique<mdiOrMenu>();
        main->resize(1366, 768);
        main->show();
    }
    void TearDown() override
    {
        closeWindows();
        main.reset();
        PatientsTest::TearDown();
    }

public:
    // Presses Esc in the window's box, then on the window, noting whether it
    // closed and what it asked.
    void pressEsc(QWidget &window)
    {
        const QString name = nameOf(window);
        QPointer<QWidget> w(&window);
        Seen s;
        const qsizetype asked = boxes.shown().size();
        if (QWidget *box = boxOf(window)) {
            s.hadBox = true;
            QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            s.closedFromBox = !isOpen(w);
        }
        if (isOpen(w)) {
            QTest::keyClick(w.data(), Qt::Key_Escape);
            QApplication::processEvents();
            s.closedFromWindow = !isOpen(w);
        }
        for (qsizetype i = asked; i < boxes.shown().size(); ++i)
            s.asked << boxes.shown().at(i).text;
        if (!seen.contains(name))
            seen.insert(name, s);
        if (!shell::isKnownWindowName(name) && !firstUnnamed)
            firstUnnamed = s;
    }
    // The first window of a run whose name is no window name of the
    // program (the ICD code search shows its list under its own name).
    std::optional<Seen> firstUnnamed;
    // The next transaction sign-in is answered by a nurse signing in.
    bool signInNext = false;
    void answerDialogs()
    {
        while (dialogs.pending() < 20)
            dialogs.queue([this](QDialog &d) {
                if (signInNext && d.objectName() == QLatin1String("frmTransaction_UserValidation")) {
                    signInNext = false;
                    d.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
                    QLineEdit *pw = d.findChild<QLineEdit *>(QStringLiteral("txtAccessCode"));
                    pw->setText(QStringLiteral("nurse123"));
                    QTest::keyClick(pw, Qt::Key_Return);
                    return int(QDialog::Rejected);
                }
                pressEsc(d);
                return int(QDialog::Rejected);
            });
    }
    frmFinal &chartOf(const char *hospitalNumber, const char *admissionId)
    {
        frmFinal *chart = frmFinal::instance();
        if (chart && chart->patient().admissionId == QLatin1String(admissionId))
            return *chart;
        delete chart;
        QApplication::processEvents();
        chart = frmFinal::open(main->mdiArea(), QLatin1String(hospitalNumber), QLatin1String(admissionId), 0);
        runFirstTick(*chart);
        return *chart;
    }
    frmFinal &chart() { return chartOf("104211", "261101"); }

    // Opens a window as the route does and presses Esc in every window that
    // opened: the modal ones while they are open, the others after.
    void run(const std::function<void()> &open, const QString &route = QString())
    {
        firstUnnamed.reset();
        closeWindows();
        const QList<QMdiSubWindow *> before = main->mdiArea()->subWindowList();
        const QList<QWidget *> topBefore = QApplication::topLevelWidgets();
        answerDialogs();
        ui::guarded(open);
        QApplication::processEvents();
        QList<QPointer<QWidget>> opened;
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            if (!before.contains(sub) && sub->widget())
                opened << sub->widget();
        if (frmFinal *c = frmFinal::instance(); c && !seen.contains(QStringLiteral("frmFinal")))
            opened << c;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (!topBefore.contains(top) && top->isVisible() && top != main.get() && !qobject_cast<QMenu *>(top))
                opened << top;
        for (const QPointer<QWidget> &w : opened)
            if (w && w->isVisible())
                pressEsc(*w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            if (!before.contains(sub))
                delete sub;
        if (!route.isEmpty() && !seen.contains(route) && firstUnnamed)
            seen.insert(route, *firstUnnamed);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (!topBefore.contains(top) && top != main.get() && !qobject_cast<QMenu *>(top) && top->isVisible())
                top->deleteLater();
        QApplication::processEvents();
    }
    void alone(QWidget *window)
    {
        // A window closed by Esc may delete itself.
        QPointer<QWidget> owned(window);
        window->show();
        QApplication::processEvents();
        pressEsc(*window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete owned.data();
    }

    std::unique_ptr<mdiOrMenu> main;
    QHash<QString, Seen> seen;
};

// Every window of the program, opened as the nurse opens it: Esc pressed in
// its grid cell editor (or first text box) and on the window closes exactly
// the windows whose cancel button or own words say so, asking first what
// their Close asks; every other window stays open with what was typed.
TEST_F(EscEveryWindow, EscClosesExactlyTheWindowsWithACancelButton)
{
    for (const QString &name : shell::knownWindowNames()) {
        if (mdiOrMenu::opener(name))
            run([&] { main->openWindow(name); });
        if (patients::chartOpener(name)) {
            const bool cases = name == QLatin1String("frmHBPS") || name == QLatin1String("frmHBPSCaseRate");
            const bool charges = name == QLatin1String("frmCharge");
            const bool returns = name == QLatin1String("frmReturn");
            const bool supplies = name == QLatin1String("frmPharmacyRequest") || name == QLatin1String("frmPHEntry")
                                  || name == QLatin1String("frmCSREntry") || name == QLatin1String("frmAdministeredMeds")
                                  || name == QLatin1String("frmTranscription");
            run([&] {
                patients::ChartLaunch launch;
                launch.windowName = name;
                frmFinal &c = cases      ? chartOf("104218", "261108")
                              : charges  ? chartOf("104220", "261110")
                              : returns  ? chartOf("104228", "261118")
                              : supplies ? chartOf("104229", "261119")
                                         : chart();
                patients::openChartWindow(c, launch);
            }, name);
        }
    }
    for (const orders::frmSectionExams::Member &m : orders::frmSectionExams::members())
        run([&] { orders::gSectionWindows.showPickList(chart(), QLatin1String(m.window), QString()); });
    run([&] {
        orders::gSectionWindows.showRequestEntry(chart(), QStringLiteral("Laboratory"), QStringLiteral("LB"));
    });
    run([&] { chart(); });
    // The diagnosis-code search's list of the codes that match a text.
    run([&] {
        db::Recordset rows({QStringLiteral("Code"), QStringLiteral("Description")});
        rows.appendRow({QStringLiteral("J18.9"), QStringLiteral("PNEUMONIA, UNSPECIFIED")});
        rows.appendRow({QStringLiteral("J15.9"), QStringLiteral("BACTERIAL PNEUMONIA, UNSPECIFIED")});
        alone(new frmCodeSearchList(QStringLiteral("List of Diagnosis Codes (ICD)"), rows));
    }, QStringLiteral("ValidateICDCode"));
    run([&] {
        if (QPushButton *b = chart().findChild<QPushButton *>(QStringLiteral("cmdPrecautions")))
            b->click();
    });
    run([&] {
        if (QPushButton *b = chart().findChild<QPushButton *>(QStringLiteral("cmdNextPatient_0")))
            b->click();
    });
    // The patient data check opens after a transaction sign-in.
    run([&] {
        frmFinal &c = chart();
        signInNext = true;
        if (QPushButton *b = c.findChild<QPushButton *>(QStringLiteral("cmdNextPatient_12")))
            b->click();
    });
    run([&] { alone(new orders::frmPrintRequestForm(chart())); });
    run([&] { alone(new orders::frmReprintLabForm(chart())); });
    run([&] { alone(new returns::frmPendingReturnedItems(QStringLiteral("261118"))); });
    run([&] {
        auto *w = new returns::frmListPosted;
        w->loadPatient(QStringLiteral("261118"));
        alone(w);
    });
    run([&] { alone(new supplies::frmTranscriptionStatus(QStringLiteral("261119"))); });
    run([&] {
        supplies::frmAdministeredMeds owner(QStringLiteral("261119"), QString());
        alone(new supplies::frmMedQuantity(owner));
    });
    run([&] { alone(new frmDoctorsFee(QStringLiteral("D001"), QStringLiteral("DOCTOR"))); });
    run([&] { alone(new frmPipe(charges::ChargeContext{})); });
    run([&] {
        auto *w = new frmCustomMessage;
        w->setMessage(QStringLiteral("J18.9 is already selected. Please double-check the code."));
        alone(w);
    });
    run([&] { alone(new frmCdfViewing(patients::CdfSummary{})); });
    run([&] {
        ui::MemoryTable lines(8);
        alone(new frmListPackage(lines));
    });
    const QList<std::function<QWidget *()>> built = {
        [] { return new frmPSIReading; },          [] { return new frmReportViewer; },
        [] { return new frmSpecificDiagnosis; },   [] { return new frmSpecificProcedure; },
        [] { return new frmClinicalAssessmentRemarks; }, [] { return new frmSearchRecievable; },
        [] { return new frmSearcher; },            [] { return new frmRemarks; },
        [] { return new frmRequestingDoctor; },    [] { return new frmCMRemarks; },
        [] { return new frmMessage; },             [] { return new frmReport; },
        [] { return new frmReportMedicationsheet; }, [] { return new frmSplash; },
        [] { return new frmSupervisorAccessCode; }, [] { return new frmTransaction_UserValidation; },
        [] { return new frmUser; },                [] { return new frmUserRights; },
        [] { return new frmUserLogs; },
    };
    for (const auto &make : built)
        run([&] { alone(make()); });

    QStringList faults;
    for (const QString &name : shell::knownWindowNames()) {
        if (kFrames.contains(name))
            continue;
        const EscCloses *row = nullptr;
        for (const EscCloses &r : kEscCloses)
            if (name == QLatin1String(r.window))
                row = &r;
        if (!seen.contains(name)) {
            faults << name + QStringLiteral(": not opened");
            continue;
        }
        const Seen s = seen.value(name);
        const bool closed = s.closedFromBox || s.closedFromWindow;
        if (closed != bool(row))
            faults << name + (row ? QStringLiteral(": Esc left it open") : QStringLiteral(": Esc closed it"));
        if (row && s.hadBox && !s.closedFromBox)
            faults << name + QStringLiteral(": Esc in its box left it open");
        const QStringList expectedAsks = row && row->asks ? QStringList{QLatin1String(row->asks)} : QStringList();
        // (A window that stays may still act on Esc in its box, as the
        // charge-slip number box saves.)
        if (row && closed && s.asked != expectedAsks)
            faults << name + QStringLiteral(": asked ") + s.asked.join(QStringLiteral(" / "));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
