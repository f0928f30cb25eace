/*
 * Runs one form as three different pages, X-ray, ultrasound and CT, with everything that differs
 * held in a table picked by section. load lists the admission's results, a click leads to
 * showChosen, which fills the header boxes and fetches the interpretation, and print gathers the
 * same row and the chart's boxes for PrintRadiologyResults. The grid's current row is the state
 * that ties display and print together. The View button is disabled by load and enabled by
 * showChosen, so a row must be chosen before it can be printed.
 */
#include "results/RadiologyPage.h"

#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/text/RtfText.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultGrids.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "ui_RadiologyPage.h"

#include "platform/components/ActivityResults.h"

namespace results {

// What sets one section apart: control names, texts, the kind asked of GetResults, the
// interpretation query and the print settings. Entry i of captions and boxes is the number that
// lblCap_i and lblVal_i get in their new name.
struct RadiologyPage::Names {
    const char *grid, *interp, *frame, *buttons, *exitCaption, *doctorCaption, *kind, *query;
    int captions[6];
    int boxes[6];
    // A function and not a value, so the settings are built at each print.
    RadiologyPrintSettings (*settings)();
};

const RadiologyPage::Names &RadiologyPage::namesOf(Section s)
{
    // Only X-ray numbers its boxes upwards. Value box 0 becomes lblXrayInfo_6 here, lblXrayInfo_17
    // for ultrasound and lblXrayInfo_29 for CT, so other code must go through these arrays or
    // valueBox and not count on a fixed offset.
    static const Names xray{"mshflexXray", "txtXrayInterp", "fraXray", "cmdResultX", "Exit", "Radiologist", "1",
                            "Select Interpretation From Radiology..tbXRResult Where Requestnum = ?",
                            {0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}, &chartXraySettings};
    // The query must return a column named Interpretation, as showChosen reads it by that name;
    // here it comes with U.*. The inner join gives no row for a result whose ItemCode is not in
    // the exam table.
    static const Names ultra{"mshflexUltra", "txtUltraInterp", "fraUltra", "cmdResultU", "Exit", "Sonologist", "2",
                             "Select Isnull(E.FormType,'') As FormType,U.* From Radiology..tbUlResult U "
                             " Inner Join Build_File..tbcoUltraExam E On U.ItemCode = E.UltraExamID "
                             " Where U.Requestnum = ?",
                             {23, 22, 21, 20, 19, 18}, {17, 16, 15, 14, 13, 12}, &chartUltrasoundSettings};
    static const Names ct{"mshflexCT", "txtCTInterp", "fraCT", "cmdCTexit", "&Exit", "Radiologist", "3",
                          "Select Interpretation From Radiology..tbCTResult Where Requestnum = ?",
                          {35, 34, 33, 32, 31, 30}, {29, 28, 27, 26, 25, 24}, &chartCTSettings};
    switch (s) {
    case Section::Ultrasound:
        return ultra;
    case Section::CT:
        return ct;
    case Section::Xray:
        break;
    }
    return xray;
}

RadiologyPage::RadiologyPage(frmFinal &chart, Section section, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::RadiologyPage>()), m_chart(chart), m_section(section)
{
    ui->setupUi(this);
    const Names &n = namesOf(section);
    // Renaming has to follow setupUi, which creates the controls under their shared names.
    // Afterwards the three pages can be told apart by name inside one chart.
    setObjectName(QStringLiteral("page_") + QLatin1String(n.grid));
    ui->grdList->setObjectName(QLatin1String(n.grid));
    ui->txtInterp->setObjectName(QLatin1String(n.interp));
    ui->fraInterp->setObjectName(QLatin1String(n.frame));
    QLabel *caps[6] = {ui->lblCap_0, ui->lblCap_1, ui->lblCap_2, ui->lblCap_3, ui->lblCap_4, ui->lblCap_5};
    QLabel *vals[6] = {ui->lblVal_0, ui->lblVal_1, ui->lblVal_2, ui->lblVal_3, ui->lblVal_4, ui->lblVal_5};
    for (int i = 0; i < 6; ++i) {
        caps[i]->setObjectName(QStringLiteral("lblXrayInfo_%1").arg(n.captions[i]));
        vals[i]->setObjectName(QStringLiteral("lblXrayInfo_%1").arg(n.boxes[i]));
    }
    ui->lblCap_5->setText(QLatin1String(n.doctorCaption));
    ui->cmdButton_1->setText(QLatin1String(n.exitCaption));
    QPushButton *buttons[3] = {ui->cmdButton_0, ui->cmdButton_1, ui->cmdButton_2};
    for (int i = 0; i < 3; ++i) {
        // The button's place in the array becomes its suffix, so the X-ray View button is
        // cmdResultX_2. The same i is captured by value and reaches buttonClicked as the index.
        buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(n.buttons)).arg(i));
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
    }
    // The exam's name gives way to the dates that tell its results apart.
    ui->grdList->setFreeTextColumn(2);
    connect(ui->grdList, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row > 0)
            showChosen();
    });
    // Column numbers are used directly later: 1 number, 2 exam, 3 and 4 the dates, 5 to 7 the
    // doctor's names. load repeats this format and must be changed with it.
    resetResultGrid(*ui->grdList, 9,
                    QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       "
                                   "|<DR. Lastname |<DR. Firstname |<DR. Middlename |<Interpretation"),
                    {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500});
}

