/*
 * Takes one patient from the ward's discharge list through diagnosis, result and disposition to a
 * stored discharge, or to stored information alone when gNurseResultDispositionOnly is on. openRow
 * copies the row and the stored record into members and boxes; save checks a form built from the
 * boxes, asks for a sign-in and hands the entry to saveDischarge with the record as first shown. A
 * successful save ends in resetWindow, which goes back to the list and reads it again. Two flags
 * link the handlers: m_loadingRow marks a load in progress, and m_override carries a short-stay
 * override into save.
 */
#include "discharge/transfer/frmDischargeComm.h"

#include "discharge/transfer/DischargeListStore.h"
#include "discharge/transfer/DischargeSave.h"
#include "discharge/transfer/TransferCommon.h"
#include "patients/PatientContext.h"
#include "patients/frmSearcher.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionGroups.h"
#include "rules/AccountChecks.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/StationLog.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmDischargeComm.h"

#include <QButtonGroup>
#include <QKeyEvent>

using discharge::transfer::info;

namespace {

constexpr int kListColumns = 10;
// In twips; a column of width 0 is out of sight but still read: openRow takes the admission number
// from column 1, the admission date from 6, the room from 7 and the doctor code from 8.
constexpr int kListWidths[kListColumns] = {0, 0, 0, 2800, 2000, 2000, 0, 0, 0, 2000};
constexpr int kDateColumns[] = {4, 5, 6, 9};

db::Connection &conn()
{
    return shell::connection();
}

} // namespace

frmDischargeComm::frmDischargeComm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), ui(std::make_unique<Ui::frmDischargeComm>()),
      m_results(new QButtonGroup(this)), m_dispositions(new QButtonGroup(this))
{
    ui->setupUi(this);
    // The columns that receive them: the history's FinalDiagnosis
    // varchar(1000); the reason as HAMAReason or ReasonReferredTo and the
    // receiving hospital as ReferredTo, all varchar(250).
    ::ui::limitTexts({{ui->txtFinalDiagnosis, 1000, QStringLiteral("Final Diagnosis")},
                      {ui->txtReason, 250, QStringLiteral("Reason")},
                      {ui->txtTransferTo, 250, QStringLiteral("Transferred To")}});
    ::ui::groupOptions(*m_results, *this, QStringLiteral("optResults"), 5, [this](int id) { onResultOption(id); });
    ::ui::groupOptions(*m_dispositions, *this, QStringLiteral("optDisposition"), 6,
                       [this](int id) { onDispositionOption(id); });
    connect(ui->cboDisposition, &QComboBox::textActivated, this, [this] { onDispositionList(); });
    connect(ui->mshFlexDcrList, &ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) { openRow(row); });
    connect(ui->tabDcr, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index == 0)
            resetWindow();
    });
    connect(ui->lblExit_1, &QPushButton::clicked, this, &frmDischargeComm::save);
    connect(ui->lblExit_0, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->imgLegend_1, &QToolButton::clicked, this, &QDialog::reject);
    connect(ui->cmdCloseHama, &QPushButton::clicked, ui->frReason, &QWidget::hide);
    connect(ui->cmdSearchHosp, &QToolButton::clicked, this, &frmDischargeComm::searchHospital);
    connect(ui->pctTransferred, &QToolButton::clicked, this, [this] { showReasonPanelFor(QStringLiteral("2")); });
    connect(ui->pctHama, &QToolButton::clicked, this, [this] { showReasonPanelFor(QStringLiteral("5")); });
    connect(ui->pctNewReason, &QToolButton::clicked, this, [this] {
        ::ui::guarded([&] {
            const QString code = GetDispositionId(ui->cboDisposition->currentText());
            if (code == QLatin1String("2") || code == QLatin1String("5"))
                showReasonPanelFor(code);
        });
    });
    ::ui::KeyFilter::install(ui->txtTransferTo, ::ui::KeyFilter::UpperCase | ::ui::KeyFilter::NoQuote);
    // Each child widget present now is watched, so eventFilter sees a key wherever the focus is
    // among them; a widget created later would need the filter installed on it too.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    installEventFilter(this);
    ui->imgPatient->hide();
    ui->lblPatient->hide();
    ui->pctTransferred->hide();
    ui->pctHama->hide();
    ui->pctNewReason->hide();
    ui->frmNewDisposition->hide();
    ui->frReason->hide();
    resetWindow();
}

