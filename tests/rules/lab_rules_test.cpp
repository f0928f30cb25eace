#include "RulesFixture.h"

#include "platform/ui/CellTable.h"
#include "platform/ui/FlexGrid.h"
#include "rules/LabRules.h"
#include "rules/Mailboxes.h"

#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

namespace {

using LabRulesTest = testsupport::RulesTest;

// The chart's order grid: exam code in column 2, the catalogue line's text
// in column 10 and its list index in column 11.
constexpr int kChartCode = 2;

std::unique_ptr<ui::FlexGrid> profileGrid()
{
    auto g = std::make_unique<ui::FlexGrid>();
    g->setFormatString(QStringLiteral("|ExamID|ExamName|ProfileID|ProfileName"));
    return g;
}

std::unique_ptr<ui::FlexGrid> chartOrderGrid()
{
    auto g = std::make_unique<ui::FlexGrid>();
    g->setCols(18);
    return g;
}

// A chart order line: department, code, description; the catalogue line
// and its index when it was ticked in the laboratory list.
void addChartLine(ui::FlexGrid &g, const QString &code, const QString &listLine = {}, const QString &listIndex = {})
{
    QStringList cells(17);
    cells[0] = QStringLiteral("LB");
    cells[1] = code;
    cells[2] = code + QStringLiteral(" EXAM");
    cells[9] = listLine;
    cells[10] = listIndex;
    g.appendLine(cells);
}

QStringList column(const ui::CellTable &t, int col)
{
    QStringList out;
    for (int r = 1; r < t.rows(); ++r)
        out << t.cell(r, col);
    return out;
}

QStringList column(const ui::FlexGrid &g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

} // namespace

TEST_F(LabRulesTest, SpecimenOfAnExamByHowManyItHas)
{
    struct Case {
        const char *code;
        QString specimen, description;
        bool several;
    } cases[] = {
        {"CBC", "S01", "WHOLE BLOOD (EDTA)", false},
        {" FBS ", "S02", "SERUM", false},
        {"PT", "0", "None", false},
        {"CULT", "", "", true},
        {"NOT-AN-EXAM", "0", "None", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        gSpecimenCode = QStringLiteral("stale");
        QString out = QStringLiteral("stale");
        EXPECT_EQ(GetLabExamSpecimen(c.code, out), c.description);
        EXPECT_EQ(out, c.specimen);
        EXPECT_EQ(gSpecimenCode, c.specimen);
        EXPECT_EQ(gHasSeveralSpecimens, c.several);
    }
}

TEST(ServerWeekday, SundayIsOneSaturdayIsSeven)
{
    const QDate sunday(2026, 12, 13);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rules::serverWeekday(sunday.addDays(i)), i + 1) << sunday.addDays(i).toString().toStdString();
}

TEST_F(LabRulesTest, StatRuleByCatalogueFlagDayAndServerHour)
{
    // 14 Dec 2026 is a Monday.
    const QDate monday(2026, 12, 14), tuesday(2026, 12, 15), friday(2026, 12, 18), saturday(2026, 12, 19),
        sunday(2026, 12, 20);
    struct Case {
        const char *name;
        const char *code;
        QDateTime now;
        bool routineEnabled, statEnabled, stat;
    } cases[] = {
        {"Y on a Tuesday morning: only Stat", "K", {tuesday, QTime(10, 0)}, false, true, true},
        {"N on a Saturday: only Routine", "FBS", {saturday, QTime(10, 0)}, true, false, false},
        {"empty on a Saturday: Stat proposed", "CBC", {saturday, QTime(10, 0)}, true, true, true},
        {"empty on Friday 16:59:59", "CBC", {friday, QTime(16, 59, 59)}, true, true, false},
        {"empty on Friday 17:00:00", "CBC", {friday, QTime(17, 0, 0)}, true, true, false},
        {"empty on Friday 17:00:01", "CBC", {friday, QTime(17, 0, 1)}, true, true, true},
        {"empty half a second after 17:00", "CBC", {friday, QTime(17, 0, 0, 500)}, true, true, true},
        {"empty on Monday 17:00:00", "CBC", {monday, QTime(17, 0, 0)}, true, true, false},
        {"Null on a Sunday night", "CHOL", {sunday, QTime(23, 0)}, true, true, true},
        {"Null on a Sunday morning", "CHOL", {sunday, QTime(8, 0)}, true, true, false},
        {"lower-case y is not Y", "BT", {tuesday, QTime(9, 0)}, true, true, false},
        {"lower-case y on a Saturday", "BT", {saturday, QTime(9, 0)}, true, true, true},
    };
    QWidget owner;
    auto *routine = new QRadioButton(QStringLiteral("Routine"), &owner);
    auto *stat = new QRadioButton(QStringLiteral("Stat"), &owner);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setServerNow(c.now);
        // Start from the opposite of what is expected.
        routine->setEnabled(!c.routineEnabled);
        stat->setEnabled(!c.statEnabled);
        (c.stat ? routine : stat)->setChecked(true);

        SetLabExamPriorityOptions(c.code, *routine, *stat);

        EXPECT_EQ(routine->isEnabled(), c.routineEnabled);
        EXPECT_EQ(stat->isEnabled(), c.statEnabled);
        EXPECT_EQ(stat->isChecked(), c.stat);
        EXPECT_EQ(routine->isChecked(), !c.stat);
    }
}

