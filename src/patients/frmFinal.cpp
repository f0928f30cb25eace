#include "patients/frmFinal.h"

#include "patients/ChartQueries.h"
#include "patients/KeptChart.h"
#include "patients/PatientTags.h"
#include "patients/frmFinalBoxes.h"
#include "patients/frmFinalSnapshot.h"
#include "patients/frmPrecautions.h"
#include "patients/frmSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/Mailboxes.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/clsParameters.h"
#include "shell/frmMessage.h"
#include "ui_frmFinal.h"

#include <QCloseEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

QPointer<frmFinal> s_chart;

// A chart closed in the main window's area, kept hidden there to be taken
// again: building the form is a good part of an opening.
QPointer<frmFinal> s_kept;

// The window's load, at the end of the constructor and again when the kept
// chart is taken again.
void formLoad(frmFinal &chart, Ui::frmFinal &ui, QTimer *timer1)
{
    LoadSettings();
    ui.tabSSTab1->setEnabled(false);
    if (patients::gChartPages.Initialize)
        patients::gChartPages.Initialize(chart);
    for (int page = 5; page <= 8; ++page)
        ui.tabSSTab2->setTabVisible(page, false);
    // The month view opens on the server's day, never the desktop's: the
    // operating-room schedule lists the bookings of the day it shows.
    ui.MonthView1->setSelectedDate((gServerNow.isValid() ? gServerNow : GetServerDateTime()).date());
    timer1->start();
}

} // namespace

namespace patients {

frmFinal *keptChart()
{
    return s_kept;
}

} // namespace patients

using namespace patients::chartboxes;

// ------------------------------------------------------------------ window

frmFinal::frmFinal(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmFinal>()), m_timer1(new QTimer(this)),
      m_tmrPrecautions(new QTimer(this)), m_tmrBlink(new QTimer(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    s_chart = this;
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(1);
    m_tmrPrecautions->setObjectName(QStringLiteral("tmrPrecautions"));
    m_tmrPrecautions->setInterval(60000);
    m_tmrBlink->setObjectName(QStringLiteral("tmrBlinkPrecautions"));
    m_tmrBlink->setInterval(50);
    connect(m_timer1, &QTimer::timeout, this, &frmFinal::onTimer1);
    connect(m_tmrPrecautions, &QTimer::timeout, this, &frmFinal::checkPrecautions);
    connect(m_tmrBlink, &QTimer::timeout, this, &frmFinal::blinkPrecautions);

    for (int i = 0; i <= 12; ++i) {
        if (QPushButton *b = sideButton(i))
            connect(b, &QPushButton::clicked, this, [this, i] { cmdNextPatient_Click(i); });
    }
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmFinal::cmdExit_Click);
    connect(ui->cmdPrecautions, &QPushButton::clicked, this, &frmFinal::showPrecautions);
    connect(ui->cmdSave, &QPushButton::clicked, this, [this] {
        if (patients::gChartPages.SendOrders)
            patients::gChartPages.SendOrders(*this);
    });
    connect(ui->tabSSTab1, &QTabWidget::currentChanged, this, &frmFinal::onTabChanged);

    clearHeader();

    // The order grid holds one empty order line until orders are entered.
    ui->mshflexOrders->setCols(18);
    ui->mshflexOrders->setRows(2);
    ui->mshflexProcessed_1->setRows(2);
    // The request lists' descriptions give way to the codes that tell the
    // lines apart.
    for (::ui::FlexGrid *g : {ui->mshflexProcessed_0, ui->mshflexProcessed_1, ui->mshflexProcessed_2})
        g->setFreeTextColumn(1);
    // The page's lists stand three high: rows of one line each, a cut
    // description on one line (whole on hover), so that each shows several
    // whole requests.
    for (::ui::FlexGrid *g : {ui->mshflexProcessed_0, ui->mshflexProcessed_1, ui->mshflexProcessed_2, ui->mshflexList}) {
        g->setWordWrap(false);
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    }

    // The pages other subsystems lay into the empty tabs from the third on
    // are built when the nurse first chooses one of them (buildPages): they
    // load nothing before then, and building them is most of a chart's
    // opening.

    // The chart sees every key before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The chart itself holds the focus right after a list link opened it.
    installEventFilter(this);

    formLoad(*this, *ui, m_timer1);
}