frmDischargeComm::~frmDischargeComm() = default;

ui::FlexGrid *frmDischargeComm::list() const
{
    return ui->mshFlexDcrList;
}

// Asked afresh by resetWindow, openRow and save instead of being kept. An error counts as no,
// which means the option buttons and not the lists.
bool frmDischargeComm::ReadShowNewResultSetting()
{
    try {
        return discharge::showsNewResultChoices(conn());
    } catch (...) {
        return false;
    }
}

// An exclusive group does not let its checked button be unticked, so exclusivity is lifted for the
// loop and put back. The group's signals are blocked meanwhile, so that clearing is not taken for
// a choice.
void frmDischargeComm::clearOptions()
{
    for (QButtonGroup *group : {m_results, m_dispositions}) {
        const QSignalBlocker block(group);
        group->setExclusive(false);
        for (QAbstractButton *b : group->buttons())
            b->setChecked(false);
        group->setExclusive(true);
    }
}

// Puts the window back to the list with no patient open: save returns at once while m_admissionId
// is empty. A failed list read is reported and the rest is still set up. The diagnosis and reason
// boxes keep their text until openRow clears them for the next patient.
void frmDischargeComm::resetWindow()
{
    m_loadedFinalDiagnosis.clear();
    m_shown = db::LoadedRecord();
    m_admissionId.clear();
    m_room.clear();
    m_doctorCode.clear();
    m_admissionDate = QDateTime();
    ui->txtADMDate->clear();
    ui->txtADMTime->clear();
    ui->tabDcr->setCurrentIndex(0);
    ui->tabDcr->setTabEnabled(1, false);
    ui->imgPatient->hide();
    ui->lblPatient->hide();
    ui->lblPatient->clear();
    clearOptions();
    ui->cboDisposition->setEditText(QString());
    ui->cboResult->setEditText(QString());
    ::ui::guarded([&] {
        LoadDischargeList();
    });
    m_override = false;
    // In save-only mode the date is hidden and the captions speak of saving, not of discharging;
    // save reads the same setting to choose its questions and its SaveMode.
    const bool saveOnly = gNurseResultDispositionOnly;
    ui->lblDCRDate->setVisible(!saveOnly);
    ui->dtpDCR_0->setVisible(!saveOnly);
    ui->lblExit_1->setText(saveOnly ? QStringLiteral("Save") : QStringLiteral("Discharge"));
    ui->tabDcr->setTabText(1, saveOnly ? QStringLiteral("Discharge Information") : QStringLiteral("Discharge Patient"));
    ui->Frame2->setTitle(saveOnly ? QStringLiteral("Admission Information") : QStringLiteral("Discharge Information"));
    if (ReadShowNewResultSetting()) {
        ui->Frame4->hide();
        ui->Frame5->hide();
        ui->frmNewDisposition->show();
        fillChoiceLists();
    }
}

