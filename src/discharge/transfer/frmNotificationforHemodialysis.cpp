/*
 * Collects a hemodialysis request for one admission, sends it to the dialysis database, and lists
 * the station's requests so that one can be revoked. The admission number must be set before the
 * first show, because that event loads the patient's details from it and later ones do not repeat
 * the loading. Saving reads the labels and boxes back as procedure arguments, so the widgets
 * themselves hold the request. The two functions in discharge::transfer do the writing without
 * touching a widget: they recheck the database under a hold and answer the outcome, which the
 * window turns into messages.
 */
#include "discharge/transfer/frmNotificationforHemodialysis.h"

#include "discharge/transfer/TransferCommon.h"
#include "patients/PatientContext.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/text/OldForms.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/WindowFrame.h"
#include "rules/clsCodeSearch.h"
#include "shell/CommonBoxes.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "ui_frmNotificationforHemodialysis.h"

#include <QButtonGroup>
#include <QKeyEvent>

using discharge::transfer::ask;
using discharge::transfer::info;

namespace {

constexpr int kRequestColumns = 11;
constexpr int kRequestWidths[kRequestColumns] = {0, 1000, 1000, 2500, 2000, 2000, 1000, 1000, 1500, 1500, 1000};

// Gives the position of the checked button in the list passed. That position is the code save()
// sends, so the order of the buttons in the call is part of the request's meaning. With the third
// of six checked it answers 2, sent as "2"; with none checked it answers 0, the same as for the
// first.
int checkedIndex(const QList<QRadioButton *> &options)
{
    for (int i = 0; i < options.size(); ++i)
        if (options[i]->isChecked())
            return i;
    return 0;
}

} // namespace

frmNotificationforHemodialysis::frmNotificationforHemodialysis(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmNotificationforHemodialysis>())
{
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    // Each goes to a parameter of the hemodialysis request, and holds no more
    // than it takes.
    const QString request = QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request");
    ::ui::limitTexts({{ui->txtDuration, db::parameterLength(request, u"Duration"), QStringLiteral("Duration")},
                      {ui->txtDiagnosis, db::parameterLength(request, u"Diagnosis"), QStringLiteral("Diagnosis")},
                      {ui->txtHeparin, db::parameterLength(request, u"Heparin"), QStringLiteral("Heparin")},
                      {ui->txtOthers, db::parameterLength(request, u"Others"), QStringLiteral("Others")},
                      {ui->txtPS, db::parameterLength(request, u"ProtamineSulfate"),
                       QStringLiteral("Protamine Sulfate")}});
    // The boxes ending in _1 stay out of sight yet carry the codes that save() sends; their _0
    // partners show the names.
    ui->txtDialyzer_1->hide();
    ui->txtConsultant_1->hide();
    ui->txtResident_1->hide();
    ui->Picture6->hide();
    ui->fraList->hide();
    ui->optAccessType_0->setChecked(true);
    ui->optDialysate_0->setChecked(true);
    ui->optTransaction_0->setChecked(true);
    // The grid must take the focus once the panel is up: losing it is what hides the panel again
    // in eventFilter().
    connect(ui->cmdDialyzer, &QToolButton::clicked, this, [this] {
        LoadDialyzerList();
        ui->Picture6->show();
        ui->mshflexDialyzer->setFocus();
    });
    connect(ui->mshflexDialyzer, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) { pickDialyzer(row); });
    connect(ui->cmdConsultant, &QToolButton::clicked, this, [this] { lookUpDoctor(0); });
    connect(ui->cmdResident, &QToolButton::clicked, this, [this] { lookUpDoctor(1); });
    connect(ui->cmdOption_0, &QPushButton::clicked, this, [this] { save(); });
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cmdList, &QPushButton::clicked, this, &frmNotificationforHemodialysis::toggleList);
    connect(ui->mshflexLsitHemodialysis, &ui::FlexGrid::cellDoubleClickedAt, this,
            [this](int row, int) { revokeRow(row); });
    for (QWidget *w : {static_cast<QWidget *>(ui->txtDialyzer_0), static_cast<QWidget *>(ui->txtConsultant_0),
                       static_cast<QWidget *>(ui->txtResident_0), static_cast<QWidget *>(ui->mshflexDialyzer)})
        w->installEventFilter(this);
}

frmNotificationforHemodialysis::~frmNotificationforHemodialysis() = default;

ui::FlexGrid *frmNotificationforHemodialysis::dialyzers() const
{
    return ui->mshflexDialyzer;
}

ui::FlexGrid *frmNotificationforHemodialysis::requests() const
{
    return ui->mshflexLsitHemodialysis;
}

