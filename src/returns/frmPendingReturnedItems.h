#pragma once

#include <QDialog>

namespace ui {
class FlexGrid;
}

namespace returns {

// The return requests of an admission sent to the pharmacy; a pending one
// can be revoked after the nurse signs in.
class frmPendingReturnedItems : public QDialog {
    Q_OBJECT
public:
    explicit frmPendingReturnedItems(const QString &admissionId, QWidget *parent = nullptr);
    void loadPendingRequests();
    void revoke();
    ui::FlexGrid &grid() const { return *m_grid; }

private:
    QString m_idNum;
    ui::FlexGrid *m_grid;
};

} // namespace returns