frmFinal::~frmFinal()
{
    if (s_chart == this)
        gChartPatient = ChartPatientContext();
}

frmFinal *frmFinal::instance()
{
    return s_chart;
}

frmFinal *frmFinal::open(QMdiArea *area, const QString &hospitalNumber, const QString &admissionId, int page)
{
    frmFinal *chart = s_chart;
    const bool created = !chart;
    // The chart kept in this area is taken again: it was put back to what a
    // chart just built holds, for nobody, when it was put aside; its
    // window's load runs again now, as a new chart's does.
    const bool kept = created && area && s_kept && s_kept->m_area == area;
    if (kept) {
        chart = s_kept;
        s_kept = nullptr;
        s_chart = chart;
        chart->setAttribute(Qt::WA_DeleteOnClose);
        chart->m_exiting = false;
        formLoad(*chart, *chart->ui, chart->m_timer1);
    } else if (created) {
        chart = new frmFinal;
        // A chart of the main window's area may be kept when it closes: what
        // its controls hold now, built and for nobody, is what it is put
        // back to.
        if (area)
            chart->m_builtForm = std::make_unique<patients::FormSnapshot>(*chart);
    } else if (chart->ui->txtId->text().trimmed() != admissionId.trimmed()
             || chart->ui->txtPno->text().trimmed() != hospitalNumber.trimmed())
        chart->leavePatient();
    chart->ui->txtPno->setText(hospitalNumber);
    chart->ui->txtId->setText(admissionId);
    // An open chart given another patient loads that patient's header at
    // once rather than keep showing the previous one's under the new number.
    if (!created)
        chart->reloadHeader();
    chart->m_pageAwaitsHeader = true;
    chart->ui->tabSSTab1->setCurrentIndex(page);
    // A new chart's pages paint once, for the patient: until its first tick
    // loads the header they would show the lists disabled, to be painted
    // again at once. The header and its meter paint meanwhile.
    if (created)
        chart->ui->tabSSTab1->setUpdatesEnabled(false);
    if (created && area) {
        chart->m_area = area;
        QMdiSubWindow *sub = area->addSubWindow(chart, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A kept chart was hidden when it was put aside.
        if (kept)
            chart->show();
        sub->showMaximized();
        // Its window then holds the focus itself, where keys pass the chart
        // by: it is given to the control a new chart's window gives it, the
        // first of the chart's controls that takes the focus, so that the
        // function keys work at once.
        if (kept && !chart->isAncestorOf(area->window()->focusWidget())) {
            QWidget *first = chart->nextInFocusChain();
            while (first != chart && first->focusPolicy() == Qt::NoFocus)
                first = first->nextInFocusChain();
            if (chart->isAncestorOf(first))
                first->setFocus();
        }
    } else if (auto *sub = qobject_cast<QMdiSubWindow *>(chart->parentWidget())) {
        if (area)
            area->setActiveSubWindow(sub);
        sub->showMaximized();
    } else {
        chart->show();
    }
    return chart;
}

void frmFinal::warmUp(QMdiArea *area)
{
    if (!area || s_chart || s_kept)
        return;
    auto *chart = new frmFinal;
    // Never taken for an open chart: it is nobody's, and its header is
    // never loaded while it is kept.
    s_chart = nullptr;
    chart->m_timer1->stop();
    chart->m_area = area;
    chart->m_builtForm = std::make_unique<patients::FormSnapshot>(*chart);
    chart->setAttribute(Qt::WA_DeleteOnClose, false);
    chart->setAttribute(Qt::WA_DontShowOnScreen);
    chart->resize(area->viewport()->size());
    chart->show();
    // The request lists' statements, asked for nobody: their lists stay
    // empty.
    chart->Get_CanPenProc();
    (void)chart->grab();
    chart->putAside();
}

void frmFinal::putAside()
{
    // Nothing typed for the patient shown is sent, saved or shown for the
    // next: each page drops it, as for an open chart given another patient,
    // and the header acts on nobody.
    leavePatient();
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // Out of its window, which goes, into the main window, hidden, for as
    // long as the main window lives.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setWidget(nullptr);
    // The warm-up's chart was a window of its own, off-screen: its window
    // goes before it becomes the main window's child.
    hide();
    if (isWindow() && windowHandle())
        destroy();
    setAttribute(Qt::WA_DontShowOnScreen, false);
    setParent(m_area->window());
    hide();
    // Every control back to what the chart held when it was built, before
    // any patient: nothing of the last patient's lists, their scroll,
    // current cells, selections and column widths, nor of the meter, stays.
    m_builtForm->restore();
    m_blinkStep = 0;
    m_pageAwaitsHeader = false;
    s_kept = this;
}

QPushButton *frmFinal::sideButton(int index) const
{
    return findChild<QPushButton *>(QStringLiteral("cmdNextPatient_%1").arg(index));
}

::ui::FlexGrid *frmFinal::ordersGrid() const
{
    return ui->mshflexOrders;
}

::ui::FlexGrid *frmFinal::pendingRequestsGrid() const
{
    return ui->mshflexProcessed_1;
}

QTabWidget *frmFinal::tabs() const
{
    return ui->tabSSTab1;
}

QTimer *frmFinal::timer(const QString &name) const
{
    for (QTimer *t : {m_timer1, m_tmrPrecautions, m_tmrBlink})
        if (t->objectName() == name)
            return t;
    return nullptr;
}

QString frmFinal::box(const QString &name) const
{
    if (auto *line = findChild<QLineEdit *>(name))
        return line->text();
    if (auto *memo = findChild<QPlainTextEdit *>(name))
        return memo->toPlainText();
    return QString();
}

void frmFinal::setBox(const char *name, const QString &text)
{
    const QString n = QLatin1String(name);
    if (auto *line = findChild<QLineEdit *>(n))
        line->setText(text);
    else if (auto *memo = findChild<QPlainTextEdit *>(n))
        memo->setPlainText(text);
}

patients::PatientHeader frmFinal::header() const
{
    patients::PatientHeader h;
    h.txtPatient = box(QStringLiteral("txtPatient"));
    h.txtDoctor1 = box(QStringLiteral("txtDoctor1"));
    h.txtDoctor2 = box(QStringLiteral("txtDoctor2"));
    h.txtDoctor3 = box(QStringLiteral("txtDoctor3"));
    h.txtId = box(QStringLiteral("txtId"));
    h.txtPno = box(QStringLiteral("txtPno"));
    h.txtDateAdmitted = box(QStringLiteral("txtDateAdmitted"));
    h.txtDateDischarged = box(QStringLiteral("txtDateDischarged"));
    h.txtDob = box(QStringLiteral("txtDob"));
    h.txtRoom = box(QStringLiteral("txtRoom"));
    h.txtAge = box(QStringLiteral("txtAge"));
    h.txtSex = box(QStringLiteral("txtSex"));
    h.txtBloodType = box(QStringLiteral("txtBloodType"));
    h.txtStatus = box(QStringLiteral("txtStatus"));
    h.txtAdiet = box(QStringLiteral("txtAdiet"));
    h.txtDiagnosis = box(QStringLiteral("txtDiagnosis"));
    return h;
}

// ------------------------------------------------------------------ header

void frmFinal::reloadHeader()
{
    m_timer1->start();
}

void frmFinal::refreshPatientTags()
{
    ::ui::guarded([&] {
        setWindowTitle(patients::LoadPatientOtherInfo(ui->txtId->text()));
    });
}

void frmFinal::onTimer1()
{
    m_timer1->stop();
    // The pages paint again from the next turn of the event loop, by then
    // with the patient (and behind any box the loading shows).
    ui->tabSSTab1->setUpdatesEnabled(true);
    LoadPatientHeader();
    ui->tabSSTab2->setCurrentIndex(0);
    if (gShowPrecautions) {
        ui->cmdPrecautions->setVisible(true);
        m_tmrPrecautions->start();
        checkPrecautions();
    }
    // The page the chart was opened on loads now, for the patient just
    // loaded: before this its pages would read the previous patient (or
    // nobody), and a page already showing is not selected anew.
    if (m_pageAwaitsHeader) {
        m_pageAwaitsHeader = false;
        onTabChanged(ui->tabSSTab1->currentIndex());
    }
}

void frmFinal::refreshDiet()
{
    ui->txtAdiet->setText(patients::dietOf(shell::connection(), ui->txtId->text()));
}

void frmFinal::LoadPatientHeader()
{
    m_patient.membership.clear();
    m_patient.admissionType.clear();
    gMembership.clear();
    gAdmissionType.clear();
    ui->lblPhilhealth_1->setText(QStringLiteral(" "));
    ui->tabSSTab1->setEnabled(false);
    const QString id = ui->txtId->text();
    const bool shown = ::ui::guarded([&] {
        const patients::ChartHeaderData h = patients::loadChartHeader(
            shell::connection(), patients::patientSearch(), id, ui->txtPno->text(), gParameters.EnableHMORate());
        if (!h.found) {
            clearHeader();
            return;
        }
        showHeader(h);
        ui->pctMeter->show();
        Get_CanPenProc();
        ui->pctMeter->hide();
        setWindowTitle(patients::LoadPatientOtherInfo(id));
        ApplyDepartmentChargeFlags();
    });
    if (!shown)
        ui->pctMeter->hide();
    ui->tabSSTab1->setEnabled(true);
}

void frmFinal::clearHeader()
{
    // The header boxes hold a single blank until a patient is loaded, and
    // again when the admission given is not found: the chart then acts on
    // nobody rather than on the patient shown before.
    for (QLineEdit *b : ui->fraHeader->findChildren<QLineEdit *>())
        if (b != ui->txtId && b != ui->txtPno)
            b->setText(QStringLiteral(" "));
    for (QPlainTextEdit *memo : {ui->txtDiagnosis, ui->txtADMDiagnosis, ui->txtChiefComplaints, ui->txtImpression,
                                 ui->txtPxAccount})
        memo->clear();
    m_patient = ChartPatientContext();
    m_shownHistory = patients::ShownHistory();
    gChartPatient = m_patient;
}

void frmFinal::leavePatient()
{
    // Nothing entered for one patient may be sent or saved for the next:
    // the chart starts over as a chart freshly opened would, and acts on
    // nobody until the new header has loaded. Each page, the order entry
    // too, drops what was entered on it.
    emit patientLeaving();
    clearHeader();
}

void frmFinal::showHeader(const patients::ChartHeaderData &h)
{
    ui->txtPatient->setText(h.patient.patientName);
    ui->txtSex->setText(h.sex);
    ui->txtStatus->setText(h.civilStatus);
    ui->txtDob->setText(h.birthDate);
    ui->txtDiagnosis->setPlainText(h.admittingDiagnosis);
    ui->txtADMDiagnosis->setPlainText(h.admittingDiagnosis);
    ui->txtChiefComplaints->setPlainText(h.chiefComplaint);
    ui->txtImpression->setPlainText(h.impression);
    ui->txtHt->setText(h.height);
    ui->txtWt->setText(h.weight);
    m_shownHistory = {h.admittingDiagnosis, h.chiefComplaint, h.height, h.weight};
    ui->txtAge->setText(h.age);
    ui->txtRoom->setText(h.room);
    ui->txtDateAdmitted->setText(h.dateAdmitted);
    ui->txtDateDischarged->setText(h.dateDischarged);
    ui->txtMannerOfAdmission->setText(h.mannerOfAdmission);
    ui->txtDoctor1->setText(h.admittingDoctor);
    ui->txtDoctor2->setText(h.attendingDoctor1);
    ui->txtDoctor3->setText(h.attendingDoctor2);
    ui->txtBloodType->setText(h.bloodType);
    ui->txtPxAccount->setPlainText(h.account);
    ui->txtAdiet->setText(h.diet);
    ui->lblPhilhealth_1->setText(h.philhealth);
    m_patient = h.patient;
    m_patient.patientName = ui->txtPatient->text();
    gChartPatient = m_patient;
    gAttendingDoctorCode = m_patient.attendingDoctorCode;
}

void frmFinal::ApplyDepartmentChargeFlags()
{
    QPushButton *clinical = sideButton(btnClinicalAssessment);
    if (gIsAllowClinicalAssessmentWithoutValidation) {
        clinical->setEnabled(true);
        return;
    }
    clinical->setEnabled(false);
    if (!m_patient.admission)
        return;
    m_patient.admission->Refresh();
    const components::AdmissionRecord &a = *m_patient.admission;
    auto list = [&](bool ok, QWidget *lst, QWidget *more) {
        if (ok) {
            lst->setEnabled(true);
            more->setEnabled(true);
        } else {
            lst->setEnabled(false);
            clinical->setEnabled(true);
        }
    };
    list(a.OkeyLab(), ui->lstListLaboratory, ui->cmdLabMore);
    list(a.OkeyXray(), ui->lstListXray, ui->cmdXrayMore);
    list(a.OkeyUltra(), ui->lstListUltra, ui->cmdUltraMore);
    if (a.OkeyPH())
        sideButton(btnPharmacy)->setEnabled(true);
    else
        clinical->setEnabled(true);
    if (a.OkeyCS())
        sideButton(btnCentralSupply)->setEnabled(true);
    else
        clinical->setEnabled(true);
    for (bool ok : {a.OkeyCT(), a.OkeyPT(), a.OkeyHS(), a.OkeyRTS(), a.OkeyNU()})
        if (!ok)
            clinical->setEnabled(true);
}

// ------------------------------------------------------------- precautions

QString frmFinal::GetPatientPrecautions(const QString &admissionId)
{
    try {
        return patients::precautionsOf(shell::connection(), admissionId);
    } catch (const db::DbError &e) {
        ::ui::msgBox(e.description() + QStringLiteral("\r\n\r\nPlease notify the EDP department."), ::ui::Buttons::Ok,
                     ::ui::Icon::Critical, QStringLiteral("Warning"));
        return QString();
    }
}

void frmFinal::checkPrecautions()
{
    if (!GetPatientPrecautions(ui->txtId->text()).trimmed().isEmpty()) {
        if (!m_tmrBlink->isActive())
            m_tmrBlink->start();
    } else {
        m_tmrBlink->stop();
        ui->cmdPrecautions->setStyleSheet(QString());
    }
}

QColor frmFinal::blinkColour(int step)
{
    static const int rgb[6][3] = {{255, 255, 192}, {255, 255, 128}, {255, 255, 0},
                                  {192, 192, 0},   {128, 128, 0},   {64, 64, 0}};
    const int i = step <= 5 ? step : 11 - step;
    return QColor(rgb[i][0], rgb[i][1], rgb[i][2]);
}

void frmFinal::blinkPrecautions()
{
    ui->cmdPrecautions->setStyleSheet(QStringLiteral("background: %1;").arg(blinkColour(m_blinkStep).name()));
    m_blinkStep = m_blinkStep == 11 ? 0 : m_blinkStep + 1;
}

void frmFinal::showPrecautions()
{
    frmPrecautions dlg(ui->txtId->text(), this);
    ::ui::execModal(dlg);
    checkPrecautions();
}

// ------------------------------------------------------------------- pages

bool frmFinal::Get_CanPenProc()
{
    if (patients::gChartPages.Get_CanPenProc)
        return patients::gChartPages.Get_CanPenProc(*this);
    return true;
}

void frmFinal::Reload_PendingRequests()
{
    if (patients::gChartPages.Reload_PendingRequests)
        patients::gChartPages.Reload_PendingRequests(*this);
}

bool frmFinal::hasPendingRequests() const
{
    const ::ui::FlexGrid *g = ui->mshflexProcessed_1;
    return g->rows() > 1 && !g->textMatrix(1, 1).isEmpty();
}

bool frmFinal::hasUnsentOrders() const
{
    const ::ui::FlexGrid *g = ui->mshflexOrders;
    return g->rows() > 2 || (g->rows() == 2 && !g->textMatrix(1, 1).isEmpty());
}

void frmFinal::selectFirstPage()
{
    const QSignalBlocker block(ui->tabSSTab1);
    ui->tabSSTab1->setCurrentIndex(0);
}

void frmFinal::buildPages()
{
    if (m_pagesBuilt)
        return;
    m_pagesBuilt = true;
    for (const auto &build : patients::gChartPages.BuildPages)
        if (build)
            build(*this);
    // The key preview covers the pages' controls too (a control that has
    // it already keeps one).
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void frmFinal::onTabChanged(int page)
{
    // A page chosen while the header is still to load waits for it (the
    // tick loads the page then).
    if (m_timer1->isActive()) {
        m_pageAwaitsHeader = true;
        return;
    }
    if (page >= 2)
        buildPages();
    auto run = [this](const std::function<void(frmFinal &)> &hook) {
        if (hook)
            hook(*this);
    };
    const auto &pages = patients::gChartPages;
    ::ui::guarded([&] {
        switch (page) {
        case 2:
            if (!CheckUserRight(rights::ViewResults)) {
                info(QStringLiteral("Sorry, you don't have access right to View Results."));
                selectFirstPage();
                return;
            }
            gCanPrintReport = CheckUserRight(rights::PrintResults);
            if (gReloadXrayResults) {
                run(pages.GetXrayResults);
                gReloadXrayResults = false;
            }
            break;
        case 3:
            if (gReloadVitalSigns) {
                run(pages.Get_VitalSigns);
                gReloadVitalSigns = false;
            }
            break;
        case 4:
            run(pages.GetNurseNotes);
            break;
        case 5:
            if (!CheckUserRight(rights::PatientProfile)) {
                info(QStringLiteral("Sorry, you don't have access right to Update Patient Profile."));
                selectFirstPage();
                return;
            }
            run(pages.GetPatientProfile);
            break;
        case 6:
            if (gReloadClinicalSummary) {
                run(pages.GetClinicalSummary);
                gReloadClinicalSummary = false;
            }
            break;
        case 7:
            if (!CheckUserRight(rights::ScheduleOperation)) {
                info(QStringLiteral("Sorry, you don't have access right to Schedule Operation."));
                selectFirstPage();
                return;
            }
            if (gReloadORSchedule) {
                run(pages.GetORRooms);
                run(pages.ResetScheduleEntry);
                gReloadORSchedule = false;
            }
            break;
        default:
            break;
        }
    });
}

// -------------------------------------------------------------------- exit

void frmFinal::cmdExit_Click()
{
    if (hasUnsentOrders() && frmMessage::ask(this)) {
        ui->tabSSTab1->setCurrentIndex(0);
        if (patients::gChartPages.SendOrders)
            patients::gChartPages.SendOrders(*this);
    }
    if (::ui::msgBox(QStringLiteral("Do you really want to exit?"), ::ui::Buttons::YesNo, ::ui::Icon::Question,
                     QStringLiteral("Confirmation"))
        != ::ui::Answer::Yes)
        return;
    m_exiting = true;
    if (patients::gChartPages.UnloadPickLists)
        patients::gChartPages.UnloadPickLists(true);
    close();
    if (frmSearch *list = frmSearch::instance())
        list->chartClosed();
}

void frmFinal::closeEvent(QCloseEvent *event)
{
    if (!m_exiting && patients::gChartPages.UnloadPickLists)
        patients::gChartPages.UnloadPickLists(false);
    for (QTimer *t : {m_timer1, m_tmrPrecautions, m_tmrBlink})
        t->stop();
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        // Kept for the next opening in the same area when none is kept yet
        // and its later pages were never built: those hold what they read
        // for this patient, and go with the chart as before.
        const bool keep = s_chart == this && sub && m_area && m_builtForm && !m_pagesBuilt && !s_kept;
        if (s_chart == this)
            gChartPatient = ChartPatientContext();
        if (keep) {
            putAside();
            s_chart = nullptr;
        }
        if (sub)
            sub->close();
    }
}

// -------------------------------------------------------------------- keys

bool frmFinal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QLatin1String("'"))
            return true;
        if (key->key() >= Qt::Key_F5 && key->key() <= Qt::Key_F11) {
            handleFunctionKey(key->key());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmFinal::handleFunctionKey(int qtKey)
{
    try {
        switch (qtKey) {
        case Qt::Key_F5:
            reloadHeader();
            return true;
        case Qt::Key_F6:
            if (refuseWithoutRight(rights::RequestExams, QStringLiteral("Sorry, you don't have access right to Request Medicines.")))
                return true;
            OpenPharmacyEntry();
            return true;
        case Qt::Key_F7:
            if (refuseWithoutRight(rights::RequestExams, QStringLiteral("Sorry, you don't have access right to request from Central Supplies.")))
                return true;
            CSR();
            return true;
        case Qt::Key_F8:
            // The keys are the ward's shortcut past the buttons' pending
            // request and cut-off tests; the rights still hold.
            if (refuseRoomTransferWithoutRight())
                return true;
            patients::openChartWindow(*this, launchFor(QStringLiteral("frmDischargeMenu")));
            return true;
        case Qt::Key_F9:
            if (refuseWithoutRight(rights::DietAndDischargeOrder, QStringLiteral("Sorry, you don't have access right to Send Clearance/Discharge Order.")))
                return true;
            patients::openChartWindow(*this, launchFor(QStringLiteral("frmHBPS")));
            if (m_patient.admission)
                m_patient.admission->Refresh();
            return true;
        case Qt::Key_F10:
            patients::openChartWindow(*this, launchFor(QStringLiteral("ValidateICDCode")));
            return true;
        case Qt::Key_F11:
            if (refuseWithoutRight(rights::StatementOfAccount, QStringLiteral("Sorry, you don't have access right to View Statement Of Account.")))
                return true;
            StatementOfAccount();
            return true;
        default:
            return false;
        }
    } catch (const std::exception &e) {
        if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
            ShowErrorMessage(*dbError);
        else
            ShowErrorMessage(e);
        return true;
    }
}

void frmFinal::StatementOfAccount()
{
    gCanPrintReport = CheckUserRight(rights::PrintStatementOfAccount);
    const ChartPatientContext &p = m_patient;
    components::AccountRecord account;
    if (p.admission) {
        p.admission->Refresh();
        account = p.admission->Account();
    }
    const QString hospitalNumber = ui->txtPno->text();
    const QString accountNumber = account.AccountNumber.trimmed();
    auto dateOf = [](const QDateTime &dt) { return dt.isValid() ? text::usDate(dt.date()) : QString(); };
    auto timeOf = [](const QDateTime &dt) {
        return dt.isValid() ? QLocale::c().toString(dt.time(), QStringLiteral("hh:mm:ss AP")) : QString();
    };
    const QVariantList params = {
        ui->txtId->text(),
        gHospitalAddress,
        ui->txtPatient->text(),
        p.address.trimmed(),
        accountNumber,
        hospitalNumber.trimmed() == accountNumber ? QStringLiteral("PERSONAL") : account.Company.trimmed(),
        hospitalNumber,
        dateOf(p.admissionDate),
        dateOf(p.dischargeDate),
        ui->txtRoom->text(),
        p.roomRate.toPlainString(),
        timeOf(p.admissionDate),
        timeOf(p.dischargeDate),
        QString(),
        QString(),
        gSession ? gSession->EmployeeName() : QString(),
        ui->txtDoctor2->text(),
    };
    try {
        OpenCrystalReport(reportTemplatePath(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT")), params);
        OpenCrystalSubreport(QStringLiteral("HospitalBill"), {ui->txtId->text()});
        OpenCrystalSubreport(QStringLiteral("MedicalFee"), {ui->txtId->text()});
        ShowCrystalReport(false, QStringLiteral("Statement Of Accounts"), false, false);
    } catch (...) {
        gCanPrintReport = true;
        throw;
    }
    gCanPrintReport = true;
}
