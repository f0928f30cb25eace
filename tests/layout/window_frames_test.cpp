#include "../patients/PatientsFixture.h"

#include "assessments/frmAssessmentClinical.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmListPackage.h"
#include "discharge/caserate/frmHBPSCaseRate.h"
#include "discharge/cdf/frmCdfViewing.h"
#include "discharge/order/OrderPatient.h"
#include "discharge/order/frmHBPS.h"
#include "discharge/transfer/frmDischargeMenu.h"
#include "discharge/transfer/frmNotificationforHemodialysis.h"
#include "discharge/transfer/frmPostDiet.h"
#include "discharge/transfer/frmProcessNotification.h"
#include "discharge/transfer/frmScheduleRequestStatus.h"
#include "orders/frmPrintRequestForm.h"
#include "orders/frmReprintLabForm.h"
#include "orders/frmRequest.h"
#include "orders/frmSectionExams.h"
#include "patients/ChartTargets.h"
#include "patients/PatientContext.h"
#include "patients/frmInfo.h"
#include "patients/frmMaintainedRoom.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFrame.h"
#include "receivables/frmSearchRecievable.h"
#include "returns/frmClaimBillSLip.h"
#include "rules/frmRemarks.h"
#include "shell/frmCustomMessage.h"
#include "shell/frmMessage.h"
#include "shell/frmReport.h"
#include "shell/frmReportMedicationsheet.h"
#include "shell/frmUserLogs.h"
#include "supplies/frmAdministeredMeds.h"
#include "supplies/frmMedQuantity.h"
#include "supplies/frmRequestEntry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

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
    int buttons;  // the title bar's buttons its window names
    bool movable = true;
    std::optional<bool> resizable = std::nullopt;  // checked where the case states it
};

// A close the window manager asks for (its frame's close button or menu),
// as the window system hands it to the window.
void closeByWindowManager(QWidget &w)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(w.windowHandle(), &close);
}

// A state the window system gives the window of itself (a button of the
// window manager's frame), as the platform reports it.
void stateByWindowManager(QWidget &w, Qt::WindowState state)
{
    w.windowHandle()->setWindowStates(state);
    QApplication::processEvents();
    QApplication::processEvents();
}

QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The fixed and tool-window borders ask the window manager for no minimise
// and no maximise, stating every function and decoration of the frame
// (naming none would leave each to the window manager): a window without a
// control box asks for no close either and stays open when a window manager
// offers a close anyway; a message box asks for its close button only; a
// window that cannot be moved asks for no moving, and a fixed border for no
// sizing. Under X11 the window carries the hints on its display.
TEST_F(WindowFrames, FixedBordersAskForNoMinimiseOrMaximise)
{
    using ui::CloseButton;
    using ui::NoTitleBarButtons;
    supplies::frmAdministeredMeds medsOwner(QStringLiteral("261119"), QString());
    supplies::RequestPatient requestPatient;
    requestPatient.txtId = QStringLiteral("261101");
    requestPatient.txtPno = QStringLiteral("104211");
    ui::MemoryTable packageLines(8);
    const FrameCase cases[] = {
        {"Discharge Order", [] { return new frmHBPS(orderPatient()); }, NoTitleBarButtons, false},
        {"Discharge Order (case rates)", [] { return new frmHBPSCaseRate(orderPatient()); }, NoTitleBarButtons, false},
        {"Print Bill Claim Slip", [] { return new returns::frmClaimBillSLip; }, NoTitleBarButtons},
        {"NURSE Logs", [] { return new frmUserLogs; }, NoTitleBarButtons},
        {"NWX STATION PACKAGES", [&] { return new frmListPackage(packageLines); }, NoTitleBarButtons},
        {"Medicine - Advanced Quantity Entry", [&] { return new supplies::frmMedQuantity(medsOwner); },
         NoTitleBarButtons},
        {"CDF", [] { return new frmCdfViewing(patients::CdfSummary{}); }, CloseButton},
        {"IMPORTANT MESSAGE", [] { return new frmMessage; }, CloseButton, false},
        {"Message", [] { return new frmCustomMessage; }, NoTitleBarButtons},
        {"Medication Sheet viewer", [] { return new frmReportMedicationsheet; }, CloseButton},
        {"Professional Fees", [] { return new frmDoctorsFee(QStringLiteral("D003"), QStringLiteral("AQUINO, RAMON")); },
         NoTitleBarButtons, true, false},
        {"Post New Diet",
         [] {
             return new frmPostDiet(QStringLiteral("261101"), QStringLiteral("104211"), QStringLiteral("REGULAR DIET"));
         },
         NoTitleBarButtons, false, false},
        {"Pharmacy Request Entry",
         [&] { return new supplies::frmRequestEntry(supplies::RequestPolicy::forPharmacy(), requestPatient); },
         NoTitleBarButtons, false, false},
        {"Central Supply Request Entry",
         [&] { return new supplies::frmRequestEntry(supplies::RequestPolicy::forSupply(), requestPatient); },
         NoTitleBarButtons, false, false},
        {"a message box",
         [] { return ui::createMessageBox(QStringLiteral("Saved."), ui::Buttons::Ok, ui::Icon::Information, {}, 0); },
         CloseButton},
        {"a question",
         [] {
             return ui::createMessageBox(QStringLiteral("Save?"), ui::Buttons::YesNo, ui::Icon::Question, {}, 0);
         },
         CloseButton},
    };
    constexpr unsigned long kMinMaxFunctions = ui::FrameHints::FuncMinimise | ui::FrameHints::FuncMaximise;
    constexpr unsigned long kMinMaxDecorations = ui::FrameHints::DecorMinimise | ui::FrameHints::DecorMaximise;
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w(c.make());
        w->show();
        QApplication::processEvents();
        ASSERT_TRUE(w->isWindow());
        EXPECT_EQ(ui::titleBarButtons(*w), c.buttons);
        const ui::FrameHints hints = ui::frameHints(*w);
        EXPECT_EQ(hints.flags, ui::FrameHints::GivesFunctions | ui::FrameHints::GivesDecorations);
        EXPECT_EQ(hints.functions & kMinMaxFunctions, 0u);
        EXPECT_EQ(hints.decorations & kMinMaxDecorations, 0u);
        EXPECT_TRUE(hints.decorations & ui::FrameHints::DecorTitle);
        EXPECT_EQ(bool(hints.functions & ui::FrameHints::FuncClose), bool(c.buttons & CloseButton));
        EXPECT_EQ(bool(hints.functions & ui::FrameHints::FuncMove), c.movable);
        if (c.resizable) {
            EXPECT_EQ(bool(hints.functions & ui::FrameHints::FuncResize), *c.resizable);
            EXPECT_EQ(bool(hints.decorations & ui::FrameHints::DecorResizeHandle), *c.resizable);
        }
        if (const auto carried = ui::carriedFrameHints(*w))
            EXPECT_EQ(*carried, hints);

        // A minimise or maximise the window manager performs anyway is undone.
        for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
            stateByWindowManager(*w, state);
            EXPECT_FALSE(w->windowState() & state) << state;
        }

        closeByWindowManager(*w);
        QApplication::processEvents();
        EXPECT_EQ(w->isVisible(), !(c.buttons & CloseButton));
        w->hide();
    }
}

