#include "charges/frmPipe.h"

#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "ui_frmPipe.h"

frmPipe::frmPipe(const charges::ChargeContext &patient, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmPipe>()), m_patient(patient)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(192, 192, 255); }"));
    ui->txtTank->setEnabled(false);
    ui->txtStart->setEnabled(false);
    ui->txtEnd->setEnabled(false);
    ui->lblConsumed->setEnabled(false);
    ui->Option1_0->setChecked(true);
    connect(ui->lblSave, &QPushButton::clicked, this, &frmPipe::save);
    connect(ui->lblExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->imgLegend, &QToolButton::clicked, this, &QDialog::reject);
}

frmPipe::~frmPipe() = default;

void frmPipe::showEvent(QShowEvent *event)
{
    load();
    QDialog::showEvent(event);
}

db::Decimal frmPipe::amountFor(const db::Decimal &rate, const QDateTime &start, const QDateTime &stop)
{
    // The hours the clock strikes between the two readings, counted on its
    // face: a zone's half-hour offset or a change to or from summer time
    // adds or drops none.
    const QDateTime from = db::clockReading(start), to = db::clockReading(stop);
    if (!from.isValid() || !to.isValid() || to <= from)
        return db::Decimal();
    const auto hourOf = [](const QDateTime &t) { return t.date().toJulianDay() * 24 + t.time().hour(); };
    return rate * db::Decimal(static_cast<long long>(hourOf(to) - hourOf(from)));
}

namespace {

db::Recordset runningTank(db::Connection &conn, const QString &admissionId)
{
    return conn.open(QStringLiteral("select IDNUM,STATUS,openingtime,closingtime from station..tbopenclosetank "
                                    "where Status = 1 and  IDNum = ?"),
                     {admissionId.trimmed()});
}

// What the dialog shows of the running oxygen, and decides its save from:
// whether one runs, and since when.
db::LoadedRecord shownOf(const db::Recordset &running)
{
    db::LoadedRecord shown;
    shown.set(QStringLiteral("running"), !running.eof());
    if (!running.eof())
        shown.set(QStringLiteral("openingtime"), running.value(QStringLiteral("openingtime")));
    return shown;
}

} // namespace

void frmPipe::load()
{
    // A load after a refused save starts again from the dialog as it opened.
    ui->Option1_0->setEnabled(true);
    ui->Option1_1->setEnabled(true);
    ui->Option1_0->setChecked(true);
    ui->txtEnd->clear();
    ui->lblConsumed->clear();
    try {
        const QDateTime now = GetServerDateTime();
        db::Connection &conn = shell::connection();
        const db::Recordset rate = conn.open(
            QStringLiteral("Select rateA from Build_file..tbCoOtherRevenue where OtherSectionID = 'OX' "
                           "and IsOpenCLose = '1' and otherrevenueid = ?"),
            {Code});
        if (!rate.eof()) {
            m_rate = rate.text(0);
            ui->lblCode->setText(Code + QLatin1Char(' '));
            ui->lblDescription->setText(Description + QLatin1Char(' '));
            ui->txtTank->setText(m_rate);
        }
        const db::Recordset running = runningTank(conn, m_patient.admissionId());
        m_shown = shownOf(running);
        if (running.eof()) {
            ui->Option1_1->setEnabled(false);
            m_start = now;
            ui->txtStart->setText(text::oldDateText(now));
            return;
        }
        // Status 1 is running.
        if (running.integer(QStringLiteral("STATUS")) == 1) {
            m_start = running.dateTime(QStringLiteral("openingtime"));
            ui->txtStart->setText(text::oldDateText(m_start));
            ui->txtEnd->setText(text::oldDateText(now));
            ui->lblConsumed->setText(amountFor(text::leadingNumber(m_rate), m_start, now).toPlainString());
            ui->Option1_0->setEnabled(false);
            ui->Option1_1->setEnabled(true);
            ui->Option1_1->setChecked(true);
        } else {
            ui->Option1_0->setEnabled(false);
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
}

void frmPipe::save()
{
    std::optional<db::LoadedRecord> changedElsewhere;
    try {
        // Starting or stopping changes what the tank checks of the
        // admission's saves read: it holds the admission as they do. The
        // stop closes every running row of the admission, the start adds
        // one: both only while the oxygen runs (or not) as the dialog shows.
        db::Connection &conn = shell::connection();
        const QString admissionId = m_patient.admissionId();
        changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(admissionId), m_shown,
            [&admissionId](db::Connection &c) { return shownOf(runningTank(c, admissionId)); },
            [&] {
                db::callWrittenBack(conn, QStringLiteral("Station..sp_OpenCloseTank"),
                                    {gStationCode, m_patient.hospitalNumber(), admissionId, Code, m_start,
                                     gSession ? gSession->EmployeeCode() : QString(),
                                     ui->Option1_0->isChecked() ? QStringLiteral("0") : QStringLiteral("1")});
            });
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    if (changedElsewhere) {
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        load();
        return;
    }
    accept();
}
