#include "chart/frmDoctors.h"

#include "chart/ChartPages.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "rules/AccountChecks.h"
#include "rules/SlipChecks.h"
#include "rules/clsCodeSearch.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/StationLog.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmDoctors.h"

#include <QKeyEvent>
#include <QToolButton>

namespace {

const QString kNotification = QStringLiteral("Notification");

int px(int twips)
{
    return ui::FlexGrid::twipsToPixels(twips);
}

// The date column of TBUPDATEDRLOGS of a slot; empty for slot 0.
QString dateColumn(int slot)
{
    if (slot >= 1 && slot <= 4)
        return QStringLiteral("DR%1").arg(slot + 1);
    if (slot == 5)
        return QStringLiteral("DR16");
    if (slot == 6)
        return QStringLiteral("DR17");
    if (slot >= 7)
        return QStringLiteral("DR%1").arg(slot - 1);
    return QString();
}

// What the save writes over: the code of every slot as the dialog shows it.
db::LoadedRecord slotRecord(const QStringList &codes)
{
    db::LoadedRecord record;
    for (int s = 0; s < codes.size(); ++s)
        record.set(QStringLiteral("Slot%1").arg(s), codes[s]);
    return record;
}

} // namespace

frmDoctors::frmDoctors(frmFinal &chart, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(std::make_unique<Ui::frmDoctors>()),
      m_chart(chart)
{
    ui->setupUi(this);
    for (int s = 0; s < kSlots; ++s) {
        QLineEdit *box = codeBox(s);
        connect(box, &QLineEdit::textChanged, this, [this, s] { nameLabel(s)->clear(); });
        box->installEventFilter(this);
        // A code holds no more than the save's parameter of its slot takes:
        // the server would keep its first characters, another doctor's code
        // or none.
        ::ui::limitText(box,
                        db::parameterLength(QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"),
                                            QStringLiteral("Dr%1").arg(s)),
                        QStringLiteral("the doctor's code"));
        auto *button = findChild<QToolButton *>(QStringLiteral("cmdDoc_%1").arg(s));
        connect(button, &QToolButton::clicked, this, [this, s] { lookUp(s, code(s)); });
    }
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // Slot 0 is shown, never changed here.
    codeBox(0)->setReadOnly(true);
    findChild<QToolButton *>(QStringLiteral("cmdDoc_0"))->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(captionLabel(0)), static_cast<QWidget *>(codeBox(0)),
                       static_cast<QWidget *>(nameLabel(0))})
        w->setStyleSheet(QStringLiteral("color: #C00000;"));
    for (int s : {5, 6})
        captionLabel(s)->setStyleSheet(QStringLiteral("color: #000080;"));
    connect(ui->cmdOption_0, &QPushButton::clicked, this, &frmDoctors::save);
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cmdOption_2, &QPushButton::clicked, this, &QDialog::reject);
}

frmDoctors::~frmDoctors() = default;

QLineEdit *frmDoctors::codeBox(int slot) const
{
    return findChild<QLineEdit *>(QStringLiteral("txtDoctor_%1").arg(slot));
}

QLabel *frmDoctors::nameLabel(int slot) const
{
    return findChild<QLabel *>(QStringLiteral("lblDoctorName_%1").arg(slot));
}

QLabel *frmDoctors::dateLabel(int slot) const
{
    return findChild<QLabel *>(QStringLiteral("lblDateEncoded_%1").arg(slot));
}

QLabel *frmDoctors::captionLabel(int slot) const
{
    return findChild<QLabel *>(QStringLiteral("lblDoctors_%1").arg(slot));
}

QString frmDoctors::notStoredText(int slot, const QStringList &codes) const
{
    const QString head = QStringLiteral("The patient's doctors were not saved: %1 \"%2\" was not stored for this stay")
                             .arg(captionLabel(slot)->text(), codes[slot]);
    // A visit's record has places for the first three slots only (slot 0
    // is never changed here): the nurse is told why, and where the doctor
    // fits among the slots the save would leave empty.
    constexpr int kVisitSlots = 3;
    if (slot < kVisitSlots || !rules::stayTablesOf(m_idNum.trimmed()).visit)
        return head + QLatin1Char('.');
    QString text = head + QStringLiteral(", as a visit keeps only three attending doctors. ");
    for (int s = 1; s < kVisitSlots; ++s)
        if (codes.value(s).trimmed().isEmpty())
            return text + QStringLiteral("%1 is free: put the doctor there.").arg(captionLabel(s)->text());
    return text + QStringLiteral("%1 and %2 are taken: put the doctor in place of one of them.")
                      .arg(captionLabel(1)->text(), captionLabel(2)->text());
}

