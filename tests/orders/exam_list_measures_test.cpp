/*
 * Checks how the exam lists measure and draw their lines: a list given to orders::keepLineMeasures
 * must report the sizes an untouched list reports, must not ask the style again for a line it
 * knows, and must keep the exam code in view when space is short. The measuring tests compare two
 * lists or count calls through a proxy style. The chart tests use the lists of a real chart, and
 * the last test calls shownText directly, with plain column counts and no widget.
 */
#include "OrdersFixture.h"

#include "orders/ExamListMeasures.h"

#include <QItemDelegate>
#include <QProxyStyle>

using testsupport::OrdersTest;

namespace {

// Counts the item measures the style is asked for.
class CountingStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        // Other parts of a widget are sized through this same call, so item lines alone are
        // counted; the result itself is passed on unchanged.
        if (type == CT_ItemViewItem)
            ++measured;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // Mutable because sizeFromContents is const. Tests set it back to zero between passes.
    mutable int measured = 0;
};

// Asks the view, which passes the question to whatever delegate the list has. The sizes come in
// row order, so the results of two lists can be compared directly.
QList<QSize> lineSizes(const QListWidget &list)
{
    QList<QSize> sizes;
    for (int r = 0; r < list.count(); ++r)
        sizes << list.sizeHintForIndex(list.model()->index(r, 0));
    return sizes;
}

QListWidgetItem *line(QListWidget &list, const QString &text, bool tickBox)
{
    auto *item = new QListWidgetItem(text, &list);
    // An item has no tick box until a check state is set, and the box takes part in the measured
    // size.
    if (tickBox)
        item->setCheckState(Qt::Unchecked);
    return item;
}

class ChartExamLists : public OrdersTest {};

} // namespace

