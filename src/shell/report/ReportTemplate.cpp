/*
 * Reads a report template, a text file of bracketed sections, into a Template. loadTemplate()
 * finds the file through findTemplateFile() and hands its text to parseTemplate(), which runs a
 * Parser over it. The parser first cuts the text into blocks at the section headers, then reads
 * the blocks in file order into the main section or the subreport opened last. Order therefore
 * matters: a subreport's parameters, datasets and layout follow its header, and parameter fields
 * come before the datasets that bind them. A rule broken in the text ends the reading with a
 * ReportError, so no half-read template is returned.
 */
#include "shell/report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>

#include <optional>

#include <kainjow/mustache.hpp>

namespace report {

namespace {

// Names the layout's context already uses for the engine's own fields.
const QSet<QString> &reservedNames()
{
    // Kept in lower case, because readDataset() lowers a dataset's name before looking it up here.
    static const QSet<QString> names{QStringLiteral("hospital"), QStringLiteral("report"), QStringLiteral("params"),
                                     QStringLiteral("subreports")};
    return names;
}

// Accepts ASCII letters, digits and underscores, not starting with a digit. An empty string fails.
// Since a parameter name cannot start with a digit, a bind token such as "0" is clearly an index
// and not a name.
bool isIdentifier(const QString &s)
{
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
    return re.match(s).hasMatch();
}

// Matches the type word of a parameter line in any letter case. An unknown word gives nullopt,
// which the caller turns into an error with the line number.
std::optional<FieldType> fieldType(const QString &word)
{
    const QString w = word.toLower();
    if (w == QLatin1String("text"))
        return FieldType::Text;
    if (w == QLatin1String("date"))
        return FieldType::Date;
    if (w == QLatin1String("datetime"))
        return FieldType::DateTime;
    if (w == QLatin1String("number"))
        return FieldType::Number;
    if (w == QLatin1String("boolean"))
        return FieldType::Boolean;
    return std::nullopt;
}

std::optional<ColumnFormat> columnFormat(const QString &word)
{
    static const QHash<QString, ColumnFormat> formats{
        {QStringLiteral("text"), ColumnFormat::Text},         {QStringLiteral("money"), ColumnFormat::Money},
        {QStringLiteral("number"), ColumnFormat::Number},     {QStringLiteral("integer"), ColumnFormat::Integer},
        {QStringLiteral("date"), ColumnFormat::Date},         {QStringLiteral("datetime"), ColumnFormat::DateTime},
        {QStringLiteral("time"), ColumnFormat::Time},         {QStringLiteral("rtf"), ColumnFormat::Rtf},
    };
    // The keys of the table are lower case, so the word is lowered before the lookup; a new format
    // must be added in lower case too.
    const auto it = formats.constFind(word.toLower());
    if (it == formats.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QPageSize> pageSizeNamed(const QString &word)
{
    const QString w = word.toLower();
    if (w == QLatin1String("a3"))
        return QPageSize(QPageSize::A3);
    if (w == QLatin1String("a4"))
        return QPageSize(QPageSize::A4);
    if (w == QLatin1String("a5"))
        return QPageSize(QPageSize::A5);
    if (w == QLatin1String("letter"))
        return QPageSize(QPageSize::Letter);
    if (w == QLatin1String("legal"))
        return QPageSize(QPageSize::Legal);
    // The long bond paper the hospitals' billing forms are printed on.
    if (w == QLatin1String("folio"))
        return QPageSize(QSizeF(8.5, 13), QPageSize::Inch, QStringLiteral("Folio"), QPageSize::ExactMatch);
    return std::nullopt;
}

// The number of '?' markers of an SQL text outside its literals, quoted
// names and comments.
int countMarkers(const QString &sql)
{
    // Each branch leaves i on the last character it used up, and the loop's own ++i then steps
    // past it. For "a = ? AND b = '?' -- ?" the result is 1: the second marker lies in a literal
    // and the third in a comment.
    int n = 0;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            // A literal that is not closed runs to the end of the text, so markers inside it are
            // not counted. In 'it''s ?' the doubled quote is stepped over as a pair, and the
            // literal ends only at the last quote.
            for (++i; i < sql.size(); ++i) {
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < sql.size() && sql[i + 1] == close) {
                        ++i;  // a doubled quote inside the literal
                        continue;
                    }
                    break;
                }
            }
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            while (i < sql.size() && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? int(sql.size()) : end + 1;
        } else if (c == u'?') {
            ++n;
        }
    }
    return n;
}

// Returns the line trimmed and without its comment, or an empty string when nothing else is on it.
// A '#' opens a comment only at the start of a line, so "title = Ward #3" stays whole. A ';' after
// a value needs a space before it: "a;b" is kept, while "a ;b" becomes "a".
QString stripComment(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'#'))
        return QString();
    // A comment after a value: "page = A4   ; paper".
    const int semi = t.indexOf(QStringLiteral(" ;"));
    return semi < 0 ? t : t.left(semi).trimmed();
}