QString frmDoctors::code(int slot) const
{
    return codeBox(slot)->text();
}

QString frmDoctors::doctorName(int slot) const
{
    return nameLabel(slot)->text();
}

void frmDoctors::setCode(int slot, const QString &code)
{
    codeBox(slot)->setText(code);
}

frmDoctors::Geometry frmDoctors::geometryFor(bool smsMode, const QString &clientName)
{
    if (smsMode)
        return {11175, 11025, 7770, 9450, true, 7};
    if (clientName == QLatin1String("WORMAK") || clientName == QLatin1String("PVOR"))
        return {8250, 8115, 4890, 6570, false, 5};
    return {6300, 6135, 2850, 4530, false, 4};
}

void frmDoctors::setSlotVisible(int slot, bool visible)
{
    for (const char *prefix : {"lblDoctors", "txtDoctor", "cmdDoc", "lblDoctorName", "lblDateEncoded", "txtCPNo",
                               "cmdSend"})
        if (QWidget *w = findChild<QWidget *>(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(slot)))
            w->setVisible(visible);
}

void frmDoctors::opening()
{
    const Geometry g = geometryFor(m_smsMode, gClientName);
    for (int s = 0; s < kSlots; ++s) {
        dateLabel(s)->setVisible(g.columnsInView >= 5);
        findChild<QWidget *>(QStringLiteral("txtCPNo_%1").arg(s))->setVisible(g.columnsInView >= 7);
        findChild<QWidget *>(QStringLiteral("cmdSend_%1").arg(s))->setVisible(g.columnsInView >= 7);
    }
    ui->cmdOption_2->setVisible(g.smsLogs);
    int height = 8055;
    if (!m_smsMode && g.columnsInView == 5)
        LoadReferralDates();
    if (gClientName == QLatin1String("PVOR")) {
        captionLabel(0)->setText(QStringLiteral("Attending Dr."));
        for (int s = 1; s <= 4; ++s)
            captionLabel(s)->setText(QStringLiteral("Referral %1").arg(s));
        for (int s = 7; s <= 16; ++s)
            captionLabel(s)->setText(QStringLiteral("Referral %1").arg(s - 2));
        setSlotVisible(6, false);
        for (QWidget *w : {static_cast<QWidget *>(captionLabel(0)), static_cast<QWidget *>(codeBox(0)),
                           static_cast<QWidget *>(nameLabel(0))})
            w->setStyleSheet(QStringLiteral("color: #0000FF;"));
        height -= 390;
    }
    if (gClientName == QLatin1String("WORMAK")) {
        for (int s = 12; s <= 16; ++s)
            captionLabel(s)->setText(QStringLiteral("Referring Dr%1").arg(s - 11));
        setSlotVisible(6, false);
    }
    setFixedSize(px(g.width), px(height));
}

void frmDoctors::LoadReferralDates()
{
    dateLabel(0)->setText(QStringLiteral("DATE REFERRED"));
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("SELECT * FROM STATION..TBUPDATEDRLOGS WHERE IDNUM = ?"), {m_idNum});
    for (int s = 1; s < kSlots; ++s) {
        if (rs.isEmpty()) {
            dateLabel(s)->clear();
            continue;
        }
        const QDateTime d = rs.dateTime(dateColumn(s));
        dateLabel(s)->setText(d.isValid() ? text::usDate(d.date()) : QString());
    }
}

