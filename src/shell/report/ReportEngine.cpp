/*
 * Fills report templates with parameter values and dataset rows and turns them into pages for
 * viewer, printer and PDF. render fills the subreports first, then the main section, each through
 * fillSection, which converts the values, runs the datasets and renders the Mustache layout to
 * HTML. Rendered::layOut then builds one QTextDocument from that HTML and the collected chart
 * images. Page count, text, headings and painting all read that document, so layOut has to run
 * before a page is painted. Database failures leave as DbError, the engine's own as ReportError.
 */
#include "shell/report/ReportEngine.h"

#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/db/SqlServerEmulation.h"
#include "platform/text/OldForms.h"
#include "platform/text/RtfText.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/report/ProgramFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <kainjow/mustache.hpp>

namespace report {

namespace mu = kainjow::mustache;

namespace {

// Layout units: 1/96 inch, so that the pixel lengths of a layout's HTML
// (paddings, borders) mean what they mean on a screen.
constexpr qreal kLayoutDpi = 96.0;
// The footer under each page's body: the report's title, the time it was
// filled and the page number.
constexpr qreal kFooterHeight = 20.0;

// The image lives until the program ends, because each document keeps the pointer it is given in
// layOut.
QPaintDevice *layoutDevice()
{
    // The document is laid out once, for every device it is drawn on
    // (viewer, printer, PDF), so that all of them show the same pages.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // QImage takes dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780, which reads back as
        // 96 dots per inch.
        const int dpm = qRound(kLayoutDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

QFont reportFont(qreal points)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(points);
    return f;
}

// What every layout may rely on without styling it itself.
const char *const kBaseStyle =
    "body { color: #000000; }"
    "h1 { font-size: 13pt; font-weight: bold; margin: 0; }"
    "h2 { font-size: 11pt; font-weight: bold; margin-top: 6px; margin-bottom: 2px; }"
    "h3 { font-size: 9.5pt; font-weight: bold; margin-top: 8px; margin-bottom: 2px; }"
    "p { margin-top: 0; margin-bottom: 2px; }"
    "table { border-collapse: collapse; }"
    "th { font-weight: bold; background-color: #e6e6e6; text-align: left; font-size: 8.5pt; }"
    "td { font-size: 8.5pt; }"
    ".nowrap { white-space: nowrap; }"
    ".num { text-align: right; }"
    ".center { text-align: center; }"
    ".small { font-size: 7.5pt; }"
    ".muted { color: #555555; }"
    ".total { font-weight: bold; }";

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// A text for the layout. An empty (or blank) text is "false", so that a
// layout can leave out a label with its empty value, {{#Phone}}Tel. {{Phone}}{{/Phone}},
// and print nothing for it otherwise.
mu::data textData(const QString &s)
{
    if (s.trimmed().isEmpty())
        return mu::data(false);
    return mu::data(utf8(s));
}

QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::DateTime:
        return QStringLiteral("date and time");
    case FieldType::Number:
        return QStringLiteral("number");
    case FieldType::Boolean:
        return QStringLiteral("true or false");
    }
    return QString();
}

// A date typed or handed over as text, as the clock reading it names:
// "m/d/yyyy[ h:mm[:ss] AM/PM]", "yyyy-MM-dd[ HH:mm:ss[.zzz]]" (or with 'T'),
// and the same with slashes, "yyyy/MM/dd[ HH:mm:ss]".
QDateTime readDateTime(const QString &t)
{
    // The month-first forms are tried first; what they do not accept goes on to the year-first
    // forms below.
    const QDateTime dt = text::parseOldDateTime(t);
    if (dt.isValid())
        return dt;
    // The length is checked before the fixed positions are read. "2024/03/05 14:30:00" becomes
    // "2024-03-05 14:30:00", and the rest of the text is left as it is.
    if (t.size() >= 10 && t[4] == u'/' && t[7] == u'/') {
        QString dashed = t;
        dashed[4] = u'-';
        dashed[7] = u'-';
        return db::parseDemoDateTime(dashed);
    }
    return db::parseDemoDateTime(t);
}

// It always throws, and being marked noreturn it lets fieldValue end a branch with this call
// without returning a value or falling into the next case.
[[noreturn]] void wrongValue(const ParameterField &field, const QVariant &given)
{
    throw ReportError(QStringLiteral("The value \"%1\" does not fit the report's parameter field %2 (%3).")
                          .arg(given.toString(), field.name, fieldTypeName(field.type)));
}

QString dateText(const QDateTime &dt)
{
    return dt.isValid() ? dt.date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString dateTimeText(const QDateTime &dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : QString();
}

// Null becomes empty text, which textData then turns into false, so a layout can test for it. Rtf
// yields HTML, which a layout has to insert with triple braces, since double braces would escape
// its tags.
QString formatValue(const QVariant &v, ColumnFormat f)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (f) {
    case ColumnFormat::Money:
        return db::Recordset::valueToDecimal(v).format(2);
    case ColumnFormat::Number:
        return db::Recordset::valueToDecimal(v).toPlainString();
    case ColumnFormat::Integer:
        return db::Recordset::valueToDecimal(v).round(0).format(0);
    case ColumnFormat::Date:
        return dateText(db::Recordset::valueToDateTime(v));
    case ColumnFormat::DateTime:
        return dateTimeText(db::Recordset::valueToDateTime(v));
    case ColumnFormat::Time: {
        const QDateTime dt = db::Recordset::valueToDateTime(v);
        return dt.isValid() ? dt.toString(QStringLiteral("hh:mm AP")) : QString();
    }
    case ColumnFormat::Rtf:
        return text::rtfToHtml(db::Recordset::valueToText(v));
    case ColumnFormat::Text:
        break;
    }
    return db::Recordset::valueToText(v);
}

// The formats whose columns get a total in datasetData. A column without a declared format counts
// as Text and is not summed.
bool isSummed(ColumnFormat f)
{
    return f == ColumnFormat::Money || f == ColumnFormat::Number || f == ColumnFormat::Integer;
}

// Follows the number formats of formatValue, so that a total looks like the cells above it. The
// sum is built from unrounded values and rounded only here: three Integer cells of 0.4 each print
// as 0, while their total of 1.2 prints as 1.
QString sumText(const db::Decimal &d, ColumnFormat f)
{
    if (f == ColumnFormat::Money)
        return d.format(2);
    if (f == ColumnFormat::Integer)
        return d.round(0).format(0);
    return d.toPlainString();
}

// Expects values that fieldValue has already converted, so that Number holds a Decimal and the
// date types a QDateTime. Null stays a database Null whatever the field's type.
db::Param toParam(const QVariant &v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return db::Param(db::Null);
    switch (type) {
    case FieldType::Text:
        return db::Param(v.toString());
    case FieldType::Date:
    case FieldType::DateTime:
        return db::Param(v.toDateTime());
    case FieldType::Number:
        return db::Param(v.value<db::Decimal>());
    case FieldType::Boolean:
        return db::Param(v.toBool());
    }
    return db::Param(db::Null);
}

// The values of one section, ready for the layout's "params".
mu::data paramsData(const Section &section, const QVariantList &values)
{
    // Some types offer a second form under a suffixed name. A Date field Admitted gives Admitted
    // as "03/05/2024" and Admitted_long as "March 5, 2024"; a Number field gets a _money form with
    // format(2). Null values become false under both names.
    mu::data params{mu::data::type::object};
    for (int i = 0; i < section.parameters.size(); ++i) {
        const ParameterField &f = section.parameters[i];
        const QVariant v = values.value(i);
        const std::string name = utf8(f.name);
        switch (f.type) {
        case FieldType::Text:
            params.set(name, textData(v.toString()));
            break;
        case FieldType::Date:
            params.set(name, textData(dateText(v.toDateTime())));
            params.set(name + "_long", textData(v.isValid() ? v.toDate().toString(QStringLiteral("MMMM d, yyyy")) : QString()));
            break;
        case FieldType::DateTime:
            params.set(name, textData(dateTimeText(v.toDateTime())));
            params.set(name + "_long",
                       textData(v.isValid() ? v.toDateTime().toString(QStringLiteral("MMMM d, yyyy hh:mm AP")) : QString()));
            break;
        case FieldType::Number:
            params.set(name, textData(v.isValid() ? v.value<db::Decimal>().toPlainString() : QString()));
            params.set(name + "_money", textData(v.isValid() ? v.value<db::Decimal>().format(2) : QString()));
            break;
        case FieldType::Boolean:
            // A Boolean is a real true or false for the layout's sections, not a printable word.
            // Null counts as false here.
            params.set(name, mu::data(v.toBool() ? mu::data::type::bool_true : mu::data::type::bool_false));
            break;
        }
    }
    return params;
}

// Running totals of one list of rows. The two lists run in parallel: totals[i] belongs to
// columns[i], so they must always grow together. datasetData prepares one with zero totals and
// copies it for the whole dataset and for each group.
struct Sums {
    QList<std::pair<QString, ColumnFormat>> columns;  // the summed columns, by their names in the result
    QList<db::Decimal> totals;

