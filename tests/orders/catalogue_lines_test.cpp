#include "OrdersFixture.h"

#include "orders/CatalogLines.h"
#include "platform/db/ClockReading.h"
#include "support/TestDatabase.h"

#include <optional>

using namespace orders;

namespace {

// The text at 1-based positions, as the readers of a line take it.
QString at(const QString &line, int from, int to)
{
    return line.mid(from - 1, to - from + 1);
}

} // namespace

TEST(CatalogueLines, SectionAndLaboratoryLinesKeepTheirFixedPositions)
{
    struct Case {
        const char *what;
        QString line;
        int length;
        QStringList pieces;  // 46-50, 51-52, 53(-55), code field
    };
    const QString fifty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX");
    const QList<Case> cases = {
        {"x-ray CHEST PA VIEW, code 12", sectionLine("XR", QStringLiteral("CHEST PA VIEW"), "12"), 57,
         {"     ", "XR", " ", "  12"}},
        {"laboratory code 1234, section HE", laboratoryLine(QStringLiteral("X"), "HE", "1234"), 59,
         {"     ", "LB", "HE ", "1234"}},
        {"laboratory section of three", laboratoryLine(QStringLiteral("X"), "HEM", "K"), 59, {"     ", "LB", "HEM", "   K"}},
        {"a name of 50 characters is cut to 45", sectionLine("US", fifty, "7"), 57, {"     ", "US", " ", "   7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.line.size(), c.length);
        EXPECT_EQ(at(c.line, 46, 50), c.pieces[0]);
        EXPECT_EQ(at(c.line, 51, 52), c.pieces[1]);
        if (c.pieces[1] == "LB") {
            EXPECT_EQ(at(c.line, 53, 55), c.pieces[2]);
            EXPECT_EQ(at(c.line, 56, 59), c.pieces[3]);
        } else {
            EXPECT_EQ(at(c.line, 53, 53), c.pieces[2]);
            EXPECT_EQ(at(c.line, 54, 57), c.pieces[3]);
        }
    }
    EXPECT_EQ(sectionLine("XR", QStringLiteral("CHEST PA VIEW"), "12").left(13), "Chest pa view");
    EXPECT_EQ(at(sectionLine("US", fifty, "7"), 1, 45), "A" + fifty.mid(1, 44).toLower());
    // A code of five characters is shown whole at the end of the line.
    EXPECT_TRUE(laboratoryLine(QStringLiteral("HBA1C TEST"), "CHEM", "HBA1C").endsWith("CHEMHBA1C"));
    EXPECT_EQ(otherSectionLine(" CT-SCAN ", "CT"), "CT-SCAN" + QString(100, ' ') + "CT");
}

TEST(CatalogueLines, TheExamNameCapitalisesOnlyItsFirstCharacter)
{
    const struct {
        QVariant description;
        const char *name;
    } cases[] = {
        {QStringLiteral("CHEST PA VIEW"), "Chest pa view"},
        {QStringLiteral(" LEADING BLANK"), "leading blank"},
        {QStringLiteral("123456789012345678901234567890123456789012345   TAIL"), "123456789012345678901234567890123456789012345"},
        {QVariant(), ""},
        {QStringLiteral(""), ""},
        {QStringLiteral("ÉCHO CŒUR"), "Écho cœur"},
        {QStringLiteral("mRI BRAIN"), "Mri brain"},
        {QStringLiteral("\tX-RAY\r\n"), "x-ray"},
        {QStringLiteral("12-LEAD ECG"), "12-lead ecg"},
        {QStringLiteral("123456789012345678901234567890123456789012345ÉTAIL"), "123456789012345678901234567890123456789012345"},
        {QStringLiteral("ABC                                              "), "Abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(catalogueExamName(c.description), QString::fromUtf8(c.name)) << c.name;
}

class CatalogueLoad : public testsupport::OrdersTest {};

TEST_F(CatalogueLoad, ListsHoldTheActiveAndCommonExamsOfTheirCatalogue)
{
    auto codes = [this](Catalogue which) {
        QStringList out;
        for (const CatalogueInfo &c : catalogues())
            if (c.id == which)
                for (const CatalogueLine &l : loadCatalogue(wardDb(), c))
                    out << l.code;
        return out;
    };
    const QStringList lab = codes(Catalogue::Laboratory);
    // Common and active; both exams named SODIUM; the five-character code;
    // the exam without a description.
    for (const char *code : {"CBC", "CHOL", "LIPID", "NA", "NA2", "HBA1C", "CRP", "UA"})
        EXPECT_TRUE(lab.contains(QLatin1String(code))) << code;
    // Not common, or status "a".
    for (const char *code : {"TRIG", "HDL", "PTT"})
        EXPECT_FALSE(lab.contains(QLatin1String(code))) << code;
    EXPECT_TRUE(codes(Catalogue::Xray).contains("5001"));
    EXPECT_FALSE(codes(Catalogue::Xray).contains("XR020"));
    EXPECT_FALSE(codes(Catalogue::Ultra).contains("US010"));
    // The pick-lists hold every active exam, common or not.
    EXPECT_EQ(codes(Catalogue::CT), (QStringList{"CT01", "CT02"}));
    EXPECT_EQ(codes(Catalogue::Audio).size(), 2);

    for (const CatalogueInfo &c : catalogues()) {
        if (c.id != Catalogue::Laboratory)
            continue;
        for (const CatalogueLine &l : loadCatalogue(wardDb(), c)) {
            if (l.code == "CRP")
                EXPECT_TRUE(l.text.startsWith(QString(50, ' ') + "LBIMM"));
            if (l.code == "UA")
                EXPECT_EQ(l.name.size(), 45);
        }
    }
    QStringList others;
    for (const CatalogueInfo &c : catalogues())
        if (c.id == Catalogue::Others)
            for (const CatalogueLine &l : loadCatalogue(wardDb(), c))
                others << l.department;
    for (const char *code : {"PT", "CT", "PA", "AU", "NU", "NE", "HS", "MI", "WC", "MR", "EN"})
        EXPECT_TRUE(others.contains(QLatin1String(code))) << code;
}

// The catalogues are the same for every patient: a chart's reset keeps the
// lines it read while nothing in the database changed, and a change made by
// this desktop or committed by another is in the next chart's lists, as
// when every opening read them.
TEST_F(CatalogueLoad, TheNextChartShowsTheCataloguesAsTheyAreNow)
{
    const auto pickList = [] { return orders::gSectionWindows.loadedPickList(QStringLiteral("lstListCT")); };
    const auto find = [](QListWidget *list, const char *code) -> QListWidgetItem * {
        for (int i = 0; list && i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole + 2).toString() == QLatin1String(code))
                return list->item(i);
        return nullptr;
    };
    // Unchanged: the pick-list window, which outlives the chart, comes back
    // as a refill leaves it, its line unticked and nothing current.
    {
        patientChart();
        QListWidgetItem *ct = find(pickList(), "CT01");
        ASSERT_NE(ct, nullptr);
        const QSignalBlocker quiet(pickList());
        ct->setCheckState(Qt::Checked);
        pickList()->setCurrentItem(ct);
    }
    closeWindows();
    patientChart();
    ASSERT_NE(find(pickList(), "CT01"), nullptr);
    EXPECT_EQ(find(pickList(), "CT01")->checkState(), Qt::Unchecked);
    EXPECT_EQ(pickList()->currentItem(), nullptr);
    EXPECT_EQ(pickList()->count(), 2);

    struct Case {
        const char *what;
        bool otherDesktop;
        const char *sql;
        const char *list;
        const char *code;
        const char *name;  // null: not listed
    };
    const Case cases[] = {
        {"another desktop adds a CT exam", true,
         "INSERT INTO BUILD_FILE..tbCoCTExam (CtExamID, CtExam, Status) VALUES ('CT77', 'CARDIAC CT', 'A')", "lstListCT",
         "CT77", "Cardiac ct"},
        {"another desktop renames a common exam", true,
         "UPDATE BUILD_FILE..tbCoLabExam SET LabExam = 'COMPLETE COUNT' WHERE LabexamID = 'CBC'", "lstListLaboratory",
         "CBC", "Complete count"},
        {"this desktop retires a CT exam", false, "UPDATE BUILD_FILE..tbCoCTExam SET Status = 'I' WHERE CtExamID = 'CT02'",
         "lstListCT", "CT02", nullptr},
        {"this desktop lists an exam as common", false,
         "UPDATE BUILD_FILE..tbCoLabExam SET Common = 'Y' WHERE LabexamID = 'TRIG'", "lstListLaboratory", "TRIG",
         "Triglycerides"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closeWindows();
        (c.otherDesktop ? static_cast<db::Connection &>(conn()) : wardDb()).execute(QString::fromLatin1(c.sql));
        frmFinal *chart = patientChart();
        QListWidget *shown = c.list == std::string("lstListCT") ? pickList() : list(*chart, c.list);
        QListWidgetItem *item = find(shown, c.code);
        if (!c.name) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->data(Qt::UserRole + 3).toString(), QLatin1String(c.name));
    }
}

// A kept catalogue belongs to the connection that read it. A sign-in on
// another demo file, or on the same file opened again after another desktop
// changed it, starts a connection whose file's data version and changed
// rows are those the first connection had when it read: it still reads its
// catalogue anew rather than take the first one's lines.
TEST(CatalogueReadings, AConnectionNeverTakesTheLinesAnotherOneRead)
{
    const CatalogueInfo *ct = catalogueByList(QStringLiteral("lstListCT"));
    ASSERT_NE(ct, nullptr);
    const auto nameOf = [](const CatalogueReading &reading, const char *code) {
        for (const CatalogueLine &l : reading.lines ? *reading.lines : QList<CatalogueLine>())
            if (l.code == QLatin1String(code))
                return l.name.toStdString();
        return std::string();
    };
    const auto rename = [](const testsupport::TestDatabase &file, const char *name) {
        file.openAnother()->execute(QStringLiteral("UPDATE BUILD_FILE..tbCoCTExam SET CtExam = ? WHERE CtExamID = 'CT01'"),
                                    {QString::fromLatin1(name)});
    };
    db::ClockSetting clock;
    clock.fixed = db::clockReading(QDate(2026, 12, 14), QTime(10, 0));
    for (const bool otherFile : {true, false}) {
        SCOPED_TRACE(otherFile ? "another demo file" : "the same file opened again after a change");
        testsupport::TestDatabase first(clock);
        std::optional<testsupport::TestDatabase> other;
        if (otherFile)
            other.emplace(clock);
        const testsupport::TestDatabase &second = otherFile ? *other : first;

        rename(first, "FIRST SCAN");
        db::Connection::ChangeMark before;
        {
            auto signedIn = first.openAnother();
            before = signedIn->changeMark();
            EXPECT_EQ(nameOf(readCatalogue(*signedIn, *ct, before), "CT01"), "First scan");
        }
        rename(second, "SECOND SCAN");
        auto signedIn = second.openAnother();
        const db::Connection::ChangeMark now = signedIn->changeMark();
        // The file's data version and the changed rows are those of the first
        // reading: only the connection tells the two apart.
        EXPECT_EQ(now.others, before.others);
        EXPECT_EQ(now.own, before.own);
        EXPECT_EQ(nameOf(readCatalogue(*signedIn, *ct, now), "CT01"), "Second scan");
    }
}
