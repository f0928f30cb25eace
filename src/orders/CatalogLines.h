#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "platform/db/Connection.h"


namespace orders {

// The exam lists of the chart and the section pick-lists show one line per
// catalogue exam, laid out by character position so that the department,
// section and code stand in fixed columns:
//   section line     name (45) + 5 blanks + prefix "XR " + code right-aligned in 4
//   laboratory line  name (45) + 5 blanks + "LB" + section (3) + code right-aligned in 4
//   other-sections   name + 100 blanks + revenue code
// A code longer than four characters is shown whole at the end; readers take
// the values from the item data, never from the text.

// The exam name of a line: the first character upper-cased, the rest (to 45
// characters) lower-cased, trimmed; a null description gives an empty name.
QString catalogueExamName(const QVariant &description);

QString sectionLine(const QString &prefix, const QVariant &description, const QString &code);
QString laboratoryLine(const QVariant &description, const QString &section, const QString &code);
QString otherSectionLine(const QString &itemName, const QString &revenueId);

// One list line with the values it stands for.
struct CatalogueLine {
    QString text;
    QString department;  // "LB", "XR", ..., or the other section's revenue code
    QString section;     // laboratory section ("" elsewhere)
    QString code;        // exam code, trimmed ("" on other-sections lines)
    QString name;        // exam or section name as shown, trimmed
};

// The eleven catalogues, in the order the order-entry reset loads them.
enum class Catalogue { Laboratory, Xray, Ultra, Others, PT, CT, RTS, Audio, HS, Nuclear, Neuro };

struct CatalogueInfo {
    Catalogue id;
    const char *procedure;  // "STATION..LaboratoryExams"
    const char *listName;   // "lstListLaboratory"
    const char *prefix;     // "LB", "XR", ... ("" for the other sections)
    bool commonOnly;        // only Common = "Y" rows (the chart's three lists)
};
const QList<CatalogueInfo> &catalogues();
const CatalogueInfo *catalogueByList(const QString &listName);

// Reads a catalogue and builds its lines: active rows ("A" exactly), common
// rows where the list holds only those; rows without a code (or, for the
// laboratory, without a section) are left out. Errors reach the caller.
QList<CatalogueLine> loadCatalogue(db::Connection &conn, const CatalogueInfo &catalogue);

// A catalogue's lines in the order its list shows them (by their text), as
// one reading gave them.
struct CatalogueReading {
    std::shared_ptr<const QList<CatalogueLine>> lines;  // null: not read
    std::uint64_t id = 0;                               // one per reading
};

// The catalogue's lines, kept from the last reading while `now` (the
// connection's change mark, taken before any of this round's readings)
// equals the mark taken before that reading: nothing in the database changed
// since, so reading it again would give the same lines. A connection that
// cannot tell (an unknown mark) reads every time. Errors reach the caller
// and keep nothing.
CatalogueReading readCatalogue(db::Connection &conn, const CatalogueInfo &catalogue,
                               const db::Connection::ChangeMark &now);

} // namespace orders