// Reads one template text. Line ranges are passed around as 0-based indexes with the end excluded,
// while the numbers given to fail() are 1-based, hence the i + 1 in the error calls.
class Parser {
public:
    Parser(const QString &text, const QString &fileName) : m_file(fileName)
    {
        // Splitting at '\n' and dropping a trailing '\r' makes files with Windows and Unix line
        // ends read alike; the SQL and layout texts are later joined again with '\n' alone.
        m_lines = text.split(u'\n');
        for (QString &l : m_lines)
            if (l.endsWith(u'\r'))
                l.chop(1);
    }

    Template run()
    {
        Template t;
        t.path = m_file;
        // A header starts in the first column and has its line to itself, without a comment behind
        // it. As only these five words match, a line of SQL holding some other bracketed name does
        // not start a section.
        static const QRegularExpression header(
            QStringLiteral(R"(^\[\s*(report|parameters|layout|dataset\s+(\S+)|subreport\s+(\S+))\s*\]\s*$)"),
            QRegularExpression::CaseInsensitiveOption);

        // The lines of a block run from firstLine up to but not including endLine, which is set
        // when the next header is found or at the end of the text.
        struct Block {
            QString kind;  // report, parameters, layout, dataset, subreport
            QString name;
            int firstLine = 0;  // 0-based index of the first line after the header
            int endLine = 0;
        };
        QList<Block> blocks;
        for (int i = 0; i < m_lines.size(); ++i) {
            const auto m = header.match(m_lines[i]);
            if (!m.hasMatch())
                continue;
            if (!blocks.isEmpty())
                blocks.last().endLine = i;
            Block b;
            // For a dataset or subreport the first group holds the name as well ("dataset Items"),
            // so only its first word is taken as the kind.
            const QString word = m.captured(1).section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
            b.kind = word;
            b.name = !m.captured(2).isEmpty() ? m.captured(2) : m.captured(3);
            b.firstLine = i + 1;
            blocks << b;
        }
        // Also guards the calls of first() and last() below, which need at least one block.
        if (blocks.isEmpty())
            fail(0, QStringLiteral("it has no [report] section"));
        blocks.last().endLine = int(m_lines.size());
        // firstLine - 1 is the index of the first header, so this goes over the lines above it;
        // blank lines and comments are allowed there.
        for (int i = 0; i < blocks.first().firstLine - 1; ++i)
            if (!stripComment(m_lines[i]).isEmpty())
                fail(i + 1, QStringLiteral("text before the first section"));

        // The section that parameters, datasets and layouts are added to: the main report until
        // the first [subreport] header, then the latest subreport. There is no way back to the
        // main report.
        Section *current = &t.main;
        bool seenReport = false;
        // The kinds met so far in the current section, emptied at each subreport so that it can
        // have its own [parameters] and [layout]. Datasets are not recorded, as a section may have
        // several; readDataset() compares their names instead.
        QSet<QString> seenInSection;
        for (const Block &b : blocks) {
            const int headerLine = b.firstLine;  // 1-based number of the header line
            if (b.kind == QLatin1String("report")) {
                if (seenReport)
                    fail(headerLine, QStringLiteral("a second [report] section"));
                if (current != &t.main)
                    fail(headerLine, QStringLiteral("[report] after a subreport"));
                seenReport = true;
                readReport(t, b.firstLine, b.endLine);
            } else if (b.kind == QLatin1String("subreport")) {
                if (!isIdentifier(b.name))
                    fail(headerLine, QStringLiteral("the subreport name \"%1\" is not a plain name").arg(b.name));
                if (t.subreport(b.name))
                    fail(headerLine, QStringLiteral("a second subreport \"%1\"").arg(b.name));
                // The section before is complete once the next subreport begins, so its layout is
                // checked now. This must come before the append, which may move the subreports in
                // memory and leave current pointing at the old place.
                finishSection(*current, headerLine);
                t.subreports.append(Section());
                // Taken anew after the append, because the earlier pointer may no longer be valid.
                current = &t.subreports.last();
                current->name = b.name;
                seenInSection.clear();
                // Settings and text belong in the sections that follow the subreport's header;
                // only blank lines and comments may stand directly below it.
                for (int i = b.firstLine; i < b.endLine; ++i)
                    if (!stripComment(m_lines[i]).isEmpty())
                        fail(i + 1, QStringLiteral("text directly under [subreport %1]").arg(b.name));
            } else if (b.kind == QLatin1String("parameters")) {
                if (seenInSection.contains(b.kind))
                    fail(headerLine, QStringLiteral("a second [parameters] section"));
                seenInSection.insert(b.kind);
                readParameters(*current, b.firstLine, b.endLine);
            } else if (b.kind == QLatin1String("layout")) {
                if (seenInSection.contains(b.kind))
                    fail(headerLine, QStringLiteral("a second [layout] section"));
                seenInSection.insert(b.kind);
                // The lines are taken as they are, without stripComment(), since HTML and CSS may
                // well have lines that start with '#' or contain " ;".
                current->layout = m_lines.mid(b.firstLine, b.endLine - b.firstLine).join(u'\n').trimmed();
                checkLayout(*current, headerLine);
            } else {  // dataset
                readDataset(*current, b.name, b.firstLine, b.endLine);
            }
        }
        if (!seenReport)
            fail(0, QStringLiteral("it has no [report] section"));
        // The last section has no following subreport header that would trigger its check, so it
        // is checked here.
        finishSection(*current, int(m_lines.size()));
        return t;
    }

private:
    // Throws in both cases; a line of 0 means that the error belongs to no particular line.
    // Callers rely on it not returning: they use an optional or a list element right after the
    // check that calls it.
    [[noreturn]] void fail(int line, const QString &what) const
    {
        if (line > 0)
            throw ReportError(QStringLiteral("The report template %1 cannot be read: %2 (line %3).").arg(m_file, what).arg(line));
        throw ReportError(QStringLiteral("The report template %1 cannot be read: %2.").arg(m_file, what));
    }