void frmDischargeComm::fillChoiceLists()
{
    try {
        // Both lists are read before either box is touched, so an error on the second leaves both
        // as they were. An empty list leaves its box unchanged as well.
        const struct {
            QComboBox *box;
            QStringList texts;
        } fills[] = {
            {ui->cboDisposition, discharge::activeDispositions(conn())},
            {ui->cboResult, discharge::activeResults(conn())},
        };
        for (const auto &f : fills) {
            if (f.texts.isEmpty())
                continue;
            const QSignalBlocker block(f.box);
            f.box->clear();
            f.box->addItems(f.texts);
            // Filling an empty combo box selects its first item; the text is cleared so that no
            // result or disposition stands there that the user did not choose.
            f.box->setEditText(QString());
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
}

void frmDischargeComm::LoadDischargeList()
{
    ui::FlexGrid *g = ui->mshFlexDcrList;
    g->setRedraw(false);
    g->clearGrid();
    g->setRows(2);
    g->setCols(kListColumns);
    for (int c = 0; c < kListColumns; ++c)
        g->setColWidthTwips(c, kListWidths[c]);
    struct RedrawOn {
        ui::FlexGrid *g;
        ~RedrawOn() { g->setRedraw(true); }
    } redraw{g};
    db::Recordset rs = discharge::loadDischargeList(conn(), gStationCode.trimmed());
    g->bindRecordset(rs);
    g->setCols(kListColumns);
    for (int c = 0; c < kListColumns; ++c)
        g->setColWidthTwips(c, kListWidths[c]);
    if (rs.isEmpty()) {
        g->setRows(2);
        g->setEnabled(false);
        return;
    }
    int row = 1;
    // Column c shows field c - 1, column 0 having no field: column 9 needs nine fields, and is
    // passed over when fewer come back.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row)
        for (int c : kDateColumns)
            if (c - 1 < rs.fieldCount())
                g->setTextMatrix(row, c, text::usDateTime(rs.dateTime(c - 1)));
    g->setEnabled(true);
}

// Works in a fixed order: clear the last patient, fill from the grid, read the stored record, tick
// the options, then set m_shown. As m_shown is set only at the end, an error part way leaves it
// empty and not half filled. save also calls this to show a patient whose record another desktop
// has changed.
void frmDischargeComm::openRow(int row)
{
    ui::FlexGrid *g = ui->mshFlexDcrList;
    if (row < 1 || row >= g->rows() || g->textMatrix(row, 1).trimmed().isEmpty())
        return;
    try {
        GetServerDateTime();
        m_loadedFinalDiagnosis.clear();
        m_shown = db::LoadedRecord();
        m_admissionId.clear();
        ui->txtADMDate->clear();
        ui->txtADMTime->clear();
        ui->txtFinalDiagnosis->clear();
        // Another patient's reason must never be saved with this one, nor
        // its panel left open: the row's own disposition opens it again.
        ui->txtReason->clear();
        ui->txtTransferTo->clear();
        ui->frReason->hide();
        ui->pctTransferred->hide();
        ui->pctHama->hide();
        ui->pctNewReason->hide();
        m_room.clear();
        m_doctorCode.clear();
        ui->imgPatient->hide();
        ui->lblPatient->hide();
        ui->lblPatient->clear();
        // Tells the disposition handler that the choice comes from the store and not from the
        // user: it then does not empty the reason first, nor open the panel. It must be cleared
        // once the load is over, or the user's next choice would be taken for part of it.
        m_loadingRow = true;

        const QDateTime admitted = text::parseOldDateTime(g->textMatrix(row, 6));
        ui->txtADMDate->setText(admitted.isValid() ? admitted.toString(QStringLiteral("MM/dd/yyyy")) : QString());
        ui->txtADMTime->setText(admitted.isValid() ? QLocale::c().toString(admitted, QStringLiteral("hh:mm:ss AP")) : QString());
        m_admissionDate = admitted;
        // The discharge date lies between the admission and gServerNow. With no readable admission
        // date both ends are gServerNow, which leaves that one moment. The range is set first, so
        // that the date is judged by this patient's range and not by the last one's.
        ui->dtpDCR_0->setDateTimeRange(admitted.isValid() ? admitted : gServerNow, gServerNow);
        ui->dtpDCR_0->setDateTime(gServerNow);

        m_admissionId = g->textMatrix(row, 1).trimmed();
        m_room = g->textMatrix(row, 7).trimmed();
        m_doctorCode = g->textMatrix(row, 8).trimmed();
        ui->lblPatient->setText(g->textMatrix(row, 3).trimmed());
        ui->lblPatient->show();
        ui->imgPatient->show();

        // What a save writes over, read with what the row shows of it.
        db::LoadedRecord shown = discharge::dischargeRecordOf(conn(), m_admissionId);
        // Read after the record, so that a change by another desktop in between leaves the record
        // older than what is shown, and the save can still notice it.
        const QString storedResult = discharge::storedResultId(conn(), m_admissionId);
        const QString storedDisposition = discharge::storedDispositionId(conn(), m_admissionId);
        if (ReadShowNewResultSetting()) {
            const QSignalBlocker b1(ui->cboDisposition);
            const QSignalBlocker b2(ui->cboResult);
            ui->cboDisposition->setEditText(discharge::dispositionText(conn(), storedDisposition.trimmed()));
            ui->cboResult->setEditText(discharge::resultText(conn(), storedResult.trimmed()));
            // The list's own way to the reason panel, for a stored transfer
            // or DAMA/HAMA.
            const QString code = storedDisposition.trimmed();
            ui->pctNewReason->setVisible(code == QLatin1String(discharge::kDispositionTransferred)
                                         || code == QLatin1String(discharge::kDispositionHama));
        }
        clearOptions();
        const int result = storedResult.trimmed().toInt();
        // Stored codes start at 1 and button ids at 0: a stored 4 ticks button 3. toInt gives 0
        // for blank text or text that is no number, and then no button is ticked.
        if (result >= 1 && result <= 5)
            m_results->button(result - 1)->setChecked(true);
        const QString d = storedDisposition.trimmed();
        if (d == QLatin1String("2")) {
            ui->txtReason->setPlainText(discharge::transferReasonOf(conn(), m_admissionId));
            ui->txtTransferTo->setText(discharge::transferredToOf(conn(), m_admissionId));
        } else if (d == QLatin1String("5")) {
            ui->txtReason->setPlainText(discharge::hamaReasonOf(conn(), m_admissionId));
        }
        const int disposition = d.toInt();
        // onDispositionOption clears m_loadingRow when it has dealt with the ticked button: a
        // stored 5 becomes index 4 and brings its stored reason, with the panel left shut. Outside
        // 1 to 6 there is no button to tick, so the flag is cleared here.
        if (disposition >= 1 && disposition <= 6)
            m_dispositions->button(disposition - 1)->setChecked(true);
        else
            m_loadingRow = false;

        if (components::PatientSearch *ps = patients::patientSearch()) {
            // The diagnosis joins the record as it is put in the box, so that the save can compare
            // it too. When the search does not accept the admission it stays blank. A valid
            // admission date found here replaces the grid's in the checks made by save.
            if (ps->ValidateAdmission(m_admissionId)) {
                ps->Admission().Refresh();
                m_loadedFinalDiagnosis = ps->Admission().History().FinalDiagnosis;
                ui->txtFinalDiagnosis->setPlainText(ps->Admission().History().FinalDiagnosis);
                shown.set(QStringLiteral("FinalDiagnosis"), m_loadedFinalDiagnosis);
                if (ps->Admission().AdmissionDate().isValid())
                    m_admissionDate = ps->Admission().AdmissionDate();
            }
        }
        m_shown = shown;
        if (gIsAllowNurseToDischarge) {
            ui->tabDcr->setTabEnabled(1, true);
            ui->tabDcr->setCurrentIndex(1);
        }
    } catch (const db::DbError &e) {
        m_loadingRow = false;
        ShowErrorMessage(e);
    }
}

// Button 3 of the results belongs with button 3 of the dispositions, so any other result takes
// that disposition back. Unticking needs the group to be non-exclusive for a moment, and its
// signals are blocked so that this is not taken for a choice.
void frmDischargeComm::onResultOption(int index)
{
    if (index != 3) {
        const QSignalBlocker block(m_dispositions);
        if (ui->optDisposition_3->isChecked()) {
            m_dispositions->setExclusive(false);
            ui->optDisposition_3->setChecked(false);
            m_dispositions->setExclusive(true);
        }
    }
}

void frmDischargeComm::setReasonCaption(bool required)
{
    m_reasonColour = required ? ui::vbColor(0x0000FF) : ui::vbColor(0xC00000);
    ui->frReason->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: %1; }").arg(m_reasonColour.name()));
}

// Serves a choice by the user and the tick made by openRow. Options 1 and 4, stored as 2 and 5,
// have a reason: its stored text is read, replacing what was typed, and the panel is prepared. The
// others hide the panel and empty its boxes.
void frmDischargeComm::onDispositionOption(int index)
{
    if (!m_loadingRow) {
        ui->txtReason->clear();
        ui->txtTransferTo->clear();
    }
    // These dispositions do not go with result button 3, so it is unticked, with the group's
    // signals blocked as in onResultOption.
    if (index == 1 || index == 2 || index == 4 || index == 5) {
        if (ui->optResults_3->isChecked()) {
            const QSignalBlocker block(m_results);
            m_results->setExclusive(false);
            ui->optResults_3->setChecked(false);
            m_results->setExclusive(true);
        }
    } else if (index == 3) {
        // onResultOption does nothing for index 3, so the two handlers cannot set each other off
        // in turn.
        ui->optResults_3->setChecked(true);
    }
    ::ui::guarded([&] {
        if (index == 4) {
            setReasonCaption(gParameters.AskForHAMADetails());
            ui->txtReason->setPlainText(discharge::hamaReasonOf(conn(), m_admissionId));
            ui->pctTransferred->hide();
            ui->pctHama->show();
            ui->frReason->setTitle(QStringLiteral("Reason for DAMA/HAMA"));
            ui->txtTransferTo->hide();
            ui->lblTransferTo->hide();
            ui->cmdSearchHosp->hide();
            // Without the hospital line the reason box is 1485 twips high, with it 825: 99 and 55
            // pixels at 96 dots per inch, where a pixel is 15 twips.
            ui->txtReason->setFixedHeight(ui::FlexGrid::twipsToPixels(1485));
        } else if (index == 1) {
            setReasonCaption(gParameters.AskForReasonTransfer());
            ui->txtReason->setPlainText(discharge::transferReasonOf(conn(), m_admissionId));
            ui->txtTransferTo->setText(discharge::transferredToOf(conn(), m_admissionId));
            ui->pctHama->hide();
            ui->pctTransferred->show();
            ui->frReason->setTitle(QStringLiteral("Reason for Transfer"));
            ui->txtTransferTo->show();
            ui->lblTransferTo->show();
            ui->cmdSearchHosp->show();
            ui->txtReason->setFixedHeight(ui::FlexGrid::twipsToPixels(825));
        } else {
            ui->pctTransferred->hide();
            ui->pctHama->hide();
            ui->frReason->hide();
            ui->txtReason->clear();
            ui->txtTransferTo->clear();
        }
        // While a row is loading the panel stays shut; pctHama or pctTransferred, shown above,
        // opens it on request.
        if ((index == 1 || index == 4) && !m_loadingRow)
            ui->frReason->show();
    });
    // Stands outside the guarded part, so that a failed read also ends the load.
    m_loadingRow = false;
}

// Runs on a choice made by the user, since textActivated is not sent for a text set in code.
// Unlike the option buttons it reads no stored reason: choosing a transfer or DAMA/HAMA opens the
// panel with its boxes just emptied.
void frmDischargeComm::onDispositionList()
{
    ::ui::guarded([&] {
        if (m_loadingRow) {
            m_loadingRow = false;
        } else {
            ui->txtReason->clear();
            ui->txtTransferTo->clear();
        }
        const QString code = GetDispositionId(ui->cboDisposition->currentText());
        if (code != QLatin1String("5") && code != QLatin1String("2")) {
            ui->pctNewReason->hide();
            ui->frReason->hide();
            ui->txtReason->clear();
            ui->txtTransferTo->clear();
            return;
        }
        const bool transfer = code == QLatin1String("2");
        setReasonCaption(transfer ? gParameters.AskForReasonTransfer() : gParameters.AskForHAMADetails());
        ui->frReason->setTitle(transfer ? QStringLiteral("Reason for Transfer") : QStringLiteral("Reason for DAMA/HAMA"));
        ui->txtTransferTo->setVisible(transfer);
        ui->lblTransferTo->setVisible(transfer);
        ui->cmdSearchHosp->setVisible(transfer);
        ui->txtReason->setFixedHeight(ui::FlexGrid::twipsToPixels(transfer ? 825 : 1485));
        ui->pctNewReason->show();
        ui->frReason->show();
    });
}

// Opens the panel again with the title and texts it already has; only the colour is set anew, from
// the setting that belongs to the code.
void frmDischargeComm::showReasonPanelFor(const QString &dispositionCode)
{
    setReasonCaption(dispositionCode == QLatin1String("2") ? gParameters.AskForReasonTransfer()
                                                           : gParameters.AskForHAMADetails());
    ui->frReason->show();
}

// The text is replaced only when the search returns true, so a search that finds nothing to take
// leaves what was typed. The searcher is made at first use and kept for later ones.
void frmDischargeComm::searchHospital()
{
    if (!m_searcher)
        m_searcher = std::make_unique<clsSearcher>();
    if (m_searcher->SearchHospital(ui->txtTransferTo->text(), this))
        ui->txtTransferTo->setText(m_searcher->Description());
}

// Still returns the empty id after the message. Its callers compare with 2 and 5, so an unknown
// text is treated as a disposition without a reason. save looks codes up through its own functions
// and does not come through here.
QString frmDischargeComm::GetDispositionId(const QString &text)
{
    const QString id = discharge::dispositionIdOf(conn(), text);
    if (id.isEmpty())
        ::ui::msgBox(QStringLiteral("Invalid selection for DISPOSITION."), ::ui::Buttons::Ok, ::ui::Icon::Critical,
                     QStringLiteral("Notification"));
    return id;
}

// Turns a button id into the stored code: button 3 gives "4". A group with nothing ticked has the
// id -1 and gives an empty text.
QString frmDischargeComm::chosenCode(QButtonGroup *group) const
{
    const int id = group->checkedId();
    return id < 0 ? QString() : QString::number(id + 1);
}

bool frmDischargeComm::signIn(const QString &question)
{
    for (;;) {
        if (frmTransaction_UserValidation::ask(this))
            return true;
        if (::ui::msgBox(question, ::ui::Buttons::YesNo, ::ui::Icon::Question, QStringLiteral("Confirmation"))
            != ::ui::Answer::Yes)
            return false;
    }
}

// Goes through checks, questions and write in that order, so nobody is asked to sign in for an
// entry that would be refused. A return before saveDischarge has written nothing and leaves the
// entry open for correction.
void frmDischargeComm::save()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    if (m_admissionId.isEmpty())
        return;
    ::ui::guarded([&] {
        discharge::DischargeForm form;
        form.fromTables = ReadShowNewResultSetting();
        form.resultText = ui->cboResult->currentText();
        form.dispositionText = ui->cboDisposition->currentText();
        form.resultChoice = chosenCode(m_results);
        form.dispositionChoice = chosenCode(m_dispositions);
        form.dischargeDate = ui->dtpDCR_0->dateTime();
        form.finalDiagnosis = ui->txtFinalDiagnosis->toPlainText();
        form.reason = ui->txtReason->toPlainText();
        form.transferTo = ui->txtTransferTo->text();
        form.shortStayOverride = m_override;
        const bool saveOnly = gNurseResultDispositionOnly;
        const discharge::DischargeCheckSettings settings{gPHICOneDay, saveOnly, gParameters.AskForReasonTransfer(),
                                                         gParameters.AskForHAMADetails(), m_admissionDate, gServerNow};
        const QString admissionId = m_admissionId;
        const discharge::DischargeLookups lookups{
            [](const QString &text) { return discharge::resultIdOf(conn(), text); },
            [](const QString &text) { return discharge::dispositionIdOf(conn(), text); },
            [admissionId] { return IsValidPhicPatient(admissionId); },
            [admissionId] { return discharge::hasStayedOneDay(conn(), admissionId); }};
        const discharge::DischargeCheck check = discharge::checkDischarge(form, settings, lookups);
        // The form already holds its own copy, so this ends the override for the next save, not
        // for this one.
        if (check.stayRulePassed)
            m_override = false;
        if (check.codesAccepted) {
            m_resultCode = check.resultCode;
            m_dispositionCode = check.dispositionCode;
        }
        for (const discharge::Refusal &message : check.lookupMessages)
            info(message.text, message.icon);
        if (const auto &refusal = check.refusal) {
            info(refusal->text, refusal->icon);
            // A refusal over the diagnosis puts the loaded text back in place of what is in the
            // box, unless the loaded one was blank.
            if (refusal->focus == discharge::Refusal::Focus::FinalDiagnosis) {
                ui->txtFinalDiagnosis->setFocus();
                if (!m_loadedFinalDiagnosis.trimmed().isEmpty())
                    ui->txtFinalDiagnosis->setPlainText(m_loadedFinalDiagnosis);
            } else if (refusal->focus == discharge::Refusal::Focus::ReasonPanel) {
                ui->frReason->show();
            }
            return;
        }
        const QString result = check.resultCode;
        const QString disposition = check.dispositionCode;

        if (saveOnly) {
            if (!signIn(QStringLiteral("Do you really want to save this information?")))
                return;
        } else {
            if (::ui::msgBox(QStringLiteral("The patient is about to be discharged. Do you want to proceed?"),
                             ::ui::Buttons::YesNo, ::ui::Icon::Critical, QStringLiteral("WARNING"))
                != ::ui::Answer::Yes)
                return;
            if (!signIn(QStringLiteral("Selected patient will not be discharged. \r\n"
                                       "Are you sure you want to discharge this patient?")))
                return;
        }

        discharge::DischargeEntry entry;
        entry.admissionId = m_admissionId;
        entry.room = m_room;
        entry.doctorCode = m_doctorCode;
        entry.dischargeDate = ui->dtpDCR_0->dateTime();
        entry.finalDiagnosis = ui->txtFinalDiagnosis->toPlainText();
        entry.resultCode = result;
        entry.dispositionCode = disposition;
        entry.reason = ui->txtReason->toPlainText();
        entry.transferTo = ui->txtTransferTo->text();
        // The record as openRow read it, against which a change made since can be told; that case
        // comes back as ChangedElsewhere.
        entry.shown = m_shown;
        components::PatientSearch *ps = patients::patientSearch();
        const discharge::SaveOutcome outcome = discharge::saveDischarge(
            conn(), ps ? &ps->Admission() : nullptr, entry,
            saveOnly ? discharge::SaveMode::SaveOnly : discharge::SaveMode::Discharge, gAutoBillingDate,
            gValidatedUserId.trimmed(), gStationCode);
        if (outcome == discharge::SaveOutcome::NoHistory) {
            info(discharge::noHistoryMessage(m_admissionId, saveOnly ? discharge::SaveMode::SaveOnly
                                                                     : discharge::SaveMode::Discharge),
                 ::ui::Icon::Exclamation);
            return;
        }
        if (outcome == discharge::SaveOutcome::ChangedElsewhere
            || outcome == discharge::SaveOutcome::NotDischarged) {
            info(outcome == discharge::SaveOutcome::ChangedElsewhere ? db::changedElsewhereText()
                                                                     : QStringLiteral("The patient could not be discharged."),
                 ::ui::Icon::Exclamation);
            // The list is read again: a patient another desktop discharged
            // meanwhile is no longer offered, and the window goes back to
            // the list.
            const QString opened = m_admissionId;
            LoadDischargeList();
            ui::FlexGrid *g = ui->mshFlexDcrList;
            int listed = 0;
            for (int r = 1; r < g->rows() && listed == 0; ++r)
                if (g->textMatrix(r, 1).trimmed() == opened)
                    listed = r;
            // A patient no longer listed sends the window back to the list, and one changed
            // elsewhere is loaded again. One still listed after NotDischarged keeps the entry as
            // typed, so it can be tried again.
            if (listed == 0)
                resetWindow();
            else if (outcome == discharge::SaveOutcome::ChangedElsewhere)
                // Another desktop's correction stays: the entry shows the
                // patient's record as it is now.
                openRow(listed);
            return;
        }
        info(outcome == discharge::SaveOutcome::Saved ? QStringLiteral("Information successfully saved.")
                                                      : QStringLiteral("Patient successfully discharged."));
        resetWindow();
    });
}

