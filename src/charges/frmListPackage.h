#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmListPackage;
}
namespace ui {
class CellTable;
}

// "NWX STATION PACKAGES": the packages and the items of the one clicked;
// the nurse may leave items out (unless the ward forbids it) and Accept
// copies the chosen items into the charge grid, each row carrying its
// package code. Items short of stock or without a quantity are not used.
class frmListPackage : public QDialog {
    Q_OBJECT
public:
    explicit frmListPackage(ui::CellTable &sourceGrid, QWidget *parent = nullptr);
    ~frmListPackage() override;

    // GetDrugOnHand: the stock of an item at a location, rounded.
    static qint64 GetDrugOnHand(const QString &locationId, const QString &itemCode);

public slots:
    void packageClicked(int row);
    void itemClicked(int row);
    void accept() override;

private:
    void LoadPackageItems(const QString &code);
    // The stock check of an item row; answers whether it is short.
    bool isShort(int row, bool tell);
    void markRow(int row);
    std::unique_ptr<Ui::frmListPackage> ui;
    ui::CellTable &m_source;
};
