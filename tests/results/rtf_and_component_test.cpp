/*
 * Checks the conversion of rich text interpretations, then the results component and what the
 * subsystem registers. The conversion runs from a table without the ward fixture; the other tests
 * use the fixture's database and the program's globals. The two parts meet in GetResults, whose
 * radiology interpretations must come back without rich text codes. Registration is tested by
 * emptying the chart hooks and the chart painter first and looking at what registerWithShell()
 * puts there.
 */
#include "ResultsFixture.h"

#include "platform/text/RtfText.h"
#include "results/Results.h"
#include "shell/mdiOrMenu.h"

using testsupport::ResultsTest;

// The interpretations' rich text as HTML and as plain text.
TEST(RtfText, ConvertsTheSectionsRichText)
{
    struct Case {
        const char *rtf;
        const char *html;
        const char *plain;
    };
    const Case cases[] = {
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red0\green0\blue0;}\f0\fs20 Hello\par World\par })",
         "Hello<br>World", "Hello\nWorld"},
        {R"({\rtf1 \b IMPRESSION:\b0  Normal.})", "<b>IMPRESSION:</b> Normal.", "IMPRESSION: Normal."},
        {R"({\rtf1 a\tab b\line c})", "a&nbsp;&nbsp;&nbsp;&nbsp;b<br>c", "a\tb\nc"},
        {R"({\rtf1 caf\'e9 \u8364?5 \{x\}})", "café €5 {x}", "café €5 {x}"},
        {R"({\rtf1 {\*\generator Msftedit;}<b>&amp; 'q'})", "&lt;b&gt;&amp;amp; 'q'", "<b>&amp; 'q'"},
        {R"({\rtf1 \i it\i0 \ul u\ulnone })", "<i>it</i><u>u</u>", "itu"},
        {"plain\nline", "plain<br>line", "plain\nline"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(text::rtfToHtml(QString::fromUtf8(c.rtf)), QString::fromUtf8(c.html));
        EXPECT_EQ(text::rtfToPlainText(QString::fromUtf8(c.rtf)), QString::fromUtf8(c.plain));
    }
}

namespace {
class ResultsComponentTest : public ResultsTest {};
} // namespace

// The component's kinds: radiology by section with the list's fields (the
// middle name for x-ray too), the laboratory kind, and nothing for others.
TEST_F(ResultsComponentTest, GetResultsAnswersEachKind)
{
    auto *c = dynamic_cast<components::ActivityResults *>(gActivityResults.get());
    ASSERT_NE(c, nullptr);
    struct Case {
        const char *kind;
        int rows;
        const char *firstRequest;
    };
    // Kind 2 answers with ultrasound and 3 with CT, the reverse of the type codes noted in
    // radiology_print_test.cpp. A null first request marks kinds without the radiology columns,
    // and the unknown kind 5 gives an empty recordset.
    const Case cases[] = {{"1", 2, "XR-260101"}, {"2", 2, "US-261211"}, {"3", 1, "CT-261221"}, {"4", 16, nullptr}, {"5", 0, nullptr}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.kind);
        const db::Recordset rs = c->GetResults(QStringLiteral("261101"), QLatin1String(k.kind));
        EXPECT_EQ(rs.recordCount(), k.rows);
        if (k.firstRequest) {
            for (const char *f : {"TRANS. NO", "EXAM. NAME", "TRANS. DATE", "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME",
                                  "Dr. MiddleName", "Interpretation"})
                EXPECT_TRUE(rs.hasColumn(QLatin1String(f))) << f;
            EXPECT_EQ(rs.text(QStringLiteral("TRANS. NO")), QLatin1String(k.firstRequest));
            EXPECT_FALSE(rs.text(QStringLiteral("Interpretation")).contains(QStringLiteral("\\rtf")));
        }
    }
    const db::Recordset lab = c->GetResults(QStringLiteral("261101"), QStringLiteral("4"));
    for (const char *f : {"RequestNum", "Resultdate", "LabExamID", "LabExam", "SectionName", "Reference"})
        EXPECT_TRUE(lab.hasColumn(QLatin1String(f))) << f;
    EXPECT_EQ(c->GetResults(QStringLiteral("261101"), QStringLiteral("1")).text(QStringLiteral("Dr. MiddleName")),
              QStringLiteral("CRUZ"));
    // An admission without x-ray results also gives an empty recordset.
    EXPECT_EQ(c->GetResults(QStringLiteral("261106"), QStringLiteral("1")).recordCount(), 0);
}

// The subsystem's registration: its components under their ProgIDs, the
// verified-results window's opener, the chart hooks and the chart painter.
TEST_F(ResultsComponentTest, RegistersItsComponentsAndWindows)
{
    // Emptied first, so that hooks left from earlier cannot satisfy the checks and the count of
    // one page builder is this registration's own.
    patients::gChartPages = patients::ChartPageHooks();
    report::lineChartPainter = nullptr;
    results::registerWithShell();
    auto &reg = components::Registry::instance();
    // The cast shows that the ProgID creates this very class, which a mere non-null check would
    // not.
    EXPECT_NE(dynamic_cast<results::clsResults *>(reg.create(QStringLiteral("Brimsel.clsResults")).get()), nullptr);
    EXPECT_NE(dynamic_cast<results::Labresultviewer *>(reg.create(QStringLiteral("Quenbar.Labresultviewer")).get()), nullptr);
    EXPECT_TRUE(bool(mdiOrMenu::opener(QStringLiteral("frmAutoPrint"))));
    EXPECT_EQ(patients::gChartPages.BuildPages.size(), 1u);
    EXPECT_TRUE(bool(patients::gChartPages.GetXrayResults));
    EXPECT_TRUE(bool(report::lineChartPainter));
}