    void add(const db::Recordset &rs, int row)
    {
        for (int c = 0; c < columns.size(); ++c)
            totals[c] += db::Recordset::valueToDecimal(rs.at(row, rs.columnIndex(columns[c].first)));
    }
    mu::data data() const
    {
        mu::data out{mu::data::type::object};
        for (int c = 0; c < columns.size(); ++c)
            out.set(utf8(columns[c].first), textData(sumText(totals[c], columns[c].second)));
        return out;
    }
};

// One dataset's rows for the layout: rows, count, empty, sum, first and,
// with a group column, groups.
QImage chartImage(const Dataset &ds, const db::Recordset &rs)
{
    const int x = rs.columnIndex(ds.chart.x);
    const int y = rs.columnIndex(ds.chart.y);
    const int ref = ds.chart.reference.isEmpty() ? -1 : rs.columnIndex(ds.chart.reference);
    // An unknown x or y column is an error, and so is a reference column that is named but not
    // returned. A chart without a reference column is allowed and keeps ref at -1.
    if (x < 0 || y < 0 || (!ds.chart.reference.isEmpty() && ref < 0))
        throw ReportError(QStringLiteral("The chart of the dataset \"%1\" names a column it does not return.").arg(ds.name));
    LineChart chart;
    chart.xTitle = ds.chart.x;
    chart.yTitle = ds.chart.y;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QDateTime when = db::Recordset::valueToDateTime(rs.at(r, x));
        bool ok = false;
        const double value = db::Recordset::valueToText(rs.at(r, y)).trimmed().toDouble(&ok);
        // A row without a valid time or a readable number adds no point, so the chart passes over
        // it instead of drawing a zero.
        if (when.isValid() && ok)
            chart.points.append({when, value});
        // The reference text comes from the first row where it is not blank; later rows cannot
        // change it.
        if (ref >= 0 && chart.reference.isEmpty())
            chart.reference = db::Recordset::valueToText(rs.at(r, ref)).trimmed();
    }
    const QSize size(kChartWidth, kChartHeight);
    // The drawing itself is left to an installed painter. Without one the report still gets a
    // white image of the same size with a frame, so its layout and page breaks do not depend on
    // the painter.
    if (lineChartPainter)
        return lineChartPainter(chart, size);
    QImage empty(size, QImage::Format_ARGB32);
    empty.fill(Qt::white);
    QPainter p(&empty);
    // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's size, so
    // the size is reduced by one to keep the right and bottom edges inside the image.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return empty;
}