    struct KeyValue {
        QString key;
        QString value;
        int line = 0;
    };

    // "key = value" lines.
    QList<KeyValue> keyValues(int from, int to)
    {
        QList<KeyValue> out;
        for (int i = from; i < to; ++i) {
            const QString l = stripComment(m_lines[i]);
            if (l.isEmpty())
                continue;
            const int eq = l.indexOf(u'=');
            // Refuses a line without '=' and one with nothing before it. Only the first '='
            // separates, so "title = A = B" gives the key "title" and the value "A = B". An empty
            // value is passed on as it is.
            if (eq <= 0)
                fail(i + 1, QStringLiteral("\"%1\" is not of the form name = value").arg(l));
            out.append({l.left(eq).trimmed().toLower(), l.mid(eq + 1).trimmed(), i + 1});
        }
        return out;
    }

    void readReport(Template &t, int from, int to)
    {
        // Keys arrive in lower case, so the names compared with here must be lower case. A setting
        // given twice keeps its last value.
        for (const KeyValue &kv : keyValues(from, to)) {
            const QString &key = kv.key;
            const QString &value = kv.value;
            const int line = kv.line;
            if (key == QLatin1String("title")) {
                t.title = value;
            } else if (key == QLatin1String("page")) {
                const auto size = pageSizeNamed(value);
                if (!size)
                    fail(line, QStringLiteral("unknown paper \"%1\"").arg(value));
                t.page.pageSize = *size;
            } else if (key == QLatin1String("orientation")) {
                if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                    t.page.orientation = QPageLayout::Portrait;
                else if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                    t.page.orientation = QPageLayout::Landscape;
                else
                    fail(line, QStringLiteral("unknown orientation \"%1\"").arg(value));
            } else if (key == QLatin1String("margins")) {
                // The numbers may be separated by spaces or commas. QMarginsF takes left, top,
                // right, bottom, so the CSS order is rearranged: "10 15" gives 10 at top and
                // bottom and 15 at the sides, and "10 15 20 25" gives left 25, top 10, right 15,
                // bottom 20.
                QList<double> mm;
                for (const QString &part : value.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
                    bool ok = false;
                    const double v = part.toDouble(&ok);
                    if (!ok || v < 0 || v > 80)
                        fail(line, QStringLiteral("the margin \"%1\" is not a number of millimetres").arg(part));
                    mm << v;
                }
                // CSS order: top right bottom left.
                if (mm.size() == 1)
                    t.page.margins = QMarginsF(mm[0], mm[0], mm[0], mm[0]);
                else if (mm.size() == 2)
                    t.page.margins = QMarginsF(mm[1], mm[0], mm[1], mm[0]);
                else if (mm.size() == 4)
                    t.page.margins = QMarginsF(mm[3], mm[0], mm[1], mm[2]);
                else
                    fail(line, QStringLiteral("margins take 1, 2 or 4 numbers"));
            } else if (key == QLatin1String("form")) {
                if (value.compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0)
                    t.page.preprinted = false;
                else if (value.compare(QLatin1String("preprinted"), Qt::CaseInsensitive) == 0)
                    t.page.preprinted = true;
                else
                    fail(line, QStringLiteral("unknown form \"%1\" (blank or preprinted)").arg(value));
            } else {
                fail(line, QStringLiteral("unknown setting \"%1\"").arg(key));
            }
        }
    }

