/*
 * Lists an admission's heart-station results and sends the chosen one to its report. load fills
 * the grid, rowClicked copies the current row into the labels and enables button 2, and
 * PrintHeartResult uses the row's form letter to tell a single result from a package. The labels
 * carry data as well as showing it: context takes the two doctors from labels 10 and 11, so a row
 * must be clicked for a report to name them. The patient's details are read from the chart at the
 * moment of printing.
 */
#include "results/HeartPage.h"

#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultGrids.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "ui_HeartPage.h"

namespace results {

HeartPage::HeartPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::HeartPage>()), m_chart(chart)
{
    ui->setupUi(this);
    // The handlers read the grid's current row themselves. The row passed here only keeps clicks
    // on the titles out.
    connect(ui->mshflexHeart, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row > 0)
            rowClicked();
    });
    connect(ui->mshflexHeart, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
        if (row > 0)
            rowDoubleClicked();
    });
    for (int i = 0; i < 3; ++i)
        connect(button(i), &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
}

HeartPage::~HeartPage() = default;

::ui::FlexGrid *HeartPage::grid() const
{
    return ui->mshflexHeart;
}

// Found by object name, so the form must hold a label for each index used; this class asks for 6
// to 11.
QLabel *HeartPage::label(int index) const
{
    return findChild<QLabel *>(QStringLiteral("lblHEart_%1").arg(index));
}

QPushButton *HeartPage::button(int index) const
{
    return findChild<QPushButton *>(QStringLiteral("cmdExitResultE_%1").arg(index));
}

void HeartPage::load()
{
    ::ui::FlexGrid &g = *ui->mshflexHeart;
    // The seven fields appended below answer the titles from column 1 on: request number 1,
    // examination 2, dates 3 and 4, form letter 5, doctors 6 and 7. The click and print methods
    // read the row by these numbers.
    resetResultGrid(g, 8,
                    QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<FORM "
                                   "|<ATTN. DOCTOR             |<CARDIOLOGIST             |"),
                    {1000, 3000, 2000, 2000, 1000, 4000, 4000});
    // Emptied before the call, so that details of an earlier choice do not stand beside a new
    // list, or beside none if the call fails.
    for (int i = 6; i <= 11; ++i)
        label(i)->clear();
    ::ui::guarded([&] {
        db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..Nurse_GetHrt"),
                                                             {m_chart.box(QStringLiteral("txtId"))});
        g.setEnabled(!rs.isEmpty());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            appendRecord(g, rs,
                         {QStringLiteral("Request No."), QStringLiteral("EXAMINATION NAME"), QStringLiteral("TRANS. DATE"),
                          QStringLiteral("RESULT DATE"), QStringLiteral("Form"), QStringLiteral("ATTN. DOCTOR"),
                          QStringLiteral("CARDIOLOGIST")});
        // Makes the first result current but leaves the labels empty; filling them is the work of
        // rowClicked.
        g.setRow(1);
    });
}

void HeartPage::rowClicked()
{
    const ::ui::FlexGrid &g = *ui->mshflexHeart;
    for (int i = 6; i <= 11; ++i)
        label(i)->clear();
    const int row = g.row();
    // The labels do not follow the column order: the examination name of column 2 goes to label 9,
    // after the two dates. Labels 10 and 11 must keep the attending doctor and the cardiologist,
    // because context and rowDoubleClicked read them from there.
    label(6)->setText(g.textMatrix(row, 1));
    label(7)->setText(g.textMatrix(row, 3));
    label(8)->setText(g.textMatrix(row, 4));
    label(9)->setText(g.textMatrix(row, 2));
    label(10)->setText(g.textMatrix(row, 6));
    label(11)->setText(g.textMatrix(row, 7));
    button(2)->setEnabled(true);
}

HeartPrintContext HeartPage::context() const
{
    HeartPrintContext ctx;
    ctx.admission = m_chart.box(QStringLiteral("txtId"));
    ctx.patientName = m_chart.box(QStringLiteral("txtPatient"));
    ctx.age = m_chart.box(QStringLiteral("txtAge"));
    ctx.sex = m_chart.box(QStringLiteral("txtSex"));
    ctx.room = m_chart.box(QStringLiteral("txtRoom"));
    ctx.patientAddress = m_chart.patient().address;
    ctx.attendingDoctor = label(10)->text();
    ctx.cardiologist = label(11)->text();
    ctx.hospitalName = gHospitalName;
    ctx.hospitalAddress = gHospitalAddress;
    return ctx;
}

