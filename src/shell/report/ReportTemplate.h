#pragma once

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <stdexcept>

// The ward's report templates: one text file per report name under
// reports/, read by the report engine. A template says which data it reads
// (datasets: T-SQL texts or procedure calls whose '?' markers take the
// program's values, bound by the index of the parameter field), how the page
// is set up, and how the report looks (HTML with Mustache tags). Named
// subreports carry parameter fields, datasets and a layout of their own.
//
//   ; comment lines start with ';' or '#' outside SQL and HTML
//   [report]
//   title = Nurse Logs
//   page = A4                     ; A3 A4 A5 Letter Legal Folio
//   orientation = portrait        ; or landscape
//   margins = 12 10 12 10         ; millimetres: top right bottom left (1, 2 or 4 numbers)
//   form = blank                  ; or preprinted: the paper is a printed form and
//                                 ; only the layout's values print, no page footer
//
//   [parameters]
//   0 HospitalName text           ; index, name, type: text date datetime number boolean
//   1 DateFrom date
//
//   [dataset logs]
//   bind = DateFrom, 1            ; one parameter field (name or index) per '?', in order
//   format = Transdate:datetime, Amount:money, Interpretation:rtf
//   group = Department
//   chart = Resultdate, result, NormalValue  ; a line chart of the rows            ; rows arrive ordered by it; consecutive equal values form a group
//   SELECT ... WHERE Transdate >= ? AND Transdate < DATEADD(day, 1, ?)
//
//   [dataset prepared]
//   procedure = STATION..Nurse_dischargeList
//   bind = 0, 1
//
//   [dataset meds]                ; rows the program works out itself, from the
//   program = medicinesHad        ; values bound (report::registerProgramDataset)
//   bind = IDNum
//
//   [layout]
//   <h1>{{hospital.name}}</h1> {{#logs.rows}}...{{/logs.rows}}
//
//   [subreport HospitalBill]      ; the sections after it belong to the subreport
//   [parameters] ... [dataset ...] ... [layout] ...
//
// What a layout can print (Mustache; {{x}} is escaped for HTML, {{{x}}} not):
//   hospital.name            the engine's hospital-name field (gHospitalName
//                            when the report was opened); not in subreports
//   report.title, report.printed, report.printedDate   (the server's time)
//   params.<Name>            the value of a field as text (dates MM/dd/yyyy);
//                            params.<Name>_long for dates ("March 1, 2026"),
//                            params.<Name>_money for numbers ("1,234.50");
//                            a boolean field is a section: {{#params.Show}}
//   <dataset>.rows           the rows; each row's columns by name (formatted),
//                            and rowNo (1, 2, ...)
//   <dataset>.count, .empty, .first (the first row), .sum.<Column> (columns
//                            formatted money, number or integer)
//   <dataset>.groups         with group = Column: key, the first row's
//                            columns, rows, count and sum of each group
//   <dataset>.chart          with chart =: the line chart as an image
//                            ({{{x.chart}}}), drawn by report::lineChartPainter
//   subreports.<Name>        the filled subreport, as HTML: {{{subreports.Name}}}
// An empty text counts as false, so {{#Phone}}Tel. {{Phone}}{{/Phone}} leaves
// out the label with the empty value. Headings (<h1>..<h6>) are the entries
// of the viewer's group tree.
namespace report {

// An error of the engine itself: a template that is missing or malformed, a
// value that does not fit its parameter field, a printer that cannot be
// opened. Database errors keep their own type (db::DbError).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

enum class FieldType { Text, Date, DateTime, Number, Boolean };

struct ParameterField {
    QString name;
    FieldType type = FieldType::Text;
};

// How the values of a column are printed.
// Rtf: rich text (the sections' interpretations) turned into HTML; the
// layout prints such a column unescaped ({{{Interpretation}}}).
enum class ColumnFormat { Text, Money, Number, Integer, Date, DateTime, Time, Rtf };

// A line chart drawn from a dataset's rows: x a date-time column, y a column
// read as a number (rows whose y is no number are left out), reference a
// column whose first value is printed under the chart (a normal range).
struct ChartSpec {
    QString x, y, reference;
    bool isSet() const { return !x.isEmpty(); }
};

struct Dataset {
    QString name;
    QString sql;        // T-SQL with '?' markers; empty for a procedure call
    QString procedure;  // "STATION..Nurse_dischargeList"; empty for SQL
    QString program;    // "medicinesHad": rows the program works out itself (registerProgramDataset)
    QList<int> bindings;  // the parameter field of each marker (or procedure argument), in order
    QHash<QString, ColumnFormat> formats;  // by lower-cased column name
    QString groupBy;    // empty: no groups
    ChartSpec chart;    // "chart = x, y[, reference]": <dataset>.chart is the drawn chart
    int line = 0;       // where the dataset starts, for error texts
};

// The main report or one of its subreports.
struct Section {
    QString name;  // empty for the main report
    QList<ParameterField> parameters;
    QList<Dataset> datasets;
    QString layout;
};

struct PageSetup {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{12, 12, 12, 12};  // millimetres: left, top, right, bottom
    // A preprinted form carries the hospital's heading and the page's rule
    // itself: the engine prints no footer on it.
    bool preprinted = false;
};

struct Template {
    QString path;   // the file that was read
    QString title;  // printed in every page's footer
    PageSetup page;
    Section main;
    QList<Section> subreports;

    // The subreport of that name, without regard to letter case; nullptr
    // when the template has none.
    const Section *subreport(const QString &name) const;
    QString fileName() const;
};

// The file that a template path names. The program spells its file names
// with ".RPT", ".Rpt" or ".rpt", so the file name is matched without regard
// to letter case. Empty when there is no such file.
QString findTemplateFile(const QString &templatePath);

// Reads and checks a template. Throws ReportError naming the file (and the
// line) when it is missing or malformed.
Template loadTemplate(const QString &templatePath);
// The same for a template's text.
Template parseTemplate(const QString &text, const QString &fileName);

} // namespace report
