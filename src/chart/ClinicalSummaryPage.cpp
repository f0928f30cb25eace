/*
 * Fills the chart's clinical summary page and builds a confinement's summary as formatted text on
 * the screen. GetClinicalSummary loads the personal data and the confinement grid, whose column 1,
 * the admission number, is what the rest works from. A click on a row keeps that number for the
 * printed report, while View reads the grid's current row itself and looks up the stay, its
 * medicines and its examinations anew. The text is written run by run at the box's cursor, so the
 * order of the writes is the layout of the document.
 */
#include "chart/ClinicalSummaryPage.h"

#include "chart/Confinement.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "rules/AccountChecks.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "ui_ClinicalSummaryPage.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <cmath>

namespace chartrecords {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// The look of one kind of run, handed by View's write to WriteClinicalText. Runs lined up by
// padding with blanks, such as kLabel, kValue and kTable, need a fixed-pitch font here; in Arial
// their columns would no longer meet.
struct Format {
    const char *font;
    int size;
    QColor colour;
    bool italic;
};
const Format kLargeBlank{"Arial", 14, kBlue, false};
const Format kHospital{"Courier New", 10, kBlack, false};
const Format kTitle{"Monotype Corsiva", 14, kBlue, false};
const Format kLabel{"Courier New", 10, kBlue, false};
const Format kValue{"Courier New", 10, kBlack, false};
const Format kRule{"Arial", 14, kBlack, false};
const Format kItemLabel{"Courier New", 10, kBlue, true};
const Format kItemValue{"Arial", 8, kBlack, false};
const Format kSeparator{"Arial", 14, kBlue, true};
const Format kSectionHead{"Arial", 10, kBlue, true};
const Format kTable{"Courier New", 8, kBlack, false};
const Format kExamLine{"Arial", 8, kBlue, false};
const Format kExamText{"Arial", 8, kBlack, false};

QString blanks(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

QString ra(const QString &text, int width)
{
    return RightAlignText(text, width, 1);
}

// A grid text that reads as a date, as "mm/dd/yyyy"; other text unchanged.
QString dateOnly(const QString &cell)
{
    // GetClinicalSummary put the date into the grid as text, so it has to be parsed back before
    // the time can be dropped.
    const QDateTime d = text::parseOldDateTime(cell);
    return d.isValid() ? text::usDate(d.date()) : cell;
}

} // namespace

QString RightAlignText(const QString &text, int width, int mode)
{
    if (mode != 1)
        return QString();
    // The trimmed length decides: with width 5, " 12 " becomes three blanks and "12".
    const QString t = text.trimmed();
    if (t.size() < width)
        return blanks(width - int(t.size())) + t;
    // Reached when the trimmed text fills or exceeds the width. It goes back neither trimmed nor
    // cut, so a long drug name pushes the later columns of its line to the right.
    return text;
}

int centringBlanks(int length)
{
    // In the default rounding mode nearbyint takes a half to the even neighbour: length 21 gives
    // 29.5 and so 30 blanks, length 23 gives 28.5 and so 28. A length of 100 would give -10 and is
    // held at 0.
    return qMax(0, int(std::nearbyint(40.0 - length / 2.0)));
}

void WriteClinicalText(QTextEdit &box, const QString &text, int pointSize, const QString &fontName,
                       const QColor &colour, bool italic, bool putBefore)
{
    // textCursor() returns a copy; setTextCursor at the end hands it back with its position behind
    // the inserted run, where the next call goes on.
    QTextCursor cursor = box.textCursor();
    QTextCharFormat format;
    format.setFontFamilies({fontName});
    // The hint asks for equal character widths from a substitute font too, should Courier New
    // itself not be installed, because the padded columns depend on them.
    if (fontName == QLatin1String("Courier New"))
        format.setFontFixedPitch(true);
    format.setForeground(colour);
    format.setFontPointSize(pointSize);
    format.setFontItalic(italic);
    // insertText replaces a selection, so the selected text is joined to the run first and goes
    // back in with the new format. Without a selection it is empty and the run stands alone.
    const QString selected = cursor.selectedText();
    // The old box broke lines with CR LF; the document takes one break.
    QString run = putBefore ? text + selected : selected + text;
    run.replace(kCrLf, QStringLiteral("\n"));
    cursor.insertText(run, format);
    box.setTextCursor(cursor);
}

ClinicalSummaryPage::ClinicalSummaryPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ClinicalSummaryPage>()), m_chart(chart)
{
    ui->setupUi(this);
    // The number after the underscore becomes the handler's index: cmdClinicalOption reloads on 0
    // and prints on 1, cmdClinical builds the document on 0 and leaves the chart on 1.
    connect(ui->cmdClinicalOption_0, &QPushButton::clicked, this, [this] { cmdClinicalOption_Click(0); });
    connect(ui->cmdClinicalOption_1, &QPushButton::clicked, this, [this] { cmdClinicalOption_Click(1); });
    connect(ui->cmdClinical_0, &QPushButton::clicked, this, [this] { cmdClinical_Click(0); });
    connect(ui->cmdClinical_1, &QPushButton::clicked, this, [this] { cmdClinical_Click(1); });
    connect(ui->mshflexClin, &::ui::FlexGrid::cellClickedAt, this, [this] { mshflexClin_Click(); });
    ui->mshflexClin->setCols(5);
}

