/*
 * Exercises the report engine from template text to finished output, first parsing and value
 * conversion alone, then whole reports through the ReportTest fixture. A fixture test writes a
 * template, calls OpenCrystalReport() to fill the shared gReport, perhaps OpenCrystalSubreport(),
 * and then either renders gReport to text or PDF or hands it to ShowCrystalReport(). That last
 * call prints directly, opens a modal viewer or opens a child viewer, depending on its flags.
 * Dialog handlers have to be queued before the call that shows the dialog, and message boxes and
 * dialogs are counted afterwards. Because gReport is global, several tests check when it is
 * released and what an already open viewer still keeps.
 */
#include "ReportFixture.h"
#include "UnfinishedPrinter.h"

#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "shell/Settings.h"
#include "shell/frmReportMedicationsheet.h"
#include "shell/report/ReportEngine.h"
#include "shell/report/ReportTemplate.h"
#include "shell/report/ReportView.h"
#include "support/PrintIsolation.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

using testsupport::ReportTest;

namespace {

// Echoes its five values back, so that a test sees what each field got.
const char *const kEchoTemplate = R"([report]
title = Echo Report
page = A4
margins = 10

[parameters]
0 First text
1 Second number
2 Third date
3 Fourth boolean
4 Fifth text

[dataset echo]
bind = First, 1, Third, 3, Fifth
SELECT ISNULL(?, 'NULL') AS A, ISNULL(CONVERT(varchar(20), ?), 'NULL') AS B,
       ISNULL(CONVERT(varchar(10), ?, 101), 'NULL') AS C, ISNULL(CONVERT(varchar(5), ?), 'NULL') AS D,
       ISNULL(?, 'NULL') AS E

[layout]
<p>{{hospital.name}}</p>
{{#echo.rows}}<p>A={{A}};B={{B}};C={{C}};D={{D}};E={{E}}</p>{{/echo.rows}}
<p>P1={{params.First}};P3={{params.Third}};P3L={{params.Third_long}}</p>
)";

// A report with two subreports that print the value they were given.
const char *const kSubreportTemplate = R"([report]
title = Parent Report

[parameters]
0 Name text

[layout]
<p>Parent of {{params.Name}}</p>
<div>{{{subreports.Child}}}</div>
<div>{{{subreports.Other}}}</div>

[subreport Child]
[parameters]
0 Value text
[dataset got]
bind = Value
SELECT ISNULL(?, 'NO VALUE') AS V
[layout]
<p>Child got {{got.first.V}}</p>

[subreport Other]
[parameters]
0 Value text
[layout]
<p>Other got [{{params.Value}}]</p>
)";

// Many rows in groups: several pages, with the groups as headings.
QString longTemplate()
{
    // Integer division makes the groups: rows 1-24 give Batch 0, 25-49 give Batch 1, and with 120
    // rows the last group is Batch 4 with rows 100-120. Idnum is inserted as text, so it is
    // converted before comparing and sorting; sorted as text, 100 would come before 25 and the
    // batches would be mixed.
    return QStringLiteral(R"([report]
title = Long Report
page = A5

[parameters]
0 Rows number

[dataset numbers]
bind = Rows
format = Amount:money
group = Batch
SELECT CONVERT(varchar(10), CONVERT(int, L.Idnum) / 25) AS Batch, CONVERT(int, L.Idnum) AS Number,
       CONVERT(int, L.Idnum) * 10 AS Amount
FROM STATION..tbStationLogs L
WHERE L.Remarks = 'LONG' AND CONVERT(int, L.Idnum) <= ?
ORDER BY CONVERT(int, L.Idnum)

[layout]
<p>{{hospital.name}}</p>
<p>LONG REPORT TITLE</p>
{{#numbers.groups}}<h3>Batch {{key}}</h3>
<table border="1" width="100%"><thead><tr><th>Number</th><th>Amount</th></tr></thead>
{{#rows}}<tr><td>Row {{Number}}</td><td>{{Amount}}</td></tr>{{/rows}}</table>
{{/numbers.groups}}
<p>Total {{numbers.sum.Amount}}</p>
)");
}

// The rows the long report lists.
void insertLongRows(db::Connection &conn, int rows)
{
    // All rows go in under one transaction that is committed after the loop. Idnum runs from 1
    // without gaps and Remarks is 'LONG', which is what the WHERE clause of longTemplate() selects
    // on.
    db::Transaction tran(conn, db::Hold::ownRecordOnly());
    for (int i = 1; i <= rows; ++i)
        conn.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks) VALUES (?, GETDATE(), 'LONG')"),
                     {QString::number(i)});
    tran.commit();
}

} // namespace

// ---------------------------------------------------------------------------
// The template format

TEST(ReportTemplateTest, ReadsPageSetupFieldsDatasetsAndSubreports)
{
    // The text mixes spellings on purpose: a comment before the first section, a comment after a
    // value, a lower case paper name, and bindings by name, by position and in another letter
    // case. The expectations below show that each is read to the same normal form.
    const report::Template t = report::parseTemplate(QStringLiteral(R"(; a ward report
[report]
title = Daily Charges   ; shown in the footer
page = letter
orientation = Landscape
margins = 10 8 12 6

[parameters]
0 DateFrom date
1 Station text
2 ShowAmount boolean

[dataset lines]
bind = station, 0, DATEFROM
format = Amount:money, TransDate:datetime
group = Department
SELECT * FROM STATION..tbNurseLogBook WHERE StationID = ? AND TransDate >= ? AND TransDate < DATEADD(day, 1, ?)

[dataset prepared]
procedure = STATION..Nurse_dischargeList
bind = 1, 0

[layout]
<p>{{hospital.name}}</p>

[subreport HospitalBill]
[parameters]
0 IdNum text
[layout]
<p>{{params.IdNum}}</p>
)"),
                                                     QStringLiteral("Test.RPT"));
    // The trailing comment and the spaces before it are not part of the title.
    EXPECT_EQ(t.title, "Daily Charges");
    EXPECT_EQ(t.page.pageSize.id(), QPageSize::Letter);
    EXPECT_EQ(t.page.orientation, QPageLayout::Landscape);
    // The template gives margins as top, right, bottom, left, while QMarginsF takes left, top,
    // right, bottom. So "10 8 12 6" becomes (6, 10, 8, 12).
    EXPECT_EQ(t.page.margins, QMarginsF(6, 10, 8, 12));
    ASSERT_EQ(t.main.parameters.size(), 3);
    EXPECT_EQ(t.main.parameters[0].type, report::FieldType::Date);
    EXPECT_EQ(t.main.parameters[2].type, report::FieldType::Boolean);
    ASSERT_EQ(t.main.datasets.size(), 2);
    // Bindings are stored as field positions. "station" is field 1, "0" is already a position, and
    // "DATEFROM" finds field 0 regardless of case. One field may be bound several times, once for
    // each '?' in the SQL.
    EXPECT_EQ(t.main.datasets[0].bindings, (QList<int>{1, 0, 0}));
    // Column names are looked up in lower case here although the template writes Amount and
    // TransDate, so the parser folds the keys of this map.
    EXPECT_EQ(t.main.datasets[0].formats.value(QStringLiteral("amount")), report::ColumnFormat::Money);
    EXPECT_EQ(t.main.datasets[0].formats.value(QStringLiteral("transdate")), report::ColumnFormat::DateTime);
    EXPECT_EQ(t.main.datasets[0].groupBy, "Department");
    EXPECT_TRUE(t.main.datasets[0].sql.startsWith(QLatin1String("SELECT")));
    EXPECT_EQ(t.main.datasets[1].procedure, "STATION..Nurse_dischargeList");
    // A dataset has either SQL or a procedure; with a procedure the SQL stays empty, and the
    // bindings become the values for the procedure.
    EXPECT_TRUE(t.main.datasets[1].sql.isEmpty());
    EXPECT_EQ(t.main.datasets[1].bindings, (QList<int>{1, 0}));
    // Subreport names are matched without regard to case, and an unknown name gives a null
    // pointer, not an exception. The ASSERT keeps the next line from going through null.
    ASSERT_NE(t.subreport(QStringLiteral("hospitalbill")), nullptr);
    EXPECT_EQ(t.subreport(QStringLiteral("HOSPITALBILL"))->parameters.size(), 1);
    EXPECT_EQ(t.subreport(QStringLiteral("MedicalFee")), nullptr);
}

// Each case is a template with one mistake, and the refusal has to say which mistake it was and in
// which file, since that message is what a template's writer has to go by.
TEST(ReportTemplateTest, RefusesMalformedTemplatesNamingTheFault)
{
    // Starts with a line break so that it can be appended to any section text and still open a new
    // section. Cases that are not about the layout carry it, so that a missing layout cannot be
    // the reason for their refusal.
    const QString layout = QStringLiteral("\n[layout]\n<p>x</p>\n");
    // The fault is only a fragment of the expected message, so the wording around it may change
    // without breaking the case.
    struct Case {
        const char *name;
        QString text;
        const char *fault;
    } cases[] = {
        {"no report section", QStringLiteral("[layout]\n<p>x</p>\n"), "no [report] section"},
        {"text before the first section", QStringLiteral("hello\n[report]\n") + layout, "text before the first section"},
        {"unknown setting", QStringLiteral("[report]\ncolour = red\n") + layout, "unknown setting \"colour\""},
        {"unknown paper", QStringLiteral("[report]\npage = B9\n") + layout, "unknown paper \"B9\""},
        {"three margins", QStringLiteral("[report]\nmargins = 1 2 3\n") + layout, "margins take 1, 2 or 4 numbers"},
        {"fields out of order", QStringLiteral("[report]\n[parameters]\n0 A text\n2 B text\n") + layout,
         "numbered 0, 1, 2"},
        {"unknown field type", QStringLiteral("[report]\n[parameters]\n0 A money\n") + layout, "unknown parameter type"},
        {"a name used twice", QStringLiteral("[report]\n[parameters]\n0 A text\n1 a date\n") + layout, "used twice"},
        {"binding no field", QStringLiteral("[report]\n[parameters]\n0 A text\n[dataset d]\nbind = B\nSELECT ?\n") + layout,
         "binds \"B\", which is no parameter field"},
        {"binding past the last field",
         QStringLiteral("[report]\n[parameters]\n0 A text\n[dataset d]\nbind = 1\nSELECT ?\n") + layout, "binds \"1\""},
        {"markers and bindings differ",
         QStringLiteral("[report]\n[parameters]\n0 A text\n[dataset d]\nbind = A\nSELECT ?, ?\n") + layout,
         "has 2 '?' markers but binds 1 values"},
        {"SQL and a procedure", QStringLiteral("[report]\n[dataset d]\nprocedure = STATION..x\nSELECT 1\n") + layout,
         "either an SQL text or a procedure"},
        {"an empty dataset", QStringLiteral("[report]\n[dataset d]\n") + layout, "either an SQL text or a procedure"},
        {"a dataset named like an engine field", QStringLiteral("[report]\n[dataset params]\nSELECT 1\n") + layout,
         "\"params\" cannot name a dataset"},
        {"two datasets of one name",
         QStringLiteral("[report]\n[dataset d]\nSELECT 1\n[dataset D]\nSELECT 2\n") + layout, "a second dataset"},
        {"an unknown column format", QStringLiteral("[report]\n[dataset d]\nformat = A:euro\nSELECT 1\n") + layout,
         "is not a column with a format"},
        {"no layout", QStringLiteral("[report]\ntitle = x\n"), "the report has no [layout]"},
        {"a subreport without layout", QStringLiteral("[report]\n") + layout + QStringLiteral("[subreport S]\n[parameters]\n"),
         "the subreport S has no [layout]"},
        {"two subreports of one name",
         QStringLiteral("[report]\n") + layout + QStringLiteral("[subreport S]") + layout + QStringLiteral("[subreport s]") + layout,
         "a second subreport"},
        {"a layout that does not close its section", QStringLiteral("[report]\n[layout]\n{{#rows}}<p>x</p>\n"),
         "the layout does not read as a template"},
    };
    // ADD_FAILURE() records an accepted template and lets the loop go on; FAIL() would return from
    // the test and hide the remaining cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            report::parseTemplate(c.text, QStringLiteral("Bad.RPT"));
            ADD_FAILURE() << "accepted";
        } catch (const report::ReportError &e) {
            // The fragment shows that the template was refused for the intended reason and not for
            // some other one.
            EXPECT_TRUE(e.description().contains(QLatin1String(c.fault))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String("Bad.RPT"))) << e.description().toStdString();
        }
    }
}

