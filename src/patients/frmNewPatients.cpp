/*
 * Lists the new patients of the station and lets a nurse acknowledge the current one after signing
 * in. Showing the window, the refresh button and an acknowledgement that raised no database error
 * all lead to refresh, which empties the grid and loads it again. An empty list is announced and
 * closes the window. The grid's current row is the only record of which patient is chosen, so
 * acknowledge reads its columns by position.
 */
#include "patients/frmNewPatients.h"

#include "patients/NewPatients.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Session.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmNewPatients.h"

#include <QLayout>
#include <QMetaObject>
#include <QScreen>

frmNewPatients::frmNewPatients(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmNewPatients>())
{
    ui->setupUi(this);
    // Clicking one cell marks the whole row, as an acknowledgement concerns the patient and not a
    // cell.
    ui->grdNewPx->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui->cmdAcknowledge, &QPushButton::clicked, this, &frmNewPatients::acknowledge);
    connect(ui->cmdRefresh, &QPushButton::clicked, this, &frmNewPatients::refresh);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmNewPatients::~frmNewPatients() = default;

void frmNewPatients::showNewPatients(QWidget *parent)
{
    frmNewPatients dlg(parent);
    ::ui::execModal(dlg);
}

void frmNewPatients::setVisible(bool visible)
{
    // Worked out before the base call, after which isVisible() would already be true. Showing a
    // window that is already visible therefore does not load the list again.
    const bool showing = visible && !isVisible();
    QDialog::setVisible(visible);
    if (showing)
        refresh();
}

void frmNewPatients::resetGrid()
{
    ::ui::FlexGrid *g = ui->grdNewPx;
    g->clearGrid();
    g->setFormatString(QStringLiteral("  |<Hosp. No.|<Adm. No.|<Patient Name|<Date/Time Admitted|<Room No. "));
    // One heading row and one blank row remain; acknowledge recognises the blank one by its empty
    // admission number.
    g->setRows(2);
    g->setCols(6);
    g->setRedraw(true);
    // Widths are in twips, 1440 to the inch, so 1500 is slightly over an inch; the unnamed first
    // column gets no width.
    const int widths[] = {0, 1500, 1500, 3000, 2000, 1300};
    for (int c = 0; c < 6; ++c)
        g->setColWidthTwips(c, widths[c]);
}

void frmNewPatients::fitToGrid()
{
    ::ui::FlexGrid *g = ui->grdNewPx;
    // The window grows by what the grid lacks. If the columns need 900 pixels and the grid has
    // 700, a window of 760 becomes 960, or 800 where the screen offers only 800.
    const int extra = g->widthForAllColumns() - g->width();
    if (extra <= 0)
        return;
    int wanted = width() + extra;
    if (const QScreen *screen = this->screen())
        wanted = qMin(wanted, screen->availableGeometry().width());
    resize(wanted, height());
    // Lays the window out at once, so the grid has its new width on return and not only when a
    // later event is handled.
    if (layout())
        layout()->activate();
}

void frmNewPatients::refresh()
{
    // Clearing first means that a failed or empty load leaves headings and a blank row, not the
    // patients of the load before.
    resetGrid();
    FillNewPatientsGrid();
}

void frmNewPatients::FillNewPatientsGrid()
{
    ::ui::guarded([&] {
        const db::Recordset rs =
            shell::connection().callProcedure(QStringLiteral("STATION..LoadNewPatients"), {gStationCode});
        if (rs.isEmpty()) {
            ::ui::msgBox(QStringLiteral("There are no new patients as of this moment. ") + QStringLiteral("\r\n\r\n")
                             + QStringLiteral("This window will be closed."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
            // The first fill runs inside setVisible, before a modal event loop has started, and a
            // direct reject would hide the window with no loop to end. Queued, it runs once events
            // are being handled.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
        ::ui::FlexGrid *g = ui->grdNewPx;
        g->bindRecordset(rs);
        // Headings and widths are set after the binding, so they hold whatever the binding itself
        // put there.
        g->setFormatString(QStringLiteral("  |<Hosp. No.|<Adm. No.|<Patient Name|<Date/Time Admitted|<Room No. "));
        const int widths[] = {0, 1500, 1500, 3000, 2000, 1300};
        for (int c = 0; c < 6; ++c)
            g->setColWidthTwips(c, widths[c]);
        // Names and dates on one line, and the last column clear of the
        // scroll bar: the columns fit their texts and the window their
        // columns (within the screen).
        g->setWordWrap(false);
        // Widening comes before fitToGrid, which measures the columns as they then are.
        g->widenColumnsToContents();
        fitToGrid();
        // Row 0 is the heading, so the first patient becomes current, and Acknowledge pressed
        // right away applies to that patient.
        g->setRow(1);
        g->setCol(1);
    });
}

void frmNewPatients::acknowledge()
{
    ::ui::FlexGrid *g = ui->grdNewPx;
    const int row = g->row();
    // The three texts are copied before the sign-in and are not read from the grid again. Without
    // a patient row they stay empty.
    const QString hospitalNumber = row >= 1 ? g->textMatrix(row, 1) : QString();
    const QString admissionId = row >= 1 ? g->textMatrix(row, 2) : QString();
    const QString name = row >= 1 ? g->textMatrix(row, 3) : QString();
    if (row <= 0 || admissionId.trimmed().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please select patient to acknowledge."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     QStringLiteral("Notification"));
        return;
    }
    if (!frmTransaction_UserValidation::ask(this))
        return;
    try {
        // The acknowledgement is recorded under the user who has just signed in, not under the
        // station's session.
        const patients::Acknowledgement result =
            patients::AcknowledgePatient(shell::connection(), hospitalNumber, admissionId, gValidatedUserId);
        if (result == patients::Acknowledgement::AlreadyAcknowledged) {
            ::ui::msgBox(QStringLiteral("Patient ") + name
                             + QStringLiteral(" was already acknowledged to the station by another nurse."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
        } else if (result == patients::Acknowledgement::NoLongerWaiting) {
            ::ui::msgBox(QStringLiteral("Patient ") + name
                             + QStringLiteral(" is no longer on the list of new patients; nothing was acknowledged."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
        } else {
            ::ui::msgBox(QStringLiteral("You have successfully acknowledged patient ") + name
                             + QStringLiteral(" to the station."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
        }
    } catch (const db::DbError &e) {
        ::ui::msgBox(QStringLiteral("Error While Acknowledging Patient  ") + e.description(), ::ui::Buttons::Ok,
                     ::ui::Icon::Critical, QStringLiteral("Notification"));
        // After a database error the grid is not reloaded, so the same row stays current for
        // another try.
        return;
    }
    // The other outcomes all reload, including those where nothing was acknowledged, because the
    // list shown was out of date. After the last patient this reload finds no rows and closes the
    // window.
    refresh();
}
