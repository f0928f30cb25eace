#pragma once

#include "platform/components/OutsideComponent.h"
#include "platform/db/Decimal.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

// The code search ("Varnel.clsCodeSearch"): finds a row of one of the
// hospital's catalogues by its code, or lets the nurse pick it from a list
// filtered by the text typed, and keeps the row found in the record of that
// kind for the caller to read at once.
class clsCodeSearch : public components::OutsideComponent {
public:
    static constexpr const char *progId = "Varnel.clsCodeSearch";

    // The listing kinds the windows ask for.
    enum Kind {
        Doctors = 1,
        Diets = 6,
        CTExams = 14,
        Dosages = 16,
        HSExams = 17,
        LabExams = 18,
        NuclearExams = 20,
        OtherRevenue = 21,
        PTExams = 23,
        RTSExams = 25,
        UltrasoundExams = 27,
        XrayExams = 29,
    };

    // The doctor found (kind 1).
    struct clsDoctorRecord {
        QString ResultCode;
        QString Lastname;
        QString FirstName;
        QString MiddleName;
    };

    // A row of any other kind: its code, its fields by name (the name
    // member of the kind, e.g. "OtherRevenue", "LabExam", "Frequency") and,
    // for priced catalogues, RateA to RateH.
    struct clsListingRecord {
        QString ResultCode;
        QHash<QString, QString> fields;  // by lower-cased name
        QString field(const QString &name) const { return fields.value(name.toLower()); }
        // The price of the class letter "A" to "H"; 0 for any other letter.
        db::Decimal Rate(const QString &classLetter) const;
    };

    // What SearchListing of one kind searches. Both queries answer rows
    // whose first column is the code; the pick-list shows every column.
    struct Listing {
        QString caption;
        // The rows whose code is exactly the text (trimmed, not empty).
        std::function<db::Recordset(db::Connection &, const QString &text, const clsCodeSearch &)> byCode;
        // The rows the text matches (an empty text lists them all).
        std::function<db::Recordset(db::Connection &, const QString &text, const clsCodeSearch &)> matching;
    };

    // Adds (or replaces) the listing of a kind. Doctors are listed from the
    // start; the subsystems that use the other kinds register them.
    static void registerListing(int kind, Listing listing);
    static bool hasListing(int kind);

    // True when a row of the kind was found by its code or picked by the
    // nurse; its record then holds it. False when nothing matched or the
    // nurse left the list, and for a kind nobody has registered. Database
    // errors reach the caller.
    bool SearchListing(const QString &searchText, int listingKind);
    // True when the last SearchListing answered false because no row
    // matched the text (rather than because the nurse left the list).
    bool foundNothing() const { return m_foundNothing; }

    clsDoctorRecord DoctorRecord;
    // The record of a kind other than doctors (empty until a row is found).
    const clsListingRecord &Record(int kind) const;

    // Restricts the services listing (kind 21) to one department.
    QString OtherSectionID;
    // Set at start-up.
    QString MTS_Server;
    bool SearchMode = false;
    QString CompanyName;

    void setProperty(const QString &name, const QVariant &value) override;

    // The pattern, for LIKE ... ESCAPE '\', of the texts that begin with
    // the given text; its %, _, [ and \ stand for themselves.
    static QString likePrefix(const QString &text);

private:
    void take(int kind, const db::Recordset &row);

    QHash<int, clsListingRecord> m_records;
    bool m_foundNothing = false;
};

namespace rules {

// Registers the components of this subsystem (the code search) under their
// ProgIDs; start-up calls it before the components are created.
void registerComponents();

// SearchListing for the windows that have no refusal of their own for a
// text that finds nothing: the nurse is told "No record found." once, so
// that a look-up never ends without a word. Leaving the list says nothing.
bool searchTellingNothingFound(clsCodeSearch &search, const QString &searchText, int listingKind);

} // namespace rules