// The SQL holds six question marks, but only the last one is a marker; the others stand in two
// literals, a bracketed name, a line comment and a block comment. The doubled quote in 'it''s ?'
// must not end the literal. Counting any of them would give more markers than the single bound
// value, and parseTemplate() would throw.
TEST(ReportTemplateTest, MarkersInsideLiteralsNamesAndCommentsAreNotBound)
{
    const report::Template t = report::parseTemplate(QStringLiteral(R"([report]
[parameters]
0 A text
[dataset d]
bind = A
SELECT 'why?' AS [Q?], 'it''s ?' AS R -- is it?
/* or ? */ FROM STATION..tbStationLogs WHERE Idnum = ?
[layout]
<p/>
)"),
                                                     QStringLiteral("Markers.RPT"));
    EXPECT_EQ(t.main.datasets[0].bindings.size(), 1);
}

TEST(ReportTemplateTest, FindsTheTemplateFileWithoutRegardToLetterCase)
{
    // An empty file is enough here, because findTemplateFile() is only asked for a path and the
    // content is never parsed.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Diet_List.Rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Whatever spelling is asked for, the result carries the name as it is on disk, so it can be
    // opened on a file system that distinguishes case.
    for (const char *asked : {"Diet_List.Rpt", "DIET_LIST.RPT", "diet_list.rpt"})
        EXPECT_EQ(report::findTemplateFile(dir.filePath(QLatin1String(asked))), dir.filePath(QStringLiteral("Diet_List.Rpt")))
            << asked;
    // Only case is forgiven: a longer name that merely begins with an existing one finds nothing,
    // and nothing found is an empty string, not an exception.
    EXPECT_TRUE(report::findTemplateFile(dir.filePath(QStringLiteral("Diet_List.RPT.bak"))).isEmpty());
    EXPECT_TRUE(report::findTemplateFile(dir.filePath(QStringLiteral("Missing.RPT"))).isEmpty());
    // The same lookup against the application's own reports folder, where the lower case request
    // has to come back as NurseLogs.RPT.
    EXPECT_EQ(QFileInfo(report::findTemplateFile(testsupport::applicationFolder() + QStringLiteral("/reports/nurselogs.rpt")))
                  .fileName(),
              "NurseLogs.RPT");
}

