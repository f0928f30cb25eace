#pragma once

#include "patients/ChartQueries.h"
#include "patients/ChartTargets.h"
#include "patients/PatientContext.h"
#include "platform/db/Param.h"

#include <QColor>
#include <QWidget>
#include <QPointer>
#include <memory>

namespace patients {
struct ChartHeaderData;
class FormSnapshot;
}
namespace Ui {
class frmFinal;
}
namespace ui {
class FlexGrid;
}
class QMdiArea;
class QTimer;
class QPushButton;
class QTabWidget;

// "Clinical Procedures": the chart of one admission. Its header (the
// current-patient context) is loaded from the admission number one timer
// tick after the chart opens; its side buttons and function keys open the
// ward's other functions for the chart's own patient after their gates.
class frmFinal : public QWidget {
    Q_OBJECT
public:
    explicit frmFinal(QWidget *parent = nullptr);
    ~frmFinal() override;

    // The chart that is open, or null (one exists at a time).
    static frmFinal *instance();
    // Opens the chart for a patient (reusing the open one), on a page of
    // tabSSTab1; the header loads at the next tick of Timer1. The chart is
    // a child of the main window's area when one is given.
    static frmFinal *open(QMdiArea *area, const QString &hospitalNumber, const QString &admissionId, int page);
    // Builds a chart off-screen at the size of the main window's area, lays
    // it out and paints it once, and keeps it there, hidden, for nobody, as
    // a chart closed in the area is kept (patients::keptChart): the nurse's
    // first chart is then that one, and what the program does only once per
    // run (loading faces and styles, making the exam lists' statements,
    // growing its memory) is done before she opens it rather than while she
    // waits for it. Nothing is written and nothing is shown; no timer of it
    // runs and it is not the open chart (instance()). Does nothing while a
    // chart is open or one is kept.
    static void warmUp(QMdiArea *area);

    // The chart's own patient.
    const ChartPatientContext &patient() const { return m_patient; }
    // The admission's history as the header's boxes were last filled from
    // what is stored: by the header's load, or by a window that stored the
    // boxes' texts. A window that writes a box back decides from these, the
    // values the nurse saw, not from a later read.
    const patients::ShownHistory &shownHistory() const { return m_shownHistory; }

signals:
    // The chart is about to load another patient: each page drops what was
    // entered on it and not saved, which belonged to the patient shown until
    // now.
    void patientLeaving();

public:

    // The side buttons, by index (0 to 12).
    enum Button {
        btnHeightWeight = 0, btnPharmacy = 1, btnCentralSupply = 2, btnChangeDiet = 3, btnRoomTransfer = 4,
        btnPostCharges = 5, btnDischargeOrder = 6, btnCashAssessment = 7, btnHemo = 8, btnMedsAdministered = 9,
        btnDoctors = 10, btnClinicalAssessment = 11, btnCheckData = 12
    };
    QPushButton *sideButton(int index) const;
    void cmdNextPatient_Click(int index);

    // The header load (patients::loadChartHeader shown in the header boxes);
    // and ApplyDepartmentChargeFlags, which it ends with. An admission the
    // patient component does not know blanks the header and the chart's
    // patient.
    void LoadPatientHeader();
    void ApplyDepartmentChargeFlags();
    // Reloads the header at the next tick (F5).
    void reloadHeader();
    // Reads the patient tags again and rebuilds the caption (after the
    // request remarks dialog wrote the transplant and dialysis codes).
    void refreshPatientTags();

    // Central-supply request entry, with the STAT bypass (F7 and the
    // supplies menu's "Charge Request Entry").
    void CSR();
    // The request lists of the Nurses Activity Request page, which belong to
    // order entry; the chart calls them through the page hooks.
    // Get_CanPenProc answers whether the reload completed.
    bool Get_CanPenProc();
    void Reload_PendingRequests();
    // Whether the pending-requests list holds a request.
    bool hasPendingRequests() const;

    // Builds the pages other subsystems lay into the tabs from the third
    // on, once; choosing one of those tabs does it.
    void buildPages();

    // The function keys F5 to F11 (key codes 116 to 122); answers whether
    // the key has a meaning here.
    bool handleFunctionKey(int qtKey);

    // "&Back to Patient List".
    void cmdExit_Click();
    // The precautions check (first tick, every minute, after the
    // precautions window closes).
    void checkPrecautions();
    // One tick of the Precautions button's blink.
    void blinkPrecautions();

    // The precautions of the admission; empty when none. A database error
    // is shown ("Warning") and answers empty.
    static QString GetPatientPrecautions(const QString &admissionId);
    // The blink colour of a step (0 to 11).
    static QColor blinkColour(int step);

    // The header boxes the charge and assessment windows copy.
    patients::PatientHeader header() const;
    // A header box's text by its name (txtId, txtPatient, ...).
    QString box(const QString &name) const;

    ::ui::FlexGrid *ordersGrid() const;
    ::ui::FlexGrid *pendingRequestsGrid() const;
    QTabWidget *tabs() const;
    QTimer *timer(const QString &name) const;
    int blinkStep() const { return m_blinkStep; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onTimer1();
    void onTabChanged(int page);
    void setBox(const char *name, const QString &text);
    void refreshDiet();
    void showHeader(const patients::ChartHeaderData &h);
    void clearHeader();
    // Empties every unsaved entry of the patient shown (order lines, ticked
    // exams, the pick-list windows, the pages' boxes) before another is
    // loaded.
    void leavePatient();
    // Closed in the main window's area (or built there by the warm-up):
    // drops the patient (leavePatient), puts every control back to what it
    // held when the chart was built, for nobody, and keeps the chart hidden
    // in the main window for the next opening there.
    void putAside();
    bool hasUnsentOrders() const;
    void selectFirstPage();

    // The gates.
    bool accountClosed();
    bool departmentCleared(const QString &department, const QString &departmentName, const QString &title,
                           bool pleaseNotify);
    bool finalDischargeOrderSent();
    bool refuseWithoutRight(const char *right, const QString &text, const QString &title = QStringLiteral("Notification"));
    void openPharmacyMenu(const QString &revenue);
    void OpenPharmacyEntry();
    void OpenPostCharges();
    void OpenCashAssessment();
    void openClinicalAssessment();
    void openRoomTransfer();
    bool refuseRoomTransferWithoutRight();
    void openDischargeOrder();
    void openCheckData();
    void openHeightWeight();
    void changeDiet();
    void StatementOfAccount();
    void showPrecautions();
    patients::ChartLaunch launchFor(const QString &windowName) const;
    QList<QPair<QString, QString>> departments(const QString &procedure, const db::Params &args) const;

    std::unique_ptr<Ui::frmFinal> ui;
    // The main window's area the chart is shown in, and, for a chart that
    // may be kept there, its controls as built, before any patient.
    QPointer<QMdiArea> m_area;
    std::unique_ptr<patients::FormSnapshot> m_builtForm;
    ChartPatientContext m_patient;
    patients::ShownHistory m_shownHistory;
    QTimer *m_timer1;
    QTimer *m_tmrPrecautions;
    QTimer *m_tmrBlink;
    int m_blinkStep = 0;
    bool m_exiting = false;
    bool m_pagesBuilt = false;
    // The chosen page loads after the header load under way.
    bool m_pageAwaitsHeader = false;
};
