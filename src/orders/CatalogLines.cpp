#include "orders/CatalogLines.h"

#include "platform/db/Connection.h"

namespace orders {

namespace {

QString padRight(const QString &s, int width)
{
    return s.size() < width ? s + QString(width - s.size(), QLatin1Char(' ')) : s;
}

QString padLeft(const QString &s, int width)
{
    return s.size() < width ? QString(width - s.size(), QLatin1Char(' ')) + s : s;
}

} // namespace

QString catalogueExamName(const QVariant &description)
{
    if (!description.isValid() || description.isNull())
        return QString();
    const QString d = description.toString();
    if (d.isEmpty())
        return QString();
    return (d.left(1).toUpper() + d.mid(1, 44).toLower()).trimmed();
}

QString sectionLine(const QString &prefix, const QVariant &description, const QString &code)
{
    return padRight(catalogueExamName(description), 45) + QString(5, QLatin1Char(' '))
           + padRight(prefix.left(2), 2) + QLatin1Char(' ') + padLeft(code, 4);
}

QString laboratoryLine(const QVariant &description, const QString &section, const QString &code)
{
    const QString s = section.trimmed();
    return padRight(catalogueExamName(description), 45) + QString(5, QLatin1Char(' ')) + QStringLiteral("LB")
           + (s.size() < 3 ? padRight(s, 3) : section) + padLeft(code, 4);
}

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
    // needs it.
    const auto column = [&rs](const char *name) { return rs.columnIndex(QLatin1String(name)); };
    const int statusColumn = column("Status"), commonColumn = column("Common"), codeColumn = column("Code"),
              descriptionColumn = column("Description"), sectionColumn = column("sectioncode");
    const auto value = [&rs](int index, const char *name) {
        return index >= 0 ? rs.value(index) : rs.value(QLatin1String(name));
    };
    const auto text = [&](int index, const char *name) { return db::Recordset::valueToText(value(index, name)); };
    const QString department = QLatin1String(catalogue.prefix);
    for (; !rs.eof(); rs.moveNext()) {
        if (text(statusColumn, "Status") != QLatin1String("A"))
            continue;
        if (catalogue.commonOnly && text(commonColumn, "Common") != QLatin1String("Y"))
            continue;
        const QVariant codeValue = value(codeColumn, "Code");
        if (!codeValue.isValid())
            continue;
        const QString code = db::Recordset::valueToText(codeValue);
        const QVariant description = value(descriptionColumn, "Description");
        CatalogueLine line;
        line.department = department;
        line.code = code.trimmed();
        line.name = catalogueExamName(description);
        if (lab) {
            const QVariant section = value(sectionColumn, "sectioncode");
            if (!section.isValid())
                continue;
            const QString sectionText = db::Recordset::valueToText(section);
            line.section = sectionText.trimmed();
            line.text = laboratoryLine(description, sectionText, code);
        } else {
            line.text = sectionLine(line.department, description, code);
        }
        if (line.code.isEmpty())
            continue;
        lines.append(line);
    }
    return lines;
}

} // namespace orders