// Builds what a layout sees under the dataset's name. The column formats are settled once, then
// used for the plain rows, the first row and the groups alike. images may be null, in which case
// no chart is made; otherwise the chart's image is added there for layOut to register.
mu::data datasetData(const Dataset &ds, const db::Recordset &rs, QHash<QString, QImage> *images)
{
    const QStringList &cols = rs.columnNames();
    QList<ColumnFormat> formats;
    Sums sumsTemplate;
    for (const QString &c : cols) {
        // The format table is looked up in lower case, so its keys have to be lower case as well.
        const ColumnFormat f = ds.formats.value(c.toLower(), ColumnFormat::Text);
        formats << f;
        // formats has just grown, so its size less one is this column's position. If two columns
        // are both named Amount, at 0 and 1, the name leads to 0 and the second is not summed,
        // just as rowData leaves it out.
        if (isSummed(f) && rs.columnIndex(c) == formats.size() - 1) {
            sumsTemplate.columns.append({c, f});
            sumsTemplate.totals.append(db::Decimal());
        }
    }
    const auto rowData = [&](int r, int numberInList) {
        mu::data row{mu::data::type::object};
        for (int c = 0; c < cols.size(); ++c) {
            if (rs.columnIndex(cols[c]) != c)
                continue;  // a second column of the same name: the first one wins
            row.set(utf8(cols[c]), textData(formatValue(rs.at(r, c), formats[c])));
        }
        // The number counts within the list the row is shown in: it runs through all of rows but
        // starts again at 1 in each group.
        row.set("rowNo", utf8(QString::number(numberInList)));
        return row;
    };

    mu::data out{mu::data::type::object};
    mu::data rows{mu::data::type::list};
    Sums sums = sumsTemplate;
    for (int r = 0; r < rs.recordCount(); ++r) {
        rows.push_back(rowData(r, r + 1));
        sums.add(rs, r);
    }
    out.set("rows", rows);
    out.set("count", utf8(QString::number(rs.recordCount())));
    out.set("empty", mu::data(rs.recordCount() == 0 ? mu::data::type::bool_true : mu::data::type::bool_false));
    out.set("sum", sums.data());
    // first exists only when there is a row, so a layout can use it as a section that vanishes for
    // an empty result.
    if (rs.recordCount() > 0)
        out.set("first", rowData(0, 1));
    if (ds.chart.isSet() && images) {
        // The running number keeps names apart across the main report and its subreports, which
        // share one image table. With two images already stored, a dataset Vitals gets
        // "chart3-Vitals". layOut registers the image under this same name, which is how the img
        // tag finds it.
        const QString name = QStringLiteral("chart%1-%2").arg(images->size() + 1).arg(ds.name);
        images->insert(name, chartImage(ds, rs));
        // This is markup, so the layout has to insert it with triple braces.
        out.set("chart", utf8(QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                                  .arg(name)
                                  .arg(kChartWidth)
                                  .arg(kChartHeight)));
    }

    if (!ds.groupBy.isEmpty()) {
        const int g = rs.columnIndex(ds.groupBy);
        if (g < 0)
            throw ReportError(QStringLiteral("The dataset \"%1\" is grouped by %2, a column it does not return.")
                                  .arg(ds.name, ds.groupBy));
        mu::data groups{mu::data::type::list};
        int r = 0;
        // Only neighbouring rows with the same key form a group, so the query must sort by the
        // group column. Keys A, A, B, A give three groups of 2, 1 and 1 rows. The inner loop takes
        // at least the row its key came from, so the outer loop always moves on.
        while (r < rs.recordCount()) {
            const QString key = db::Recordset::valueToText(rs.at(r, g));
            // A group starts as a copy of its first row's fields, so a group heading can print any
            // column that stays the same throughout the group.
            mu::data group = rowData(r, 1);
            mu::data groupRows{mu::data::type::list};
            Sums groupSums = sumsTemplate;
            int n = 0;
            for (; r < rs.recordCount() && db::Recordset::valueToText(rs.at(r, g)) == key; ++r) {
                groupRows.push_back(rowData(r, ++n));
                groupSums.add(rs, r);
            }
            // r already stands on the next group, so r - 1 is this group's last row. Rows are
            // grouped by their unformatted text, but the key is printed in the column's format.
            group.set("key", textData(formatValue(rs.at(r - 1, g), formats[g])));
            group.set("rows", groupRows);
            group.set("count", utf8(QString::number(n)));
            group.set("sum", groupSums.data());
            groups.push_back(group);
        }
        out.set("groups", groups);
    }
    return out;
}

