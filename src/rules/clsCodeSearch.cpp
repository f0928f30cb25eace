/*
 * Looks up catalogue rows by typed text, first as an exact code and then through a pick-list of
 * partial matches, and keeps the row found. One table shared by all search objects maps each kind
 * to its caption and two queries; it starts with the doctors and five exam catalogues, and
 * registerListing adds to it. SearchListing runs the queries of a kind on the object's connection
 * and passes the row to take, which fills DoctorRecord or the kind's entry in m_records. A search
 * that answers false leaves the earlier record in place, so the caller must go by the answer
 * before reading it.
 */
#include "rules/clsCodeSearch.h"

#include "platform/components/Registry.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/frmCodeSearchList.h"

#include <QApplication>

namespace {

db::Recordset doctorsByCode(db::Connection &conn, const QString &text, const clsCodeSearch &)
{
    return conn.open(QStringLiteral("SELECT DoctorID AS Code, Lastname, Firstname, Middlename, Specialization "
                                    "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ? AND Status = 'A'"),
                     {text});
}

db::Recordset doctorsMatching(db::Connection &conn, const QString &text, const clsCodeSearch &)
{
    // The typed text begins the doctor's code, last name or first name.
    const QString pattern = clsCodeSearch::likePrefix(text);
    return conn.open(QStringLiteral("SELECT DoctorID AS Code, Lastname, Firstname, Middlename, Specialization "
                                    "FROM BUILD_FILE..tbCoDoctor "
                                    "WHERE Status = 'A' AND (DoctorID LIKE ? ESCAPE '\\' "
                                    "OR Lastname LIKE ? ESCAPE '\\' OR Firstname LIKE ? ESCAPE '\\') "
                                    "ORDER BY Lastname, Firstname, DoctorID"),
                     {pattern, pattern, pattern});
}

// An exam catalogue of a service section: the code, the name under the
// kind's name member and the eight class rates of its active exams.
clsCodeSearch::Listing examFamily(const QString &caption, const QString &table, const QString &codeColumn,
                                  const QString &nameColumn, const QString &nameMember)
{
    // Table and column names are put into the text because a ? can stand only for a value, so they
    // must come from code and not from typed text. A null Status counts as active here, while the
    // doctors' queries drop such a row. The trailing space lets both queries append their AND.
    const QString select = QStringLiteral("SELECT %1 AS Code, %2 AS %3, RateA, RateB, RateC, RateD, RateE, RateF, "
                                          "RateG, RateH FROM %4 WHERE ISNULL(Status, 'A') = 'A' ")
                               .arg(codeColumn, nameColumn, nameMember, table);
    clsCodeSearch::Listing listing;
    listing.caption = caption;
    // The queries capture their strings by value, since the listing outlives this call.
    listing.byCode = [select, codeColumn](db::Connection &conn, const QString &text, const clsCodeSearch &) {
        return conn.open(select + QStringLiteral("AND %1 = ?").arg(codeColumn), {text});
    };
    listing.matching = [select, codeColumn, nameColumn](db::Connection &conn, const QString &text,
                                                        const clsCodeSearch &) {
        const QString pattern = clsCodeSearch::likePrefix(text);
        // Both %2 marks are filled from the one argument, so the name is searched and also sorted
        // on, with the code deciding between equal names.
        return conn.open(select
                             + QStringLiteral("AND (%1 LIKE ? ESCAPE '\\' OR %2 LIKE ? ESCAPE '\\') ORDER BY %2, %1")
                                   .arg(codeColumn, nameColumn),
                         {pattern, pattern});
    };
    return listing;
}

QHash<int, clsCodeSearch::Listing> &listings()
{
    // Built on first use, so a listing can be registered at any time, and returned by reference so
    // that registerListing changes this same table.
    static QHash<int, clsCodeSearch::Listing> all = [] {
        QHash<int, clsCodeSearch::Listing> h;
        h.insert(clsCodeSearch::Doctors, {QStringLiteral("List of Doctors"), doctorsByCode, doctorsMatching});
        // The exam families of the sections that only the clinical
        // assessment searches; the laboratory, x-ray and ultrasound listings
        // come with the order entry, the services with the charge entry.
        h.insert(clsCodeSearch::CTExams,
                 examFamily(QStringLiteral("List of CT Scan Exams"), QStringLiteral("BUILD_FILE..tbCoCTExam"),
                            QStringLiteral("CtExamID"), QStringLiteral("CtExam"), QStringLiteral("CTExam")));
        h.insert(clsCodeSearch::HSExams,
                 examFamily(QStringLiteral("List of Heart Station Exams"), QStringLiteral("BUILD_FILE..tbCoHSExam"),
                            QStringLiteral("HSExamID"), QStringLiteral("HSExam"), QStringLiteral("HSExam")));
        // The last argument, not the column, names the field in the record: a nuclear exam's name
        // is read as field("NuclearExam"), though its column is NucExam.
        h.insert(clsCodeSearch::NuclearExams,
                 examFamily(QStringLiteral("List of Nuclear Medicine Exams"), QStringLiteral("BUILD_FILE..tbCoNucExam"),
                            QStringLiteral("NucExamID"), QStringLiteral("NucExam"), QStringLiteral("NuclearExam")));
        h.insert(clsCodeSearch::PTExams,
                 examFamily(QStringLiteral("List of PT Exams"), QStringLiteral("BUILD_FILE..tbCoPTExam"),
                            QStringLiteral("PTExamID"), QStringLiteral("PTExam"), QStringLiteral("PTExam")));
        h.insert(clsCodeSearch::RTSExams,
                 examFamily(QStringLiteral("List of PA Exams"), QStringLiteral("BUILD_FILE..tbCoRTSExam"),
                            QStringLiteral("RTSExamID"), QStringLiteral("RTSExam"), QStringLiteral("RTSExam")));
        return h;
    }();
    return all;
}

} // namespace