// The windows that stay where they open ask the window manager for no
// moving, whatever else their frames give; the pulmonary pick-list alone of
// the section pick-lists may be moved.
TEST_F(WindowFrames, WindowsThatStayWhereTheyOpenAskForNoMoving)
{
    std::unique_ptr<frmFinal> chart(openChart(QStringLiteral("104211"), QStringLiteral("261101")));
    supplies::RequestPatient patient;
    patient.txtId = QStringLiteral("261101");
    patient.txtPno = QStringLiteral("104211");
    struct MoveCase {
        const char *window;
        std::function<QWidget *()> make;
        bool movable = false;
    };
    QList<MoveCase> cases = {
        {"ENTER Report Date", [] { return new frmReport; }},
        {"IMPORTANT MESSAGE", [] { return new frmMessage; }},
        {"Personal Info", [] { return new frmInfo; }},
        {"Change Maintained Room", [] { return new frmMaintainedRoom; }},
        {"Remarks Entry", [] { return new frmRemarks; }},
        {"request entry", [&] { return new orders::frmRequest(*chart); }},
        {"LABORATORY REQUEST FORM reprint", [&] { return new orders::frmReprintLabForm(*chart); }},
        {"the request form's printing notice", [&] { return new orders::frmPrintRequestForm(*chart); }},
        {"Pharmacy Request Entry",
         [&] { return new supplies::frmRequestEntry(supplies::RequestPolicy::forPharmacy(), patient); }},
        {"Central Supply Request Entry",
         [&] { return new supplies::frmRequestEntry(supplies::RequestPolicy::forSupply(), patient); }},
        {"Assessment Entry For Clinical Departments",
         [] { return new frmAssessmentClinical(patients::ChartLaunch{}, ChartPatientContext()); }},
        {"Discharges /Room Transfer", [&] { return new frmDischargeMenu(*chart); }},
        {"room-transfer notifications", [] { return new frmProcessNotification; }},
        {"Post New Diet", [] {
             return new frmPostDiet(QStringLiteral("261101"), QStringLiteral("104211"), QStringLiteral("REGULAR DIET"));
         }},
        {"Notification for Hemodialysis", [] { return new frmNotificationforHemodialysis; }},
        {"List of Request Entered", [] { return new frmScheduleRequestStatus; }},
        {"receivable patient search", [] { return new frmSearchRecievable; }},
        {"Discharge Order", [] { return new frmHBPS(orderPatient()); }},
        {"Discharge Order (case rates)", [] { return new frmHBPSCaseRate(orderPatient()); }},
    };
    for (const orders::frmSectionExams::Member &m : orders::frmSectionExams::members())
        cases.append({m.window, [name = QLatin1String(m.window)] { return orders::frmSectionExams::window(name); },
                      QLatin1String(m.window) == QLatin1String("frmRTfile")});
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w(c.make());
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        ASSERT_TRUE(w->isWindow());
        const ui::FrameHints hints = ui::frameHints(*w);
        EXPECT_EQ(hints.flags, ui::FrameHints::GivesFunctions | ui::FrameHints::GivesDecorations);
        EXPECT_EQ(bool(hints.functions & ui::FrameHints::FuncMove), c.movable);
        if (const auto carried = ui::carriedFrameHints(*w))
            EXPECT_EQ(*carried, hints);
        w->hide();
    }
}

// A main window keeps the toolkit's title bar with every button, and a
// dialog that names its minimise and maximise buttons gets them.
TEST(WindowFrameRule, OnlyWhatAWindowNamesIsAskedFor)
{
    QWidget main;
    EXPECT_EQ(ui::titleBarButtons(main), ui::MinimiseButton | ui::MaximiseButton | ui::CloseButton);
    EXPECT_EQ(ui::frameHints(main).flags, 0u);  // the toolkit's own hints
    QWidget sizable(nullptr, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    sizable.show();
    const ui::FrameHints hints = ui::frameHints(sizable);
    EXPECT_EQ(hints.functions, ui::FrameHints::FuncMove | ui::FrameHints::FuncResize | ui::FrameHints::FuncMinimise
                                   | ui::FrameHints::FuncMaximise | ui::FrameHints::FuncClose);
    closeByWindowManager(sizable);
    EXPECT_FALSE(sizable.isVisible());
}

// The windows show the program's own picture as their icon, on their title
// bars and in the corner of the menu bar when a chart is maximised in the
// main window, not the toolkit's logo.
TEST(WindowFrameRule, WindowsShowTheProgramsPicture)
{
    const QImage program(QStringLiteral(":/program/nursing-station.png"));
    ASSERT_FALSE(program.isNull());
    const QImage expected = pictureOf(QIcon(QPixmap::fromImage(program)));
    EXPECT_EQ(pictureOf(QApplication::windowIcon()), expected);
    QDialog dialog;
    EXPECT_EQ(pictureOf(dialog.windowIcon()), expected);
    QMdiArea area;
    QMdiSubWindow *chart = area.addSubWindow(new QWidget);
    area.show();
    chart->showMaximized();
    EXPECT_EQ(pictureOf(chart->windowIcon()), expected);
}