TEST_F(LabRulesTest, ACodeOutsideTheLaboratoryCatalogueChangesNothing)
{
    setServerNow({QDate(2026, 12, 19), QTime(10, 0)});
    QWidget owner;
    auto *routine = new QRadioButton(&owner);
    auto *stat = new QRadioButton(&owner);
    routine->setChecked(true);
    stat->setEnabled(false);
    for (const char *code : {"XR001", "", "CBC' OR '1'='1"}) {
        SetLabExamPriorityOptions(code, *routine, *stat);
        EXPECT_TRUE(routine->isChecked()) << code;
        EXPECT_FALSE(stat->isEnabled()) << code;
    }
}

TEST_F(LabRulesTest, ProfilesLoadIntoTheProfileGrid)
{
    auto profiles = profileGrid();
    EXPECT_FALSE(LoadProfileExams("CBC", *profiles));
    EXPECT_TRUE(profiles->isEmptyGrid());

    ASSERT_TRUE(LoadProfileExams(" LIPID ", *profiles));
    ASSERT_TRUE(LoadProfileExams("ELEC", *profiles));
    EXPECT_EQ(column(*profiles, 1), (QStringList{"CHOL", "TRIG", "HDL", "NA", "K", "CL"}));
    EXPECT_EQ(profiles->textMatrix(2, 2), "TRIGLYCERIDES");
    EXPECT_EQ(column(*profiles, 3), (QStringList{"LIPID", "LIPID", "LIPID", "ELEC", "ELEC", "ELEC"}));
    EXPECT_EQ(profiles->textMatrix(1, 4), "LIPID PROFILE");
}

TEST_F(LabRulesTest, AnOrderedMemberOfAChosenProfileIsNamedOnce)
{
    auto profiles = profileGrid();
    ASSERT_TRUE(LoadProfileExams("LIPID", *profiles));
    auto orders = chartOrderGrid();
    addChartLine(*orders, "CBC");
    EXPECT_FALSE(IsOrderInProfile(*profiles, *orders, kChartCode));
    EXPECT_EQ(boxes.count(), 0);

    addChartLine(*orders, " HDL ");
    addChartLine(*orders, "TRIG");
    boxes.queue(ui::Answer::Ok);
    EXPECT_TRUE(IsOrderInProfile(*profiles, *orders, kChartCode));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              "The Exam HDL CHOLESTEROL in the ORDER LIST is included in this Profile(LIPID PROFILE)");
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_EQ(boxes.last().icon, ui::Icon::Exclamation);
}