// The table is created on first use, so a dataset can be registered even while other static
// objects are still being set up.
QHash<QString, ProgramDataset> &programDatasets()
{
    static QHash<QString, ProgramDataset> datasets;
    return datasets;
}

// A dataset has one of three sources, tried in this order: rows from the program, a stored
// procedure, or SQL text. Its bindings are positions in the section's parameter list, given in the
// order the source expects. Bindings 1, 0, 1 pass three values and use field 1 twice.
db::Recordset runDataset(const Section &section, const Dataset &ds, const QVariantList &values, const QString &file,
                         db::Connection &conn)
{
    if (!ds.program.isEmpty()) {
        const ProgramDataset rows = programDatasets().value(ds.program.toLower());
        if (!rows)
            throw ReportError(QStringLiteral("The report %1 takes its data \"%2\" from the program's \"%3\", which this "
                                             "program does not provide.")
                                  .arg(file, ds.name, ds.program));
        // Program datasets receive the converted values as variants, not as database parameters,
        // with Null as an invalid variant.
        QVariantList bound;
        for (int index : ds.bindings)
            bound << values.value(index);
        try {
            return rows(conn, bound);
        } catch (const db::DbError &e) {
            // Rethrown as the same type with its SQL kept, so callers that catch DbError still do;
            // only the report and dataset names are added.
            throw db::DbError(QStringLiteral("%1 (report %2, data \"%3\")").arg(e.description(), file, ds.name), e.sql());
        }
    }
    db::Params params;
    // Each binding must be a valid position in the section's parameters, because the field's type
    // is read there without a check.
    for (int index : ds.bindings)
        params << toParam(values.value(index), section.parameters[index].type);
    try {
        if (!ds.procedure.isEmpty())
            return conn.callProcedure(ds.procedure, params);
        return conn.open(ds.sql, params);
    } catch (const db::DbError &e) {
        // The database's own words first: they are what the error box shows.
        throw db::DbError(QStringLiteral("%1 (report %2, data \"%3\")").arg(e.description(), file, ds.name), e.sql());
    }
}