// Does nothing while gPHICOneDay is off. The result of the sign-in is logged whether it succeeded
// or not, before the warning is shown. The flag stays set only after a Yes to the warning; save
// then copies it into its form and asks for a sign-in of its own.
void frmDischargeComm::shortStayOverride()
{
    if (!gPHICOneDay)
        return;
    m_override = frmTransaction_UserValidation::ask(this);
    ::ui::guarded([&] {
        stationlog::writeShortStayOverride(m_admissionId, m_override, gValidatedUserId, gStationCode);
    });
    if (!m_override)
        return;
    const QString crlf = QStringLiteral("\r\n");
    const QString text =
        QStringLiteral("Using this feature will allow you to discharge PhilHealth or non-PhilHealth patients. ") + crlf
        + QStringLiteral("PhilHealth requires that patients be confined for at least 24 hours in order to avail "
                         "PhilHealth benefits.")
        + crlf + crlf
        + QStringLiteral("Please verify first from the patient if he/she has PhilHealth benefits before discharging.")
        + crlf + crlf
        + QStringLiteral("To proceed, click Yes. You will have to provide again your login information for verification.");
    if (::ui::msgBox(text, ::ui::Buttons::YesNo, ::ui::Icon::Exclamation, QStringLiteral("Important Message"), 1)
        != ::ui::Answer::Yes) {
        m_override = false;
        return;
    }
    save();
}

bool frmDischargeComm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key press ends an override still standing, so it does not carry over to an entry
        // changed by keyboard afterwards. F2 passes here first and then sets the flag from a fresh
        // sign-in.
        m_override = false;
        // Returning true drops the key, so an apostrophe cannot be typed into the watched boxes.
        if (key->text() == QLatin1String("'"))
            return true;
        if (key->key() == Qt::Key_F2) {
            shortStayOverride();
            return true;
        }
        // Enter in this box looks up the hospital; passed on, it could press the dialog's default
        // button instead.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == ui->txtTransferTo) {
            searchHospital();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
