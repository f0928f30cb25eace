/*
 * Shows a patient's allergies with the histories and physical examination of one admission, and
 * writes them back as a whole once a user has signed in. GetPatientProfile fills the boxes and the
 * two loaded records from one set of rows; Update unlocks the boxes and Save. The save reads the
 * same rows again under its holds and writes when they still match what was shown; otherwise it
 * reloads the page. Check box groups are stored as a fixed number of code slots, so ticks leave
 * through packSlots and come back through tick. The admitting diagnosis and chief complaint sit in
 * the chart window's boxes, reached by name.
 */
#include "chart/PatientProfilePage.h"

#include "chart/ChartPages.h"
#include "patients/ChartQueries.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/KeyFilter.h"
#include "rules/AccountChecks.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_PatientProfilePage.h"

#include <QKeyEvent>
#include <optional>

namespace chartrecords {

namespace {

const QString kNotification = QStringLiteral("Notification");

// The history codes count from 1 while the check boxes are named from 0: chkPH_0 carries "1" and
// chkPH_17 carries "18". Changing either start shifts the meaning of what is already stored.
QStringList numberCodes(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::number(i);
    return out;
}

// The three reads of the page, run alike by its load and by its save under
// the hold.
struct ProfileRows {
    db::Recordset allergies;
    db::Recordset profile;
    std::optional<db::Recordset> history;  // none for a visit
};

// Takes the connection as a parameter so that the save can run the very same reads inside its
// hold. The load and the save must build their records from equal queries, or an untouched profile
// would compare as changed.
ProfileRows readProfileRows(db::Connection &conn, const QString &hospitalNumber, const QString &admissionId)
{
    ProfileRows rows{
        conn.open(QStringLiteral("Select * from PATIENT_DATA..tbMasterAllergies Where Hospnum = ?"), {hospitalNumber}),
        conn.open(QStringLiteral("Select * from STATION..tbNurseProfile where Hospnum = ? and IDNum = ?"),
                  {hospitalNumber, admissionId}),
        std::nullopt};
    // A visit gets no history read at all, so its record carries no History fields; the save skips
    // the history update for it in the same way.
    if (!rules::isOutPatientNumber(admissionId))
        rows.history = conn.open(
            QStringLiteral(" Select Isnull(BriefHistory,'') As BriefHistory,  Isnull(PhysicalExamination,'') As "
                           "PhysicalExamination  From PATIENT_DATA..tbPatientHistory Where IDNum = ?"),
            {admissionId.trimmed()});
    return rows;
}

// A read that found no row adds no fields, so the record tells a missing row from a row with empty
// columns. The prefix keeps equal column names apart once records are merged: "Others" is in the
// allergies and in the profile, "BriefHistory" in the profile and in the history.
void setColumns(db::LoadedRecord &record, const db::Recordset &rs, const QString &prefix, const QStringList &columns)
{
    if (rs.eof())
        return;
    for (const QString &c : columns)
        record.set(prefix + c, rs.value(c));
}

// What the page shows and writes over of the three reads: the patient's
// allergies, and the admission's nursing profile with the history texts the
// page's boxes show.
db::LoadedRecord allergyRecord(const ProfileRows &rows)
{
    db::LoadedRecord record;
    setColumns(record, rows.allergies, QStringLiteral("Allergy."),
               {"AllergyID1", "AllergyID2", "AllergyID3", "AllergyID4", "AllergyID5", "Others"});
    return record;
}

// A column the save writes over belongs in this list; one left out could be changed on another
// desktop without the comparison noticing. Both brief histories are kept, since one box of the
// page is written to both tables.
db::LoadedRecord admissionRecord(const ProfileRows &rows)
{
    db::LoadedRecord record;
    setColumns(record, rows.profile, QStringLiteral("Profile."),
               {"PH1", "PH2", "PH3", "PH4", "FH1", "FH2", "FH3", "FH4", "PSH1", "PSH2", "PSH3", "BriefHistory",
                "PEskin", "PEheadneck", "PEthorax", "PEabdomen", "PEextremeties", "PElympnodes", "PEgenitalia",
                "PErectal", "PEneurological", "PEOthers", "Others"});
    if (rows.history)
        setColumns(record, *rows.history, QStringLiteral("History."), {"BriefHistory", "PhysicalExamination"});
    return record;
}

// A field already in the target under the same name is overwritten. The Allergy, Profile, History
// and Header prefixes keep that from happening between the records merged here.
void merge(db::LoadedRecord &into, const db::LoadedRecord &from)
{
    for (const QString &f : from.fields())
        into.set(f, from.value(f));
}

// The admitting diagnosis and chief complaint the save writes from the
// chart's boxes, as the chart's header showed them.
db::LoadedRecord headerRecord(const patients::ShownHistory &shown)
{
    return db::LoadedRecord()
        .set(QStringLiteral("Header.ADMDiagnosis"), shown.admittingDiagnosis)
        .set(QStringLiteral("Header.ChiefComplaint"), shown.chiefComplaint);
}

} // namespace

// The position in this list is the number of the check box: chkAllergy_0 stands for F1,
// chkAllergy_7 for M1, chkAllergy_11 for O2. A new code needs a box with the matching number and a
// higher count in the constructor's collect call.
const QStringList &allergyCodes()
{
    static const QStringList codes = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "M1", "M2", "M3", "O1", "O2"};
    return codes;
}