QString frmDoctors::loadQuery(bool on)
{
    const QString c3 = on ? QStringLiteral("AttendingDr3") : QStringLiteral("AttendingDr5");
    const QString c4 = on ? QStringLiteral("AttendingDr4") : QStringLiteral("AttendingDr6");
    const QString c5 = on ? QStringLiteral("AttendingDr5") : QStringLiteral("AttendingDr7");
    return QStringLiteral("Select Isnull(A.%1,'') ADr3Code, Case Isnull(A.%1,'')  When '' then '' "
                          " Else Isnull(D3.Lastname,'') + ', ' + Isnull(D3.Firstname,'') + ' ' + Isnull(D3.Middlename,'')  End ADr3Name, "
                          " Isnull(A.%2,'') ADr4Code, Case Isnull(A.%2,'')  When '' then '' "
                          " Else Isnull(D4.Lastname,'') + ', ' + Isnull(D4.Firstname,'') + ' ' + Isnull(D4.Middlename,'') End ADr4Name, "
                          " Isnull(A.%3,'') ADr5Code,  Case Isnull(A.%3,'')  When '' then '' "
                          " Else Isnull(D5.Lastname,'') + ', ' + Isnull(D5.Firstname,'') + ' ' + Isnull(D5.Middlename,'') End ADr5Name "
                          " From PATIENT_DATA..tbPatient A "
                          " Left Outer  Join BUILD_FILE..tbCoDoctor D3 On A.%1 = D3.DoctorID "
                          " Left Outer  Join BUILD_FILE..tbCoDoctor D4 On A.%2 = D4.DoctorID "
                          " Left Outer  Join BUILD_FILE..tbCoDoctor D5 On A.%3 = D5.DoctorID "
                          " Where A.IDNum = ?;")
        .arg(c3, c4, c5);
}

void frmDoctors::readSlots(db::Connection &conn, QStringList &codes, QStringList &names) const
{
    codes = QStringList(kSlots, QString());
    names = QStringList(kSlots, QString());
    const bool hasProcedure = conn.procedureExists(QStringLiteral("STATION..Nurse_LoadPxDoctors"));
    // The chart's own admission, read again: the patient component's current
    // admission may be another stay by now.
    if (const auto &admission = m_chart.patient().admission) {
        admission->Refresh();
        const components::DoctorRecord *doctors[] = {&admission->AttendingDoctor1(), &admission->AttendingDoctor2(),
                                                     &admission->AdmittingDoctor(), &admission->ReferringDoctor()};
        const int slotsOf[] = {0, 1, 5, 6};
        for (int i = 0; i < 4; ++i) {
            codes[slotsOf[i]] = doctors[i]->Code;
            names[slotsOf[i]] = doctors[i]->Code.isEmpty() ? QString() : doctors[i]->CompleteName;
        }
    }
    const db::Recordset rs =
        hasProcedure ? conn.callProcedure(QStringLiteral("STATION..Nurse_LoadPxDoctors"), {m_idNum})
                     : conn.open(loadQuery(gParameters.Has3rd4thDxFields()), {m_idNum.trimmed()});
    if (rs.isEmpty())
        return;
    for (int n = 3; n <= 5; ++n) {
        codes[n - 1] = rs.text(QStringLiteral("ADr%1Code").arg(n));
        names[n - 1] = QLatin1Char(' ') + rs.text(QStringLiteral("ADr%1Name").arg(n));
    }
    for (int n = 6; n <= 15; ++n) {
        const QString codeColumn = QStringLiteral("ADr%1Code").arg(n);
        const QString nameColumn = QStringLiteral("ADr%1Name").arg(n);
        if (rs.hasColumn(codeColumn))
            codes[n + 1] = rs.text(codeColumn);
        if (rs.hasColumn(nameColumn))
            names[n + 1] = rs.text(nameColumn);
    }
}

void frmDoctors::loadDoctors()
{
    QStringList codes, names;
    readSlots(shell::connection(), codes, names);
    for (int s = 0; s < kSlots; ++s) {
        setCode(s, codes[s]);
        nameLabel(s)->setText(names[s]);
    }
    // The save writes over the doctors the dialog shows, as it shows them.
    m_storedDoctors = slotRecord(codes);
    ui->lblPatient->setText(QStringLiteral(" Patient : ") + m_pName);
}

void frmDoctors::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once per showing: a sign-in or a pick-list closing over the dialog
    // must not reload the slots over the nurse's edits.
    if (m_loaded)
        return;
    m_loaded = true;
    ::ui::guarded([&] {
        opening();
        loadDoctors();
    });
    m_loadedCodes.clear();
    for (int s = 0; s < kSlots; ++s)
        m_loadedCodes << code(s);
}

