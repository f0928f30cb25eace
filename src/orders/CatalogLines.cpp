/*
 * Builds the fixed-column lines of the exam lists from catalogue rows and keeps each catalogue's
 * sorted lines for as long as the database's change mark stays equal. In loadCatalogue a row is
 * filtered, its name is cased and cut by examNameOf, and the line is laid out by the function for
 * its kind of catalogue. readCatalogue sorts that result and hands it out behind a shared pointer,
 * so a caller's copy outlives a later reading. The kept readings and their counter are
 * process-wide and have no lock, so calls to readCatalogue must not overlap across threads.
 */
#include "orders/CatalogLines.h"

#include "platform/db/Connection.h"

#include <QHash>
#include <algorithm>

namespace orders {

namespace {

// With the five blanks after it, this puts the department at index 50, where kExamTail in
// ExamListMeasures.cpp splits the line; change the two together.
constexpr int kNameWidth = 45;

void appendBlanks(QString &out, qsizetype n)
{
    // Callers pass width minus size, which goes negative for text wider than its column; nothing
    // is added then and the text stays whole.
    if (n > 0)
        out.append(QString(n, QLatin1Char(' ')));
}

void appendPaddedRight(QString &out, QStringView s, int width)
{
    out.append(s);
    appendBlanks(out, width - s.size());
}

void appendPaddedLeft(QString &out, QStringView s, int width)
{
    appendBlanks(out, width - s.size());
    out.append(s);
}

// The exam name of a description's text. A catalogue is read at every
// chart opening, so the usual plain-ASCII description is cased and trimmed
// in one pass; any other text goes through the full Unicode casing.
QString examNameOf(const QString &d)
{
    if (d.isEmpty())
        return QString();
    // Only the first 45 characters count, so a non-ASCII character beyond them doesn't force the
    // slower path.
    const qsizetype n = std::min<qsizetype>(d.size(), kNameWidth);
    const QChar *c = d.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (c[i].unicode() >= 0x80)
            return (d.left(1).toUpper() + d.mid(1, kNameWidth - 1).toLower()).trimmed();
    // Within ASCII these are the characters QString::trimmed() strips, which keeps both paths'
    // results equal.
    const auto blank = [](QChar ch) { return ch.unicode() == ' ' || (ch.unicode() >= '\t' && ch.unicode() <= '\r'); };
    qsizetype from = 0, to = n;
    while (from < to && blank(c[from]))
        ++from;
    while (to > from && blank(c[to - 1]))
        --to;
    // Left uninitialized because the loop below writes each position; an all-blank description
    // gives length 0 and an empty name.
    QString name(to - from, Qt::Uninitialized);
    QChar *out = name.data();
    // The index counts from the description's start, before trimming, as the Unicode path does:
    // "CHEST PA" gives "Chest pa", but " CHEST" gives "chest", because the blank was the first
    // character.
    for (qsizetype i = from; i < to; ++i) {
        char16_t ch = c[i].unicode();
        if (i == 0 && ch >= 'a' && ch <= 'z')
            ch = char16_t(ch - 'a' + 'A');
        else if (i > 0 && ch >= 'A' && ch <= 'Z')
            ch = char16_t(ch - 'A' + 'a');
        out[i - from] = QChar(ch);
    }
    return name;
}

QString descriptionText(const QVariant &description)
{
    if (!description.isValid() || description.isNull())
        return QString();
    return description.toString();
}

// With name "Chest pa", prefix "XR" and code "12" the line is the name padded to 45, five blanks,
// "XR", a blank and "  12": 57 characters.
QString sectionLineOf(const QString &name, const QString &prefix, const QString &code)
{
    QString line;
    line.reserve(kNameWidth + 8 + std::max<qsizetype>(code.size(), 4));
    appendPaddedRight(line, name, kNameWidth);
    appendBlanks(line, 5);
    appendPaddedRight(line, QStringView(prefix).left(2), 2);
    line.append(QLatin1Char(' '));
    appendPaddedLeft(line, code, 4);
    return line;
}

QString laboratoryLineOf(const QString &name, const QString &section, const QString &code)
{
    QString line;
    line.reserve(kNameWidth + 7 + std::max<qsizetype>(section.size(), 3) + std::max<qsizetype>(code.size(), 4));
    appendPaddedRight(line, name, kNameWidth);
    appendBlanks(line, 5);
    line.append(QLatin1String("LB"));
    // The trimmed form is used only below three characters, so " 1" becomes "1  " and the code
    // column holds. A longer section goes in as it came, and one of four characters moves the code
    // one place right.
    const QStringView s = QStringView(section).trimmed();
    if (s.size() < 3)
        appendPaddedRight(line, s, 3);
    else
        line.append(section);
    appendPaddedLeft(line, code, 4);
    return line;
}

} // namespace

QString catalogueExamName(const QVariant &description)
{
    return examNameOf(descriptionText(description));
}

QString sectionLine(const QString &prefix, const QVariant &description, const QString &code)
{
    return sectionLineOf(catalogueExamName(description), prefix, code);
}

QString laboratoryLine(const QVariant &description, const QString &section, const QString &code)
{
    return laboratoryLineOf(catalogueExamName(description), section, code);
}

// The name is not padded to a width, so the code's position varies with it; the Section layout of
// ExamLinesDelegate therefore takes the code from the line's end.
QString otherSectionLine(const QString &itemName, const QString &revenueId)
{
    return itemName.trimmed() + QString(100, QLatin1Char(' ')) + revenueId.trimmed();
}

const QList<CatalogueInfo> &catalogues()
{
    static const QList<CatalogueInfo> list = {
        {Catalogue::Laboratory, "STATION..LaboratoryExams", "lstListLaboratory", "LB", true},
        {Catalogue::Xray, "STATION..XrayExams", "lstListXray", "XR", true},
        {Catalogue::Ultra, "STATION..UltraExams", "lstListUltra", "US", true},
        {Catalogue::Others, "STATION..OtherExams", "lstListOthers", "", false},
        {Catalogue::PT, "STATION..PTExams", "lstListPT", "PT", false},
        {Catalogue::CT, "STATION..CTExams", "lstListCT", "CT", false},
        {Catalogue::RTS, "STATION..RTSExams", "lstListRTS", "PA", false},
        {Catalogue::Audio, "STATION..AudioExams", "lstListAudio", "AU", false},
        {Catalogue::HS, "STATION..HSExams", "lstListHS", "HS", false},
        {Catalogue::Nuclear, "STATION..NuclearExams", "lstListNuclear", "NU", false},
        {Catalogue::Neuro, "STATION..NeuroExams", "lstListNeuro", "NE", false},
    };
    return list;
}

// The match is exact, including letter case. The pointer leads into the static table, so it stays
// valid and must not be deleted; an unknown name gives null.
const CatalogueInfo *catalogueByList(const QString &listName)
{
    for (const CatalogueInfo &c : catalogues())
        if (listName == QLatin1String(c.listName))
            return &c;
    return nullptr;
}

QList<CatalogueLine> loadCatalogue(db::Connection &conn, const CatalogueInfo &catalogue)
{
    QList<CatalogueLine> lines;
    db::Recordset rs = conn.callProcedure(QLatin1String(catalogue.procedure));
    // This catalogue has its own columns and no status or common filter. Its revenue code goes
    // into the department field, and section and code stay empty.
    if (catalogue.id == Catalogue::Others) {
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.text(QStringLiteral("RevenueID")).trimmed();
            if (code.isEmpty())
                continue;
            const QString name = rs.text(QStringLiteral("ItemName"));
            lines.append({otherSectionLine(name, code), code, QString(), QString(), name.trimmed()});
        }
        return lines;
    }
    const bool lab = catalogue.id == Catalogue::Laboratory;
    // The columns are looked up once for the whole catalogue; a column the
    // procedure lacks is asked for by name, which reports it when a row
    // needs it. The flags are read as the text they show, without a value
    // between.
    const auto column = [&rs](const char *name) { return rs.columnIndex(QLatin1String(name)); };
    const int statusColumn = column("Status"), commonColumn = column("Common"), codeColumn = column("Code"),
              descriptionColumn = column("Description"), sectionColumn = column("sectioncode");
    const auto value = [&rs](int index, const char *name) {
        return index >= 0 ? rs.value(index) : rs.value(QLatin1String(name));
    };
    const auto text = [&rs](int index, const char *name) {
        return index >= 0 ? rs.displayText(rs.position(), index) : rs.text(QLatin1String(name));
    };
    const QString department = QLatin1String(catalogue.prefix);
    lines.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        if (text(statusColumn, "Status") != QLatin1String("A"))
            continue;
        if (catalogue.commonOnly && text(commonColumn, "Common") != QLatin1String("Y"))
            continue;
        const QVariant codeValue = value(codeColumn, "Code");
        if (!codeValue.isValid())
            continue;
        // Kept untrimmed for the line's text, while line.code gets the trimmed form: "12  " fills
        // the four columns as it is, but is stored as "12".
        const QString code = db::Recordset::valueToText(codeValue);
        const QString description = descriptionText(value(descriptionColumn, "Description"));
        QString sectionText;
        if (lab) {
            const QVariant section = value(sectionColumn, "sectioncode");
            if (!section.isValid())
                continue;
            sectionText = db::Recordset::valueToText(section);
        }
        CatalogueLine line;
        line.code = code.trimmed();
        if (line.code.isEmpty())
            continue;
        line.department = department;
        line.name = examNameOf(description);
        if (lab) {
            line.section = sectionText.trimmed();
            line.text = laboratoryLineOf(line.name, sectionText, code);
        } else {
            line.text = sectionLineOf(line.name, line.department, code);
        }
        lines.append(std::move(line));
    }
    return lines;
}