// ---------------------------------------------------------------------------
// Values for parameter fields

TEST(ReportFieldValueTest, ValuesAreConvertedToTheirFieldsTypes)
{
    using report::FieldType;
    // Date fields yield a date with time at midnight, so every accepted spelling of the day is
    // compared with this one value.
    const QDateTime march1 = db::clockReading(QDate(2026, 3, 1), QTime(0, 0));
    // Blank input becomes Null for dates and numbers, while text keeps even its outer spaces.
    // Decimal::fromUnits() counts ten-thousandths, so 1,234.50 is 12345000 units.
    struct Case {
        const char *name;
        FieldType type;
        QVariant given;
        QVariant expected;  // invalid: Null
    } cases[] = {
        {"text stays text", FieldType::Text, QStringLiteral(" O'Brien "), QStringLiteral(" O'Brien ")},
        {"a number for text", FieldType::Text, 12, QStringLiteral("12")},
        {"a date for text", FieldType::Text, QDate(2026, 3, 1), QStringLiteral("03/01/2026")},
        {"Null text", FieldType::Text, QVariant(), QVariant()},
        {"a short date", FieldType::Date, QStringLiteral("3/1/2026"), march1},
        {"a date with a time drops it", FieldType::Date, QStringLiteral("3/1/2026 8:05:00 PM"), march1},
        {"an ISO date", FieldType::Date, QStringLiteral("2026-03-01"), march1},
        {"the census form", FieldType::Date, QStringLiteral("2026/03/01"), march1},
        {"a QDate", FieldType::Date, QDate(2026, 3, 1), march1},
        {"an empty date text is Null", FieldType::Date, QStringLiteral("  "), QVariant()},
        {"a date and time keeps it", FieldType::DateTime, QStringLiteral("3/1/2026 8:05:00 PM"),
         db::clockReading(QDate(2026, 3, 1), QTime(20, 5))},
        {"a number text", FieldType::Number, QStringLiteral("1,234.50"), QVariant::fromValue(db::Decimal::fromUnits(12345000))},
        {"a whole number", FieldType::Number, 7, QVariant::fromValue(db::Decimal(7))},
        {"an empty number text is Null", FieldType::Number, QString(), QVariant()},
        {"True", FieldType::Boolean, QStringLiteral("True"), true},
        {"0", FieldType::Boolean, QStringLiteral("0"), false},
        {"a bool", FieldType::Boolean, true, true},
        {"a number for a flag", FieldType::Boolean, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant got = report::fieldValue({QStringLiteral("F"), c.type}, c.given);
        // Validity is compared first, because an invalid QVariant stands for Null; the values are
        // compared only where one is expected.
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            // Numbers are taken out as db::Decimal so that the comparison uses Decimal's own
            // equality.
            if (c.type == FieldType::Number)
                EXPECT_EQ(got.value<db::Decimal>(), c.expected.value<db::Decimal>());
            else
                EXPECT_EQ(got, c.expected);
        }
    }
    // Text that is neither blank nor readable has to raise. Turning it into Null would let a
    // report run with a missing value instead of telling the user; "13/45/2026" has the right
    // shape but no such month or day.
    struct Wrong {
        FieldType type;
        const char *given;
    } wrongs[] = {{FieldType::Date, "yesterday"}, {FieldType::Date, "13/45/2026"}, {FieldType::Number, "12abc"},
                  {FieldType::Boolean, "maybe"}};
    for (const Wrong &w : wrongs)
        EXPECT_THROW(report::fieldValue({QStringLiteral("F"), w.type}, QLatin1String(w.given)), report::ReportError) << w.given;
}

// ---------------------------------------------------------------------------
// Opening reports and giving them values

TEST_F(ReportTest, ValuesFillTheFieldsInOrderFewerLeaveNullMoreAreIgnored)
{
    // Values are matched to fields by position. The template's SQL replaces Null by the word NULL,
    // so the output tells an unfilled field from an empty one.
    const QString path = writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate));
    // The line is searched for within the rendered text, so it may be just the beginning of the
    // echoed row, as in the last case, which stops after B.
    struct Case {
        const char *name;
        QVariantList values;
        const char *line;
    } cases[] = {
        {"none", {}, "A=NULL;B=NULL;C=NULL;D=NULL;E=NULL"},
        {"three of five", {QStringLiteral("x"), 42, QStringLiteral("3/1/2026")}, "A=x;B=42;C=03/01/2026;D=NULL;E=NULL"},
        {"all five", {QStringLiteral("x"), QStringLiteral("2.5"), QDate(2026, 12, 31), true, QStringLiteral("e")},
         "A=x;B=2.5;C=12/31/2026;D=1;E=e"},
        {"seven of five", {QStringLiteral("x"), 1, QStringLiteral("3/1/2026"), false, QStringLiteral("e"), QStringLiteral("six"), 7},
         "A=x;B=1;C=03/01/2026;D=0;E=e"},
        {"hostile text is bound, not spliced", {QStringLiteral("O'Brien'); DROP TABLE x; --")},
         "A=O'Brien'); DROP TABLE x; --;B=NULL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenCrystalReport(path, c.values);
        // The values are kept as the caller gave them, neither converted nor cut: the last two of
        // seven stay in the list even though the template has five fields.
        EXPECT_EQ(gReport.parameters, c.values);
        const QString text = report::renderToText(gReport);
        EXPECT_TRUE(text.contains(QLatin1String(c.line))) << text.toStdString();
    }
    // The layout sees the values in the fields' own forms.
    OpenCrystalReport(path, {QStringLiteral("x"), 1, QStringLiteral("3/1/2026")});
    // These come from params directly and not through the database. A date field offers two forms,
    // the short one under its own name and the long one under the name with _long added.
    EXPECT_TRUE(report::renderToText(gReport).contains(QLatin1String("P1=x;P3=03/01/2026;P3L=March 1, 2026")));
}

