#include "LayoutCheck.h"

#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QRect kWorkArea(0, 0, 1366, 768);

// A small window with one control laid where a window's drawn geometry
// would put it.
struct Case {
    const char *name;
    std::function<void(QDialog &)> build;
    // A part of a fault the check reports; empty when it finds none.
    const char *reported;
    // What happens once the window is shown, if anything.
    std::function<void(QDialog &)> afterShowing = {};
};

ui::FlexGrid *grid(QDialog &w, bool fit)
{
    auto *g = new ui::FlexGrid(&w);
    g->setObjectName(QStringLiteral("mshflexList"));
    g->setColumnsFitContents(fit);
    g->setGeometry(10, 10, 500, 200);
    g->setCols(3);
    g->setTextMatrix(0, 1, QStringLiteral("Item Code"));
    g->setTextMatrix(0, 2, QStringLiteral("Description"));
    g->setTextMatrix(1, 1, QStringLiteral("GAUZE-4X4-STERILE"));
    g->setTextMatrix(1, 2, QStringLiteral("GAUZE PAD"));
    g->setColumnWidth(1, 40);
    return g;
}

const Case kCases[] = {
    {"a grid column narrower than its cell", [](QDialog &w) { grid(w, false); },
     R"(mshflexList: cell "GAUZE-4X4-STERILE" of column 1 ("Item Code") cut)"},
    {"the same grid fitting its columns", [](QDialog &w) { grid(w, true); }, ""},
    {"columns past the grid's width with no scroll bar",
     [](QDialog &w) {
         ui::FlexGrid *g = grid(w, true);
         g->resize(120, 200);
         g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
     },
     "past the grid's width with no scroll bar"},
    {"the same grid scrolling", [](QDialog &w) { grid(w, true)->resize(120, 200); }, ""},
    {"a label narrower than its text",
     [](QDialog &w) {
         auto *l = new QLabel(QStringLiteral("Total Professional Fee :"), &w);
         l->setObjectName(QStringLiteral("Label12_1"));
         l->setGeometry(10, 10, 60, 20);
     },
     R"(Label12_1: label "Total Professional Fee :" cut)"},
    {"a label cut by its frame",
     [](QDialog &w) {
         auto *frame = new QGroupBox(&w);
         frame->setGeometry(10, 10, 80, 60);
         auto *l = new QLabel(QStringLiteral("LEGEND: checked"), frame);
         l->setObjectName(QStringLiteral("lblLegend"));
         l->setGeometry(40, 20, 200, 20);
     },
     R"(lblLegend: label "LEGEND: checked" cut)"},
    {"a button narrower than its caption",
     [](QDialog &w) {
         auto *b = new QPushButton(QStringLiteral("Discharge Instructions and Medications Sheet/Home Care Plan"), &w);
         b->setObjectName(QStringLiteral("btnDischargeMedication"));
         b->setGeometry(10, 10, 230, 29);
     },
     R"(btnDischargeMedication: caption "Discharge Instructions and Medications Sheet/Home Care Plan" cut)"},
    {"a frame narrower than its caption",
     [](QDialog &w) {
         auto *g = new QGroupBox(QStringLiteral("Total PhilHealth Benefit"), &w);
         g->setObjectName(QStringLiteral("Frame6"));
         g->setGeometry(10, 10, 60, 60);
     },
     R"(Frame6: frame caption "Total PhilHealth Benefit" cut)"},
    {"a text box scrolled to the end of its text",
     [](QDialog &w) {
         auto *e = new QLineEdit(&w);
         e->setObjectName(QStringLiteral("txtPatient"));
         e->setGeometry(10, 10, 90, 24);
         e->setText(QStringLiteral("DEL ROSARIO, LOURDES MACARAEG"));
     },
     R"(txtPatient: text box shows "DEL ROSARIO, LOURDES MACARAEG" from the middle)",
     // a window that moves the cursor to the end itself
     [](QDialog &w) {
         auto *e = w.findChild<QLineEdit *>();
         e->clearFocus();
         e->setCursorPosition(int(e->text().size()));
     }},
    {"a text box the program filled",
     [](QDialog &w) {
         auto *e = new QLineEdit(&w);
         e->setGeometry(10, 10, 90, 24);
         e->setText(QStringLiteral("DEL ROSARIO, LOURDES MACARAEG"));
     },
     ""},
    {"a window taller than the work area", [](QDialog &w) { w.setFixedSize(800, 800); },
     "larger than the work area 1366x768"},
};

// The check names the window, the control and the text of what it finds,
// and finds nothing on the same controls given their room.
TEST(LayoutCheck, ReportsEachCutTextByWindowControlAndText)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        QDialog window;
        window.setObjectName(QStringLiteral("frmSample"));
        window.resize(600, 300);
        c.build(window);
        window.show();
        QApplication::processEvents();
        if (c.afterShowing)
            c.afterShowing(window);
        const QStringList found = layoutcheck::faults(window, kWorkArea);
        if (QLatin1String(c.reported).isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        const auto it = std::find_if(found.begin(), found.end(),
                                     [&](const QString &f) { return f.contains(QLatin1String(c.reported)); });
        ASSERT_NE(it, found.end()) << found.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(it->startsWith(QStringLiteral("frmSample > "))) << it->toStdString();
    }
}

} // namespace