void frmDoctors::lookUp(int slot, const QString &searchText)
{
    if (slot == 0)
        return;
    ::ui::guarded([&] {
        clsCodeSearch &search = chartrecords::codeSearch();
        if (!rules::searchTellingNothingFound(search, searchText, clsCodeSearch::Doctors))
            return;
        const auto &d = search.DoctorRecord;
        setCode(slot, d.ResultCode);
        nameLabel(slot)->setText(d.Lastname.trimmed() + QStringLiteral(", ") + d.FirstName.trimmed() + QLatin1Char(' ')
                                 + d.MiddleName.trimmed());
    });
}

bool frmDoctors::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QLatin1String("'"))
            return true;
        for (int s = 0; s < kSlots; ++s) {
            if (watched != codeBox(s))
                continue;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                lookUp(s, code(s).trimmed());
                return true;
            }
            if (code(s).trimmed().isEmpty())
                nameLabel(s)->clear();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDoctors::save()
{
    QStringList codes;
    for (int s = 0; s < kSlots; ++s)
        codes << code(s).trimmed();
    std::optional<db::LoadedRecord> changedElsewhere;
    try {
        db::Connection &conn = shell::connection();
        // A code typed without a look-up must be a doctor's; what was loaded
        // is saved back as it was.
        for (int s = 1; s < kSlots; ++s) {
            if (codes[s].isEmpty() || (s < m_loadedCodes.size() && m_loadedCodes[s].trimmed() == codes[s]))
                continue;
            if (conn.open(QStringLiteral("SELECT TOP 1 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {codes[s]})
                    .isEmpty()) {
                ::ui::msgBox(QStringLiteral("%1: \"%2\" is not a doctor's code.").arg(captionLabel(s)->text(), codes[s]),
                             ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
                codeBox(s)->setFocus();
                return;
            }
        }
        if (!frmTransaction_UserValidation::ask(this) || gValidatedUserId.isEmpty())
            return;
        const int parameters = CountProcedureParameters(QStringLiteral("STATION"),
                                                        QStringLiteral("sp_Nurse_Update_Patient_Doctors"));
        db::Params args{m_idNum.trimmed()};
        const int sent = parameters > 17 ? kSlots : 10;
        for (int s = 0; s < sent; ++s)
            args << codes[s];
        // The doctors and their log row are stored together or not at all.
        struct NotStored {};
        int notStored = -1;
        try {
            changedElsewhere = db::writeBackIfUnchanged(
                conn, db::Hold::admission(m_idNum), m_storedDoctors,
                [this](db::Connection &c) {
                    QStringList codes, names;
                    readSlots(c, codes, names);
                    return slotRecord(codes);
                },
                [&] {
                    conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), args);
                    // The procedure answers nothing: what it stored for the
                    // stay is read back, still under the hold. A slot it did
                    // not store as sent keeps nothing of the save.
                    QStringList stored, names;
                    readSlots(conn, stored, names);
                    for (int s = 0; s < sent && notStored < 0; ++s)
                        if (stored[s].trimmed().compare(codes[s], Qt::CaseInsensitive) != 0)
                            notStored = s;
                    if (notStored >= 0)
                        throw NotStored{};
                    // A refused log row takes the doctors with it: the nurse
                    // is told so, not given the database's words alone.
                    stationlog::saveRowOfSave({.nothingDone = QStringLiteral("The patient's doctors were not saved"),
                                               .action = QStringLiteral("save"),
                                               .stillSo = QString(),
                                               .notDone = QStringLiteral("Patient's doctors not saved")},
                                              m_idNum, stationlog::doctorsRemark(codes), gValidatedUserId,
                                              gStationCode);
                });
        } catch (const NotStored &) {
            // The admission the patient component holds is read again as it
            // stands, the failed write rolled back.
            if (const auto &admission = m_chart.patient().admission)
                admission->Refresh();
            ::ui::msgBox(notStoredText(notStored, codes), ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
            return;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    if (changedElsewhere) {
        // The codes shown would put back the doctors another desktop
        // changed: the dialog shows the doctors as they are now.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
        ::ui::guarded([&] {
            loadDoctors();
        });
        m_loadedCodes.clear();
        for (int s = 0; s < kSlots; ++s)
            m_loadedCodes << code(s);
        return;
    }
    ::ui::msgBox(QStringLiteral("Successfully updated patient's doctors."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                 kNotification);
    ::ui::guarded([&] {
        if (const auto &admission = m_chart.patient().admission)
            admission->Refresh();
    });
    accept();
}