TEST_F(ReportTest, TheHospitalNameIsTheOneOfTheMomentTheReportWasOpened)
{
    const QString path = writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate));
    // The name is changed between opening and rendering. If the layout read the global only while
    // rendering, the text would start with "Another Hospital".
    gHospitalName = QStringLiteral("St. Agnes' Hospital");
    OpenCrystalReport(path, {});
    gHospitalName = QStringLiteral("Another Hospital");
    const QString text = report::renderToText(gReport);
    EXPECT_TRUE(text.startsWith(QLatin1String("St. Agnes' Hospital"))) << text.toStdString();
}

TEST_F(ReportTest, AMissingTemplateOrAWrongValueRaisesAndKeepsTheOpenReport)
{
    const QString echo = writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate));
    // This report is the known state that the failing calls below must leave untouched.
    OpenCrystalReport(echo, {QStringLiteral("kept")});
    try {
        OpenCrystalReport(folder.filePath(QStringLiteral("NoSuchReport.RPT")), {});
        FAIL() << "opened";
    } catch (const report::ReportError &e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("NoSuchReport.RPT was not found"))) << e.description().toStdString();
    }
    // "many" cannot fill the number field; the values around it are valid, so this one alone
    // causes the refusal.
    EXPECT_THROW(OpenCrystalReport(echo, {QStringLiteral("x"), QStringLiteral("many"), QStringLiteral("3/1/2026")}),
                 report::ReportError);
    EXPECT_THROW(OpenCrystalReport(echo, {QStringLiteral("x"), 1, QStringLiteral("someday")}), report::ReportError);
    // The failed calls replaced neither the path nor the values. An opening therefore has to check
    // its template and values before it changes gReport.
    EXPECT_EQ(gReport.templatePath, echo);
    EXPECT_EQ(gReport.parameters, QVariantList{QStringLiteral("kept")});
    // Nothing open: showing raises too.
    ReleaseReport();
    // ShowCrystalReport() works on gReport alone, so with nothing open it has to raise before any
    // window appears.
    EXPECT_THROW(ShowCrystalReport(false, QStringLiteral("x"), false, false), report::ReportError);
}

TEST_F(ReportTest, SubreportsGetTheirOwnValues)
{
    const QString path = writeTemplate(QStringLiteral("Parent.RPT"), QLatin1String(kSubreportTemplate));
    // No report open yet.
    EXPECT_THROW(OpenCrystalSubreport(QStringLiteral("Child"), {QStringLiteral("x")}), report::ReportError);

    OpenCrystalReport(path, {QStringLiteral("Ana")});
    // Opening the same subreport again, in whatever case, replaces its values. The size of 1 below
    // shows that "child" and "Child" share one entry and that the refused "Missing" added none.
    OpenCrystalSubreport(QStringLiteral("child"), {QStringLiteral("first")});
    OpenCrystalSubreport(QStringLiteral("Child"), {QStringLiteral("second")});
    EXPECT_THROW(OpenCrystalSubreport(QStringLiteral("Missing"), {}), report::ReportError);
    ASSERT_EQ(gReport.subreports.size(), 1);

    // Other was never given values. Its layout prints the parameter directly, so Null appears as
    // nothing between the brackets, while Child's value passes through SQL that would have turned
    // Null into 'NO VALUE'.
    const QString text = report::renderToText(gReport);
    EXPECT_TRUE(text.contains(QLatin1String("Parent of Ana")));
    EXPECT_TRUE(text.contains(QLatin1String("Child got second"))) << text.toStdString();
    // A subreport given no values has Null in its fields.
    EXPECT_TRUE(text.contains(QLatin1String("Other got []"))) << text.toStdString();
}