TEST_F(LabRulesTest, MembersOfEveryChosenProfileLeaveTheOrderAndGoBackToTheList)
{
    auto profiles = profileGrid();
    ASSERT_TRUE(LoadProfileExams("LIPID", *profiles));
    ASSERT_TRUE(LoadProfileExams("ELEC", *profiles));

    QListWidget list;
    for (const char *line : {"CBC", "CHOL", "FBS", "HDL", "K", "TRIG"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(line), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    auto orders = chartOrderGrid();
    addChartLine(*orders, "CBC", "CBC", "0");
    addChartLine(*orders, "CHOL", "CHOL", "1");
    addChartLine(*orders, "HDL", "HDL", "3");
    addChartLine(*orders, "K", "K", "4");
    addChartLine(*orders, "NA");  // typed in the request grid: no list line

    RemoveProfileExamsFromOrders(*profiles, *orders, kChartCode,
                                 [&](int index, const QString &line) { ReturnLineToList(list, index, line); });

    EXPECT_EQ(column(*orders, kChartCode), QStringList{"CBC"});
    QStringList lines, ticked;
    for (int i = 0; i < list.count(); ++i) {
        lines << list.item(i)->text();
        if (list.item(i)->checkState() == Qt::Checked)
            ticked << list.item(i)->text();
    }
    // Each returned line leaves its own place, even after earlier returns
    // moved the ones behind it.
    EXPECT_EQ(lines, (QStringList{"CBC", "FBS", "TRIG", "CHOL", "HDL", "K"}));
    EXPECT_EQ(ticked, (QStringList{"CBC", "FBS", "TRIG"}));
}

TEST_F(LabRulesTest, TheOnlyOrderLineIsBlankedAndEntryGridsHandNothingBack)
{
    auto profiles = profileGrid();
    ASSERT_TRUE(LoadProfileExams("LIPID", *profiles));

    auto chart = chartOrderGrid();
    addChartLine(*chart, "TRIG", "TRIG", "0");
    int handedBack = 0;
    RemoveProfileExamsFromOrders(*profiles, *chart, kChartCode, [&](int, const QString &) { ++handedBack; });
    EXPECT_EQ(chart->rows(), 2);
    EXPECT_TRUE(chart->isEmptyGrid());
    EXPECT_EQ(chart->textMatrix(1, kChartCode), "");
    EXPECT_EQ(handedBack, 1);

    // The request entry grid holds the code in column 1.
    ui::FlexGrid entry;
    entry.setCols(6);
    entry.appendLine({"CHOL", "CHOLESTEROL", "1"});
    entry.appendLine({"FBS", "FASTING BLOOD SUGAR", "1"});
    entry.appendLine({"HDL", "HDL CHOLESTEROL", "1"});
    RemoveProfileExamsFromOrders(*profiles, entry, 1, [&](int, const QString &) { ++handedBack; });
    EXPECT_EQ(column(entry, 1), QStringList{"FBS"});
    EXPECT_EQ(handedBack, 1);

    // An empty order grid is left alone.
    ui::FlexGrid empty;
    empty.setCols(18);
    RemoveProfileExamsFromOrders(*profiles, empty, kChartCode);
    EXPECT_EQ(empty.rows(), 2);
}

TEST_F(LabRulesTest, AMemberPickedAfterItsProfileIsRefused)
{
    auto profiles = profileGrid();
    ASSERT_TRUE(LoadProfileExams("LIPID", *profiles));
    EXPECT_FALSE(IsExamInChosenProfile("CBC", *profiles));
    // The callers pass the code trimmed; the comparison does not trim it.
    EXPECT_FALSE(IsExamInChosenProfile(" HDL", *profiles));
    EXPECT_EQ(boxes.count(), 0);

    boxes.queue(ui::Answer::Ok);
    EXPECT_TRUE(IsExamInChosenProfile("HDL", *profiles));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "This Exam HDL CHOLESTEROL is included in this Profile(LIPID PROFILE)");
    EXPECT_EQ(boxes.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(boxes.last().title, "Notification");

    // An empty profile grid holds no member, not even an empty code.
    auto none = profileGrid();
    EXPECT_FALSE(IsExamInChosenProfile("", *none));
}

TEST_F(LabRulesTest, AProfileLeavingTheOrderTakesOnlyItsOwnRows)
{
    auto profiles = profileGrid();
    ASSERT_TRUE(LoadProfileExams("LIPID", *profiles));
    ASSERT_TRUE(LoadProfileExams("ELEC", *profiles));

    RemoveProfileRows("LIPID", *profiles);
    EXPECT_EQ(column(*profiles, 1), (QStringList{"NA", "K", "CL"}));

    RemoveProfileRows(" ELEC ", *profiles);
    EXPECT_EQ(profiles->rows(), 2);
    EXPECT_TRUE(profiles->isEmptyGrid());
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(profiles->textMatrix(1, c), "");

    RemoveProfileRows("ELEC", *profiles);
    EXPECT_EQ(profiles->rows(), 2);
}

TEST_F(LabRulesTest, ProfileRulesRunOnPlainRowsAsOnGrids)
{
    // An entry grid's rows without a widget: code in column 1.
    ui::MemoryTable profiles(5);
    EXPECT_FALSE(LoadProfileExams("CBC", profiles));
    EXPECT_EQ(profiles.rows(), 2);
    ASSERT_TRUE(LoadProfileExams(" LIPID ", profiles));
    ASSERT_TRUE(LoadProfileExams("ELEC", profiles));
    EXPECT_EQ(column(profiles, 1), (QStringList{"CHOL", "TRIG", "HDL", "NA", "K", "CL"}));
    EXPECT_EQ(column(profiles, 3), (QStringList{"LIPID", "LIPID", "LIPID", "ELEC", "ELEC", "ELEC"}));
    EXPECT_EQ(profiles.cell(2, 2), "TRIGLYCERIDES");

    ui::MemoryTable entry(6);
    entry.setRow(1, {"CBC", "COMPLETE BLOOD COUNT", "1"});
    EXPECT_FALSE(IsOrderInProfile(profiles, entry, 1));
    for (const QStringList &line : {QStringList{"CHOL", "CHOLESTEROL", "1"}, QStringList{"K", "POTASSIUM", "1"}}) {
        entry.appendRow();
        entry.setRow(entry.lastRow(), line);
    }
    boxes.queue(ui::Answer::Ok);
    EXPECT_TRUE(IsOrderInProfile(profiles, entry, 1));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The Exam CHOLESTEROL in the ORDER LIST is included in this Profile(LIPID PROFILE)");

    boxes.queue(ui::Answer::Ok);
    EXPECT_TRUE(IsExamInChosenProfile("NA", profiles));
    EXPECT_FALSE(IsExamInChosenProfile("FBS", profiles));

    int handedBack = 0;
    RemoveProfileExamsFromOrders(profiles, entry, 1, [&](int, const QString &) { ++handedBack; });
    EXPECT_EQ(column(entry, 1), QStringList{"CBC"});
    EXPECT_EQ(handedBack, 0);
    // The only row left is blanked, not removed.
    ui::MemoryTable only(6);
    only.setRow(1, {"HDL", "HDL CHOLESTEROL", "1"});
    RemoveProfileExamsFromOrders(profiles, only, 1);
    EXPECT_EQ(only.rows(), 2);
    EXPECT_EQ(only.cell(1, 1), "");
    EXPECT_EQ(only.cell(1, 2), "");

    RemoveProfileRows(" LIPID ", profiles);
    EXPECT_EQ(column(profiles, 1), (QStringList{"NA", "K", "CL"}));
    RemoveProfileRows("ELEC", profiles);
    EXPECT_EQ(profiles.rows(), 2);
    EXPECT_EQ(profiles.cell(1, 1), "");
}

TEST_F(LabRulesTest, ProfileAndSpecimenLookUpErrorsReachTheCaller)
{
    demo().runNativeScript(QStringLiteral("DROP TABLE \"BUILD_FILE__tbCoLabProfile\"; "
                                          "DROP TABLE \"BUILD_FILE__tbCoLabExamSpecimen\""));
    auto profiles = profileGrid();
    QString code;
    EXPECT_THROW(LoadProfileExams("LIPID", *profiles), db::DbError);
    EXPECT_THROW(GetLabExamSpecimen("CBC", code), db::DbError);
    EXPECT_EQ(boxes.count(), 0);
}
