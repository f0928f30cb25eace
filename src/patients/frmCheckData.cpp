/*
 * Lets the user complete an admission's admitting diagnosis and chief complaint and writes both
 * through one stored procedure. The boxes start with the caller's texts, while m_loaded separately
 * holds what the database had at opening and serves as the basis for the comparison on saving. A
 * save that finds other stored values puts those in the boxes and stays open; a successful one
 * sets m_saved and accepts. Callers can then read the final texts through the same getters that
 * supply the procedure's parameters.
 */
#include "patients/frmCheckData.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "shell/Session.h"
#include "ui_frmCheckData.h"

#include <QKeyEvent>

namespace {

// The admitting diagnosis and chief complaints the save writes: the
// admission's history and the visit's.
db::LoadedRecord readAdmissionData(db::Connection &conn, const QString &admissionId)
{
    // Both rows share one record, and the prefixes keep their equally named columns apart:
    // History.ChiefComplaint and Visit.ChiefComplaint.
    db::LoadedRecord record;
    record.setRow(conn.open(QStringLiteral("SELECT ADMDiagnosis, ChiefComplaint FROM PATIENT_DATA..tbPatientHistory "
                                           "WHERE IDNum = ?"),
                            {admissionId}),
                  QStringLiteral("History."));
    record.setRow(conn.open(QStringLiteral("SELECT Diagnosis1, ChiefComplaint FROM PATIENT_DATA..tbOutpatientHistory "
                                           "WHERE IDNum = ?"),
                            {admissionId}),
                  QStringLiteral("Visit."));
    return record;
}

} // namespace

frmCheckData::frmCheckData(const QString &admissionId, const QString &admittingDiagnosis,
                           const QString &chiefComplaint, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmCheckData>()), m_admissionId(admissionId)
{
    ui->setupUi(this);
    // Each holds no more than its parameter of the history update.
    ::ui::limitTexts({{ui->txtEntry_0, db::parameterLength(u"STATION..Nurse_UpdatePatientHistory", u"ADMDiagnosis"),
                       QStringLiteral("Admitting Diagnosis")},
                      {ui->txtEntry_1, db::parameterLength(u"STATION..Nurse_UpdatePatientHistory", u"ChiefComplaint"),
                       QStringLiteral("Chief Complaint")}});
    ui->txtEntry_0->setPlainText(admittingDiagnosis);
    ui->txtEntry_1->setPlainText(chiefComplaint);
    // This runs after setupUi because findChildren sees only widgets that already exist; a control
    // added later would need its own filter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    connect(ui->cmdOption_0, &QPushButton::clicked, this, &frmCheckData::save);
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &QDialog::reject);
    ::ui::guarded([&] {
        m_loaded = readAdmissionData(shell::connection(), m_admissionId);
    });
}

frmCheckData::~frmCheckData() = default;

// The text is returned exactly as typed, untrimmed, and save stores it in that form.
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
    std::optional<db::LoadedRecord> changedElsewhere;
    // On an error the window stays open with the typed texts intact and m_saved still false.
    if (!::ui::guarded([&] {
        db::Connection &conn = shell::connection();
        changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(m_admissionId), m_loaded,
            [this](db::Connection &c) { return readAdmissionData(c, m_admissionId); }, [&] {
                // The diet id stays empty: this window never changes the diet.
                conn.callProcedure(QStringLiteral("STATION..Nurse_UpdatePatientHistory"),
                                   {m_admissionId, QString(), admittingDiagnosis(), chiefComplaint()});
            });
    }))
        return;
    if (changedElsewhere) {
        // Another desktop filled them in meanwhile: its texts are shown.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        // The fresh record becomes the new basis for comparison; with the old one kept, the next
        // save would meet the same difference again.
        m_loaded = *changedElsewhere;
        // One test picks the source for both boxes, so they never mix rows: without
        // History.ADMDiagnosis, Visit.Diagnosis1 is shown together with Visit.ChiefComplaint.
        const bool visit = !m_loaded.has(QStringLiteral("History.ADMDiagnosis"));
        ui->txtEntry_0->setPlainText(
            m_loaded.text(visit ? QStringLiteral("Visit.Diagnosis1") : QStringLiteral("History.ADMDiagnosis")));
        ui->txtEntry_1->setPlainText(
            m_loaded.text(visit ? QStringLiteral("Visit.ChiefComplaint") : QStringLiteral("History.ChiefComplaint")));
        return;
    }
    m_saved = true;
    accept();
}

bool frmCheckData::eventFilter(QObject *watched, QEvent *event)
{
    // The test is on the character produced, not the key code, so it holds for any keyboard
    // layout. Returning true swallows the key press: typing "patient's" leaves "patients" in the
    // box.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QLatin1String("'"))
        return true;
    return QDialog::eventFilter(watched, event);
}
