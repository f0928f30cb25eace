#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class frmPharmacyRequest;
}
class frmFinal;

namespace supplies {

// The pharmacy and supplies menu: one small window for both revenues
// ("PH" pharmacy, anything else supplies), from which the nurse enters a
// request, posts returned items, reprints request forms or leaves. The
// pharmacy's request gates (account closed, department cleared, final
// discharge order, cash basis with the STAT bypass) are the menu's own; the
// supplies entry is the chart's central-supply launcher.
class frmPharmacyRequest : public QDialog {
    Q_OBJECT
public:
    explicit frmPharmacyRequest(frmFinal &chart, QWidget *parent = nullptr);
    ~frmPharmacyRequest() override;

    void SetRevenue(const QString &revenue);
    void cmdRequest_Click(int index);
    // The returns button's state, recomputed each time the menu is active.
    void activate();

    // Opens the pharmacy request window (tests replace it).
    static inline std::function<void(frmFinal &chart)> openPharmacyEntry;

protected:
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void load();
    void pharmacyEntry();

    std::unique_ptr<Ui::frmPharmacyRequest> ui;
    frmFinal &m_chart;
    QString m_revenue;
};

} // namespace supplies