RadiologyPage::~RadiologyPage() = default;

void RadiologyPage::showEvent(QShowEvent *event)
{
    // Visibility follows the setting each time the page is shown, while load, showChosen and print
    // handle whether the button is enabled.
    ui->cmdButton_2->setVisible(gIsNursePrint);
    QWidget::showEvent(event);
}

::ui::FlexGrid *RadiologyPage::grid() const
{
    return ui->grdList;
}

// Indexes other than 0 and 1 give the View button.
QPushButton *RadiologyPage::button(int index) const
{
    switch (index) {
    case 0:
        return ui->cmdButton_0;
    case 1:
        return ui->cmdButton_1;
    default:
        return ui->cmdButton_2;
    }
}

QTextEdit *RadiologyPage::interpretation() const
{
    return ui->txtInterp;
}

QLabel *RadiologyPage::valueBox(int which) const
{
    QLabel *vals[6] = {ui->lblVal_0, ui->lblVal_1, ui->lblVal_2, ui->lblVal_3, ui->lblVal_4, ui->lblVal_5};
    // An index out of range is clamped, not refused: -1 gives box 0 and 9 gives box 5.
    return vals[qBound(0, which, 5)];
}

void RadiologyPage::load()
{
    const Names &n = namesOf(m_section);
    // The x-ray load starts the whole tab afresh: the header boxes of all
    // three sections are emptied.
    if (m_section == Section::Xray) {
        // These are the value boxes of the three sections, 6 to 11, 12 to 17 and 24 to 29; 18 to
        // 23 are left out because they are ultrasound captions. The search starts at the chart
        // since the other sections' boxes lie on other pages, and a box that is not found is
        // skipped.
        for (int i : {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24, 25, 26, 27, 28, 29})
            if (auto *box = m_chart.findChild<QLabel *>(QStringLiteral("lblXrayInfo_%1").arg(i)))
                box->clear();
    }
    ui->txtInterp->clear();
    ::ui::FlexGrid &g = *ui->grdList;
    resetResultGrid(g, 9,
                    QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       "
                                   "|<DR. Lastname |<DR. Firstname |<DR. Middlename |<Interpretation"),
                    {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500});
    // A reload always leaves the print to the next click on a row, so that
    // a print is of the result the header boxes show.
    ui->cmdButton_2->setEnabled(false);
    try {
        auto *component = dynamic_cast<components::ActivityResults *>(gActivityResults.get());
        // Without the component the page stays as just reset: empty list, View disabled, no
        // message.
        if (!component)
            return;
        db::Recordset rs = component->GetResults(m_chart.box(QStringLiteral("txtId")), QLatin1String(n.kind));
        g.setRedraw(false);
        // The order of the names is the order of the columns, so it must match the headings and
        // the column numbers used in showChosen and print.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            appendRecord(g, rs,
                         {QStringLiteral("TRANS. NO"), QStringLiteral("EXAM. NAME"), QStringLiteral("TRANS. DATE"),
                          QStringLiteral("RESULT DATE"), QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. FIRSTNAME"),
                          QStringLiteral("Dr. MiddleName"), QStringLiteral("Interpretation")});
        g.setRedraw(true);
        g.setRow(1);
    } catch (const db::DbError &e) {
        g.setRedraw(true);
        ShowErrorMessage(e);
    }
}

