#include "rules/frmRemarks.h"
#include "platform/ui/EscKey.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowFrame.h"
#include "rules/LabRules.h"
#include "rules/Mailboxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "ui_frmRemarks.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// The remarks and the reason hold at most this many characters.
constexpr int kMaxTextLength = 100;

// The sections whose reason of procedure the hospital may require.
bool isImagingSection(const QString &dept)
{
    static const QStringList sections = {QStringLiteral("MR"), QStringLiteral("MI"), QStringLiteral("CT"),
                                         QStringLiteral("US"), QStringLiteral("XR")};
    return sections.contains(dept);
}

} // namespace

frmRemarks::frmRemarks(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmRemarks>())
{
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    ::ui::setEscCloses(this);
    // Typed letters arrive in upper case; a typed quote never arrives.
    for (QPlainTextEdit *box : {ui->txtRemarks, ui->txtReason})
        ::ui::KeyFilter::install(box, ::ui::KeyFilter::UpperCase | ::ui::KeyFilter::NoQuote);
    ::ui::limitTexts({{ui->txtRemarks, kMaxTextLength, QStringLiteral("Remarks")},
                      {ui->txtReason, kMaxTextLength, QStringLiteral("Reason")}});
    ui->mshflexSpecimen->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui->Command1, &QPushButton::clicked, this, &frmRemarks::Command1_Click);
    connect(ui->cmdSpecimen, &QPushButton::clicked, this, &frmRemarks::cmdSpecimen_Click);
    connect(ui->mshflexSpecimen, &::ui::FlexGrid::cellClickedAt, this,
            [this](int row, int) { mshflexSpecimen_Click(row); });
    connect(ui->chkAMPickUp, &QCheckBox::clicked, this, &frmRemarks::chkAMPickUp_Click);
    // Choosing "Routine" clears the remarks, whoever chooses it.
    connect(ui->Option1_0, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ui->txtRemarks->clear();
    });
    connect(ui->Option1_0, &QRadioButton::clicked, ui->txtRemarks, &QPlainTextEdit::clear);
}

frmRemarks::~frmRemarks() = default;

void frmRemarks::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        load();
        activate();
    }
    QDialog::setVisible(visible);
}

void frmRemarks::load()
{
    ui->lblSpecimen_1->setEnabled(true);
    ui->cmdSpecimen->setEnabled(true);
    // Every showing starts from empty answers, whatever an earlier showing
    // (confirmed or left by Esc) left behind.
    gRequestRemarks.clear();
    gRequestReason.clear();
    gRequestStatFlag = QStringLiteral("N");
    gSpecimenCode = QStringLiteral("0");
    gIsRemarksCancelled = false;
    gIsAmPickUp = false;
    gUsePortableMachine = false;
    ui->txtRemarks->clear();
    ui->txtReason->clear();
    ui->chkAMPickUp->setChecked(false);
    ui->chkPortable->setChecked(false);
    ui->Option1_0->setEnabled(true);
    ui->Option1_1->setEnabled(true);
    ui->Option1_0->setChecked(true);
    ui->lblSpecimen_1->clear();
    ui->Picture1->hide();
    prepareSpecimenGrid();

    // The tag boxes carry the codes of the admission this exam is for, read
    // afresh, never what an earlier patient left in the globals.
    rules::PatientTagCodes codes{gTransplantId, gDialysisId};
    if (!AdmissionID.trimmed().isEmpty()) {
        ::ui::guarded([&] {
            codes = rules::ReadPatientTagCodes(AdmissionID);
        });
    }
    showTagCodes(codes);

    if (DeptID == QLatin1String("LB")) {
        ui->lblDept->setText(DeptID);
        ui->lblLBExamID->setText(ExamID);
        try {
            QString code;
            ui->lblSpecimen_1->setText(GetLabExamSpecimen(ExamID.trimmed(), code));
            cmdSpecimen_Click();
            applyLabPriority(ExamID.trimmed());
        } catch (const db::DbError &e) {
            // No specimen is known then: Enter asks for one.
            gSpecimenCode.clear();
            ShowErrorMessage(e);
        }
    } else {
        ui->lblDept->setText(DeptID);
        ui->lblLBExamID->clear();
        // Only a laboratory exam has a specimen to choose.
        ui->lblSpecimen_1->setEnabled(false);
        ui->cmdSpecimen->setEnabled(false);
    }
    ui->lblSpecimen_0->show();
    ui->lblSpecimen_1->show();
    ui->cmdSpecimen->show();
}

void frmRemarks::activate()
{
    gUsePortableMachine = false;
    ui->chkPortable->setVisible(DeptID == QLatin1String("US") || DeptID == QLatin1String("XR"));
}

void frmRemarks::prepareSpecimenGrid()
{
    ::ui::FlexGrid *grid = ui->mshflexSpecimen;
    grid->clearGrid();
    grid->setRows(2);
    grid->setCols(3);
    grid->setColWidthTwips(0, 0);
    grid->setColWidthTwips(1, 0);
    grid->setColWidthTwips(2, 3000);
    grid->setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
}

