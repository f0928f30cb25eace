#pragma once

#include "shell/report/ReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;
struct OpenReport;

namespace db {
class Connection;
class Recordset;
}

// The report engine: fills a template from the database with the program's
// values and lays it out in pages, which the viewers show and which are
// printed or saved as PDF.
namespace report {

// A value the program gave for a parameter field, in the field's type: text
// as QString, dates as QDateTime (a date field at midnight), numbers as
// db::Decimal, Booleans as bool. A value not given, or Null, is Null (an
// invalid QVariant). Throws ReportError when the value does not fit the
// field, as the engine refuses a wrong value when it is given.
QVariant fieldValue(const ParameterField &field, const QVariant &given);
// Converts every value of a list for the fields of a section, in order:
// values beyond the last field are not used; fields beyond the last value
// stay Null.
QVariantList fieldValues(const Section &section, const QVariantList &given);

// The data of a dataset's line chart (ChartSpec): points in row order.
struct LineChart {
    QString xTitle, yTitle;
    QList<std::pair<QDateTime, double>> points;
    // The reference column's first value ("120 - 160"), printed with the chart.
    QString reference;
};
// Draws a line chart as an image of the given size (layout units). Set by
// the subsystem that draws charts; without it a chart prints as an empty
// frame.
inline std::function<QImage(const LineChart &chart, const QSize &size)> lineChartPainter;
// The size a chart is drawn at, in layout units (1/96 inch).
inline constexpr int kChartWidth = 640;
inline constexpr int kChartHeight = 280;

// Rows that the program works out itself rather than the database (what is
// left of a patient's medicines, say): a template's dataset names them with
// "program = <name>", and the values it binds are handed over in order.
// The subsystem that owns the rule registers it; a template naming data that
// no subsystem registered is refused when it is filled.
using ProgramDataset = std::function<db::Recordset(db::Connection &conn, const QVariantList &values)>;
void registerProgramDataset(const QString &name, ProgramDataset rows);

// A report filled from the database and laid out in pages.
class Rendered {
public:
    Rendered();
    ~Rendered();
    Rendered(const Rendered &) = delete;
    Rendered &operator=(const Rendered &) = delete;

    QString title;       // the template's title, printed in each page's footer
    QString fileName;    // the template's file name
    PageSetup page;
    QString html;        // the filled layout
    QDateTime printedAt; // the server's time when the report was filled
    // The charts of the layout, by the name its <img> tags give them.
    QHash<QString, QImage> images;

    QTextDocument &document() const { return *m_doc; }
    int pageCount() const;
    // The report's text, page after page.
    QString text() const;
    // The paper, without margins: the engine draws the margins itself.
    QPageLayout pageLayout() const;

    // The headings of the report (the groups the viewer's tree lists), with
    // the page (0-based) each one starts on.
    struct Heading {
        QString text;
        int level = 0;
        int page = 0;
    };
    QList<Heading> headings() const;

    // Paints the pages firstPage to lastPage (0-based; -1: to the end), the
    // first at the device's current page, each next one after newPage(). The
    // device must span the whole paper (a printer in full-page mode, a PDF
    // writer without margins). Throws ReportError when painting cannot start
    // or the job cannot be finished.
    // The footer's "Printed" time is `printed`, or when that is not valid
    // the time the report was filled (what the viewer's pages show).
    void print(QPagedPaintDevice &device, int firstPage = 0, int lastPage = -1, const QDateTime &printed = {}) const;
    // One page, in the painter's current coordinates of `scale` device
    // pixels per layout unit (1/96 inch) with the paper's corner at 0,0.
    void paintPage(QPainter &painter, int page, qreal scale, const QDateTime &printed = {}) const;
    // The left text of a page's footer: the title and the "Printed" time.
    QString footerText(const QDateTime &printed = {}) const;

    // Lays the filled HTML out in pages (called once by render()).
    void layOut();

    // Paper and body in layout units (1/96 inch).
    QSizeF paperSize() const;
    QRectF bodyRect() const;

private:
    std::unique_ptr<QTextDocument> m_doc;
};

// Fills a template: runs the datasets of the report and of its subreports
// with the values bound, and lays the report out. Database errors
// (db::DbError) and engine errors (ReportError) pass to the caller.
std::shared_ptr<Rendered> render(const Template &tmpl, const QString &hospitalName, const QVariantList &values,
                                 const QList<std::pair<QString, QVariantList>> &subreportValues,
                                 db::Connection &conn);
// The same for a report opened by OpenCrystalReport (and its subreports),
// on the given connection or, without one, on the shared connection.
std::shared_ptr<Rendered> render(const OpenReport &report);
std::shared_ptr<Rendered> render(const OpenReport &report, db::Connection &conn);

// Without a window: the report saved as a PDF file, or its text.
void renderToPdf(const OpenReport &report, const QString &path);
QString renderToText(const OpenReport &report);
// Saves a rendered report as a PDF file, its footer stamped with the time
// of saving. Throws ReportError when the file cannot be written.
void savePdf(const Rendered &rendered, const QString &path);
// The time a print or a save is stamped with: the server's time now, or
// the filling time when the server cannot be asked.
QDateTime printingTime(const Rendered &rendered);

} // namespace report