// Defined here because the header only declares Ui::ClinicalSummaryPage, and unique_ptr needs the
// complete type to delete it.
ClinicalSummaryPage::~ClinicalSummaryPage() = default;

void ClinicalSummaryPage::meter(int position, int count)
{
    // The bar belongs to the chart window and is looked up by name; if it is not found, nothing
    // happens. Position 3 of 4 gives 300 / 4 = 75, and as the loops count rows from 0 they stop
    // short of 100. The test of count avoids a division by zero.
    if (auto *bar = m_chart.findChild<QProgressBar *>(QStringLiteral("ProgressBarMeter")))
        bar->setValue(count > 0 ? position * 100 / count : 0);
}

void ClinicalSummaryPage::GetClinicalSummary()
{
    ui->rtbClinical->clear();
    ::ui::FlexGrid *grid = ui->mshflexClin;
    grid->clearGrid();
    grid->setCols(5);
    // Row 1, left empty here, takes the first record below; later records add their own rows.
    grid->resetToOneEmptyRow();
    const QString format = QStringLiteral(" |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No.");
    grid->setFormatString(format);
    const int widths[] = {1, 2500, 4000, 4000, 1000};
    for (int c = 0; c < 5; ++c)
        grid->setColWidthTwips(c, widths[c]);

    // The chart's own patient and admission date, whatever the patient
    // component holds by now.
    const ChartPatientContext &chart = m_chart.patient();
    if (chart.admission) {
        chart.admission->RefreshPatient();
        const components::PatientRecord &p = chart.admission->Patient();
        // The number is the suffix of a label's object name, so 9 goes to lblClinHEad_9. A label
        // that is not found is passed over, so one renamed in the form would stay unfilled without
        // an error.
        const std::pair<int, QString> values[] = {
            {9, p.Address.CompleteAddress.trimmed()}, {12, p.BirthPlace},           {13, p.Nationality.Description},
            {14, p.Religion.Description},            {15, p.CivilStatus.Description}, {16, p.Spouse.SpouseName},
            {17, p.Father.FatherName},               {18, p.Mother.MotherName}};
        for (const auto &[index, value] : values)
            if (auto *label = findChild<QLabel *>(QStringLiteral("lblClinHEad_%1").arg(index)))
                label->setText(value);
    }
    // The chart's admission date is the upper limit: stays that began after the one being shown
    // are left out.
    const db::Recordset rs = confinement().GetConfinementPeriod(chart.hospitalNumber, chart.admissionDate);
    // Without a confinement there is no admission number to build a document from, so the grid and
    // the build button are switched off until a later load finds some.
    if (rs.isEmpty()) {
        grid->setFormatString(format);
        grid->setEnabled(false);
        ui->cmdClinical_0->setEnabled(false);
        return;
    }
    grid->setEnabled(true);
    ui->cmdClinical_0->setEnabled(true);
    for (int r = 0; r < rs.recordCount(); ++r) {
        meter(r, rs.recordCount());
        QStringList cells;
        // Fields are taken by position and land one column further right, since grid column 0 is a
        // filler. The admission number goes to column 1 and the two dates to columns 2 and 3,
        // where View looks for them.
        for (int c = 0; c < 4; ++c)
            cells << db::Recordset::valueToText(rs.at(r, c));
        // Appended by count: a record without a number never overwrites
        // the row before it.
        if (r == 0) {
            for (int c = 0; c < 4; ++c)
                grid->setTextMatrix(1, c + 1, cells[c]);
        } else {
            grid->setRows(grid->rows() + 1);
            for (int c = 0; c < 4; ++c)
                grid->setTextMatrix(grid->rows() - 1, c + 1, cells[c]);
        }
    }
}

void ClinicalSummaryPage::mshflexClin_Click()
{
    ui->cmdClinicalOption_1->setEnabled(false);
    m_selected.clear();
    m_selected = ui->mshflexClin->textMatrix(ui->mshflexClin->row(), 1);
    ui->cmdClinicalOption_1->setEnabled(true);
}

