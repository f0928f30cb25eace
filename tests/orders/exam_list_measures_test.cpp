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
        if (type == CT_ItemViewItem)
            ++measured;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    mutable int measured = 0;
};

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
        orders::keepLineMeasures(&measured);
        for (QListWidget *list : {&plain, &measured}) {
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
    EXPECT_GT(style.measured, 0);
    style.measured = 0;
    orders::OrderEntry::of(*chart).Initialize();
    EXPECT_EQ(lineSizes(*lab), first);
    EXPECT_EQ(style.measured, 0);
    lab->setStyle(nullptr);
}