TEST_F(ReportTest, AFailingDatasetRaisesTheDatabasesErrorNamingReportAndData)
{
    const QString path = writeTemplate(QStringLiteral("Broken.RPT"), QStringLiteral(R"([report]
[dataset rows]
SELECT NoSuchColumn FROM STATION..tbStationLogs
[layout]
<p>{{#rows.rows}}x{{/rows.rows}}</p>
)"));
    // Opening succeeds although the SQL names a column that does not exist, because datasets are
    // run only when the report is shown or rendered. That is why only ShowCrystalReport() stands
    // inside the try.
    OpenCrystalReport(path, {});
    try {
        ShowCrystalReport(false, QStringLiteral("Broken"), false, false);
        FAIL() << "shown";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("NoSuchColumn"), Qt::CaseInsensitive)) << e.description().toStdString();
        // The engine adds the report file and the dataset to the database's own message, since the
        // column name alone would not tell which template to look at.
        EXPECT_TRUE(e.description().contains(QLatin1String("report Broken.RPT, data \"rows\""))) << e.description().toStdString();
    }
    // The data is fetched before a viewer is created, or the viewer is removed again; either way
    // no empty window may be left behind.
    EXPECT_TRUE(viewers().isEmpty());
}

// A dataset the program works out itself gets the values it binds, in
// order; one that no part of the program provides is refused by name.
TEST_F(ReportTest, AProgramsDatasetGetsItsBoundValuesOrIsRefusedByName)
{
    // The function returns a Recordset whose column names are the ones the layout uses. The
    // template binds B before A, so values[0] is "two" and values[1] is "one", and the output
    // reads "got two then one".
    report::registerProgramDataset(QStringLiteral("echoRows"), [](db::Connection &, const QVariantList &values) {
        db::Recordset rs(QStringList{QStringLiteral("First"), QStringLiteral("Second")});
        rs.appendRow({values.value(0), values.value(1)});
        return rs;
    });
    const QString path = writeTemplate(QStringLiteral("Program.RPT"), QStringLiteral(R"([report]
[parameters]
0 A text
1 B text
[dataset rows]
program = echoRows
bind = B, A
[layout]
<p>{{#rows.rows}}got {{First}} then {{Second}}{{/rows.rows}}</p>
)"));
    OpenCrystalReport(path, {QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_TRUE(report::renderToText(gReport).contains(QLatin1String("got two then one")));

    const QString missing = writeTemplate(QStringLiteral("Missing.RPT"), QStringLiteral(R"([report]
[dataset rows]
program = noSuchRows
[layout]
<p>{{#rows.rows}}x{{/rows.rows}}</p>
)"));
    // An unregistered program name does not stop the opening; the refusal comes when the dataset
    // is needed for rendering.
    OpenCrystalReport(missing, {});
    try {
        report::renderToText(gReport);
        FAIL() << "rendered";
    } catch (const report::ReportError &e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("\"noSuchRows\""))) << e.description().toStdString();
    }
}

// ---------------------------------------------------------------------------
// Output: PDF, direct printing, the viewers

TEST_F(ReportTest, RendersToAPdfWhoseTextHasHeadingTitleRowsAndPageNumbers)
{
    // Set before opening, because the report takes the hospital name at that moment.
    gHospitalName = QStringLiteral("Nexwald General Hospital");
    insertLongRows(sql(), 120);
    OpenCrystalReport(writeTemplate(QStringLiteral("Long.RPT"), longTemplate()), {120});
    // Rendered separately to learn the page count that the PDF is compared with. More than one
    // page is required, or the page number and page break checks would prove little.
    const std::shared_ptr<report::Rendered> rendered = report::render(gReport);
    ASSERT_GT(rendered->pageCount(), 1);
    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
    report::renderToPdf(gReport, pdf);
    ASSERT_TRUE(isPdf(pdf));

    // A null text means that the tool is absent, which skips the rest; the checks on the PDF file
    // itself have been made by then.
    QString text = pdfText(pdf);
    if (text.isNull())
        GTEST_SKIP() << "pdftotext is not installed; the rendered text is checked by the other tests";
    // The blank after "Row 1 " keeps rows 10 to 19 and 100 to 120 from matching. "Long Report"
    // differs in case from the heading in the layout, so it can only come from the template's
    // title.
    for (const char *expected : {"Nexwald General Hospital", "LONG REPORT TITLE", "Row 1 ", "Row 120", "Batch 4",
                                 "Long Report"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // Both places take the same number, so this looks for the last page's own label, such as "Page
    // 6 of 6" if there were six pages.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(rendered->pageCount()))) << text.toStdString();
    // pdftotext ends each page with a form feed, so counting them counts the pages in the file.
    EXPECT_EQ(text.count(QChar(u'\f')), rendered->pageCount());
}

TEST_F(ReportTest, DirectPrintGoesToTheDefaultPrinterWithoutAWindowAndReleasesTheReport)
{
    // Returns the path of the file that the installed printer writes to, which lets the test read
    // what was printed.
    const QString printed = installPdfPrinter();
    gCanPrintReport = false;  // not asked on this road
    OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {QStringLiteral("paper")});
    // The arguments are group tree, caption, direct print and modal. With direct print set, the
    // other three have no effect: no window opens, even though a modal viewer is also asked for.
    ShowCrystalReport(true, QStringLiteral("ignored"), true, true);
    EXPECT_FALSE(gReport.isOpen);
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_EQ(boxes.count(), 0);
    ASSERT_TRUE(isPdf(printed));
    const QString text = pdfText(printed);
    // Without the text tool only the content check is dropped; the checks above still count.
    if (!text.isNull()) {
        EXPECT_TRUE(text.contains(QLatin1String("A=paper")));
    }
}

TEST_F(ReportTest, DirectPrintWithoutAPrinterSaysSo)
{
    OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {});
    // No printer has been installed in this test, so the direct print ends in a message box and
    // not in an exception. The report is released all the same, so nothing stays open that the
    // user cannot see.
    ShowCrystalReport(false, QStringLiteral("Slip"), true, false);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, report::noPrinterMessage());
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_FALSE(gReport.isOpen);
    EXPECT_TRUE(viewers().isEmpty());
}

TEST_F(ReportTest, TheModalViewerOffersPrintingAlwaysAndReleasesTheReportWhenClosed)
{
    gCanPrintReport = false;
    OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {QStringLiteral("sheet")});
    // Set at the end of the handler. Without it the test would pass even if the dialog never
    // appeared and none of the expectations inside had run.
    bool checked = false;
    // The handler runs in place of the user. It uses EXPECT and a plain return because ASSERT
    // returns no value and does not compile in a lambda that returns int.
    dialogs.queue([&checked](QDialog &dlg) {
        auto *viewer = qobject_cast<frmReportMedicationsheet *>(&dlg);
        EXPECT_NE(viewer, nullptr);
        if (!viewer)
            return int(QDialog::Rejected);
        EXPECT_EQ(dlg.windowTitle(), "Medication Sheet");
        // Printing is offered although gCanPrintReport is false, unlike in the child viewer, where
        // the flag disables the buttons.
        EXPECT_TRUE(viewer->viewer()->isPrintEnabled());
        EXPECT_FALSE(viewer->viewer()->isGroupTreeVisible());
        EXPECT_DOUBLE_EQ(viewer->viewer()->zoomFactor(), 1.0);
        EXPECT_GE(viewer->viewer()->pageCount(), 1);
        EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMinMaxButtonsHint);
        checked = true;
        dlg.reject();
        return int(QDialog::Rejected);
    });
    ShowCrystalReport(false, QStringLiteral("Medication Sheet"), false, true);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialogs.shownNames(), QStringList{QStringLiteral("frmReportMedicationsheet")});
    // ShowCrystalReport() comes back only after the modal viewer has closed, so the report is
    // already released here.
    EXPECT_FALSE(gReport.isOpen);
    EXPECT_TRUE(viewers().isEmpty());
}

// The modal viewer holds nothing typed: Esc closes it, as it closes the
// child viewer. Its title bar shows the caption it was given, and stays
// blank for an empty one (the discharge instructions sheet): the window
// system shows the program's name in the bar of a window whose title is
// empty, so the title the window hands the window system must not be empty.
TEST_F(ReportTest, TheModalViewerClosesOnEscAndShowsItsCaptionOrABlankTitle)
{
    struct Case {
        const char *caption;
        const char *shown;  // the title the bar shows, trimmed
    };
    for (const Case &c : {Case{"Medication Sheet", "Medication Sheet"}, Case{"", ""}}) {
        SCOPED_TRACE(c.caption);
        OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {});
        // Clears what the previous caption left, so that the count below belongs to this pass.
        dialogs.clear();
        dialogs.queue([&c](QDialog &dlg) -> int {
            EXPECT_EQ(dlg.windowTitle().trimmed(), c.shown);
            EXPECT_TRUE(dlg.windowHandle());
            // The native window exists only once the dialog has been realised, hence the guard.
            // Its title is checked apart from windowTitle() because this is the one the window
            // system gets; for an empty caption it has to be blank but not empty.
            const QString handed = dlg.windowHandle() ? dlg.windowHandle()->title() : QString();
            EXPECT_FALSE(handed.isEmpty()) << "the title bar would show the program's name";
            EXPECT_EQ(handed.trimmed(), c.shown);
            // The key goes where a real one would, to the widget with the focus, so a child that
            // swallowed Esc would be noticed. The dialog itself is used when nothing in it has the
            // focus.
            QWidget *focus = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
            QTest::keyClick(focus, Qt::Key_Escape);
            // Not closed by Esc: the nurse would still look at it.
            return int(QDialog::Accepted);
        });
        ShowCrystalReport(false, QString::fromLatin1(c.caption), false, true);
        ASSERT_EQ(dialogs.count(), 1);
        // The handler answers Accepted, so a Rejected result can come only from the dialog having
        // been closed by the key.
        EXPECT_EQ(dialogs.shown().last().result, int(QDialog::Rejected)) << "Esc left the viewer open";
        EXPECT_FALSE(gReport.isOpen);
    }
}

TEST_F(ReportTest, ChildViewersEachKeepTheirReportAndClosingOneReleasesTheCurrentReport)
{
    // Both viewers use the same template and differ only in their value, so the echoed text tells
    // which report a viewer holds.
    const QString echo = writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate));
    OpenCrystalReport(echo, {QStringLiteral("first report")});
    ShowCrystalReport(false, QStringLiteral("First"), false, false);
    // Withdrawn only while the second report is opened and shown, then granted again. The second
    // viewer's buttons stay disabled afterwards, so the permission is fixed when the viewer is
    // made and not asked again later.
    gCanPrintReport = false;  // the second may not be printed
    OpenCrystalReport(echo, {QStringLiteral("second report")});
    ShowCrystalReport(true, QStringLiteral("Second"), false, false);
    gCanPrintReport = true;

    QList<frmReportViewer *> open = viewers();
    ASSERT_EQ(open.size(), 2);
    // The order of viewers() is not relied on; sorting by caption puts "First" before "Second".
    std::sort(open.begin(), open.end(), [](auto *a, auto *b) { return a->windowTitle() < b->windowTitle(); });
    // A QPointer turns null when its object is destroyed, which makes the deletion after close()
    // observable without touching freed memory.
    QPointer<frmReportViewer> first = open[0];
    frmReportViewer *second = open[1];
    EXPECT_EQ(first->windowTitle(), "First");
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isMaximized());
    EXPECT_TRUE(first->viewer()->isPrintEnabled());
    EXPECT_FALSE(first->viewer()->isGroupTreeVisible());
    EXPECT_FALSE(second->viewer()->isPrintEnabled());
    EXPECT_FALSE(second->findChild<QToolButton *>(QStringLiteral("cmdPrint"))->isEnabled());
    EXPECT_FALSE(second->findChild<QToolButton *>(QStringLiteral("cmdExport"))->isEnabled());
    EXPECT_TRUE(second->viewer()->isGroupTreeVisible());
    EXPECT_TRUE(gReport.isOpen);

    first->close();
    // No event loop is running in the test, so the deletion that close() schedules has to be
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // gReport held the second report at this time, yet closing the first viewer released it. The
    // second viewer goes on working because it holds its own rendered report and does not depend
    // on gReport.
    EXPECT_FALSE(gReport.isOpen);
    ASSERT_TRUE(second->viewer()->report());
    EXPECT_TRUE(second->viewer()->report()->text().contains(QLatin1String("A=second report")));
}

