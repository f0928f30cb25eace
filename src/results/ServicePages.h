#pragma once

#include <QWidget>
#include <memory>

class frmFinal;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class RehabPage;
class NuclearPage;
class PulmoPage;
class NeuroPage;
}
namespace ui {
class FlexGrid;
}

// The result pages of the smaller sections (tabs 5 to 8 of the chart's View
// Results tab), which the chart keeps hidden: each lists the admission's
// results from the section's procedure and shows the chosen one.
namespace results {

// Rehabilitation medicine: result, initial evaluation and endorsement.
class RehabPage : public QWidget {
    Q_OBJECT
public:
    explicit RehabPage(frmFinal &chart, QWidget *parent = nullptr);
    ~RehabPage() override;
    // Get_PTResults; errors in the common error box.
    void load();
    void rowClicked();
    ::ui::FlexGrid *grid() const;
    QPlainTextEdit *box(int index) const;

private:
    std::unique_ptr<Ui::RehabPage> ui;
    frmFinal &m_chart;
};

// Nuclear medicine: transaction data and interpretation.
class NuclearPage : public QWidget {
    Q_OBJECT
public:
    explicit NuclearPage(frmFinal &chart, QWidget *parent = nullptr);
    ~NuclearPage() override;
    // Get_NuclearResults; errors in the common error box.
    void load();
    void rowClicked();
    ::ui::FlexGrid *grid() const;
    QLabel *label(int index) const;
    QPlainTextEdit *interpretation() const;

private:
    std::unique_ptr<Ui::NuclearPage> ui;
    frmFinal &m_chart;
};

// The pulmonary unit: transaction data and the whole interpretation.
class PulmoPage : public QWidget {
    Q_OBJECT
public:
    explicit PulmoPage(frmFinal &chart, QWidget *parent = nullptr);
    ~PulmoPage() override;
    // GetPulmoResults; errors in the common error box.
    void load();
    void rowClicked();
    ::ui::FlexGrid *grid() const;
    QLabel *label(int index) const;
    QPlainTextEdit *interpretation() const;

private:
    std::unique_ptr<Ui::PulmoPage> ui;
    frmFinal &m_chart;
};

// Neurology: the examinations and their printed results (EEG, or EMG/NCV
// with its two data subreports).
class NeuroPage : public QWidget {
    Q_OBJECT
public:
    explicit NeuroPage(frmFinal &chart, QWidget *parent = nullptr);
    ~NeuroPage() override;
    // GetNeuroResults; errors in the common error box.
    void load();
    // View: the chosen row's report.
    void print();
    ::ui::FlexGrid *grid() const;
    QPushButton *button(int index) const;

private:
    std::unique_ptr<Ui::NeuroPage> ui;
    frmFinal &m_chart;
};

} // namespace results
