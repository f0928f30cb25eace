// The service and examination look-up of the clinical line entry: the
// section's services first, then the catalogue of its exam family, priced
// by the patient's class with the professional fee, the intensive-care rate
// and the portable machine, and finished with the exam's remarks.

#include "assessments/ClinicalAssessmentLines.h"

#include "assessments/AssessmentCore.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "charges/ChargePricing.h"
#include "charges/Charges.h"
#include "orders/frmRequest.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/RateLookups.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"

namespace assessments {

using charges::cellNumber;
using charges::EntryOutcome;
using charges::plain;

namespace {

// Ties a department code to the listing kind searched for it and to the record member that holds
// the exam's name. examFamilyOf hands out addresses into this static array, so they stay valid for
// the whole run of the program.
const ExamFamily kFamilies[] = {
    {"LB", clsCodeSearch::LabExams, "LabExam"},
    {"XR", clsCodeSearch::XrayExams, "XrayExam"},
    {"US", clsCodeSearch::UltrasoundExams, "UltraExam"},
    {"CT", clsCodeSearch::CTExams, "CTExam"},
    {"HS", clsCodeSearch::HSExams, "HSExam"},
    {"NU", clsCodeSearch::NuclearExams, "NuclearExam"},
    {"PT", clsCodeSearch::PTExams, "PTExam"},
    {"PA", clsCodeSearch::RTSExams, "RTSExam"},
};

} // namespace

// The code is trimmed but compared with its case, so "XR " finds the second family while "xr"
// finds none. A null result makes serviceItem skip the exam catalogue.
const ExamFamily *examFamilyOf(const QString &department)
{
    const QString d = department.trimmed();
    for (const ExamFamily &f : kFamilies) {
        if (d == QLatin1String(f.department))
            return &f;
    }
    return nullptr;
}

// Works in two steps: the room gives a class, then the class and the exam code give the rate. A
// room without a class, an empty result and a failed query all end in the same default Decimal, so
// callers can add the result without checking it.
db::Decimal GetProfessionalFeeByClass(const QString &roomId, const QString &examCode)
{
    try {
        const QString cls = GetRoomClassId(roomId).trimmed();
        if (cls.isEmpty())
            return db::Decimal();
        const db::Recordset rs = shell::connection().callProcedure(
            QStringLiteral("Station..Nurse_GetPFAmountByClass"), {examCode, cls});
        return rs.eof() ? db::Decimal() : rs.number(QStringLiteral("Rate"));
    } catch (const std::exception &) {
        // A fee that cannot be read counts as none.
        return db::Decimal();
    }
}

// Takes the exam first and the room second, the reverse of the function it calls. Both are
// strings, so the compiler would not notice swapped arguments.
db::Decimal GetExamProfessionalFee(const QString &examCode, const QString &roomId)
{
    return GetProfessionalFeeByClass(roomId, examCode);
}

// The cast fails both when no search object is set and when it is of another type. Either way a
// DbError is thrown, so whoever gets the reference back can use it without a null check.
clsCodeSearch &clinicalCodeSearch()
{
    auto *cs = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!cs)
        throw db::DbError(QStringLiteral("The code search (Varnel.clsCodeSearch) is not available."));
    return *cs;
}

void registerClinicalListings()
{
    charges::registerListings();
    orders::registerExamListings();
}

// The admission is refreshed before pricing() runs, so whatever the prices take from it is
// current. The last argument is false: a section's own service gets no professional fee on top.
void ClinicalAssessmentLines::priceService(int row, const clsCodeSearch::clsListingRecord &service, const QString &)
{
    if (m_ctx.admission)
        m_ctx.admission->Refresh();
    priceLine(row, service, pricing(), false);
}

// True means that setUnitPrice accepted a price, which serviceItem needs to know before it offers
// the portable machine. With a price of 500, a fee of 150 and no ICU rate, the cell ends at 650;
// with an ICU rate the fee is left out.
bool ClinicalAssessmentLines::priceLine(int row, const clsCodeSearch::clsListingRecord &record,
                                        const rules::PatientPricing &prices, bool professionalFee)
{
    // Stays empty while the setting is off, which leaves servicePrice without a rate and lets the
    // fee be added below.
    std::optional<db::Decimal> icu;
    if (settings().icuRateClinical)
        icu = GetIcuItemRate(m_t.cell(row, acDept).trimmed(), m_t.cell(row, acCode).trimmed());
    const std::optional<db::Decimal> unit = prices.servicePrice(record, icu);
    // The dereference of unit further down relies on setUnitPrice turning away an empty price
    // here.
    if (!setUnitPrice(row, unit))
        return false;
    // The ICU rate stands in for the fee as well.
    if (professionalFee && !icu && settings().clinicalProfessionalFee)
        m_t.setCell(row, acUnitPrice, plain(*unit + GetExamProfessionalFee(m_t.cell(row, acCode), m_ctx.roomId())));
    return true;
}