TEST_F(ReportTest, TheChildViewerOpensInTheMainWindowsWorkspace)
{
    // With a main window that has a QMdiArea, the child viewer becomes a sub window in it; the
    // other viewer tests have no such window and get a top-level viewer.
    QMainWindow main;
    main.setObjectName(QStringLiteral("mdiOrMenu"));
    auto *mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.show();

    OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {});
    ShowCrystalReport(false, QStringLiteral("Census Report by Station"), false, false);
    ASSERT_EQ(mdi->subWindowList().size(), 1);
    // Caption and maximised state are checked on the sub window, since it is the frame the user
    // sees; the viewer form is the widget inside it.
    QMdiSubWindow *sub = mdi->subWindowList().first();
    EXPECT_EQ(sub->windowTitle(), "Census Report by Station");
    EXPECT_TRUE(sub->isMaximized());
    QPointer<frmReportViewer> viewer = qobject_cast<frmReportViewer *>(sub->widget());
    ASSERT_TRUE(viewer);

    // Closing the frame has to take the viewer with it and release the report, just as closing the
    // viewer itself does.
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    EXPECT_TRUE(mdi->subWindowList().isEmpty());
    EXPECT_FALSE(gReport.isOpen);
}

TEST_F(ReportTest, TheViewerPagesZoomsAndLeadsFromTheGroupTreeToAGroupsPage)
{
    insertLongRows(sql(), 120);
    OpenCrystalReport(writeTemplate(QStringLiteral("Long.RPT"), longTemplate()), {120});
    ShowCrystalReport(true, QStringLiteral("Long"), false, false);
    ASSERT_EQ(viewers().size(), 1);
    frmReportViewer *form = viewers().first();
    report::ReportView *view = form->viewer();
    const int pages = view->report()->pageCount();
    // With only two pages the next page would already be the last one, and the steps below could
    // not tell the two buttons apart.
    ASSERT_GT(pages, 2);
    EXPECT_EQ(view->pageCount(), pages);
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);

    auto *next = form->findChild<QToolButton *>(QStringLiteral("cmdNextPage"));
    auto *last = form->findChild<QToolButton *>(QStringLiteral("cmdLastPage"));
    auto *first = form->findChild<QToolButton *>(QStringLiteral("cmdFirstPage"));
    // Buttons that lead nowhere are disabled: the first page button on page 1, the next page
    // button on the last page.
    EXPECT_FALSE(first->isEnabled());
    next->click();
    EXPECT_EQ(view->currentPage(), 2);
    last->click();
    EXPECT_EQ(view->currentPage(), pages);
    EXPECT_FALSE(next->isEnabled());
    // The page box has to follow moves made with the buttons, not only entries typed into it.
    EXPECT_EQ(form->findChild<QSpinBox *>(QStringLiteral("txtPage"))->value(), pages);
    first->click();
    EXPECT_EQ(view->currentPage(), 1);

    auto *zoom = form->findChild<QComboBox *>(QStringLiteral("cboZoom"));
    const int twice = zoom->findText(QStringLiteral("200%"));
    ASSERT_GE(twice, 0);
    zoom->setCurrentIndex(twice);
    // setCurrentIndex() does not send activated(), which Qt keeps for choices made by the user, so
    // the test sends it.
    emit zoom->activated(twice);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 2.0);

    // The tree lists the groups; the last one leads to the last page.
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("tvwGroupTree"));
    // The tree is shown because the first argument of ShowCrystalReport() was true; each top-level
    // item is one value of the dataset's group column.
    ASSERT_TRUE(tree->isVisible());
    ASSERT_EQ(tree->topLevelItemCount(), 5);  // rows 1-24, 25-49, ... 100-120
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Batch 0");
    QTreeWidgetItem *lastGroup = tree->topLevelItem(4);
    EXPECT_EQ(lastGroup->text(0), "Batch 4");
    // Sends the signal that a mouse click would cause, without having to work out the item's
    // position on the screen.
    emit tree->itemClicked(lastGroup, 0);
    EXPECT_GT(view->currentPage(), 1);
    // Each item carries the page of its group under Qt::UserRole, counted from 1 like
    // currentPage(), and the click has to land on exactly that page.
    EXPECT_EQ(view->currentPage(), lastGroup->data(0, Qt::UserRole).toInt());
}