db::Decimal clsCodeSearch::clsListingRecord::Rate(const QString &classLetter) const
{
    const QString letter = classLetter.trimmed().toUpper();
    // The length is tested as well because the comparisons alone would let "AB" through, which
    // sorts between "A" and "H". For example, " b " becomes "B" and reads RateB.
    if (letter.size() != 1 || letter < QLatin1String("A") || letter > QLatin1String("H"))
        return db::Decimal();
    return db::Recordset::valueToDecimal(field(QStringLiteral("Rate") + letter));
}

void clsCodeSearch::registerListing(int kind, Listing listing)
{
    // A listing that replaces the doctors' must still answer the Lastname, Firstname and
    // Middlename columns, which take reads by name.
    listings().insert(kind, std::move(listing));
}

bool clsCodeSearch::hasListing(int kind)
{
    return listings().contains(kind);
}

QString clsCodeSearch::likePrefix(const QString &text)
{
    QString escaped = text;
    // The backslash is escaped first; done later, it would double the backslashes added for the
    // other signs. For example, 50% becomes 50\% and, with the closing wildcard, 50\%%. An empty
    // text gives a bare %.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"))
        .replace(QLatin1Char('['), QStringLiteral("\\["));
    return escaped + QLatin1Char('%');
}

bool clsCodeSearch::SearchListing(const QString &searchText, int listingKind)
{
    // Cleared before any return, so that foundNothing() cannot report an earlier search.
    m_foundNothing = false;
    const auto it = listings().constFind(listingKind);
    if (it == listings().constEnd())
        return false;
    db::Connection *conn = connection();
    if (!conn)
        throw db::DbError(QStringLiteral("The code search has no connection."));
    const QString text = searchText.trimmed();
    if (!text.isEmpty()) {
        // An exact code wins without showing the list: typing 12 takes code 12 even when 120
        // exists too. An empty text skips this step and goes straight to the list.
        const db::Recordset exact = it->byCode(*conn, text, *this);
        if (!exact.isEmpty()) {
            take(listingKind, exact);
            return true;
        }
    }
    db::Recordset rows = it->matching(*conn, text, *this);
    if (rows.isEmpty()) {
        m_foundNothing = true;
        return false;
    }
    // Even a single match goes through the list, so a partial text does not choose a row by
    // itself.
    frmCodeSearchList list(it->caption, rows, QApplication::activeWindow());
    // Leaving the list, or accepting it with no row picked, answers false with m_foundNothing
    // still false.
    if (ui::execModal(list) != QDialog::Accepted || list.pickedRecord() < 0)
        return false;
    // take reads the current row, so the recordset is moved to the picked one first.
    rows.setPosition(list.pickedRecord());
    take(listingKind, rows);
    return true;
}

const clsCodeSearch::clsListingRecord &clsCodeSearch::Record(int kind) const
{
    // A static empty record gives the returned reference something lasting to point to when the
    // kind has no row yet. A reference to a found record should not be kept across another search,
    // which may replace or move it.
    static const clsListingRecord none;
    const auto it = m_records.constFind(kind);
    return it == m_records.constEnd() ? none : it.value();
}

void clsCodeSearch::take(int kind, const db::Recordset &row)
{
    // Doctors return early and never enter m_records, so Record(Doctors) stays empty. The code is
    // read by position, as a listing's first column is its code whatever its name.
    if (kind == Doctors) {
        DoctorRecord.ResultCode = row.text(0);
        DoctorRecord.Lastname = row.text(QStringLiteral("Lastname"));
        DoctorRecord.FirstName = row.text(QStringLiteral("Firstname"));
        DoctorRecord.MiddleName = row.text(QStringLiteral("Middlename"));
        return;
    }
    // Starting from a new record keeps fields of an earlier row from lingering. The keys are
    // lower-cased to match field(), so of two columns differing only in case the later one stays.
    clsListingRecord record;
    record.ResultCode = row.text(0);
    const QStringList names = row.columnNames();
    for (int c = 0; c < names.size(); ++c)
        record.fields.insert(names.at(c).toLower(), row.text(c));
    m_records.insert(kind, record);
}

void clsCodeSearch::setProperty(const QString &name, const QVariant &value)
{
    // The base class receives every property, including those with no member here. The known ones
    // are also copied to their members, whatever the case of the name given.
    components::OutsideComponent::setProperty(name, value);
    if (name.compare(QLatin1String("MTS_Server"), Qt::CaseInsensitive) == 0)
        MTS_Server = value.toString();
    else if (name.compare(QLatin1String("SearchMode"), Qt::CaseInsensitive) == 0)
        SearchMode = value.toBool();
    else if (name.compare(QLatin1String("CompanyName"), Qt::CaseInsensitive) == 0)
        CompanyName = value.toString();
    else if (name.compare(QLatin1String("OtherSectionID"), Qt::CaseInsensitive) == 0)
        OtherSectionID = value.toString();
}

namespace rules {

void registerComponents()
{
    components::Registry::instance().registerClass<clsCodeSearch>(QString::fromLatin1(clsCodeSearch::progId));
}

bool searchTellingNothingFound(clsCodeSearch &search, const QString &searchText, int listingKind)
{
    if (search.SearchListing(searchText, listingKind))
        return true;
    // Read only after the search, which sets it anew each time.
    if (search.foundNothing())
        ui::msgBox(QStringLiteral("No record found."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Notification"));
    return false;
}

} // namespace rules
