#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmPendingReturnedItems;
}

namespace ui {
class FlexGrid;
}

namespace returns {

// The patient the opener shows in the window's "Patient Information".
// Every value but IdNum is shown as given, leading blanks included.
struct PendingPatient {
    QString IdNum, HospNo, Room, Station, PName, Doctor, Age, Sex;
};

// The return requests of an admission sent to the pharmacy, medicines and
// supplies alike, whichever return window opens it; a pending one can be
// revoked after the nurse signs in.
class frmPendingReturnedItems : public QDialog {
    Q_OBJECT
public:
    frmPendingReturnedItems(const PendingPatient &patient, QWidget *parent = nullptr);
    // Only the admission known: the patient boxes other than its own stay
    // empty.
    frmPendingReturnedItems(const QString &admissionId, QWidget *parent = nullptr);
    ~frmPendingReturnedItems() override;

    // The list emptied to its headings, then read again (Refresh).
    void refresh();
    void loadPendingRequests();
    void revoke();
    ::ui::FlexGrid &grid() const { return *m_grid; }
    // The text of a patient box by its value's name ("IdNum", "PName", ...).
    QString patientBox(const QString &name) const;

private:
    void formatPendingList();

    std::unique_ptr<Ui::frmPendingReturnedItems> ui;
    QString m_idNum;
    ::ui::FlexGrid *m_grid;
};

} // namespace returns