void frmRemarks::applyLabPriority(const QString &examCode)
{
    SetLabExamPriorityOptions(examCode, *ui->Option1_0, *ui->Option1_1);
}

void frmRemarks::cmdSpecimen_Click()
{
    prepareSpecimenGrid();
    if (!gHasSeveralSpecimens) {
        ui->Picture1->hide();
        return;
    }
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"),
                                                               {ExamID.trimmed()});
    db::Recordset rows = rs;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        ui->mshflexSpecimen->appendLine({rows.text(QStringLiteral("Code")), rows.text(QStringLiteral("Description"))});
    if (!rs.isEmpty()) {
        ui->Picture1->raise();
        ui->Picture1->show();
    }
}

void frmRemarks::mshflexSpecimen_Click(int row)
{
    ::ui::FlexGrid *grid = ui->mshflexSpecimen;
    if (row < 1 || row >= grid->rows() || grid->textMatrix(row, 1).isEmpty())
        return;
    gSpecimenCode = grid->textMatrix(row, 1);
    ui->lblSpecimen_1->setText(grid->textMatrix(row, 2));
    ui->Picture1->hide();
}

void frmRemarks::mousePressEvent(QMouseEvent *event)
{
    // A click beside the specimen list closes it (a click on the panel's
    // heading reaches here too, and leaves it open).
    if (!ui->Picture1->geometry().contains(event->position().toPoint()))
        ui->Picture1->hide();
    QDialog::mousePressEvent(event);
}

void frmRemarks::chkAMPickUp_Click(bool ticked)
{
    if (ticked) {
        // Routine is chosen even where the laboratory rule had disabled it;
        // choosing it clears the remarks, so they are written after.
        ui->Option1_1->setEnabled(false);
        ui->Option1_0->setChecked(true);
        ui->txtRemarks->setPlainText(QStringLiteral("In AM PICK UP"));
        gIsAmPickUp = true;
    } else {
        ui->txtRemarks->clear();
        ui->Option1_1->setEnabled(true);
        ::ui::guarded([&] {
            applyLabPriority(ui->lblLBExamID->text().trimmed());
        });
        gIsAmPickUp = false;
    }
}

void frmRemarks::Command1_Click()
{
    if ((gClientName == QLatin1String("TQZ") || gRequireRadioReason) && isImagingSection(DeptID)
        && ui->txtReason->toPlainText().trimmed().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please enter reason of procedure."), ::ui::Buttons::Ok, ::ui::Icon::Critical,
                     QStringLiteral("Notification"));
        ui->txtReason->setFocus();
        return;
    }
    // The box shows only for x-ray and ultrasound.
    gUsePortableMachine = ui->chkPortable->isChecked()
                          && (DeptID == QLatin1String("US") || DeptID == QLatin1String("XR"));
    if (DeptID == QLatin1String("LB") && (gSpecimenCode.isEmpty() || ui->lblSpecimen_1->text().isEmpty())) {
        ::ui::msgBox(QStringLiteral("Please select specimen."), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        ::ui::guarded([&] {
            cmdSpecimen_Click();
        });
        return;
    }

    rules::PatientTagCodes codes{m_transplantId, m_dialysisId};
    const QString transplant = ui->cboTransplant->currentText().trimmed();
    if (transplant == QLatin1String("Non-Transplant"))
        codes.transplantId = QStringLiteral("0");
    else if (transplant == QLatin1String("Transplant"))
        codes.transplantId = QStringLiteral("1");
    const QString dialysis = ui->cboDialysis->currentText().trimmed();
    if (dialysis == QLatin1String("None"))
        codes.dialysisId = QStringLiteral("0");
    else if (dialysis == QLatin1String("Pre-Dialysis"))
        codes.dialysisId = QStringLiteral("1");
    else if (dialysis == QLatin1String("Post-Dialysis"))
        codes.dialysisId = QStringLiteral("2");

    // The codes go back to the admission the exam is for; a failure keeps
    // the dialog open, so that no exam is added with tags it did not keep.
    std::optional<rules::PatientTagCodes> changedElsewhere;
    if (!::ui::guarded([&] {
        if (!AdmissionID.trimmed().isEmpty()) {
            changedElsewhere = rules::SavePatientTagCodes(AdmissionID, {m_transplantId, m_dialysisId}, codes);
        } else {
            gTransplantId = codes.transplantId;
            gDialysisId = codes.dialysisId;
        }
    }))
        return;
    if (changedElsewhere) {
        // The tags another desktop set are shown, to be chosen again.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        showTagCodes(*changedElsewhere);
        return;
    }

    gRequestStatFlag = ui->Option1_1->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    gRequestRemarks = ui->txtRemarks->toPlainText();
    gRequestReason = ui->txtReason->toPlainText();
    gIsAmPickUp = ui->chkAMPickUp->isChecked();
    ExamID.clear();
    DeptID.clear();
    accept();
}

