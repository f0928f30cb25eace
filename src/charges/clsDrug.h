#pragma once

#include "platform/components/Drug.h"

#include <vector>

// The item component and the two pick-lists over the demo hospital's item
// master (INVENTORY..tbInvMaster), stock (tbInvStock), room-class prices and
// generics.
namespace charges {

class clsDrug : public components::Drug {
public:
    std::optional<components::DrugItem> SearchDrug(const QString &itemCode, const QString &locationId) override;
    bool SearchGeneric(const QString &genericCode) override;
    db::Decimal OnHand(const QString &locationId, const QString &itemCode) override;
    db::Decimal QuantityIssued(const QString &admissionId, const QString &itemCode) override;
    qint64 AppendStockCard(db::Connection &conn, const components::StockCardEntry &entry) override;
    qint64 AppendStockCard(const components::StockCardEntry &entry) override;

private:
    db::Connection &conn() const;
};

// What one line of a save takes of an item's stock at a location (a
// negative quantity gives it back).
struct StockMove {
    QString location;
    QString item;
    db::Decimal quantity;
    int row = -1;  // the line's grid row, named by a refusal
};
// Writes a save's stock rows, on its connection and in its transaction, in
// one fixed order (location, item), so that two saves never wait on each
// other's rows in turn. With the stock checked (AllowZeroOnHand) an issue
// is taken only where enough is on hand; otherwise rules::SaveRefused with
// the window's stock words, and the save's transaction writes nothing.
void moveStock(db::Connection &conn, std::vector<StockMove> moves, bool checkStock);

// "prjZarnel.clsListDrugs": the items whose code or name begins with the
// text, with their stock at the location and their price for the stay.
class clsListDrugs : public components::DrugList {
public:
    QString ShowList(const QString &searchText, bool showAll, const QString &locationId,
                     const pricing::ItemRule &stay) override;
};

// "prjMoskin.clsListGeneric": the generics whose name begins with the text.
class clsListGeneric : public components::DrugList {
public:
    QString ShowList(const QString &searchText, bool showAll, const QString &locationId,
                     const pricing::ItemRule &stay) override;
};

// The component created at start-up (gDrug) as the item component; throws
// db::DbError when it is not one.
components::Drug &drug();
// The item pick-list of start-up (gDrugList).
components::DrugList &drugList();

// Registers the three components under their ProgIDs.
void registerItemComponents();

} // namespace charges
