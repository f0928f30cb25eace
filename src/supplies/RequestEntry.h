#pragma once

#include "platform/db/Decimal.h"
#include "platform/pricing/PatientPricing.h"
#include "platform/ui/CellTable.h"
#include "rules/SaveGates.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace supplies {

// What differs between the pharmacy's and the supply room's request grid.
struct RequestPolicy {
    bool pharmacy = true;
    QString revenue;        // "PH" / "CS": the request section
    QString location;       // "20" / "21": the stock location of the look-ups
    int cols = 10;
    int flagCol = 7;        // pharmacy: generic flag; supply: none (-1)
    int priceCol = 8;       // the hidden unit price
    int statCol = 9;

    static RequestPolicy forPharmacy();
    static RequestPolicy forSupply();
};

// RequestLine columns common to both grids.
enum RequestColumn { rcNo = 0, rcCode = 1, rcDescription = 2, rcDosage = 3, rcQuantity = 4, rcAmount = 5, rcRemarks = 6 };

// Where the cursor goes after a step; -1: it stays.
struct RequestOutcome {
    bool stopped = false;
    int row = -1;
    int col = -1;
    bool clearBox = false;
    std::optional<QString> boxText;
};

// The stock location the item component knows for a request location: the
// revenue's own stock room when the revenue code names one ("20" and "21"
// are the pharmacy's and the supply room's codes on the request side).
QString stockLocationFor(const RequestPolicy &policy);

// The row as the request's line rows ask about it.
rules::GateLine requestLine(const RequestPolicy &policy, const ui::CellTable &t, int row);
// The request's list as the ward's settings stand (rules::requestGates).
rules::SaveGates requestGatesNow();

// The line-entry engine of the request grids: the steps that run when Enter
// is pressed in the edit box, the row procedures (ExcemptCol, CompleteRow,
// AddRow, RowHasEntry, ClearCurrentLine, Check_Code) and the medicine checks
// of the pharmacy. It works on the grid's cells, so that it runs the same
// over a window's grid and over a table in a test.
class RequestEntry {
public:
    RequestEntry(ui::CellTable &table, RequestPolicy policy, std::function<QString()> admissionId,
                 QWidget *dialogParent = nullptr);

    const RequestPolicy &policy() const { return m_p; }

    // The skipped-column list (entries 0 to 5).
    QList<int> excluded;
    bool ExcemptCol(int col) const { return excluded.contains(col); }
    bool CompleteRow(int row) const;
    bool RowHasEntry(int row) const;
    // Appends a numbered empty line after a complete one (none while the
    // last line is unfinished).
    void AddRow(int row);
    // Numbers column 0 again from 1 (after a deletion).
    void renumber();
    int nextLineNumber() const { return m_nextLine; }
    void resetLines();

    // Enter in the box on (row, col) with the box's text. `current` is the
    // line the entry works on.
    RequestOutcome enter(int row, int col, const QString &text);

    // The column after Enter on (row, col): the next line's code after the
    // last editable column, else the nearest column to the right taking the
    // box.
    RequestOutcome movingOn(int row, int col);

    bool Check_Code(int row, const QString &code) const;
    // Empties the line (or removes it when it is not the last and others
    // remain); the cursor goes to the last line's code.
    RequestOutcome ClearCurrentLine(int row);

    // How the chart's stay pays for the section's items (the company's
    // price, the room's class, a visit's price), by the one rule of every
    // route and of the pick-list.
    pricing::ItemRule itemRule() const;
    static bool HasCompanyAccount(const QString &admissionId);
    static bool HasUnadministeredMeds(const QString &admissionId, const QString &itemCode, int mode);
    // The unadministered-medicines clearance (True: the medicine is refused).
    bool CheckUnadministeredMeds(const QString &itemCode);
    // The formulary rule (True: the entry stops).
    bool pnfRuleStops(const QString &itemCode);
    void ShowHighAlertNotice(const QString &itemCode);

private:
    RequestOutcome codeStep(int row, QString text);
    RequestOutcome dosageStep(int row, const QString &text);
    RequestOutcome quantityStep(int row, const QString &text);
    RequestOutcome statStep(int row, const QString &text);
    RequestOutcome backTo(int row, int col, bool clearBox = true) const;
    void setStatEntry();
    QString statDefault() const;
    // The stock of the line's own item; none for a generic line or no item.
    std::optional<db::Decimal> lineStock(int row) const;
    void writeAmount(int row);

    ui::CellTable &m_t;
    RequestPolicy m_p;
    std::function<QString()> m_admission;
    QWidget *m_parent;
    QString m_stockLocation;
    int m_nextLine = 1;
};

} // namespace supplies