TEST(ExamListMeasures, LinesMeasureAsThePlainDelegateWhateverTheirFontTickBoxOrText)
{
    const QString exam = QStringLiteral("Complete blood count") + QString(30, ' ') + QStringLiteral("LBHEM CBC");
    struct Case {
        const char *what;
        QString text;
        bool tickBox;
        qreal points;  // 0: the list's own font
    };
    const QList<Case> cases = {
        {"an exam line with its tick box", exam, true, 0},
        {"the same text without a tick box", exam, false, 0},
        {"the same text in a larger font", exam, true, 16},
        {"a longer line", exam + QString(100, ' ') + QStringLiteral("XR"), true, 0},
        {"an empty line", QString(), true, 0},
        {"two lines of text", QStringLiteral("Chest\nPA view"), true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QListWidget plain;
        QListWidget measured;
        // Called while the list is still empty and in its first font, so the measures must follow
        // a font set and lines added afterwards.
        orders::keepLineMeasures(&measured);
        for (QListWidget *list : {&plain, &measured}) {
            // setPointSizeF needs a size above zero, so 0 leaves the font alone.
            if (c.points > 0) {
                QFont f = list->font();
                f.setPointSizeF(c.points);
                list->setFont(f);
            }
            line(*list, c.text, c.tickBox);
        }
        // The first measure and the one kept.
        EXPECT_EQ(lineSizes(measured), lineSizes(plain));
        EXPECT_EQ(lineSizes(measured), lineSizes(plain));
    }
    // A list with a delegate of its own keeps it.
    QListWidget own;
    // The list's default delegate is a QStyledItemDelegate, so this one is plainly another. The
    // view does not own a delegate it is given; the parent passed here deletes it.
    auto *delegate = new QItemDelegate(&own);
    own.setItemDelegate(delegate);
    orders::keepLineMeasures(&own);
    EXPECT_EQ(own.itemDelegate(), delegate);
}

TEST_F(ChartExamLists, ALineIsMeasuredOnceThoughTheListsAreFilledAgain)
{
    frmFinal *chart = patientChart();
    CountingStyle style;
    QListWidget *lab = list(*chart, "lstListLaboratory");
    lab->setStyle(&style);
    ASSERT_GT(lab->count(), 5);
    const QList<QSize> first = lineSizes(*lab);
    // Proves that the counter sees this list's measuring; without it the zero expected below would
    // mean nothing.
    EXPECT_GT(style.measured, 0);
    // Zeroed before the refill, so measuring done during Initialize would count as well.
    style.measured = 0;
    orders::OrderEntry::of(*chart).Initialize();
    EXPECT_EQ(lineSizes(*lab), first);
    EXPECT_EQ(style.measured, 0);
    // setStyle takes no ownership, and the style is a local of this test: the list must let go of
    // it before it is destroyed.
    lab->setStyle(nullptr);
}

// The chart's exam lists draw their lines in the fixed-pitch face of the
// pick-lists, and at the sizes the ward's screens give the chart, every line
// shows its code whole within the list: the two sodium lines (NA, NA2) read
// apart, and the CRP line, whose catalogue name is empty, shows its code.
TEST_F(ChartExamLists, EveryLineShowsItsCodeWithinTheListInAFixedPitchFace)
{
    frmFinal *chart = patientChart();
    const struct {
        const char *list;
        QStringList codes;  // lines looked at by their code
    } lists[] = {{"lstListLaboratory", {"NA", "NA2", "CRP", "CBC"}}, {"lstListXray", {}}, {"lstListUltra", {}},
                 {"lstListOthers", {}}};
    for (const QSize size : {QSize(1366, 768), QSize(1600, 1000)}) {
        // The chart gets 1346 by 648, then 1580 by 880.
        chart->resize(size - QSize(20, 120));
        chart->show();
        // Lets the resize and layout take effect before any widths are read.
        QApplication::processEvents();
        for (const auto &l : lists) {
            SCOPED_TRACE(std::string(l.list) + " at " + std::to_string(size.width()));
            QListWidget *list = this->list(*chart, l.list);
            ASSERT_TRUE(list);
            ASSERT_GT(list->count(), 0);
            EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
            auto *delegate = dynamic_cast<orders::ExamLinesDelegate *>(list->itemDelegate());
            ASSERT_TRUE(delegate);
            const QFontMetrics metrics(list->font());
            QStringList shown;
            for (int r = 0; r < list->count(); ++r) {
                QListWidgetItem *item = list->item(r);
                QStyleOptionViewItem option;
                option.initFrom(list->viewport());
                option.widget = list;
                option.font = list->font();
                option.rect = list->visualItemRect(item);
                // Makes the style reserve room for the tick box, so the text rectangle begins to
                // the right of it.
                option.features |= QStyleOptionViewItem::HasCheckIndicator;
                const QString line = item->text();
                const QString text = orders::ExamLinesDelegate::shownText(
                    line, QLatin1String(l.list) == QLatin1String("lstListOthers")
                              ? orders::ExamLinesDelegate::Layout::Section
                              : orders::ExamLinesDelegate::Layout::Exam,
                    delegate->columnsFor(option));
                // The code sits at the end of the line: "LBCHE NA2" gives " NA2", trimmed to
                // "NA2".
                const QString code = line.right(4).trimmed();
                EXPECT_TRUE(text.endsWith(code)) << text.toStdString();
                // Where the text begins in the row, and where it ends.
                option.rect.setWidth(list->viewport()->width());
                const QRect textRect = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
                EXPECT_LE(textRect.left() + metrics.horizontalAdvance(text), list->viewport()->width())
                    << text.toStdString();
                shown << text;
            }
            for (const QString &code : l.codes) {
                QListWidgetItem *item = line(list, code);
                ASSERT_TRUE(item);
                // The blank before the code matters: a row ending in "NA2" cannot pass for "NA",
                // nor can a longer code that merely ends in the same letters.
                EXPECT_TRUE(shown.at(list->row(item)).trimmed().endsWith(QLatin1Char(' ') + code))
                    << shown.at(list->row(item)).toStdString();
            }
        }
    }
}

// A line is cut in its name, never in its code; where the list has room for
// the whole line, it shows as built.
TEST(ExamLinesDelegate, TheNameGivesWayToTheCode)
{
    using orders::ExamLinesDelegate;
    const QString sodium = QStringLiteral("Sodium").leftJustified(50) + QStringLiteral("LBCHE NA2");
    const QString crp = QString(50, QLatin1Char(' ')) + QStringLiteral("LBCHE CRP");
    const QString section = QStringLiteral("Computed tomography") + QString(100, QLatin1Char(' ')) + QStringLiteral("CT");
    struct Case {
        const char *what;
        QString line;
        ExamLinesDelegate::Layout layout;
        int columns;
        QString shown;
    };
    // The code part "LBCHE NA2" takes 9 columns. Of 20 columns 11 are left, enough for "Sodium"
    // and 5 blanks; of 14 only 5 are left, which hold "So", the ellipsis and 2 blanks. With 6
    // columns the name goes entirely and the code part still comes back whole, longer than asked.
    // The section takes 19 for its name, 3 blanks and 2 for "CT", 24 in all.
    const QList<Case> cases = {
        {"the whole line fits", sodium, ExamLinesDelegate::Layout::Exam, 70, sodium},
        {"a narrow list", sodium, ExamLinesDelegate::Layout::Exam, 20, QStringLiteral("Sodium     LBCHE NA2")},
        {"a name cut", sodium, ExamLinesDelegate::Layout::Exam, 14, QStringLiteral("So\u2026  LBCHE NA2")},
        {"no name", crp, ExamLinesDelegate::Layout::Exam, 20, QString(11, QLatin1Char(' ')) + QStringLiteral("LBCHE CRP")},
        {"no room but for the code", sodium, ExamLinesDelegate::Layout::Exam, 6, QStringLiteral("LBCHE NA2")},
        {"a section", section, ExamLinesDelegate::Layout::Section, 24,
         QStringLiteral("Computed tomography   CT")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExamLinesDelegate::shownText(c.line, c.layout, c.columns), c.shown);
    }
}
