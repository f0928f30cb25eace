#pragma once

#include <QDialog>

namespace ui {
class FlexGrid;
}

namespace returns {

// The return requests of an admission sent to the pharmacy, of the return
// window's kind (medicines or supplies); a pending one can be revoked after
// the nurse signs in.
class frmPendingReturnedItems : public QDialog {
    Q_OBJECT
public:
    frmPendingReturnedItems(const QString &admissionId, bool csrMode, QWidget *parent = nullptr);
    void loadPendingRequests();
    void revoke();
    ui::FlexGrid &grid() const { return *m_grid; }

private:
    QString m_idNum;
    QString m_revenue;  // "CC" supplies, "PC" medicines
    ui::FlexGrid *m_grid;
};

} // namespace returns
