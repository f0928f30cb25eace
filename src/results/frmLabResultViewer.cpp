#include "results/frmLabResultViewer.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/EscKey.h"
#include "platform/ui/FlexGrid.h"
#include "results/Labresultviewer.h"
#include "results/ResultGrids.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "ui_frmLabResultViewer.h"

namespace results {

db::Recordset frmLabResultViewer::loadResults(db::Connection &conn, const QString &requestNum, const QString &chargeSlip)
{
    const QString req = requestNum.trimmed();
    const QString slip = chargeSlip.trimmed();
    if (req.isEmpty() && slip.isEmpty())
        return db::Recordset();
    const QString sql = QStringLiteral(
        "SELECT R.RequestNum, R.ChargeSlip, R.SectionName, R.LabExam, R.Result, R.Unit, R.NormalValue, R.ResultDate, "
        "R.MedTech, R.Pathologist FROM LABORATORY..tbLabResult R WHERE %1 "
        "ORDER BY R.SectionName, R.RequestNum, R.SortOrder, R.ResultID");
    if (!req.isEmpty())
        return conn.open(sql.arg(QStringLiteral("R.RequestNum = ?")), {req});
    return conn.open(sql.arg(QStringLiteral("R.ChargeSlip = ?")), {slip});
}

frmLabResultViewer::frmLabResultViewer(const Labresultviewer &viewer, const db::Recordset &results, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmLabResultViewer>()), m_viewer(viewer)
{
    ui->setupUi(this);
    // A viewer holds nothing typed: its Close is its cancel button, and Esc
    // closes it as it closes the report viewers.
    ::ui::setCancelButton(this, ui->cmdClose);
    ui->lblPatientName->setText(viewer.PatientName);
    ui->lblHospitalNumber->setText(viewer.HospitalNumber);
    ui->lblIDNumber->setText(viewer.IDNumber);
    ui->lblRoomNumber->setText(viewer.RoomNumber);
    ui->lblAgeSex->setText(viewer.Age.trimmed() + QStringLiteral(" / ") + viewer.Sex.trimmed());
    ui->lblSelection->setText(viewer.RequestNum.trimmed().isEmpty()
                                  ? QStringLiteral("Charge slip ") + viewer.CSNumber.trimmed()
                                  : QStringLiteral("Request ") + viewer.RequestNum.trimmed());

    ::ui::FlexGrid &g = *ui->grdResults;
    resetResultGrid(g, 9, QStringLiteral(" |<Request No.|<Section|<Examination|<Result|<Unit|<Normal Values|<Result Date|<Med. Tech."),
                    {1200, 2000, 3000, 1500, 1000, 1800, 2000, 1500});
    // The texts give way to the result's date and the technologist.
    g.setFreeTextColumn(3);
    db::Recordset rs = results;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        appendRecord(g, rs,
                     {QStringLiteral("RequestNum"), QStringLiteral("SectionName"), QStringLiteral("LabExam"),
                      QStringLiteral("Result"), QStringLiteral("Unit"), QStringLiteral("NormalValue"),
                      QStringLiteral("ResultDate"), QStringLiteral("MedTech")});

    // Asked of the user now, not read from gCanPrintReport, which other
    // windows leave set for their own reports.
    ui->cmdPrint->setEnabled(shell::printOffered(shell::resultPrintRight()));
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmLabResultViewer::print);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmLabResultViewer::~frmLabResultViewer() = default;

void frmLabResultViewer::print()
{
    ::ui::guarded([&] {
        // Asked again: the window may have stayed open while the right was
        // taken away.
        if (!shell::printAllowed(shell::resultPrintRight())) {
            ui->cmdPrint->setEnabled(false);
            return;
        }
        m_viewer.openReport();
        if (ShowCrystalReport(false, windowTitle(), true, false))
            m_printed = true;
    });
}

} // namespace results