void RadiologyPage::showChosen()
{
    const Names &n = namesOf(m_section);
    // Box 4 is left out here and below: this method neither clears nor fills it.
    for (int i : {0, 1, 2, 3, 5})
        valueBox(i)->clear();
    ui->txtInterp->clear();
    ::ui::FlexGrid &g = *ui->grdList;
    const int row = g.row();
    // Two rows with no number in the current one mean the heading and the blank row of an empty
    // list, so there is nothing to show or print.
    if (g.textMatrix(row, 1).isEmpty() && g.rows() == 2) {
        ui->cmdButton_2->setEnabled(false);
        return;
    }
    valueBox(0)->setText(g.textMatrix(row, 1));
    // Boxes and columns are ordered differently: the exam is column 2 but box 3, and the two dates
    // in columns 3 and 4 go to boxes 1 and 2.
    valueBox(1)->setText(g.textMatrix(row, 3));
    valueBox(2)->setText(g.textMatrix(row, 4));
    valueBox(3)->setText(g.textMatrix(row, 2));
    valueBox(5)->setText(headerDoctor(g.textMatrix(row, 5), g.textMatrix(row, 6), g.textMatrix(row, 7)));
    if (!::ui::guarded([&] {
        // The interpretation is read again by number when a row is chosen, not taken from the
        // grid's last column. It is stored as RTF, which QTextEdit cannot read, hence the
        // conversion to HTML.
        const db::Recordset rs = shell::connection().open(QLatin1String(n.query), {g.textMatrix(row, 1).trimmed()});
        if (!rs.eof())
            ui->txtInterp->setHtml(text::rtfToHtml(rs.text(QStringLiteral("Interpretation"))));
    }))
        return;
    // This is also reached when the query finds no row; the interpretation is then blank but View
    // is enabled. An error leaves the method before this line.
    ui->cmdButton_2->setEnabled(true);
}

void RadiologyPage::buttonClicked(int index)
{
    // The right is asked anew at each click, Refresh and Exit included, so gCanPrintReport holds
    // the latest answer.
    gCanPrintReport = CheckUserRight(QStringLiteral("16"));
    switch (index) {
    case 0:
        load();
        break;
    case 1:
        m_chart.cmdExit_Click();
        break;
    case 2:
        print();
        break;
    default:
        break;
    }
}

// Reads the grid's current row, the same one showChosen used, so the printout belongs to the
// result in the header boxes.
void RadiologyPage::print()
{
    const ::ui::FlexGrid &g = *ui->grdList;
    const int row = g.row();
    RadiologyPrintInput in;
    in.requestNumber = g.textMatrix(row, 1).trimmed();
    in.patientName = m_chart.box(QStringLiteral("txtPatient"));
    in.hospitalNumber = m_chart.box(QStringLiteral("txtPno"));
    in.attendingDoctor = m_chart.box(QStringLiteral("txtDoctor2"));
    in.examName = g.textMatrix(row, 2);
    in.civilStatus = m_chart.box(QStringLiteral("txtStatus"));
    in.age = m_chart.box(QStringLiteral("txtAge"));
    in.sex = m_chart.box(QStringLiteral("txtSex"));
    in.admission = m_chart.box(QStringLiteral("txtId"));
    in.room = m_chart.box(QStringLiteral("txtRoom"));
    in.transDate = g.textMatrix(row, 3);
    // Put together as "LAST, FIRST MIDDLE" from columns 5 to 7.
    in.readingDoctor = g.textMatrix(row, 5) + QStringLiteral(", ") + g.textMatrix(row, 6) + QLatin1Char(' ')
                       + g.textMatrix(row, 7);
    // The chart's own patient's address, not that of the patient the list
    // chose last.
    in.address = m_chart.patient().address;
    const PrintOutcome outcome = PrintRadiologyResults(shell::connection(), in, namesOf(m_section).settings());
    // Printed and NotFound both disable the button until a row is chosen again. After a failure it
    // stays enabled, so the user can retry at once.
    if (outcome != PrintOutcome::Failed)
        ui->cmdButton_2->setEnabled(false);
}

} // namespace results
