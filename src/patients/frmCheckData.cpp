#include "patients/frmCheckData.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "shell/Session.h"
#include "ui_frmCheckData.h"

#include <QKeyEvent>

frmCheckData::frmCheckData(const QString &admissionId, const QString &admittingDiagnosis,
                           const QString &chiefComplaint, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmCheckData>()), m_admissionId(admissionId)
{
    ui->setupUi(this);
    // @ADMDiagnosis and @ChiefComplaint varchar(1000) of the history update.
    ::ui::limitTexts({{ui->txtEntry_0, 1000, QStringLiteral("Admitting Diagnosis")},
                      {ui->txtEntry_1, 1000, QStringLiteral("Chief Complaint")}});
    ui->txtEntry_0->setPlainText(admittingDiagnosis);
    ui->txtEntry_1->setPlainText(chiefComplaint);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    connect(ui->cmdOption_0, &QPushButton::clicked, this, &frmCheckData::save);
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &QDialog::reject);
}

frmCheckData::~frmCheckData() = default;

QString frmCheckData::admittingDiagnosis() const
{
    return ui->txtEntry_0->toPlainText();
}

QString frmCheckData::chiefComplaint() const
{
    return ui->txtEntry_1->toPlainText();
}

void frmCheckData::save()
{
    if (!::ui::guarded([&] {
        db::Connection &conn = shell::connection();
        db::Transaction tx(conn, db::Hold::admission(m_admissionId));
        // The diet id stays empty: this window never changes the diet.
        conn.callProcedure(QStringLiteral("STATION..Nurse_UpdatePatientHistory"),
                           {m_admissionId, QString(), admittingDiagnosis(), chiefComplaint()});
        tx.commit();
    }))
        return;
    m_saved = true;
    accept();
}

bool frmCheckData::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QLatin1String("'"))
        return true;
    return QDialog::eventFilter(watched, event);
}