    void readParameters(Section &s, int from, int to)
    {
        QSet<QString> names;
        for (int i = from; i < to; ++i) {
            const QString l = stripComment(m_lines[i]);
            if (l.isEmpty())
                continue;
            const QStringList parts = l.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (parts.size() != 3)
                fail(i + 1, QStringLiteral("a parameter field is \"index name type\""));
            bool ok = false;
            const int index = parts[0].toInt(&ok);
            // The index must equal the number of fields read so far, so a field's position in the
            // list is also its number. Dataset bindings store that position, and a gap or a
            // repeated number would make them point at the wrong field.
            if (!ok || index != s.parameters.size())
                fail(i + 1, QStringLiteral("parameter fields are numbered 0, 1, 2 ... in order; expected %1")
                                .arg(s.parameters.size()));
            if (!isIdentifier(parts[1]) || names.contains(parts[1].toLower()))
                fail(i + 1, QStringLiteral("the parameter name \"%1\" is not a plain name or is used twice").arg(parts[1]));
            const auto type = fieldType(parts[2]);
            if (!type)
                fail(i + 1, QStringLiteral("unknown parameter type \"%1\"").arg(parts[2]));
            // Names are compared in lower case, as bindings look them up in any letter case; the
            // field itself keeps the spelling of the file.
            names.insert(parts[1].toLower());
            s.parameters.append({parts[1], *type});
        }
    }