// Fills one section, main or sub, and returns its HTML. Subreports are filled with null for
// hospitalName and subreports, so their layouts have neither name to use. The images of every
// section go into the same table.
QString fillSection(const Template &tmpl, const Section &section, const QVariantList &given, const QString *hospitalName,
                    const mu::data *subreports, const QDateTime &printedAt, db::Connection &conn,
                    QHash<QString, QImage> *images)
{
    const QVariantList values = fieldValues(section, given);
    mu::data ctx{mu::data::type::object};
    if (hospitalName) {
        mu::data hospital{mu::data::type::object};
        hospital.set("name", textData(*hospitalName));
        ctx.set("hospital", hospital);
    }
    mu::data rep{mu::data::type::object};
    rep.set("title", textData(tmpl.title));
    rep.set("printed", textData(dateTimeText(printedAt)));
    rep.set("printedDate", textData(dateText(printedAt)));
    ctx.set("report", rep);
    ctx.set("params", paramsData(section, values));
    if (subreports)
        ctx.set("subreports", *subreports);
    // Datasets stand at the top level of the data under their own names, beside params and report.
    // Each is run once, in the template's order, even if the layout prints it several times.
    for (const Dataset &ds : section.datasets)
        ctx.set(utf8(ds.name), datasetData(ds, runDataset(section, ds, values, tmpl.fileName(), conn), images));

    mu::mustache layout(utf8(section.layout));
    const std::string html = layout.render(ctx);
    // The library records a faulty layout instead of throwing, so it has to be asked before the
    // HTML is used.
    if (!layout.is_valid())
        throw ReportError(QStringLiteral("The layout of the report %1 cannot be filled: %2")
                              .arg(tmpl.fileName(), QString::fromStdString(layout.error_message())));
    return QString::fromStdString(html);
}

} // namespace

// Names are stored and looked up in lower case. Registering a name again replaces the earlier
// rows.
void registerProgramDataset(const QString &name, ProgramDataset rows)
{
    programDatasets().insert(name.toLower(), std::move(rows));
}

