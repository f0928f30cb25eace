/*
 * Shows one admission's precautions read-only and turns the same window into an editor when the
 * first button is pressed. Opening reads the stored row twice: as a record kept in m_loaded and as
 * the text in the box. Saving asks for confirmation and a sign-in, then writes if the row still
 * equals m_loaded. If another desktop changed it, the newer row replaces both copies and the
 * window stays open. A successful save is logged under the signed-in user and closes the window.
 */
#include "patients/frmPrecautions.h"

#include "patients/ChartQueries.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/KeyFilter.h"
#include "shell/Session.h"
#include "shell/StationLog.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmPrecautions.h"

#include <QStyle>

namespace {

// Serves both the first read and the re-read at saving, so the two records being compared hold the
// same column. The table name depends on the admission and goes in with arg(), since a table name
// cannot be a bound parameter.
db::LoadedRecord readPrecautions(db::Connection &conn, const QString &admissionId)
{
    return db::LoadedRecord().setRow(
        conn.open(QStringLiteral("SELECT PRECAUTIONS FROM %1 WHERE IDNUM = ?").arg(patients::precautionsHistoryOf(admissionId)),
                  {admissionId}));
}

} // namespace

frmPrecautions::frmPrecautions(const QString &admissionId, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmPrecautions>()), m_admissionId(admissionId)
{
    ui->setupUi(this);
    // The history's Precautions column, varchar(2000).
    ::ui::limitTexts({{ui->txtPrecautions, 2000, QStringLiteral("Precautions")}});
    ui->imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    ::ui::guarded([&] {
        m_loaded = readPrecautions(shell::connection(), admissionId);
    });
    ui->txtPrecautions->setPlainText(frmFinal::GetPatientPrecautions(admissionId));
    connect(ui->cmdBtn_1, &QPushButton::clicked, this, &frmPrecautions::editOrSave);
    connect(ui->cmdBtn_0, &QPushButton::clicked, this, &QDialog::reject);
}

frmPrecautions::~frmPrecautions() = default;

bool frmPrecautions::isEditing() const
{
    // The button's caption is the editing state: changing the word here or in editOrSave() alone
    // would stop the second click from saving.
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
    // The sign-in comes before the write because the station log below records gValidatedUserId.
    if (!frmTransaction_UserValidation::ask(this))
        return;
    const QString text = ui->txtPrecautions->toPlainText();
    std::optional<db::LoadedRecord> changedElsewhere;
    try {
        db::Connection &conn = shell::connection();
        changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(m_admissionId), m_loaded,
            [this](db::Connection &c) { return readPrecautions(c, m_admissionId); }, [&] {
                conn.execute(QStringLiteral("UPDATE %1 SET PRECAUTIONS = ? WHERE IDNUM = ?").arg(patients::precautionsHistoryOf(m_admissionId)),
                             {text, m_admissionId});
            });
    } catch (const db::DbError &e) {
        ::ui::msgBox(e.description() + QStringLiteral("\r\n\r\nPlease notify the EDP department."), ::ui::Buttons::Ok,
                     ::ui::Icon::Critical, QStringLiteral("Warning"));
        // The window stays open with the typed text, so the nurse can try again; nothing is
        // logged.
        return;
    }
    if (changedElsewhere) {
        // The precautions as another desktop left them, still open for
        // editing.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        // The newer row becomes the base for the next save, which would otherwise be compared with
        // the outdated one and refused again.
        m_loaded = *changedElsewhere;
        ui->txtPrecautions->setPlainText(frmFinal::GetPatientPrecautions(m_admissionId));
        return;
    }
    WriteStationLog(m_admissionId, stationlog::precautionsRemark(text), gValidatedUserId,
                    QLatin1String(stationlog::kPrecautionsStation));
    ::ui::msgBox(QStringLiteral("Successfully updated precautions for the patient."), ::ui::Buttons::Ok,
                 ::ui::Icon::Information, QStringLiteral("Notification"));
    accept();
}