void ClinicalSummaryPage::cmdClinicalOption_Click(int index)
{
    ::ui::guarded([&] {
        if (index == 0) {
            GetClinicalSummary();
            // m_selected still holds the row clicked before the reload, so printing has to wait
            // for a new click.
            ui->cmdClinicalOption_1->setEnabled(false);
            return;
        }
        OpenCrystalReport(reportTemplatePath(QStringLiteral("Clinical_Summary.RPT")), {m_selected.trimmed(), gHospitalAddress});
        ShowCrystalReport(false, QStringLiteral("Clinical Summary"), false, false);
        // A click on a row enables this button again, so a further print needs a fresh choice.
        ui->cmdClinicalOption_1->setEnabled(false);
    });
}

void ClinicalSummaryPage::cmdClinical_Click(int index)
{
    if (index == 1) {
        m_chart.cmdExit_Click();
        return;
    }
    ::ui::guarded([&] {
        View();
    });
}

// Writes the heading, the patient's identification, the medicines and then three kinds of
// examination. If the stay is not found, its identification block is left out but the rest is
// still written, because it is looked up by the admission number alone.
void ClinicalSummaryPage::View()
{
    QTextEdit &box = *ui->rtbClinical;
    box.clear();
    auto write = [&box](const QString &text, const Format &f) {
        WriteClinicalText(box, text, f.size, QLatin1String(f.font), f.colour, f.italic, false);
    };
    write(kCrLf, kLargeBlank);
    const QString name = gHospitalName.trimmed();
    // Blanks and text share one Courier New run, so they count in equal widths around column 40: a
    // name of 30 characters gets 25 blanks.
    write(blanks(centringBlanks(int(name.size()))) + name + kCrLf, kHospital);
    const QString address = gHospitalAddress.trimmed();
    write(blanks(centringBlanks(int(address.size()))) + address + kCrLf, kHospital);
    write(blanks(62) + QStringLiteral("Clinical Summary") + kCrLf, kTitle);
    write(kCrLf, kLargeBlank);

    const ::ui::FlexGrid *grid = ui->mshflexClin;
    const int row = grid->row();
    const QString admissionId = grid->textMatrix(row, 1);
    components::PatientSearch *search = patients::patientSearch();
    // Read on the side: neither the patient component nor the chart moves.
    struct Stay {
        components::PatientRecord patient;
        QString age, id, hospitalNumber, room, attending, admitting, admittingDx, complaint, finalDx;
    };
    std::optional<Stay> stay;
    // The number itself decides the lookup: an admission is found by it alone, an out-patient
    // visit by it together with the chart's hospital number. Both fill the same Stay, so the
    // writing below needs no second branch; a visit gets "ER/OPD" as its room and empty texts for
    // the admitting doctor and diagnosis.
    if (search && !rules::isOutPatientNumber(admissionId)) {
        if (auto a = search->FindAdmission(admissionId))
            stay = Stay{a->Patient(),
                        a->Age(),
                        a->IDNumber(),
                        a->HospitalNumber(),
                        a->Room().RoomID,
                        a->AttendingDoctor1().CompleteName,
                        a->AdmittingDoctor().CompleteName,
                        a->History().AdmittingDiagnosis,
                        a->History().ChiefComplaint,
                        a->History().FinalDiagnosis};
    } else if (search) {
        if (auto v = search->FindOutPatient(admissionId, m_chart.patient().hospitalNumber))
            stay = Stay{v->Patient(),
                        v->Patient().Age,
                        v->IDNumber(),
                        v->HospitalNumber(),
                        QStringLiteral("ER/OPD"),
                        v->Doctor1().CompleteName,
                        QString(),
                        QString(),
                        v->OPDHistory().ChiefComplaint,
                        v->OPDHistory().Diagnosis1.Description};
    }
    if (stay) {
        const components::PatientRecord &p = stay->patient;
        const QString sex = p.Sex == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
        // Values are padded to 15 and 10 places so that the labels line up: 12 + 1 + 15 + 1 + 13 +
        // 1 + 10 + 1 = 54 characters stand before the third label. A longer name is not cut and
        // shifts the rest of its line.
        const QString lines[3][6] = {
            {"Lastname   :", p.Lastname, "Age         :", stay->age, "Admission Number :", stay->id},
            {"Firstname  :", p.FirstName, "Sex         :", sex, "Hospital Number  :", stay->hospitalNumber},
            {"Middlename :", p.MiddleName, "Civil Status:", p.CivilStatus.Description, "Room/Ward Number :", stay->room},
        };
        for (const auto &l : lines) {
            write(l[0], kLabel);
            write(blanks(1) + ra(l[1], 15), kValue);
            write(blanks(1) + l[2], kLabel);
            write(blanks(1) + ra(l[3], 10), kValue);
            write(blanks(1) + l[4], kLabel);
            write(blanks(1) + l[5] + kCrLf, kValue);
        }
        write(QStringLiteral("Birthdate  :"), kLabel);
        QString birth = p.BirthDate.isValid() ? text::oldDateText(p.BirthDate) : QString();
        // An invalid birth date gives an empty text, which ends this loop at once and leaves the
        // label without a value.
        while (birth.endsWith(QLatin1Char(' ')))
            birth.chop(1);
        write(blanks(1) + birth + kCrLf, kValue);
        write(QString(57, QLatin1Char('_')) + kCrLf, kRule);
        write(kCrLf, kLargeBlank);
        const std::pair<const char *, QString> items[] = {
            {"Date Admitted        :", dateOnly(grid->textMatrix(row, 2))},
            {"Date Discharged      :", dateOnly(grid->textMatrix(row, 3))},
            {"Attending Physician  :", stay->attending},
            {"Admitting Doctor     :", stay->admitting},
            {"Admitting Diagnosis  :", stay->admittingDx},
            {"Chief Complaints     :", stay->complaint},
            {"Final Diagnosis      :", stay->finalDx},
        };
        for (const auto &[label, value] : items) {
            write(QLatin1String(label), kItemLabel);
            write(blanks(5) + value + kCrLf, kItemValue);
        }
        write(kCrLf, kSeparator);
    }

    clsConfinementResults &results = confinementResults();
    const db::Recordset meds = results.GetConfinementResults(admissionId, QStringLiteral("1"));
    if (!meds.isEmpty()) {
        write(QStringLiteral("Medications :") + kCrLf, kSectionHead);
        write(blanks(7) + ra(QStringLiteral("Rx Date"), 14) + blanks(3) + ra(QStringLiteral("Brand Name"), 45) + blanks(5)
                  + ra(QStringLiteral("Dosage"), 25) + blanks(5) + ra(QStringLiteral("Qty"), 5),
              kTable);
    }
    // Ends the table's heading line, which is written without a break of its own; when there are
    // no medicines it leaves an empty line.
    write(kCrLf, kSectionHead);
    for (int r = 0; r < meds.recordCount(); ++r) {
        meter(r, meds.recordCount());
        // Tested before the conversion below: an entry that holds no TransDate is left out of the
        // list, though the progress bar still counts it.
        if (!meds.at(r, meds.columnIndex(QStringLiteral("TransDate"))).isValid())
            continue;
        const auto field = [&meds, r](const char *name) {
            return db::Recordset::valueToText(meds.at(r, meds.columnIndex(QLatin1String(name))));
        };
        // The widths 14, 45, 25 and 5 are those of the heading run above, so a change to one has
        // to be made in both.
        write(ra(text::oldDateText(db::Recordset::valueToDateTime(meds.at(r, meds.columnIndex(QStringLiteral("TransDate"))))),
                 14)
                  + blanks(3) + ra(field("Drug Name"), 45) + blanks(5) + ra(field("Dosage"), 25) + blanks(5)
                  + ra(field("Quantity"), 5) + blanks(2) + kCrLf,
              kTable);
    }
    write(kCrLf, kSeparator);

    const std::pair<const char *, const char *> sections[] = {
        {"2", "Xray Examinations :"}, {"3", "Ultrasound Examinations :"}, {"4", "CT-Scan Examinations :"}};
    for (const auto &[kind, head] : sections) {
        const db::Recordset exams = results.GetConfinementResults(admissionId, QLatin1String(kind));
        if (!exams.isEmpty())
            write(QLatin1String(head) + kCrLf, kSectionHead);
        for (int r = 0; r < exams.recordCount(); ++r) {
            meter(r, exams.recordCount());
            // Examination sets are read by position: 0 is the name, 1 the date and 2 the findings.
            // With an invalid date, the line shows the name alone.
            const QDateTime when = db::Recordset::valueToDateTime(exams.at(r, 1));
            write(blanks(10) + db::Recordset::valueToText(exams.at(r, 0)) + QLatin1Char(' ')
                      + (when.isValid() ? text::oldDateText(when) : QString()) + kCrLf,
                  kExamLine);
            write(db::Recordset::valueToText(exams.at(r, 2)) + kCrLf, kExamText);
            write(kCrLf, kExamText);
        }
        // kind is a character pointer, so it is wrapped to compare the text and not the address.
        // The separator follows the first two sections even when they are empty, but not the last
        // one.
        if (QLatin1String(kind) != QLatin1String("4"))
            write(kCrLf, kSeparator);
    }
    // Written from top to bottom, the box would show its end: the document
    // opens at its heading and the patient's identification.
    box.moveCursor(QTextCursor::Start);
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->minimum());
}

} // namespace chartrecords
