#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmLabResultViewer;
}
namespace db {
class Connection;
}

namespace results {

class Labresultviewer;

// The laboratory result viewer's window: one request's (or one charge
// slip's) results under the patient's header, printed with the viewer's own
// template when the user may print results.
class frmLabResultViewer : public QDialog {
    Q_OBJECT
public:
    frmLabResultViewer(const Labresultviewer &viewer, const db::Recordset &results, QWidget *parent = nullptr);
    ~frmLabResultViewer() override;

    // The results of a request, or of a charge slip when the request number
    // is empty, in the laboratory's order.
    static db::Recordset loadResults(db::Connection &conn, const QString &requestNum, const QString &chargeSlip);

    bool printed() const { return m_printed; }

private:
    void print();

    std::unique_ptr<Ui::frmLabResultViewer> ui;
    const Labresultviewer &m_viewer;
    bool m_printed = false;
};

} // namespace results