    // Reads the option lines at the top of the block, takes the rest as SQL, then turns the bind
    // tokens into parameter indexes. Those can only be fields already read, so [parameters] has to
    // stand before the dataset in its section.
    void readDataset(Section &s, const QString &name, int from, int to)
    {
        const int headerLine = from;
        if (!isIdentifier(name) || reservedNames().contains(name.toLower()))
            fail(headerLine, QStringLiteral("\"%1\" cannot name a dataset").arg(name));
        // Names must differ within one section only; the report and a subreport may each have a
        // dataset of the same name.
        for (const Dataset &d : std::as_const(s.datasets))
            if (d.name.compare(name, Qt::CaseInsensitive) == 0)
                fail(headerLine, QStringLiteral("a second dataset \"%1\"").arg(name));
        Dataset d;
        d.name = name;
        d.line = headerLine;
        static const QRegularExpression option(QStringLiteral(R"(^\s*(bind|format|group|procedure|program|chart)\s*=(.*)$)"),
                                               QRegularExpression::CaseInsensitiveOption);
        int i = from;
        QStringList bindTokens;
        int bindLine = headerLine;
        // Options end at the first line that is neither blank, a comment nor an option. From there
        // on the text is SQL, and a later line that looks like an option stays part of it.
        for (; i < to; ++i) {
            const QString l = stripComment(m_lines[i]);
            if (l.isEmpty())
                continue;
            const auto m = option.match(l);
            if (!m.hasMatch())
                break;
            const QString key = m.captured(1).toLower();
            const QString value = m.captured(2).trimmed();
            if (key == QLatin1String("bind")) {
                // The tokens are only kept here and resolved after the loop. A second bind line
                // replaces the first, while format lines add up.
                bindTokens = value.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
                bindLine = i + 1;
            } else if (key == QLatin1String("format")) {
                for (const QString &item : value.split(u',', Qt::SkipEmptyParts)) {
                    // "Amount: money, Day: date" gives two entries, keyed "amount" and "day";
                    // whoever looks up a format must use the column name in lower case.
                    const QString col = item.section(u':', 0, 0).trimmed();
                    const auto fmt = columnFormat(item.section(u':', 1).trimmed());
                    if (col.isEmpty() || !fmt)
                        fail(i + 1, QStringLiteral("\"%1\" is not a column with a format (money, number, integer, "
                                                   "date, datetime, time, text, rtf)")
                                        .arg(item.trimmed()));
                    d.formats.insert(col.toLower(), *fmt);
                }
            } else if (key == QLatin1String("group")) {
                d.groupBy = value;
            } else if (key == QLatin1String("chart")) {
                const QStringList cols = value.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
                if (cols.size() < 2 || cols.size() > 3)
                    fail(i + 1, QStringLiteral("a chart names its x and y columns and, optionally, a reference column"));
                // value(2) gives an empty string when no reference column is named, where cols[2]
                // would be out of range.
                d.chart = {cols[0], cols[1], cols.value(2)};
            } else if (key == QLatin1String("program")) {
                d.program = value;
            } else {
                d.procedure = value;
            }
        }
        // Taken from the raw lines, so that '#' and ';' keep their meaning in the SQL. When the
        // options reach the end of the block, i equals to and the text is empty.
        d.sql = m_lines.mid(i, to - i).join(u'\n').trimmed();
        // Counts the sources that are filled in and wants exactly one. An option with an empty
        // value counts as absent, and text left below a procedure or program option counts as SQL
        // and is refused.
        if (int(!d.procedure.isEmpty()) + int(!d.sql.isEmpty()) + int(!d.program.isEmpty()) != 1)
            fail(headerLine,
                 QStringLiteral("the dataset \"%1\" needs either an SQL text or a procedure (or the program's data), "
                                "one of them").arg(name));
        for (const QString &tok : std::as_const(bindTokens)) {
            bool ok = false;
            // A token is an index or a field name in any letter case. With the fields 0 PatientId
            // and 1 FromDate, "bind = fromdate 0" gives the bindings 1, 0. The order is that of
            // the values handed over, and a field may be bound more than once.
            int index = tok.toInt(&ok);
            if (!ok) {
                index = -1;
                for (int p = 0; p < s.parameters.size(); ++p)
                    if (s.parameters[p].name.compare(tok, Qt::CaseInsensitive) == 0)
                        index = p;
            }
            if (index < 0 || index >= s.parameters.size())
                fail(bindLine, QStringLiteral("the dataset \"%1\" binds \"%2\", which is no parameter field of %3")
                                   .arg(name, tok, s.name.isEmpty() ? QStringLiteral("the report")
                                                                     : QStringLiteral("the subreport ") + s.name));
            d.bindings << index;
        }
        // Each '?' takes one bound value in order, so the two counts must agree. For a procedure
        // or the program's data there are no markers to count, and the number of bindings is not
        // checked here.
        if (!d.sql.isEmpty()) {
            const int markers = countMarkers(d.sql);
            if (markers != d.bindings.size())
                fail(headerLine, QStringLiteral("the dataset \"%1\" has %2 '?' markers but binds %3 values")
                                     .arg(name)
                                     .arg(markers)
                                     .arg(d.bindings.size()));
        }
        s.datasets.append(d);
    }

