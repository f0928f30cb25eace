#include "patients/frmPrecautions.h"

#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/KeyFilter.h"
#include "shell/Session.h"
#include "shell/StationLog.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmPrecautions.h"

#include <QStyle>

frmPrecautions::frmPrecautions(const QString &admissionId, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmPrecautions>()), m_admissionId(admissionId)
{
    ui->setupUi(this);
    // The history's Precautions column, varchar(2000).
    ::ui::limitTexts({{ui->txtPrecautions, 2000, QStringLiteral("Precautions")}});
    ui->imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    ui->txtPrecautions->setPlainText(frmFinal::GetPatientPrecautions(admissionId));
    connect(ui->cmdBtn_1, &QPushButton::clicked, this, &frmPrecautions::editOrSave);
    connect(ui->cmdBtn_0, &QPushButton::clicked, this, &QDialog::reject);
}

frmPrecautions::~frmPrecautions() = default;

bool frmPrecautions::isEditing() const
{
    return ui->cmdBtn_1->text() == QLatin1String("Save");
}

void frmPrecautions::editOrSave()
{
    if (!isEditing()) {
        ui->txtPrecautions->setReadOnly(false);
        ui->txtPrecautions->setFocus();
        ui->cmdBtn_1->setText(QStringLiteral("Save"));
        return;
    }
    save();
}

void frmPrecautions::save()
{
    if (::ui::msgBox(QStringLiteral("You are about to save the changes made. Do you want to continue?"),
                     ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Confirmation"))
        != ::ui::Answer::Yes)
        return;
    if (!frmTransaction_UserValidation::ask(this))
        return;
    const QString text = ui->txtPrecautions->toPlainText();
    try {
        // A visit's number ends in "B"; its precautions are kept with the
        // out-patient history.
        const QString sql = m_admissionId.endsWith(QLatin1Char('B'))
                                ? QStringLiteral("UPDATE PATIENT_DATA..TBOUTPATIENTHISTORY SET PRECAUTIONS = ? WHERE IDNUM = ?")
                                : QStringLiteral("UPDATE PATIENT_DATA..TBPATIENTHISTORY SET PRECAUTIONS = ? WHERE IDNUM = ?");
        shell::connection().execute(sql, {text, m_admissionId});
    } catch (const db::DbError &e) {
        ::ui::msgBox(e.description() + QStringLiteral("\r\n\r\nPlease notify the EDP department."), ::ui::Buttons::Ok,
                     ::ui::Icon::Critical, QStringLiteral("Warning"));
        return;
    }
    WriteStationLog(m_admissionId, stationlog::precautionsRemark(text), gValidatedUserId,
                    QLatin1String(stationlog::kPrecautionsStation));
    ::ui::msgBox(QStringLiteral("Successfully updated precautions for the patient."), ::ui::Buttons::Ok,
                 ::ui::Icon::Information, QStringLiteral("Notification"));
    accept();
}