// Converts a value to the one type its field stands for: QString, QDateTime, Decimal or bool. Null
// stays Null for every field type. What cannot be converted raises ReportError through wrongValue
// and is not quietly dropped, so a report is not filled with a criterion missing.
QVariant fieldValue(const ParameterField &field, const QVariant &given)
{
    if (!given.isValid() || given.isNull())
        return QVariant();
    const bool isText = given.typeId() == QMetaType::QString;
    const QString t = isText ? given.toString().trimmed() : QString();
    switch (field.type) {
    case FieldType::Text:
        if (given.typeId() == QMetaType::QDate)
            return text::usDate(given.toDate());
        if (given.typeId() == QMetaType::QDateTime)
            return text::oldDateText(given.toDateTime());
        if (given.userType() == qMetaTypeId<db::Decimal>())
            return given.value<db::Decimal>().toPlainString();
        if (given.typeId() == QMetaType::Bool)
            return given.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return given.toString();
    case FieldType::Date:
    case FieldType::DateTime: {
        QDateTime dt;
        if (given.typeId() == QMetaType::QDateTime)
            dt = db::clockReading(given.toDateTime());
        else if (given.typeId() == QMetaType::QDate)
            dt = db::clockReading(given.toDate());
        else if (isText && t.isEmpty())
            return QVariant();  // an empty date text is no date
        else if (isText)
            dt = readDateTime(t);
        // Also reached by values that are neither date nor text, such as a number, since dt is
        // still invalid then.
        if (!dt.isValid())
            wrongValue(field, given);
        // A Date field drops the time of day, so a value of 2:30 PM stands for the whole date in
        // the queries it is bound to.
        if (field.type == FieldType::Date)
            dt = db::clockReading(dt.date());
        return dt;
    }
    case FieldType::Number: {
        if (given.userType() == qMetaTypeId<db::Decimal>())
            return given;
        if (isText) {
            if (t.isEmpty())
                return QVariant();
            QString plain = t;
            // Thousands separators are dropped before parsing, so "1,234.50" is read as 1234.50.
            // The positions of the commas are not checked.
            plain.remove(u',');
            const auto d = db::Decimal::parse(plain);
            if (!d)
                wrongValue(field, given);
            return QVariant::fromValue(*d);
        }
        switch (given.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QVariant::fromValue(db::Decimal(given.toLongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return QVariant::fromValue(db::Decimal::fromDouble(given.toDouble()));
        case QMetaType::Bool:
            return QVariant::fromValue(db::Decimal(given.toBool() ? 1 : 0));
        default:
            break;
        }
        wrongValue(field, given);
    }
    case FieldType::Boolean: {
        if (given.typeId() == QMetaType::Bool)
            return given.toBool();
        if (isText) {
            const QString u = t.toUpper();
            if (u == QLatin1String("TRUE") || u == QLatin1String("1") || u == QLatin1String("Y") || u == QLatin1String("YES"))
                return true;
            // An empty text means false here, unlike the date and number fields, where it means
            // Null.
            if (u == QLatin1String("FALSE") || u == QLatin1String("0") || u == QLatin1String("N") || u == QLatin1String("NO")
                || u.isEmpty())
                return false;
            wrongValue(field, given);
        }
        if (given.userType() == qMetaTypeId<db::Decimal>())
            return !given.value<db::Decimal>().isZero();
        bool ok = false;
        const double d = given.toDouble(&ok);
        if (!ok)
            wrongValue(field, given);
        return d != 0;
    }
    }
    return QVariant();
}

// The result has exactly one entry per field, which the bindings in runDataset count on. With
// three fields and one given value the other two are Null; values beyond the last field are
// ignored.
QVariantList fieldValues(const Section &section, const QVariantList &given)
{
    QVariantList out;
    for (int i = 0; i < section.parameters.size(); ++i)
        out << (i < given.size() ? fieldValue(section.parameters[i], given[i]) : QVariant());
    return out;
}

// ---------------------------------------------------------------------------

Rendered::Rendered() = default;
// Defined here because deleting the document needs the complete QTextDocument type.
Rendered::~Rendered() = default;

// In layout units, as the reader sees the sheet. Letter paper is 612 by 792 points, which gives
// 816 by 1056 units; landscape swaps them to 1056 by 816.
QSizeF Rendered::paperSize() const
{
    const QSizeF pt = page.pageSize.sizePoints();
    QSizeF s(pt.width() * kLayoutDpi / 72.0, pt.height() * kLayoutDpi / 72.0);
    if (page.orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

// The area left for the document on each page. Margins are in millimetres, at about 3.78 units
// each. Letter paper with 10 mm margins leaves about 740 by 960 units, after 20 more are taken off
// for the footer. Preprinted paper has no footer and keeps that height. layOut, headings and
// paintPage must all use this one rectangle, or page breaks and painting drift apart.
QRectF Rendered::bodyRect() const
{
    const qreal mm = kLayoutDpi / 25.4;
    const QSizeF paper = paperSize();
    const QMarginsF &m = page.margins;
    const qreal footer = page.preprinted ? 0.0 : kFooterHeight;
    return QRectF(m.left() * mm, m.top() * mm, paper.width() - (m.left() + m.right()) * mm,
                  paper.height() - (m.top() + m.bottom()) * mm - footer);
}

// The margins are zero because bodyRect already holds them; margins set on the device as well
// would count twice.
QPageLayout Rendered::pageLayout() const
{
    return QPageLayout(page.pageSize, page.orientation, QMarginsF(0, 0, 0, 0));
}

void Rendered::layOut()
{
    m_doc = std::make_unique<QTextDocument>();
    m_doc->documentLayout()->setPaintDevice(layoutDevice());
    // Design metrics keep text widths independent of the device's resolution, so lines break at
    // the same words on every device.
    m_doc->setUseDesignMetrics(true);
    m_doc->setDefaultFont(reportFont(9));
    m_doc->setDocumentMargin(0);
    m_doc->setDefaultStyleSheet(QString::fromLatin1(kBaseStyle));
    // Images, style sheet and default font must be in place before setHtml: a style sheet set
    // later does not affect text already loaded.
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        m_doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    m_doc->setHtml(html);
    // The page size is what splits the document into pages; the height of the body becomes the
    // height of one page.
    m_doc->setPageSize(bodyRect().size());
}

int Rendered::pageCount() const
{
    return m_doc ? m_doc->pageCount() : 0;
}

QString Rendered::text() const
{
    return m_doc ? m_doc->toPlainText() : QString();
}

QList<Rendered::Heading> Rendered::headings() const
{
    QList<Heading> out;
    if (!m_doc)
        return out;
    const qreal pageHeight = bodyRect().height();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level <= 0 || b.text().trimmed().isEmpty())
            continue;
        const QRectF r = m_doc->documentLayout()->blockBoundingRect(b);
        // Pages count from 0. With a body height of 960, a heading at 2000 lies on 2000 / 960 =
        // 2.08, so on page 2, the third sheet.
        out.append({b.text().trimmed(), level, qMax(0, int(r.top() / pageHeight))});
    }
    return out;
}

// Uses the given time if it is valid, else the time the report was filled, else the title alone.
// 14:30 is shown as "02:30 PM".
QString Rendered::footerText(const QDateTime &printed) const
{
    const QDateTime at = printed.isValid() ? printed : printedAt;
    return at.isValid() ? QStringLiteral("%1   Printed %2").arg(title, dateTimeText(at)) : title;
}

// Draws one page, counted from 0, with scale as device pixels per layout unit. It needs a laid-out
// document. The painter's state is saved and restored, so a caller can go on drawing with its own
// settings.
void Rendered::paintPage(QPainter &painter, int pageIndex, qreal scale, const QDateTime &printed) const
{
    const QRectF body = bodyRect();
    painter.save();
    painter.scale(scale, scale);

    painter.save();
    painter.translate(body.topLeft());
    // The clip is set before the document is shifted, so it stays on the body while the text moves
    // beneath it. For page 2 and a height of 960 the document moves up by 1920 units, and the clip
    // hides the neighbouring pages.
    painter.setClipRect(QRectF(QPointF(0, 0), body.size()));
    painter.translate(0, -pageIndex * body.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, pageIndex * body.height(), body.width(), body.height());
    ctx.palette.setColor(QPalette::Text, Qt::black);
    m_doc->documentLayout()->draw(&painter, ctx);
    painter.restore();

    // Leaves before the footer, but has to undo the outer save first.
    if (page.preprinted) {
        painter.restore();
        return;
    }
    QFont f = reportFont(7);
    // The pixel size replaces the point size. Pixels here are layout units and grow with the
    // painter's scale, while points would also follow the device's own resolution.
    f.setPixelSize(9);
    painter.setFont(f);
    painter.setPen(QPen(Qt::black, 0.5));
    const QRectF footer(body.left(), body.bottom() + 6, body.width(), kFooterHeight - 6);
    painter.drawLine(footer.topLeft(), footer.topRight());
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, footerText(printed));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Page %1 of %2").arg(pageIndex + 1).arg(pageCount()));
    painter.restore();
}

// Prints the pages from firstPage to lastPage, both counted from 0 and both included; a negative
// lastPage means the end. With five pages, 0 and -1 print all of them, and a firstPage of 7 is
// drawn back to 4. A report without pages returns before the device is opened.
void Rendered::print(QPagedPaintDevice &device, int firstPage, int lastPage, const QDateTime &printed) const
{
    const int pages = pageCount();
    if (pages <= 0)
        return;
    firstPage = qBound(0, firstPage, pages - 1);
    lastPage = lastPage < 0 ? pages - 1 : qBound(firstPage, lastPage, pages - 1);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The report %1 cannot be printed: the printer or file could not be opened.")
                              .arg(title));
    // The device's width must cover the whole sheet, which is why callers set pageLayout first.
    // Letter paper at 600 dots per inch is 5100 pixels wide, and 5100 / 816 gives a scale of 6.25.
    const qreal scale = qreal(device.width()) / paperSize().width();
    for (int i = firstPage; i <= lastPage; ++i) {
        // A new device already stands on its first page, so newPage is called only between pages.
        // Being counted from 0, i is also the number, counted from 1, of the last page that was
        // painted.
        if (i > firstPage && !device.newPage())
            throw ReportError(QStringLiteral("The report %1 could not be printed past page %2.").arg(title).arg(i));
        paintPage(painter, i, scale, printed);
    }
    // The printer or file takes the job at its end.
    if (!painter.end())
        throw ReportError(QStringLiteral("The report %1 could not be finished on the printer or file.").arg(title));
}