// The result has exactly slotCount entries, which lets the save index allergy[0] to allergy[4]
// without a check. With F2 and M1 ticked and five slots it is "F2", "M1" and three empty texts.
// Ticks beyond the last slot are dropped, the earlier boxes winning, and the shorter of the two
// lists ends the loop.
QStringList packSlots(const QList<bool> &ticked, const QStringList &codes, int slotCount)
{
    QStringList out;
    for (int i = 0; i < ticked.size() && i < codes.size(); ++i)
        if (ticked[i] && out.size() < slotCount)
            out << codes[i];
    while (out.size() < slotCount)
        out << QString();
    return out;
}

PatientProfilePage::PatientProfilePage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PatientProfilePage>()), m_chart(chart)
{
    ui->setupUi(this);
    // Each box holds no more than the parameter of the profile's or the
    // allergies' procedure that receives it.
    const auto length = [](QStringView parameter) {
        return db::parameterLength(u"STATION..Nurse_Save_Profile", parameter);
    };
    ::ui::limitTexts({{ui->txtBriefHistory, length(u"BriefHistory"), QStringLiteral("Brief History")},
                      {ui->txtOtherPE, length(u"PEOthers"), QStringLiteral("Other Physical Examination")},
                      {ui->txtAllergyOthers, db::parameterLength(u"STATION..Nurse_Save_Allergy", u"Others"),
                       QStringLiteral("Other Allergies")},
                      {ui->txtFMOthers, length(u"Others"), QStringLiteral("Other Family History")},
                      {ui->txtSkin, length(u"PEskin"), QStringLiteral("Skin")},
                      {ui->txtHeadNeck, length(u"PEheadneck"), QStringLiteral("Head and Neck")},
                      {ui->txtThorax, length(u"PEthorax"), QStringLiteral("Thorax")},
                      {ui->txtAbdomen, length(u"PEabdomen"), QStringLiteral("Abdomen")},
                      {ui->txtExtremeties, length(u"PEextremeties"), QStringLiteral("Extremities")},
                      {ui->txtLympNodes, length(u"PElympnodes"), QStringLiteral("Lymph Nodes")},
                      {ui->txtGenitalia, length(u"PEgenitalia"), QStringLiteral("Genitalia")},
                      {ui->txtRectal, length(u"PErectal"), QStringLiteral("Rectal")},
                      {ui->txtNeurological, length(u"PEneurological"), QStringLiteral("Neurological")}});
    // Finds a group's boxes by their names in the form, prefix_0 to prefix_(count-1), in the order
    // of the codes. The form must hold a check box for each of these numbers, because the group's
    // other code uses the pointers without testing them.
    auto collect = [this](const char *prefix, int count, const QStringList &codes, int slotCount) {
        Group g;
        for (int i = 0; i < count; ++i)
            g.boxes << findChild<QCheckBox *>(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i));
        g.codes = codes;
        g.slotCount = slotCount;
        return g;
    };
    m_allergies = collect("chkAllergy", 12, allergyCodes(), 5);
    m_past = collect("chkPH", 18, numberCodes(18), 4);
    m_family = collect("chkFH", 8, numberCodes(8), 4);
    m_social = collect("chkPSH", 3, numberCodes(3), 3);
    // The social history is left out because its three boxes can't exceed its three slots. The
    // handlers keep pointers to the groups, which are members and so stay in place as long as the
    // page does.
    for (Group *g : {&m_allergies, &m_past, &m_family}) {
        for (QCheckBox *box : g->boxes)
            connect(box, &QCheckBox::toggled, this, [this, g, box] { limitCheck(*g, box); });
    }
    connect(ui->cmdProfileRefresh, &QPushButton::clicked, this, &PatientProfilePage::cmdProfileRefresh_Click);
    connect(ui->cmdUpdate, &QPushButton::clicked, this, &PatientProfilePage::cmdUpdate_Click);
    connect(ui->cmdSaveprofile, &QPushButton::clicked, this, &PatientProfilePage::cmdSaveprofile_Click);
    connect(ui->cmdEXitProfile, &QPushButton::clicked, this, &PatientProfilePage::cmdEXitProfile_Click);
    connect(ui->cmdViewSummary, &QPushButton::clicked, this, &PatientProfilePage::cmdViewSummary_Click);
    // Lets eventFilter take the Enter key of this box before the box turns it into a new line.
    ui->txtLympNodes->installEventFilter(this);
    // An Update begun for the patient the chart leaves ends there: the
    // boxes lock and Save waits for another Update.
    connect(&chart, &frmFinal::patientLeaving, this, [this] {
        lockProfileBoxes(true);
        for (const char *name : {"txtADMDiagnosis", "txtChiefComplaints"})
            if (QPlainTextEdit *b = chartBox(name))
                b->setReadOnly(true);
        ui->cmdSaveprofile->setEnabled(false);
    });
    // The chart's four admission boxes start locked; the page unlocks the
    // first two for an Edit.
    for (const char *name : {"txtADMDiagnosis", "txtChiefComplaints", "txtImpression"})
        if (QPlainTextEdit *b = chartBox(name))
            b->setReadOnly(true);
}