TEST_F(ReportTest, TheViewersPrintAsksForThePrinterOrSaysThereIsNone)
{
    OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {QStringLiteral("viewer print")});
    ShowCrystalReport(false, QStringLiteral("Echo"), false, false);
    ASSERT_EQ(viewers().size(), 1);
    auto *print = viewers().first()->findChild<QToolButton *>(QStringLiteral("cmdPrint"));

    // Without a printer the user gets the message at once and no print dialog, which could offer
    // nothing to choose.
    print->click();  // no printer installed
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, report::noPrinterMessage());
    EXPECT_EQ(dialogs.count(), 0);

    // The same viewer is used again after the failed attempt, so a refused print must leave it
    // able to print once a printer exists.
    const QString printed = installPdfPrinter();
    dialogs.queue([](QDialog &dlg) {
        EXPECT_NE(qobject_cast<QPrintDialog *>(&dlg), nullptr);
        return int(QDialog::Accepted);
    });
    print->click();
    EXPECT_EQ(dialogs.count(), 1);
    // Still the one box from the first attempt: a successful print adds no message.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(isPdf(printed));
}

// The tests print only into their own files: on a PC with a print server and
// a default queue they find no printer at all, so no job reaches a real queue
// and no print dialog swaps a test's PDF file for the machine's printer.
TEST(TestPrinting, TheMachinesPrintersAreOutOfTheTestsReach)
{
    // CUPS_SERVER names a path at which nothing exists, so the print system has no server to ask
    // and Qt finds neither a printer list nor a default printer.
    EXPECT_EQ(qEnvironmentVariable("CUPS_SERVER"), testsupport::absentPrintServer());
    EXPECT_FALSE(QFileInfo::exists(testsupport::absentPrintServer()));
    EXPECT_TRUE(QPrinterInfo::availablePrinters().isEmpty());
    EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull());
}

// A print counts only when the printer's queue took the job: a queue that
// refuses jobs, one removed while the print dialog stood open, and a job the
// printer could not finish are each told to the user, and the direct print
// answers that nothing was printed.
TEST_F(ReportTest, APrintThePrinterDidNotTakeIsToldNotCounted)
{
    // The cases cover both roads, direct and through the viewer. The text in told is a fragment of
    // the message, and for a refusal it is the queue's own reason put after "because".
    struct Case {
        const char *name;
        bool throughViewer;
        bool unfinished;         // the printer fails at the end of the job
        const char *refusal;     // what the queue says, from the start
        const char *lateRefusal; // what it says once the print dialog was answered
        const char *told;
    } cases[] = {
        {"queue refuses jobs", false, false, "it is not accepting jobs", "", "because it is not accepting jobs"},
        {"queue removed while its dialog was open", true, false, "", "it is no longer installed on this computer",
         "because it is no longer installed on this computer"},
        {"job not finished, direct", false, true, "", "", "the print job could not be finished"},
        {"job not finished, viewer", true, true, "", "", "the print job could not be finished"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes and viewers of the previous case are cleared, since this pass expects exactly one
        // of each where it looks.
        boxes.clear();
        closeViewers();
        const QString printed = installPdfPrinter();
        // Removes what an earlier pass may have written, so that the final check speaks only of
        // this one.
        QFile::remove(printed);
        // Assigned after installPdfPrinter(), so that this factory is the one in force when the
        // print starts.
        if (c.unfinished)
            report::printerFactory = [] { return std::unique_ptr<QPrinter>(new testsupport::UnfinishedPrinter); };
        // The override reads this string by reference. In the second case it is empty at first and
        // the dialog handler fills it, so the queue refuses only after the user has chosen the
        // printer; a check made just before the dialog would miss that.
        QString refusal = QLatin1String(c.refusal);
        report::queueRefusalOverride = [&refusal](const QPrinter &) { return refusal; };
        OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {QStringLiteral("x")});
        if (c.throughViewer) {
            ShowCrystalReport(false, QStringLiteral("Echo"), false, false);
            ASSERT_EQ(viewers().size(), 1);
            dialogs.queue([&refusal, &c](QDialog &) {
                refusal = QLatin1String(c.lateRefusal);
                return int(QDialog::Accepted);
            });
            viewers().first()->findChild<QToolButton *>(QStringLiteral("cmdPrint"))->click();
        } else {
            // The return value tells the caller whether something was printed, so it has to be
            // false here even though the user has already been told.
            EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Slip"), true, false));
        }
        // The override refers to the local string above, so it is taken out before that string
        // goes out of scope.
        report::queueRefusalOverride = nullptr;
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(QLatin1String(c.told))) << boxes.last().text.toStdString();
        // The message names the report by its template title, "Echo Report", and not by the
        // caption, which is "Echo" or "Slip" here.
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Echo Report"))) << boxes.last().text.toStdString();
        // Nothing may be left behind that could pass for a finished print, not even when the job
        // failed at its end.
        EXPECT_FALSE(QFileInfo::exists(printed));
    }
}

TEST_F(ReportTest, TheViewerSavesThePdfWhereTheUserSays)
{
    OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {QStringLiteral("saved")});
    ShowCrystalReport(false, QStringLiteral("Echo"), false, false);
    ASSERT_EQ(viewers().size(), 1);
    // The blank in the file name checks that the path is passed on whole.
    const QString target = folder.filePath(QStringLiteral("saved copy.pdf"));
    // The path is captured by value, so the handler does not depend on the variable around it.
    dialogs.queue([target](QDialog &dlg) {
        auto *fd = qobject_cast<QFileDialog *>(&dlg);
        EXPECT_NE(fd, nullptr);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(target);
        return int(QDialog::Accepted);
    });
    viewers().first()->findChild<QToolButton *>(QStringLiteral("cmdExport"))->click();
    ASSERT_TRUE(isPdf(target));
    const QString text = pdfText(target);
    if (!text.isNull()) {
        EXPECT_TRUE(text.contains(QLatin1String("A=saved")));
    }

    // Cancelled: nothing is written.
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    // exportPdf() answers false when the user cancels, so a caller can tell that no file was made.
    EXPECT_FALSE(viewers().first()->viewer()->exportPdf());
}