    // Only parses the layout, so that a syntax error such as an unclosed section is reported on
    // loading rather than on filling. Tags are not compared with the datasets or parameters, so a
    // misspelt name is not found here.
    void checkLayout(const Section &s, int line)
    {
        kainjow::mustache::mustache tmpl(s.layout.toStdString());
        if (!tmpl.is_valid())
            fail(line, QStringLiteral("the layout does not read as a template: %1")
                           .arg(QString::fromStdString(tmpl.error_message())));
    }

    void finishSection(const Section &s, int line)
    {
        // The layout was trimmed when read, so a [layout] with only blank lines under it counts as
        // missing.
        if (s.layout.isEmpty())
            fail(line, s.name.isEmpty() ? QStringLiteral("the report has no [layout]")
                                        : QStringLiteral("the subreport %1 has no [layout]").arg(s.name));
    }

    QString m_file;
    QStringList m_lines;
};

} // namespace

// Ignores letter case and spaces around the name; the parser uses it to refuse a second subreport
// of the same name. Returns nullptr for an unknown name. The pointer leads into the template's own
// list, so it must not be used after the template is gone or the list has changed.
const Section *Template::subreport(const QString &name) const
{
    for (const Section &s : subreports)
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString Template::fileName() const
{
    return QFileInfo(path).fileName();
}

// Looks in the folder of the given path only and returns an empty string when the path names no
// file, the folder does not exist or no file matches. A relative path is taken from the current
// directory.
QString findTemplateFile(const QString &templatePath)
{
    const QFileInfo info(templatePath);
    const QString name = info.fileName();
    if (name.isEmpty())
        return QString();
    const auto findIn = [&name](const QString &folder) -> QString {
        const QDir dir(folder);
        if (!dir.exists())
            return QString();
        // The name as written is tried first, so it wins over a file that differs only in letter
        // case. The scan below is for file systems that tell case apart, where "Bill.txt" would
        // not be found as "bill.txt"; it covers the file name, not the folders.
        if (QFileInfo(dir.filePath(name)).isFile())
            return dir.filePath(name);
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString &f : files)
            if (f.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(f);
        return QString();
    };
    return findIn(info.absolutePath());
}

Template loadTemplate(const QString &templatePath)
{
    const QString file = findTemplateFile(templatePath);
    if (file.isEmpty())
        throw ReportError(QStringLiteral("The report template %1 was not found.").arg(QDir::toNativeSeparators(templatePath)));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report template %1 cannot be opened: %2").arg(file, f.errorString()));
    // The parser gets only the short name, which keeps folders out of its error messages; the full
    // path of the file found is put into the template afterwards.
    Template t = parseTemplate(QString::fromUtf8(f.readAll()), QFileInfo(file).fileName());
    t.path = file;
    return t;
}

// Works on text alone, without touching the disk. fileName is used in error messages and becomes
// the template's path, which loadTemplate() then replaces.
Template parseTemplate(const QString &text, const QString &fileName)
{
    return Parser(text, fileName).run();
}

} // namespace report