PatientProfilePage::~PatientProfilePage() = default;

// Looks through the whole chart window, as these boxes aren't part of the page's own form. The
// result is null when no plain text box has the name, so callers test it before use.
QPlainTextEdit *PatientProfilePage::chartBox(const char *name) const
{
    return m_chart.findChild<QPlainTextEdit *>(QLatin1String(name));
}

// The order is a contract: GetPatientProfile pairs these boxes with its columns array by position,
// and the save hands their texts to Nurse_Save_Profile in the same order. Moving one box here
// alone would file a finding under another body part.
QList<QPlainTextEdit *> PatientProfilePage::examinationBoxes() const
{
    return {ui->txtSkin,       ui->txtHeadNeck,    ui->txtThorax, ui->txtAbdomen, ui->txtExtremeties,
            ui->txtLympNodes,  ui->txtGenitalia,   ui->txtRectal, ui->txtNeurological};
}

bool PatientProfilePage::isOutPatientStay() const
{
    return rules::isOutPatientNumber(m_chart.patient().admissionId);
}

// Runs after the box has already changed, so it counts the new tick too. With five allergies
// ticked, a sixth makes 6 > 5: the message appears and that box is unticked. Unticking fires
// toggled again and re-enters here with 5, which passes.
void PatientProfilePage::limitCheck(Group &group, QCheckBox *changed)
{
    int ticked = 0;
    for (QCheckBox *b : group.boxes)
        ticked += b->isChecked() ? 1 : 0;
    if (ticked <= group.slotCount)
        return;
    ::ui::msgBox(&group == &m_allergies ? QStringLiteral("You may only choose five(5) allergies.")
                                        : QStringLiteral("You may only choose four(4) items."),
                 ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
    changed->setChecked(false);
}

// Ticks the boxes of the stored codes. The empty text of an unused slot, like a code without a
// box, isn't found in the group and is passed over. The boxes must have been cleared before, since
// setChecked runs limitCheck and older ticks would count against the limit.
void PatientProfilePage::tick(Group &group, const QStringList &slotCodes)
{
    for (const QString &code : slotCodes) {
        const int i = group.codes.indexOf(code);
        if (i >= 0)
            group.boxes[i]->setChecked(true);
    }
}

// Empties the page before reading, so that an admission without stored rows shows blank boxes and
// not those of the patient before. Throws on a failed read; callers in this class wrap it in
// guarded.
void PatientProfilePage::GetPatientProfile()
{
    ui->tabPatientProfile->setCurrentIndex(0);
    for (Group *g : {&m_allergies, &m_past, &m_family, &m_social})
        for (QCheckBox *b : g->boxes)
            b->setChecked(false);
    ui->txtBriefHistory->clear();
    for (QPlainTextEdit *b : examinationBoxes())
        b->clear();
    ui->txtAllergyOthers->clear();
    ui->txtFMOthers->clear();
    ui->txtOtherPE->clear();

    const QString hospitalNumber = m_chart.patient().hospitalNumber;
    const QString admissionId = m_chart.patient().admissionId;
    const ProfileRows rows = readProfileRows(shell::connection(), hospitalNumber, admissionId);
    // What the save compares is taken from the very rows the boxes are
    // filled from.
    m_loadedAllergies = allergyRecord(rows);
    m_loadedProfile = admissionRecord(rows);
    const db::Recordset &allergies = rows.allergies;
    if (!allergies.isEmpty()) {
        // Despite its name this holds the five stored allergy codes, not a number.
        QStringList slotCount;
        for (int i = 1; i <= 5; ++i)
            slotCount << allergies.text(QStringLiteral("AllergyID%1").arg(i));
        ui->txtAllergyOthers->setPlainText(allergies.text(QStringLiteral("Others")));
        tick(m_allergies, slotCount);
    }
    const db::Recordset &profile = rows.profile;
    QStringList past, family, social;
    if (!profile.isEmpty()) {
        for (int i = 1; i <= 4; ++i) {
            past << profile.text(QStringLiteral("PH%1").arg(i));
            family << profile.text(QStringLiteral("FH%1").arg(i));
        }
        for (int i = 1; i <= 3; ++i)
            social << profile.text(QStringLiteral("PSH%1").arg(i));
        ui->txtBriefHistory->setPlainText(profile.text(QStringLiteral("BriefHistory")));
        // One column for each box of examinationBoxes, in the same order.
        static const char *const columns[] = {"PEskin",        "PEheadneck",  "PEthorax",
                                              "PEabdomen",     "PEextremeties", "PElympnodes",
                                              "PEgenitalia",   "PErectal",    "PEneurological"};
        const QList<QPlainTextEdit *> exam = examinationBoxes();
        for (int i = 0; i < exam.size(); ++i)
            exam[i]->setPlainText(profile.text(QLatin1String(columns[i])));
        ui->txtOtherPE->setPlainText(profile.text(QStringLiteral("PEOthers")));
        ui->txtFMOthers->setPlainText(profile.text(QStringLiteral("Others")));
    }
    // The history row wins over the profile for these two boxes, even where its texts are empty.
    // The physical examination text of the history and PEOthers of the profile share one box; the
    // save writes that box to both.
    if (rows.history && !rows.history->isEmpty()) {
        ui->txtBriefHistory->setPlainText(rows.history->text(QStringLiteral("BriefHistory")));
        ui->txtOtherPE->setPlainText(rows.history->text(QStringLiteral("PhysicalExamination")));
    }
    tick(m_past, past);
    tick(m_family, family);
    tick(m_social, social);
}

// Typed changes not yet saved are replaced by the stored ones.
void PatientProfilePage::cmdProfileRefresh_Click()
{
    ::ui::guarded([&] {
        GetPatientProfile();
    });
}

// The chart's admitting diagnosis and chief complaint boxes are left to the callers, because an
// Update may have to keep them locked while the page's own boxes open.
void PatientProfilePage::lockProfileBoxes(bool locked)
{
    ui->txtBriefHistory->setReadOnly(locked);
    for (QPlainTextEdit *b : examinationBoxes())
        b->setReadOnly(locked);
    ui->txtAllergyOthers->setReadOnly(locked);
    ui->txtOtherPE->setReadOnly(locked);
    ui->txtFMOthers->setReadOnly(locked);
}

void PatientProfilePage::cmdUpdate_Click()
{
    lockProfileBoxes(false);
    // For a visit the save doesn't write these two boxes, so typing in them would be lost. For the
    // named client they stay locked on admissions too, though the save still sends the text they
    // show.
    const bool lockAdmission = isOutPatientStay() || gClientName == QLatin1String("KOVEX");
    for (const char *name : {"txtADMDiagnosis", "txtChiefComplaints"})
        if (QPlainTextEdit *b = chartBox(name))
            b->setReadOnly(lockAdmission);
    ui->cmdSaveprofile->setEnabled(true);
}

void PatientProfilePage::cmdSaveprofile_Click()
{
    auto ticked = [](const Group &g) {
        QList<bool> out;
        for (const QCheckBox *b : g.boxes)
            out << b->isChecked();
        return out;
    };
    const QStringList allergy = packSlots(ticked(m_allergies), m_allergies.codes, 5);
    const QStringList past = packSlots(ticked(m_past), m_past.codes, 4);
    const QStringList social = packSlots(ticked(m_social), m_social.codes, 3);
    const QStringList family = packSlots(ticked(m_family), m_family.codes, 4);

    // Goes on only with a confirmed sign-in that left a user ID, as that ID is stored with the
    // profile. A cancelled or failed sign-in leads to the question: Yes asks for the sign-in
    // again, any other answer ends the save with nothing written and the boxes still open.
    for (;;) {
        if (frmTransaction_UserValidation::ask(this) && !gValidatedUserId.isEmpty())
            break;
        if (::ui::msgBox(QStringLiteral("Unable to continue this transaction! \r\n"
                                        "Are you sure you want to update the Patient Profile?"),
                         ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Confirmation"))
            != ::ui::Answer::Yes)
            return;
    }
    const QString hospitalNumber = m_chart.patient().hospitalNumber;
    const QString admissionId = m_chart.patient().admissionId;
    const bool visit = isOutPatientStay();
    // The save writes over the allergies and the profile as the page showed
    // them and the admission boxes as the chart's header showed them.
    db::LoadedRecord shown = m_loadedAllergies;
    merge(shown, m_loadedProfile);
    // The header fields go into the shown record under the same condition as into the fresh one
    // below. Adding them on one side alone would make the two records differ on every save.
    if (!visit)
        merge(shown, headerRecord(m_chart.shownHistory()));
    // Filled when the fresh rows no longer match the shown ones; empty after a completed write.
    std::optional<db::LoadedRecord> changedElsewhere;
    std::optional<ProfileRows> written;
    try {
        GetServerDateTime();
        db::Connection &conn = shell::connection();
        // The allergies are the patient's, shared by every stay of the
        // patient; the rest is the admission's.
        changedElsewhere = db::writeBackIfUnchanged(
            conn, {db::Hold::patient(hospitalNumber), db::Hold::admission(admissionId)}, shown,
            [&](db::Connection &c) {
                // Built with the same functions, prefixes and conditions as the shown record, so
                // that a difference can come from the stored data alone.
                const ProfileRows rows = readProfileRows(c, hospitalNumber, admissionId);
                db::LoadedRecord now = allergyRecord(rows);
                merge(now, admissionRecord(rows));
                if (!visit)
                    merge(now, headerRecord(patients::readShownHistory(c, admissionId)));
                return now;
            },
            [&] {
                conn.callProcedure(QStringLiteral("STATION..Nurse_Save_Allergy"),
                                   {hospitalNumber, allergy[0], allergy[1], allergy[2], allergy[3], allergy[4],
                                    ui->txtAllergyOthers->toPlainText()});
                // The procedure takes its values by position, 27 in all: two numbers and the brief
                // history, nine examination texts, four past, three social and four family codes,
                // then time, user and the two other texts. Social comes before family here, unlike
                // in GetPatientProfile.
                db::Params profile{hospitalNumber, admissionId, ui->txtBriefHistory->toPlainText()};
                for (QPlainTextEdit *b : examinationBoxes())
                    profile << b->toPlainText();
                for (const QStringList *codes : {&past, &social, &family})
                    for (const QString &code : *codes)
                        profile << code;
                profile << gServerNow << gValidatedUserId << ui->txtFMOthers->toPlainText()
                        << ui->txtOtherPE->toPlainText();
                conn.callProcedure(QStringLiteral("STATION..Nurse_Save_Profile"), profile);
                if (!visit) {
                    // A box missing from the chart gives an empty text, which the update then
                    // stores.
                    auto trimmedText = [this](const char *name) {
                        QPlainTextEdit *b = chartBox(name);
                        return b ? b->toPlainText().trimmed() : QString();
                    };
                    conn.execute(
                        QStringLiteral("Update PATIENT_DATA..tbPatientHistory  Set ADMDiagnosis = ? , ChiefComplaint= ? "
                                       ", BriefHistory= ? , PhysicalExamination= ? Where IDNum = ?"),
                        {trimmedText("txtADMDiagnosis"), trimmedText("txtChiefComplaints"),
                         ui->txtBriefHistory->toPlainText().trimmed(), ui->txtOtherPE->toPlainText().trimmed(),
                         admissionId});
                }
                // What this save stored is what its next save writes over.
                written = readProfileRows(conn, hospitalNumber, admissionId);
            });
    } catch (const db::DbError &e) {
        // The boxes stay unlocked and Save stays enabled, so the same entry can be tried again.
        ShowErrorMessage(e);
        return;
    }
    if (changedElsewhere) {
        // Saving these boxes would undo the other desktop's change unseen:
        // the profile is shown as it is now, to be changed again.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
        ::ui::guarded([&] {
            // Page and header are both read again because the next save compares against both. The
            // reload replaces what was typed but leaves the boxes unlocked, so the change can be
            // entered again at once.
            GetPatientProfile();
            m_chart.LoadPatientHeader();
        });
        return;
    }
    // Taken over only after the write has returned without an error, so a failed save keeps the
    // old basis. The rows read back are used and not the box texts, since the history texts are
    // stored trimmed and could otherwise look like another desktop's change.
    if (written) {
        m_loadedAllergies = allergyRecord(*written);
        m_loadedProfile = admissionRecord(*written);
    }
    // Save stays off until the next Update, matching the boxes locked below.
    ui->cmdSaveprofile->setEnabled(false);
    ::ui::msgBox(QStringLiteral("Patient Profile Successfully Updated."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                 kNotification);
    lockProfileBoxes(true);
    for (const char *name : {"txtADMDiagnosis", "txtChiefComplaints"})
        if (QPlainTextEdit *b = chartBox(name))
            b->setReadOnly(true);
    ::ui::guarded([&] {
        // The next save compares the admission boxes with what the header showed, so the header
        // has to show the texts just stored.
        m_chart.LoadPatientHeader();
    });
}

// Does nothing while the chart's patient box starts with a blank.
void PatientProfilePage::cmdEXitProfile_Click()
{
    if (startsWithBlank(m_chart.box(QStringLiteral("txtPatient"))))
        return;
    m_chart.cmdExit_Click();
}

void PatientProfilePage::cmdViewSummary_Click()
{
    ::ui::guarded([&] {
        // The report takes its parameters by position: the admission box's text first, then the
        // hospital's address.
        OpenCrystalReport(reportTemplatePath(QStringLiteral("Clinical_Summary.RPT")),
                          {m_chart.box(QStringLiteral("txtId")).trimmed(), gHospitalAddress});
        ShowCrystalReport(false, QStringLiteral("Clinical Summary"), false, false);
    });
}

// Enter, on the main keys or the keypad, moves on from the lymph nodes box as Tab would. Returning
// true swallows the key, so no line break gets into the text.
bool PatientProfilePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->txtLympNodes && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui->txtLympNodes->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace chartrecords