// Save as PDF opens in the documents folder, or in the home folder where the
// desktop has none; never in the folder the program was started from.
TEST_F(ReportTest, SaveAsPdfOpensInTheDocumentsOrTheHomeFolder)
{
    OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {QStringLiteral("saved")});
    ShowCrystalReport(false, QStringLiteral("Echo"), false, false);
    ASSERT_EQ(viewers().size(), 1);
    // A fresh, empty home has no Documents folder, which is the first of the two situations
    // checked.
    QTemporaryDir home;
    // Reads the environment when it is created and puts it back when the test ends, also when an
    // ASSERT returns early. It is declared after the temporary folder and so destroyed before it,
    // which means HOME never points to a removed folder.
    struct Restore {
        QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        // qgetenv() gives an empty value for an unset variable as well, so this flag decides
        // between setting the variable back and removing it.
        bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        ~Restore()
        {
            qputenv("HOME", home);
            if (hadConfig)
                qputenv("XDG_CONFIG_HOME", config);
            else
                qunsetenv("XDG_CONFIG_HOME");
        }
    } restore;
    qputenv("HOME", home.path().toLocal8Bit());
    // On Linux, Qt reads the user's folder settings from the configuration folder. Pointing it
    // into the temporary home keeps the settings of the real account from deciding where Documents
    // is.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    // Opens the save dialog, notes its folder and cancels. The canonical path is used on both
    // sides of the comparison because a temporary folder may be reached through a symbolic link.
    // The local folder hides the fixture's member of that name.
    const auto openedIn = [&] {
        QString folder;
        dialogs.queue([&folder](QDialog &dlg) {
            if (auto *fd = qobject_cast<QFileDialog *>(&dlg))
                folder = QDir(fd->directory()).canonicalPath();
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(viewers().first()->viewer()->exportPdf());
        return folder;
    };
    EXPECT_EQ(openedIn(), QDir(home.path()).canonicalPath());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    // Creating the folder is enough to change the answer, so the start folder is worked out on
    // every save and not remembered from the first.
    EXPECT_EQ(openedIn(), QDir(home.filePath(QStringLiteral("Documents"))).canonicalPath());
}

TEST_F(ReportTest, PrintsAndSavesAreStampedWithTheTimeOfPrintingNotOfOpening)
{
    // The clock can be set only on the demo connection. Casting to a reference throws if the
    // connection is of another type, so the test cannot go on with a real clock.
    auto &conn = dynamic_cast<db::DemoConnection &>(shell::connection());
    const QString opened = QStringLiteral("Printed 03/01/2026 08:00 AM");
    const QString printedLater = QStringLiteral("Printed 03/01/2026 03:30 PM");
    struct Case {
        const char *name;
        bool save;   // Save as PDF, else Print
    } cases[] = {{"print", false}, {"save as PDF", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the viewer opened below as the only one, so that viewers().first() is the viewer
        // of this pass.
        closeViewers();
        conn.setClock(db::ClockSetting::fromText(QStringLiteral("fixed:2026-03-01T08:00:00")));
        OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {QStringLiteral("stamp")});
        ShowCrystalReport(false, QStringLiteral("Echo"), false, false);
        ASSERT_EQ(viewers().size(), 1);
        report::ReportView *view = viewers().first()->viewer();
        // What the viewer shows is the report as it was filled.
        EXPECT_TRUE(view->report()->footerText().endsWith(opened));

        // The clock moves on to 15:30 while the viewer stays open, so opening and output have
        // stamps that differ: 08:00 AM and 03:30 PM.
        conn.setClock(db::ClockSetting::fromText(QStringLiteral("fixed:2026-03-01T15:30:00")));
        QString pdf;
        if (c.save) {
            pdf = folder.filePath(QStringLiteral("stamped.pdf"));
            // A file from an earlier run or pass would carry an old stamp and could be taken for
            // this output.
            QFile::remove(pdf);
            dialogs.queue([pdf](QDialog &dlg) {
                qobject_cast<QFileDialog *>(&dlg)->selectFile(pdf);
                return int(QDialog::Accepted);
            });
            viewers().first()->findChild<QToolButton *>(QStringLiteral("cmdExport"))->click();
        } else {
            pdf = installPdfPrinter();
            QFile::remove(pdf);
            dialogs.queue([](QDialog &) { return int(QDialog::Accepted); });
            viewers().first()->findChild<QToolButton *>(QStringLiteral("cmdPrint"))->click();
        }
        ASSERT_TRUE(isPdf(pdf));
        const QString text = pdfText(pdf);
        if (text.isNull())
            GTEST_SKIP() << "pdftotext is not installed";
        // The output has the later stamp and no trace of the earlier one, so the footer is made
        // anew for each print or save.
        EXPECT_TRUE(text.contains(printedLater)) << text.toStdString();
        EXPECT_FALSE(text.contains(opened));
        // The report on the screen keeps its opening time: stamping the output must not change the
        // report the viewer holds.
        EXPECT_TRUE(view->report()->footerText().endsWith(opened));
    }
}

// With two windows under the viewer, returning to the right one is a real choice: the chart was
// active before the report opened, and the list must not come up in its place.
TEST_F(ReportTest, EscClosesTheChildViewerAndGivesTheChartBack)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("mdiOrMenu"));
    main.setWindowTitle(QStringLiteral("Ward"));
    main.menuBar()->addMenu(QStringLiteral("&File"));
    auto *mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.resize(1200, 800);
    main.show();
    // The patient list stays open under the chart, as in the ward.
    auto *list = new QWidget;
    list->setWindowTitle(QStringLiteral("Patient List"));
    QMdiSubWindow *listSub = mdi->addSubWindow(list);
    // Set on both windows so that a wrongly closed one would vanish from the sub window list and
    // show in the count below.
    listSub->setAttribute(Qt::WA_DeleteOnClose);
    listSub->showMaximized();
    auto *chart = new QWidget;
    chart->setWindowTitle(QStringLiteral("Patient Chart"));
    QMdiSubWindow *chartSub = mdi->addSubWindow(chart);
    chartSub->setAttribute(Qt::WA_DeleteOnClose);
    chartSub->showMaximized();
    // Makes the chart the window that was active last, which is the one expected back, and lets Qt
    // process the activation before the report opens.
    mdi->setActiveSubWindow(chartSub);
    QCoreApplication::processEvents();

    OpenCrystalReport(writeTemplate(QStringLiteral("Echo.RPT"), QLatin1String(kEchoTemplate)), {});
    ShowCrystalReport(false, QStringLiteral("Statement Of Accounts"), false, false);
    ASSERT_EQ(mdi->subWindowList().size(), 3);
    // The new viewer has to be the active sub window. It is held by a QPointer, so its destruction
    // can be seen after the key press.
    QPointer<frmReportViewer> viewer = qobject_cast<frmReportViewer *>(mdi->activeSubWindow()->widget());
    ASSERT_TRUE(viewer);
    QCoreApplication::processEvents();

    // Esc is sent to the focused widget inside the viewer, or to the viewer itself if none has the
    // focus, since that is where a key press would arrive.
    QWidget *focus = viewer->focusWidget() ? viewer->focusWidget() : viewer.data();
    QTest::keyClick(focus, Qt::Key_Escape);
    // The deferred deletion is delivered first, then the remaining events, so that the workspace
    // has settled on its next active window before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(mdi->subWindowList().size(), 2);
    // Only the viewer is gone, and the chart is active again.
    EXPECT_EQ(mdi->activeSubWindow(), chartSub);
}
