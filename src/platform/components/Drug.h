#pragma once

#include "platform/components/OutsideComponent.h"
#include "platform/db/Decimal.h"
#include "platform/pricing/PatientPricing.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace components {

// The stock and prices of an item at the location it was searched at. What
// a stay pays for it is pricing::ItemRule's to say.
struct DrugInvent {
    db::Decimal StockOnHand;
    // The in-patient and the out-patient price of the item master.
    db::Decimal SellingPriceIn;
    db::Decimal SellingPriceOut;
    db::Decimal averagecost;
};

struct DrugGeneric {
    QString GenericCode;
    QString GenericName;
    QString ClassificationName;
};

struct DrugClassification {
    QString ClassificationCode;
    QString Classification;
};

// One medicine or supply as the item component finds it.
struct DrugItem {
    QString DrugCode;
    QString DrugName;
    QString Description;
    // True for an item no longer issued.
    bool Status = false;
    QString LocationID;
    DrugInvent Invent;
    DrugGeneric Generic;
    // The generic name of the item itself, and its class.
    QString GenericName;
    DrugClassification Classification;
};

// One movement of an item on a patient's stock card. An issue has a
// positive quantity and amount; a reversal (TransType "D") negative ones.
struct StockCardEntry {
    QString HospitalNumber;
    QString AdmissionId;
    QString ItemId;
    QDateTime TransDate;
    QString RefNum;            // the charge slip or credit memo
    db::Decimal Quantity;
    db::Decimal Amount;
    QString UserId;
    QString DosageId;
    QString LocationId;
    QString RoomId;
    QString Revenue;           // "PH" or "CS"
    QString TransType;         // "D" for a reversal, else empty
    QString PatientType = QStringLiteral("I");
    QString Description;       // for the log book; the item's name when empty
    QString PackageId;
    QString CreditMemoNum;
    QString StationId;
    QString ARCode;
    // The location's stock moves with the card; false: the save moves all
    // its lines' stock together, in one fixed order (charges::moveStock).
    bool MovesStock = true;
};

// The item component ("prjHolvex.clsDrug"): finds medicines and supplies
// with their stock and prices, and writes the patients' stock cards. It
// keeps the item of its last successful search, which the old windows read
// through its members; new code takes the item SearchDrug answers.
class Drug : public OutsideComponent {
public:
    static constexpr const char *progId = "prjHolvex.clsDrug";

    // The item of that code at the stock location, with the item master's
    // prices. Not found: no value, and the last item stays. Database errors
    // reach the caller.
    virtual std::optional<DrugItem> SearchDrug(const QString &itemCode, const QString &locationId) = 0;
    // Generic.Search: whether the code is a generic; the last item's Generic
    // then holds it.
    virtual bool SearchGeneric(const QString &genericCode) = 0;
    // The stock on hand of an item at a location (0 when none is kept).
    virtual db::Decimal OnHand(const QString &locationId, const QString &itemCode) = 0;
    // The quantity of the item issued to the admission, reversals netted;
    // 0 when none and for a blank code.
    virtual db::Decimal QuantityIssued(const QString &admissionId, const QString &itemCode) = 0;

    // Appends one movement to the patient's stock card, with the log-book
    // and daily-bill rows of the charge, and moves the location's stock.
    // Runs on the connection given and so joins its transaction: a posting
    // hands its own connection, whichever desktop's it is. Answers the
    // stock-card row's sequence number.
    virtual qint64 AppendStockCard(db::Connection &conn, const StockCardEntry &entry) = 0;
    // The same on the component's connection (the windows' shared one).
    virtual qint64 AppendStockCard(const StockCardEntry &entry) = 0;

    // The last item found.
    const DrugItem &item() const { return m_item; }
    const QString &DrugCode() const { return m_item.DrugCode; }
    const QString &DrugName() const { return m_item.DrugName; }
    const QString &Description() const { return m_item.Description; }
    bool Status() const { return m_item.Status; }
    const DrugInvent &Invent() const { return m_item.Invent; }
    const DrugGeneric &Generic() const { return m_item.Generic; }
    const QString &GenericName() const { return m_item.GenericName; }
    const DrugClassification &Classification() const { return m_item.Classification; }

protected:
    DrugItem m_item;
};

// The pick-lists of items ("prjZarnel.clsListDrugs") and of generics
// ("prjMoskin.clsListGeneric"): show the list filtered by the text and
// answer the picked code, "" when nothing was picked. The list is shown for
// one stay: the item list's prices are what the stay's rule gives, the
// price the line picked from it takes. An empty location lists every
// location's stock.
class DrugList : public OutsideComponent {
public:
    virtual QString ShowList(const QString &searchText, bool showAll, const QString &locationId,
                             const pricing::ItemRule &stay) = 0;
};

} // namespace components