// Must run after all pricing, because the amount is taken from the unit price already in the cell.
// The quantity goes back to 1, so a unit price of 650 gives an amount of 650.
void ClinicalAssessmentLines::finishExamLine(int row)
{
    m_t.setCell(row, 8, QString());
    m_t.setCell(row, acQuantity, QStringLiteral("1"));
    m_t.setCell(row, acAmount, plain(cellNumber(m_t, row, acQuantity) * cellNumber(m_t, row, acUnitPrice)));
    const QString exam = m_t.cell(row, acCode).trimmed();
    const QString dept = m_t.cell(row, acDept).trimmed();
    ExamRemarks remarks;
    // When askRemarks is set it takes the place of the dialog. Otherwise the answers come from two
    // globals, which are read only after the dialog has closed.
    if (askRemarks) {
        remarks = askRemarks(exam, dept);
    } else {
        frmClinicalAssessmentRemarks dlg(m_parent);
        dlg.setExamID(exam);
        dlg.setDeptID(dept);
        ui::execModal(dlg);
        remarks = {gClinicalSpecimenId, gClinicalRemarks};
    }
    m_t.setCell(row, acSpecimen, remarks.specimenId);
    m_t.setCell(row, acRemarks, remarks.remarks);
}

// The outcome's boxText carries the code that was found. Its stopped flag is set for a service
// already charged and for an exam search that found nothing; both leave the line as it was.
EntryOutcome ClinicalAssessmentLines::serviceItem(int row, const QString &text, const QString &)
{
    clsCodeSearch &cs = codeSearch();
    const QString dept = m_t.cell(row, acDept).trimmed();
    // The search object is shared and outlives this call, so the section is set anew each time; it
    // could still hold that of another line.
    cs.OtherSectionID = dept;
    rules::PatientPricing prices = pricing();
    EntryOutcome out;
    if (cs.SearchListing(text.trimmed(), clsCodeSearch::OtherRevenue)) {
        const clsCodeSearch::clsListingRecord service = cs.Record(clsCodeSearch::OtherRevenue);
        out.boxText = service.ResultCode;
        if (charges::Check_Code(m_t, row, service.ResultCode)) {
            ui::msgBox(QStringLiteral("Can't charge the same service."), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Notification"));
            EntryOutcome o;
            o.stopped = true;
            o.boxText = service.ResultCode;
            return o;
        }
        // Entering the item the line already holds ends here. Going on would clear the line, put
        // its quantity back to 1 and ask for the remarks again.
        if (holdsAcceptedItem(row, service.ResultCode))
            return out;
        clearItem(row);
        // The code has to be in the cell before pricing, since priceLine reads the department and
        // code cells for the ICU rate and the fee.
        m_t.setCell(row, acCode, service.ResultCode);
        m_t.setCell(row, acDescription, service.field(QStringLiteral("OtherRevenue")));
        priceService(row, service, dept);
        finishExamLine(row);
        return out;
    }
    if (const ExamFamily *family = examFamilyOf(dept)) {
        if (!rules::searchTellingNothingFound(cs, text.trimmed(), family->kind)) {
            EntryOutcome o;
            o.stopped = true;
            return o;
        }
        const clsCodeSearch::clsListingRecord exam = cs.Record(family->kind);
        out.boxText = exam.ResultCode;
        if (holdsAcceptedItem(row, exam.ResultCode))
            return out;
        clearItem(row);
        m_t.setCell(row, acDescription, exam.field(QString::fromLatin1(family->nameMember)));
        m_t.setCell(row, acCode, exam.ResultCode);
        if (dept == QLatin1String("HS")) {
            // The heart station prices by the class of the patient the
            // chart shows, which is the patient this window was opened for.
            prices = pricing();
        }
        // Only LB asks for the professional fee. The portable question comes only for an XR exam
        // whose price was accepted, and the charge goes on top of the price in the cell: 300 with
        // a portable amount of 100 becomes 400, from which finishExamLine then makes the amount.
        if (priceLine(row, exam, prices, dept == QLatin1String("LB")) && dept == QLatin1String("XR")
            && ui::msgBox(QStringLiteral("Use Portable Machine?"), ui::Buttons::YesNo, ui::Icon::Question,
                          QStringLiteral("Confirmation"), 0)
                   == ui::Answer::Yes)
            m_t.setCell(row, acUnitPrice,
                        plain(cellNumber(m_t, row, acUnitPrice) + db::Decimal(settings().portableAmount)));
    }
    // A department outside the families keeps what the line had.
    finishExamLine(row);
    return out;
}

} // namespace assessments
