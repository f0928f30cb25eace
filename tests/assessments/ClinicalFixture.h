#pragma once

#include "AssessmentsFixture.h"
#include "assessments/ClinicalAssessmentLines.h"
#include "charges/Oxygen.h"

namespace testsupport {

// The clinical assessment of 261130 (room 317-B, class C), whose every
// clinical section is on cash basis, with the sections the chart lists for
// it. The exam remarks are answered by `remarksAnswer` and recorded.
class ClinicalTest : public AssessmentsTest {
protected:
    void SetUp() override
    {
        AssessmentsTest::SetUp();
        assessments::registerClinicalListings();
        clin = contextFor(QStringLiteral("261130"), QStringLiteral("104240"), QStringLiteral("317-B"));
        clin.departments.clear();
        const db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment"),
                                                        {QStringLiteral("261130"), 0});
        for (int r = 0; r < rs.recordCount(); ++r)
            clin.departments << rs.at(r, 0).toString();
        table = std::make_unique<ui::MemoryTable>(assessments::kClinicalColumns);
        lines = std::make_unique<assessments::ClinicalAssessmentLines>(*table, clin);
        lines->askRemarks = [this](const QString &exam, const QString &dept) {
            remarksAsked << dept + QLatin1Char('/') + exam;
            return remarksAnswer;
        };
    }
    void TearDown() override
    {
        lines.reset();
        AssessmentsTest::TearDown();
    }

    // Types a line's department and code with Enter in each.
    charges::EntryOutcome typeLine(int row, const QString &dept, const QString &code)
    {
        const charges::EntryOutcome d = lines->departmentStep(row, dept);
        if (d.stopped)
            return d;
        return lines->codeStep(row, code);
    }
    QString cell(int row, int col) const { return table->cell(row, col); }

    charges::ChargeContext clin;
    std::unique_ptr<ui::MemoryTable> table;
    std::unique_ptr<assessments::ClinicalAssessmentLines> lines;
    assessments::ExamRemarks remarksAnswer;
    QStringList remarksAsked;
};

} // namespace testsupport