void frmRemarks::showTagCodes(const rules::PatientTagCodes &codes)
{
    m_transplantId = codes.transplantId;
    m_dialysisId = codes.dialysisId;
    ui->cboTransplant->setCurrentIndex(codes.transplantId == QLatin1String("1") ? 1 : 0);
    // An unknown dialysis code shows no text, and Enter keeps the code.
    const QStringList dialysisCodes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    ui->cboDialysis->setCurrentIndex(dialysisCodes.indexOf(codes.dialysisId));
}

void frmRemarks::reject()
{
    gIsRemarksCancelled = true;
    QDialog::reject();
}

namespace rules {

std::optional<RequestRemarks> AskRequestRemarks(QWidget *parent, const QString &deptId, const QString &examId,
                                                const QString &admissionId)
{
    frmRemarks dlg(parent);
    dlg.DeptID = deptId;
    dlg.ExamID = deptId == QLatin1String("LB") ? examId : QString();
    dlg.AdmissionID = admissionId;
    if (::ui::execModal(dlg) != QDialog::Accepted || gIsRemarksCancelled)
        return std::nullopt;
    RequestRemarks r;
    r.statFlag = gRequestStatFlag;
    r.remarks = gRequestRemarks;
    r.reason = gRequestReason;
    r.specimenCode = gSpecimenCode;
    r.transplantId = gTransplantId;
    r.dialysisId = gDialysisId;
    r.amPickUp = gIsAmPickUp;
    r.usePortableMachine = gUsePortableMachine;
    return r;
}

PatientTagCodes ReadPatientTagCodes(const QString &admissionId)
{
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("select isnull(transplantID,'0') as transplantID, isnull(dialysisID,'0') as dialysisID "
                       "from PATIENT_DATA..tbPatient2 where IDNum = ?"),
        {admissionId.trimmed()});
    PatientTagCodes codes;
    if (!rs.eof()) {
        codes.transplantId = rs.text(QStringLiteral("transplantID")).trimmed();
        codes.dialysisId = rs.text(QStringLiteral("dialysisID")).trimmed();
    }
    return codes;
}

namespace {

// The tags the dialog writes of its own: those whose codes it changed from
// what it loaded. The tag boxes are hidden, so the nurse sees neither tag;
// a tag the dialog did not change is written as it is stored when the save
// holds the admission, never as it was loaded.
db::LoadedRecord changedTags(const PatientTagCodes &codes, const PatientTagCodes &asLoaded)
{
    db::LoadedRecord record;
    if (codes.transplantId != asLoaded.transplantId)
        record.set(QStringLiteral("transplantID"), codes.transplantId);
    if (codes.dialysisId != asLoaded.dialysisId)
        record.set(QStringLiteral("dialysisID"), codes.dialysisId);
    return record;
}

db::LoadedRecord tagsOf(const db::LoadedRecord &fields, const PatientTagCodes &codes)
{
    db::LoadedRecord record;
    if (fields.has(QStringLiteral("transplantID")))
        record.set(QStringLiteral("transplantID"), codes.transplantId);
    if (fields.has(QStringLiteral("dialysisID")))
        record.set(QStringLiteral("dialysisID"), codes.dialysisId);
    return record;
}

} // namespace

std::optional<PatientTagCodes> SavePatientTagCodes(const QString &admissionId, const PatientTagCodes &asLoaded,
                                                   const PatientTagCodes &codes)
{
    db::Connection &conn = shell::connection();
    // Only a tag the dialog changes is compared, as it was loaded.
    const db::LoadedRecord changing = changedTags(codes, asLoaded);
    PatientTagCodes stored;
    PatientTagCodes written;
    const auto changedElsewhere = db::writeBackIfUnchanged(
        conn, db::Hold::admission(admissionId), tagsOf(changing, asLoaded),
        [&](db::Connection &) {
            stored = ReadPatientTagCodes(admissionId);
            return tagsOf(changing, stored);
        },
        [&] {
            written.transplantId =
                changing.has(QStringLiteral("transplantID")) ? codes.transplantId : stored.transplantId;
            written.dialysisId = changing.has(QStringLiteral("dialysisID")) ? codes.dialysisId : stored.dialysisId;
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_OtherInfo"),
                               {admissionId, written.transplantId, written.dialysisId, QStringLiteral("I")});
        });
    if (changedElsewhere)
        return stored;
    gTransplantId = written.transplantId;
    gDialysisId = written.dialysisId;
    if (const QString t = transplantText(written.transplantId); !t.isEmpty())
        gTransplantText = t;
    if (const QString t = dialysisText(written.dialysisId); !t.isEmpty())
        gDialysisText = t;
    if (gPatientTagsSaved)
        gPatientTagsSaved(admissionId);
    return std::nullopt;
}

QString transplantText(const QString &code)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("0"))
        return QStringLiteral("Non_Transplant");
    if (c == QLatin1String("1"))
        return QStringLiteral("Transplant");
    return QString();
}

QString dialysisText(const QString &code)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("0"))
        return QStringLiteral("None");
    if (c == QLatin1String("1"))
        return QStringLiteral("Pre-Dialysis");
    if (c == QLatin1String("2"))
        return QStringLiteral("Post-Dialysis");
    return QString();
}

} // namespace rules