bool HeartPage::PrintHeartResult()
{
    const ::ui::FlexGrid &g = *ui->mshflexHeart;
    const int row = g.row();
    const QString letter = g.textMatrix(row, 5).trimmed();
    const QString request = g.textMatrix(row, 1).trimmed();
    // A row without a form letter is a package request. Its exams have letters and request numbers
    // of their own, which PrintHeartPackageResults looks up. A row with a letter, such as "I",
    // opens its reports directly with packageRow false.
    if (letter.isEmpty()) {
        PrintHeartPackageResults(shell::connection(), m_chart.box(QStringLiteral("txtId")), request, context());
        return true;
    }
    // Handlers are tried in order, so DbError stands ahead of the general one. Both lead to false,
    // which makes buttonClicked leave button 2 enabled for another try.
    try {
        openHeartReports(letter, false, request, context());
        return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

void HeartPage::buttonClicked(int index)
{
    switch (index) {
    case 0:
        m_chart.cmdExit_Click();
        break;
    case 1:
        load();
        // load has emptied the labels, so View waits until a row is clicked again.
        button(2)->setEnabled(false);
        break;
    case 2:
        // After a view that succeeded the button goes off, and the next one needs a new click on a
        // row.
        if (PrintHeartResult())
            button(2)->setEnabled(false);
        break;
    default:
        break;
    }
}

void HeartPage::rowDoubleClicked()
{
    const ::ui::FlexGrid &g = *ui->mshflexHeart;
    const int row = g.row();
    // A grid without a column 8 gives an empty kind, and the method ends below before any database
    // call.
    const QString kind = g.cols() > 8 ? g.textMatrix(row, 8).trimmed() : QString();
    if (kind != QLatin1String("E") && kind != QLatin1String("R"))
        return;
    try {
        db::Connection &conn = shell::connection();
        const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_hrtsearchresult"),
                                                    {kind, g.textMatrix(row, 1).trimmed()});
        if (rs.eof())
            return;
        // Values of the search row go with a blank after them, as the
        // section's report expects (a Null is a single blank).
        const auto v = [&rs](const char *name) { return rs.text(QLatin1String(name)) + QLatin1Char(' '); };
        // Both procedures take their values by position, and the two orders differ: the first
        // begins with the readings, the second with the patient. Doctors come from the labels, so
        // they are those of the row last clicked.
        if (kind == QLatin1String("E")) {
            conn.callProcedure(QStringLiteral("STATION..Nurse_addecg_rep"),
                               {v("rhythm"), v("atrial"), v("ventric"), v("pwave"), v("pr_inter"), v("qrs"), v("st_seg"),
                                v("twave"), v("qt_inter"), v("interpret"), m_chart.box(QStringLiteral("txtPatient")),
                                m_chart.box(QStringLiteral("txtId")), m_chart.box(QStringLiteral("txtAge")),
                                g.textMatrix(row, 4), v("ExamTime"), m_chart.box(QStringLiteral("txtRoom")),
                                label(10)->text(), label(11)->text(), v("ResidentID"), v("bp"), v("WT")});
        } else {
            // When the grid has no column 10, an empty text takes its place, so that the values
            // after it keep their positions.
            conn.callProcedure(QStringLiteral("STATION..Nurse_addpulmo_rep"),
                               {m_chart.box(QStringLiteral("txtPatient")), m_chart.box(QStringLiteral("txtAge")),
                                g.cols() > 10 ? g.textMatrix(row, 10) : QString(), m_chart.box(QStringLiteral("txtRoom")),
                                m_chart.box(QStringLiteral("txtSex")), label(10)->text(), v("Transtime"), v("Height"),
                                g.textMatrix(row, 4), v("result"), label(11)->text(), m_chart.box(QStringLiteral("txtId"))});
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
}

} // namespace results