// ---------------------------------------------------------------------------

std::shared_ptr<Rendered> render(const Template &tmpl, const QString &hospitalName, const QVariantList &values,
                                 const QList<std::pair<QString, QVariantList>> &subreportValues, db::Connection &conn)
{
    auto out = std::make_shared<Rendered>();
    out->title = tmpl.title.isEmpty() ? QFileInfo(tmpl.fileName()).completeBaseName() : tmpl.title;
    out->fileName = tmpl.fileName();
    out->page = tmpl.page;
    // Read once from the database server, so that the main report and all its subreports carry the
    // same time.
    out->printedAt = conn.serverNow();

    // Subreports are filled first: the report prints them where its layout
    // says ({{{subreports.Name}}}). One the program gave no values gets Null
    // for each of its fields.
    mu::data subs{mu::data::type::object};
    for (const Section &sub : tmpl.subreports) {
        QVariantList given;
        // Names are matched without regard to case or outer blanks. If the program gave values for
        // a subreport twice, the last ones count.
        for (const auto &[name, vals] : subreportValues)
            if (name.trimmed().compare(sub.name, Qt::CaseInsensitive) == 0)
                given = vals;
        subs.set(utf8(sub.name), utf8(fillSection(tmpl, sub, given, nullptr, nullptr, out->printedAt, conn, &out->images)));
    }
    out->html = fillSection(tmpl, tmpl.main, values, &hospitalName, &subs, out->printedAt, conn, &out->images);
    out->layOut();
    return out;
}