bool frmNotificationforHemodialysis::isExpanded() const
{
    // isHidden() tells whether the frame itself was put away, so the answer holds even while the
    // window is not on screen; isVisible() would then say no.
    return !ui->fraList->isHidden();
}

void frmNotificationforHemodialysis::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event can come again after the window was hidden. Loading once more would put the
    // dates and the diagnosis back over what the user entered.
    if (!m_loaded)
        load();
}

void frmNotificationforHemodialysis::load()
{
    m_loaded = true;
    ::ui::guarded([&] {
        // The server's clock, not the desktop's, sets the earliest treatment date, and the time is
        // proposed one hour ahead: a reading of 14:20 gives today at 15:20.
        const QDateTime now = GetServerDateTime();
        ui->dtpHemo_0->setMinimumDate(now.date());
        ui->dtpHemo_0->setDate(now.date());
        ui->dtpHemo_1->setTime(now.addSecs(3600).time());
        LoadDialyzerList();
        LoadPatientDetails();
    });
    ui->fraList->hide();
}

void frmNotificationforHemodialysis::LoadPatientDetails()
{
    // Without the patient component, or when the admission is not found, the labels and the
    // diagnosis filled here stay as they were, and the patient class is still read below.
    components::PatientSearch *ps = patients::patientSearch();
    // The admission is read for this window alone: the component's current
    // admission belongs to whoever validated it last.
    std::unique_ptr<components::AdmissionRecord> adm = ps ? ps->FindAdmission(m_idNum.trimmed()) : nullptr;
    if (adm) {
        const components::PatientRecord &p = adm->Patient();
        ui->lblData_0->setText(p.Lastname.trimmed());
        ui->lblData_1->setText(p.FirstName.trimmed());
        ui->lblData_2->setText(p.MiddleName.trimmed());
        ui->lblData_3->setText(p.BirthDate.isValid() ? ::text::usDate(p.BirthDate.date()) : QString());
        ui->lblData_4->setText(adm->Age());
        ui->lblData_5->setText(p.Sex == QLatin1String("M") ? QStringLiteral("MALE") : QStringLiteral("FEMALE"));
        // Station and room are more than display: save() reads these two labels back as arguments
        // of the request.
        ui->lblData_6->setText(adm->Room().Station.Code);
        ui->lblData_7->setText(adm->Room().RoomID);
        ui->txtDiagnosis->setPlainText(adm->History().AdmittingDiagnosis);
    }
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("select isnull(patientclass,'') as PatientClass from PATIENT_DATA..tbPatient2 where idnum = ?"),
        {m_idNum.trimmed()});
    // The first letter of the wording is the code itself: save() takes the leftmost character of
    // this label, so "P-ay Patient" goes out as P and "S-ervice Patient" as S. Rewording the label
    // would change the request.
    if (!rs.eof())
        ui->lblData_8->setText(rs.text(0) == QLatin1String("P") ? QStringLiteral("P-ay Patient")
                                                                : QStringLiteral("S-ervice Patient"));
}

void frmNotificationforHemodialysis::LoadDialyzerList()
{
    ui::FlexGrid *g = ui->mshflexDialyzer;
    g->setRedraw(false);
    g->clearGrid();
    g->setRows(2);
    g->setCols(3);
    ::ui::guarded([&] {
        const db::Recordset rs = shell::connection().open(
            QStringLiteral("Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer "
                           "where description like ? ESCAPE '\\' Order by Description"),
            {clsCodeSearch::likePrefix(ui->txtDialyzer_0->text())});
        g->bindRecordset(rs);
    });
    // Headings and widths follow the binding and are set even when the query failed.
    // pickDialyzer() relies on this layout: code in column 1, description in column 2.
    g->setFormatString(QStringLiteral(" |<Code  |<Description"));
    g->setColWidthTwips(0, 1);
    g->setColWidthTwips(1, 600);
    g->setColWidthTwips(2, 2500);
    g->setRedraw(true);
}

void frmNotificationforHemodialysis::pickDialyzer(int row)
{
    ui::FlexGrid *g = ui->mshflexDialyzer;
    // Row 0 holds the headings, and an empty code marks a blank row with nothing to pick.
    if (row < 1 || row >= g->rows() || g->textMatrix(row, 1).isEmpty())
        return;
    ui->txtDialyzer_0->setText(g->textMatrix(row, 2));
    ui->txtDialyzer_1->setText(g->textMatrix(row, 1));
    ui->Picture6->hide();
}

