#pragma once

#include <QString>
#include <QStringList>

namespace ui {
class FlexGrid;
}

namespace orders {

// One line of the chart's order grid mshflexOrders (columns 1 to 18; column
// 0 is the fixed column). Every writer (the chart's lists, the section
// pick-lists, the request entry grid) adds its lines through appendOrderRow.
struct OrderRow {
    QString dept;          // 1 DEPT: section code
    QString code;          // 2 CODE
    QString description;   // 3 DESCRIPTION
    QString quantity;      // 4 QTY
    QString amount;        // 5 AMOUNT (text; empty when unpriced)
    QString section;       // 6 SECTION: laboratory section
    QString stat;          // 7 STAT "Y"/"N"
    QString remarks;       // 8 REMARKS
    QString listName;      // 9 LIST: the list the line was ticked in
    QString listLine;      // 10 STRING: that list line's text
    QString listIndex;     // 11 INDEX: its index then
    QString specimen;      // 12 SPECIMEN
    QString transplant;    // 13 TRANSPLANT
    QString dialysis;      // 14 DIALYSIS
    QString amPickUp;      // 15 "1"/"0"
    QString portable;      // 16 "1"/"0"/""
    QString reason;        // 17 reason of the procedure
    // 18 (hidden): the supervisor who allowed the line past a section's cash
    // basis as a STAT request, and the approval remark; set by appendOrderRow
    // while a granted STAT bypass is open, empty otherwise.
    QString bypassSupervisor;
    QString bypassRemarks;
    // 19 (hidden): the admission the line was entered for, set by
    // appendOrderRow from the chart's patient; a save sends the line for
    // that admission only.
    QString admissionId;
    // 20 (hidden): what the window's checks stood on when the line was
    // entered: the mark of the processing of the exam today that the nurse
    // chose to repeat, or rules::GateLine::nothingSeen() when none was
    // (rules::GateLine::repeatSeen). The save lets the line through over
    // that processing only. Empty: no window asked.
    QString repeatSeen;

    QStringList cells() const;
    static OrderRow fromGrid(const ui::FlexGrid &grid, int row);
};

// The order grid's columns.
constexpr int kOrderCols = 21;
constexpr int kBypassCol = 18;
constexpr int kAdmissionCol = 19;
constexpr int kRepeatSeenCol = 20;
// The order grid's designed width, in twips; its column widths follow it.
constexpr int kOrderGridTwips = 4155;

// Appends a line to the order grid (into its empty first row when the grid
// holds no order). While a STAT bypass is granted (gIsStatCashBypass) the
// line records the supervisor and remark the bypass left; the caller's
// bypass fields are ignored. The line carries the admission of the chart's
// patient (none while no patient is loaded), whatever the caller set.
// Answers the row written.
int appendOrderRow(ui::FlexGrid &grid, OrderRow row);

// Every order line of the grid, in grid order (none for an empty grid).
QList<OrderRow> orderRows(const ui::FlexGrid &grid);

} // namespace orders