std::shared_ptr<Rendered> render(const OpenReport &report, db::Connection &conn)
{
    if (!report.isOpen || !report.reportTemplate)
        throw ReportError(QStringLiteral("No report is open."));
    QList<std::pair<QString, QVariantList>> subs;
    for (const OpenReport::Subreport &s : report.subreports)
        subs.append({s.name, s.parameters});
    return render(*report.reportTemplate, report.hospitalName, report.parameters, subs, conn);
}

std::shared_ptr<Rendered> render(const OpenReport &report)
{
    return render(report, shell::connection());
}

// The footer shows when a copy was made, not when the report was filled. If the database cannot be
// asked, the fill time stands in, so a report already on screen can still be printed.
QDateTime printingTime(const Rendered &rendered)
{
    try {
        return shell::connection().serverNow();
    } catch (const db::DbError &) {
        return rendered.printedAt;
    }
}

void savePdf(const Rendered &rendered, const QString &path)
{
    // QPdfWriter empties the file it is given before it writes.
    if (const QString why = ownFileRefusal(path); !why.isEmpty())
        throw ReportError(why);
    const QDateTime saved = printingTime(rendered);
    {
        QPdfWriter writer(path);
        writer.setTitle(rendered.title);
        writer.setCreator(QStringLiteral("Nursing Station"));
        writer.setResolution(600);
        writer.setPageLayout(rendered.pageLayout());
        rendered.print(writer, 0, -1, saved);
    }
    // The file itself is the last proof: a missing or empty one counts as a failed save, even when
    // the painter reported no error.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        throw ReportError(QStringLiteral("The report could not be saved as %1.").arg(path));
}

void renderToPdf(const OpenReport &report, const QString &path)
{
    savePdf(*render(report), path);
}

// Goes through the same filling and layout as printing, so the text is that of the laid-out
// document, without the footers, which only paintPage adds.
QString renderToText(const OpenReport &report)
{
    return render(report)->text();
}

} // namespace report
