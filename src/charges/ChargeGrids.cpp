/*
 * Lays out the entry grid for new charges, and fills, colours and reads back the list of charges
 * already posted. loadPostedCharges binds the query result, writes the charge date into column 7
 * and leaves the list enabled only when it has lines; postedChargeAt relies on that enabled state
 * before it turns a row into text. Both grids keep their headings in row 0, and column widths are
 * in twips.
 */
#include "charges/ChargeGrids.h"

#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

#include <algorithm>

namespace charges {

void layOutEntryGrid(ui::FlexGrid &grid, const QString &firstNumber)
{
    grid.clearGrid();
    grid.setRows(2);
    grid.setCols(kChargeColumns);
    for (int c = 0; c < kChargeColumns; ++c)
        grid.setTextMatrix(1, c, QString());
    grid.setFormatString(QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "
                                        "||||||||||||<Dosage ID"));
    grid.setTextMatrix(1, 0, firstNumber);
    grid.setColWidthTwips(4, 1000);
    // Column 3 is read here before it is set to 4000 below, so its earlier width sizes columns 0
    // to 2: 3000 twips gives 1050 for column 0 and 1800 for columns 1 and 2.
    const int col0 = grid.colWidthTwips(3) / 3 + 50;
    grid.setColWidthTwips(0, col0);
    grid.setColWidthTwips(1, 2 * col0 - 300);
    grid.setColWidthTwips(2, 2 * col0 - 300);
    grid.setColWidthTwips(3, 4000);
    // Zero width hides the price and the amount but keeps the columns in place, so the column
    // numbers still hold.
    grid.setColWidthTwips(5, gIsShowAmount ? 1000 : 0);
    grid.setColWidthTwips(6, gIsShowAmount ? 1000 : 0);
    for (int c = 7; c <= 10; ++c)
        grid.setColWidthTwips(c, 1);
    for (int c = 11; c <= 18; ++c)
        grid.setColWidthTwips(c, 0);
    if (gParameters.ShowDosagePostMedicines()) {
        grid.setColWidthTwips(18, 1000);
        // The description gives up the 1000 twips that the dosage column takes.
        grid.setColWidthTwips(3, 3000);
    }
}

bool loadPostedCharges(ui::FlexGrid &list, const QString &hospitalNumber, const QString &admissionId,
                       QList<QDateTime> &times)
{
    list.clearGrid();
    list.setRows(2);
    list.setCols(8);
    // The item's name gives way to the quantities and amounts.
    list.setFreeTextColumn(QStringLiteral("Item Description"));
    times.clear();
    db::Recordset rs;
    // A blank admission runs no query and ends as an empty list does, without an error box.
    bool loaded = !admissionId.trimmed().isEmpty();
    if (loaded) {
        try {
            rs = shell::connection().callProcedure(QStringLiteral("STATION..List_All_NWXCharges"),
                                                   {hospitalNumber, admissionId, gStationCode});
        } catch (const db::DbError &e) {
            ShowErrorMessage(e);
            loaded = false;
        }
    }
    const bool any = loaded && !rs.isEmpty();
    if (!any) {
        list.resetToOneEmptyRow();
        list.setEnabled(false);
    } else {
        list.bindRecordset(rs);
        for (int r = 0; r < rs.recordCount(); ++r) {
            rs.setPosition(r);
            const QDateTime when = rs.dateTime(6);
            times << when;
            // Record r sits in grid row r + 1, below the headings, while times keeps it at index
            // r.
            list.setTextMatrix(r + 1, 7, text::usDateTime(when));
        }
        list.setEnabled(true);
    }
    list.setFormatString(QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #"));
    // The list's designed width until it is laid out wider.
    const int w = std::max(list.viewport()->width() * 15, 9600);
    // Widths scale from the viewport at 15 twips a pixel; at the floor of 9600, c1 is 640 and
    // column 3 gets int(4800.5) = 4800.
    const int c1 = w / 15;
    list.setColWidthTwips(0, 1);
    list.setColWidthTwips(1, c1);
    list.setColWidthTwips(2, w / 13);
    list.setColWidthTwips(3, int(c1 * 7.5 + 0.5));
    list.setColWidthTwips(4, w / 20);
    list.setColWidthTwips(5, gIsShowAmount ? 2 * c1 + 60 : 0);
    list.setColWidthTwips(6, 2 * c1 + 160);
    list.setColWidthTwips(7, 2000);
    for (int c = 8; c < list.cols(); ++c)
        list.setColWidthTwips(c, 0);
    return any;
}

void colourNegativeCharges(ui::FlexGrid &list)
{
    const QColor red(255, 0, 0);
    for (int r = 1; r < list.rows(); ++r) {
        // The sign is read from the quantity's text, so -2 is coloured while 2 or an empty cell is
        // not.
        if (!list.textMatrix(r, 4).startsWith(QLatin1Char('-')))
            continue;
        for (int c = 0; c < list.cols(); ++c)
            list.setCellForeColor(r, c, red);
    }
}

std::optional<PostedCharge> postedChargeAt(const ui::FlexGrid &list, int row)
{
    if (!list.isEnabled() || row < 1 || row >= list.rows())
        return std::nullopt;
    PostedCharge p;
    p.dept = list.textMatrix(row, 1);
    p.code = list.textMatrix(row, 2);
    p.description = list.textMatrix(row, 3);
    p.quantity = list.textMatrix(row, 4);
    p.amount = list.textMatrix(row, 5);
    p.slip = list.textMatrix(row, 6);
    p.chargedAt = list.textMatrix(row, 7);
    p.mark = list.textMatrix(row, 8);
    p.location = list.textMatrix(row, 9);
    p.package = list.textMatrix(row, 10);
    // Column 11 is read only when the list has it; hasDosage tells a missing column from an empty
    // dosage.
    p.hasDosage = list.cols() > 11;
    p.dosage = p.hasDosage ? list.textMatrix(row, 11) : QString();
    return p;
}

} // namespace charges
