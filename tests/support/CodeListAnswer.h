#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "rules/frmCodeSearchList.h"

#include <QDialog>
#include <QStringList>

namespace testsupport {

// Answers the next code-search or item pick-list: the codes it lists go to
// `listed` (when given), then data row `row` is picked (0 leaves the list
// without a pick).
inline void pickFromCodeList(ui::ModalResponder &dialogs, int row, QStringList *listed = nullptr)
{
    dialogs.queue([row, listed](QDialog &d) {
        auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdListing"));
        if (listed && grid) {
            for (int r = 1; r < grid->rows(); ++r)
                *listed << grid->textMatrix(r, 1);
        }
        if (row == 0)
            return int(QDialog::Rejected);
        dynamic_cast<frmCodeSearchList &>(d).pickRow(row);
        return int(QDialog::Accepted);
    });
}

// Answers the next pick-list by picking the row that lists `code`, wherever
// the list sorts it; a list without it is left without a pick. The text of
// the picked row's column headed "Price" goes to `price` (when given).
inline void pickCodeFromCodeList(ui::ModalResponder &dialogs, const QString &code, QString *price = nullptr)
{
    dialogs.queue([code, price](QDialog &d) {
        auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdListing"));
        for (int r = 1; grid && r < grid->rows(); ++r) {
            if (grid->textMatrix(r, 1).trimmed() == code) {
                for (int c = 0; price && c < grid->cols(); ++c) {
                    if (grid->textMatrix(0, c).trimmed() == QLatin1String("Price"))
                        *price = grid->textMatrix(r, c).trimmed();
                }
                dynamic_cast<frmCodeSearchList &>(d).pickRow(r);
                return int(QDialog::Accepted);
            }
        }
        return int(QDialog::Rejected);
    });
}

} // namespace testsupport