namespace {

struct KeptReading {
    db::Connection::ChangeMark mark;
    CatalogueReading reading;
};

// One entry per catalogue id, whichever connection read it; the mark alone decides whether the
// entry still holds.
QHash<int, KeptReading> &keptReadings()
{
    static QHash<int, KeptReading> kept;
    return kept;
}

// Incremented before use, so the first reading gets 1 and 0 remains the id of a reading never
// made.
std::uint64_t gReadings = 0;

} // namespace

CatalogueReading readCatalogue(db::Connection &conn, const CatalogueInfo &catalogue,
                               const db::Connection::ChangeMark &now)
{
    // The first request inserts an empty entry, whose null lines force a reading. The reference is
    // used again after loading, so nothing in between may insert into this hash.
    KeptReading &kept = keptReadings()[int(catalogue.id)];
    if (now.known() && kept.reading.lines && kept.mark == now)
        return kept.reading;
    // Cleared before loading, so that an exception from loadCatalogue leaves no outdated entry
    // behind.
    kept = KeptReading();
    // Modifiable only until the sort is done; from then on it is shared as const. Lines with equal
    // text keep the order in which the procedure returned them.
    auto lines = std::make_shared<QList<CatalogueLine>>(loadCatalogue(conn, catalogue));
    // In the list's order, so that a list takes them appended rather than
    // each sought its place among the others.
    std::stable_sort(lines->begin(), lines->end(),
                     [](const CatalogueLine &a, const CatalogueLine &b) { return a.text < b.text; });
    CatalogueReading reading{std::move(lines), ++gReadings};
    // Under an unknown mark the reading is still returned, but the entry stays empty and the next
    // call reads again under a new id.
    if (now.known())
        kept = KeptReading{now, reading};
    return reading;
}

} // namespace orders