void frmNotificationforHemodialysis::lookUpDoctor(int which)
{
    QLineEdit *shown = which == 0 ? ui->txtConsultant_0 : ui->txtResident_0;
    QLineEdit *code = which == 0 ? ui->txtConsultant_1 : ui->txtResident_1;
    ::ui::guarded([&] {
        // The cast gives null both when no component is set and when it is of another class; the
        // exception ends at the guard around this block.
        auto *search = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
        if (!search)
            throw db::DbError(QStringLiteral("The code search component is not available."));
        if (!rules::searchTellingNothingFound(*search, shown->text(), clsCodeSearch::Doctors))
            return;
        code->setText(search->DoctorRecord.ResultCode);
        shown->setText(search->DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") + search->DoctorRecord.FirstName.trimmed());
    });
}

namespace discharge::transfer {

QString sendHemodialysisNotice(db::Connection &conn, const QString &hospNum, const QString &idNum,
                               const std::function<QDateTime()> &now, const db::Params &request)
{
    // The hold on the admission comes before the pending check, and both share the transaction
    // with the write. Were the check made first, two desktops could both find nothing pending and
    // both send.
    db::Transaction tx(conn, db::Hold::admission(idNum));
    const db::Recordset pending = conn.open(QStringLiteral("Select Transdate from HEMODIALYSIS..tbHemo_Communication "
                                                           "where idnum = ? and isnull(recordstatus,'') = ''"),
                                            {idNum.trimmed()});
    if (!pending.eof())
        return QStringLiteral("A notification was previously sent to HEMODIALYSIS at ")
               + ::text::oldDateText(pending.dateTime(0)).trimmed() + QStringLiteral("  and it is Pending.");
    // The clock is read after the hold was obtained, so time spent waiting for it does not age the
    // notice. The arguments are positional: hospital number, admission number and this moment come
    // first, then the caller's list.
    db::Params args{hospNum, idNum, now()};
    args << request;
    conn.callProcedure(QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"), args);
    tx.commit();
    return {};
}

HemodialysisRevoke revokeHemodialysisNotice(db::Connection &conn, const QString &stationCode,
                                            const QStringList &shownRow)
{
    const QString key = shownRow.value(1).trimmed();
    // The request as the window's list row showed it, every cell; read
    // again from the station's list under the hold.
    const auto row = [](const QStringList &cells) {
        // Turns a row into named values so that the shown and the stored request can be compared:
        // a row of three cells becomes Listed = true, Cell0, Cell1 and Cell2.
        db::LoadedRecord record;
        record.set(QStringLiteral("Listed"), true);
        for (int c = 0; c < cells.size(); ++c)
            record.set(QStringLiteral("Cell%1").arg(c), cells[c]);
        return record;
    };
    // Finds the row with the same key in a fresh reading of the list. It takes the display text of
    // the fields because the window's cells are text as well, and raw values would not compare
    // with them.
    const auto read = [&](db::Connection &c) {
        const db::Recordset listed =
            c.callProcedure(QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request"), {stationCode});
        for (int r = 0; r < listed.recordCount(); ++r) {
            if (listed.fieldCount() < 2 || listed.displayText(r, 1).trimmed() != key)
                continue;
            QStringList now;
            for (int col = 0; col < listed.fieldCount(); ++col)
                now << listed.displayText(r, col);
            return row(now);
        }
        // A request missing from the list differs from the shown one in Listed, so it cannot pass
        // as unchanged.
        return db::LoadedRecord().set(QStringLiteral("Listed"), false);
    };
    // An empty answer means the records agreed and the revoke ran. Otherwise it is the record just
    // read, whose Listed value tells a changed request from a missing one.
    const std::optional<db::LoadedRecord> changed = db::writeBackIfUnchanged(
        conn, db::Hold::hemodialysisRequest(key), row(shownRow), read, [&] {
            db::callWrittenBack(conn, QStringLiteral("HEMODIALYSIS..sp_Revoke_Hemodialysis_Request"), {key});
        });
    if (!changed)
        return HemodialysisRevoke::Revoked;
    return changed->value(QStringLiteral("Listed")).toBool() ? HemodialysisRevoke::Changed
                                                             : HemodialysisRevoke::NotListed;
}

} // namespace discharge::transfer

bool frmNotificationforHemodialysis::save()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return false;
    const QString access = QString::number(checkedIndex({ui->optAccessType_0, ui->optAccessType_1, ui->optAccessType_2,
                                                         ui->optAccessType_3, ui->optAccessType_4, ui->optAccessType_5}));
    const QString dialysate = QString::number(
        checkedIndex({ui->optDialysate_0, ui->optDialysate_1, ui->optDialysate_2, ui->optDialysate_3, ui->optDialysate_4}));
    try {
        const QDateTime treatment = db::clockReading(ui->dtpHemo_0->date(), ui->dtpHemo_1->time());
        // The braced arguments follow the three that sendHemodialysisNotice() puts in front and
        // must keep the procedure's order. Dialyzer, consultant and resident go as the codes in
        // the hidden boxes, not as the names shown.
        const QString refusal = discharge::transfer::sendHemodialysisNotice(
            shell::connection(), m_hospNum, m_idNum, [] { return GetServerDateTime(); },
            {ui->lblData_6->text(), ui->lblData_7->text(), ui->lblData_8->text().left(1), treatment,
             ui->txtDuration->text(), access, ui->txtDialyzer_1->text(), ui->txtConsultant_1->text(),
             ui->txtResident_1->text(), ui->txtDiagnosis->toPlainText(), dialysate, ui->txtHeparin->text(),
             ui->txtOthers->toPlainText(), ui->txtPS->text(),
             ui->optTransaction_1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("I")});
        if (!refusal.isEmpty()) {
            ::ui::msgBox(refusal, ::ui::Buttons::Ok, ::ui::Icon::Question, QStringLiteral("Confirmation"));
            return false;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
    info(QStringLiteral("Hemodialysis notification successfully sent."));
    accept();
    return true;
}

void frmNotificationforHemodialysis::toggleList()
{
    if (isExpanded()) {
        ui->fraList->hide();
        return;
    }
    ui->fraList->show();
    LoadHemodialysisRequests();
}

void frmNotificationforHemodialysis::LoadHemodialysisRequests()
{
    ui::FlexGrid *g = ui->mshflexLsitHemodialysis;
    g->clearGrid();
    g->setRows(2);
    g->setCols(kRequestColumns);
    try {
        const db::Recordset rs =
            shell::connection().callProcedure(QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request"), {gStationCode});
        g->bindRecordset(rs);
        for (int c = 0; c < kRequestColumns && c < g->cols(); ++c)
            g->setColWidthTwips(c, kRequestWidths[c]);
        // A disabled grid marks an empty or failed list: revokeRow() tests for it and so does not
        // take the blank row for a request.
        g->setEnabled(!rs.isEmpty());
    } catch (const db::DbError &e) {
        g->setEnabled(false);
        ShowErrorMessage(e);
    }
}

void frmNotificationforHemodialysis::revokeRow(int row)
{
    ui::FlexGrid *g = ui->mshflexLsitHemodialysis;
    if (!g->isEnabled() || row < 1 || row >= g->rows())
        return;
    if (!ask(QStringLiteral("Are you sure you want to revoke this request?")))
        return;
    // The row as the list shows it: the result's fields, from grid column 1.
    QStringList shown;
    // Starting at column 1 shifts the numbering by one: grid column 2 becomes cell 1, where
    // revokeHemodialysisNotice() looks for the key. The cells must go along unaltered, because the
    // comparison covers them all.
    for (int c = 1; c < g->cols(); ++c)
        shown << g->textMatrix(row, c);
    using discharge::transfer::HemodialysisRevoke;
    HemodialysisRevoke done = HemodialysisRevoke::NotListed;
    if (!::ui::guarded([&] {
        done = discharge::transfer::revokeHemodialysisNotice(shell::connection(), gStationCode, shown);
    }))
        return;
    switch (done) {
    case HemodialysisRevoke::Revoked:
        ::ui::msgBox(QStringLiteral("Request Successfully Revoked."));
        break;
    case HemodialysisRevoke::Changed:
        ::ui::msgBox(QStringLiteral("This request changed since the list was shown; it was not revoked. "
                                    "The list now shows it as it is."));
        break;
    case HemodialysisRevoke::NotListed:
        ::ui::msgBox(QStringLiteral("This request is no longer on the list; it was not revoked."));
        break;
    }
    // Read again after all three outcomes, so that the next double-click compares against fresh
    // cells.
    LoadHemodialysisRequests();
}

bool frmNotificationforHemodialysis::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Return is the main key, Enter the keypad's. A handled press answers true, which keeps it
        // from reaching the dialog, where it would press the default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == ui->txtDialyzer_0) {
                LoadDialyzerList();
                ui->Picture6->show();
                ui->mshflexDialyzer->setFocus();
                return true;
            }
            if (watched == ui->txtConsultant_0 || watched == ui->txtResident_0) {
                lookUpDoctor(watched == ui->txtConsultant_0 ? 0 : 1);
                return true;
            }
            if (watched == ui->mshflexDialyzer) {
                pickDialyzer(ui->mshflexDialyzer->row());
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == ui->mshflexDialyzer) {
        ui->Picture6->hide();
    }
    return QDialog::eventFilter(watched, event);
}
