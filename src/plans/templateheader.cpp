/*
 * Holds the starting values of a project plan template and stores a new one together with its
 * default activities. The follow-up option in the header picks one of two constant lists, and the
 * seeding turns each entry into an activity row under the header's number. The form member ties
 * this together: its insert writes the header first and then seeds from the same record, so number
 * and option must be settled by then. A refused header returns its code to the form, while a
 * refused activity halts the procedure.
 */
#include "plans/templateheader.h"

#include <iterator>
#include <string>

#include "common/errorhandler.h"
#include "common/numberingfailure.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// Days count from putting in the CIDR's, day 0, so -30 is thirty days before it. The lamb ages in
// the remarks count from day 171, when the ewes leave the lambing pens: 199 - 171 = 28 days is 4
// weeks, and 276 - 171 = 105 days is 15 weeks. Moving day 171 therefore means moving the later
// rows too.
constexpr DefaultActivity kWithout[] = {
    {"1.00", "Preparation of Rams", -30, 0, ""},
    {"2.00", "Preparation of Ewes", -30, 0, ""},
    {"3.00", "Put CIDR's in Ewes", 0, 0, ""},
    {"4.00", "Remove CIDR's from Ewes", 14, 0, ""},
    {"5.00", "Rams with Ewes or Laparoscopic Insemination", 16, 1, ""},
    {"6.00", "Remove Rams (36 Hours with Ewe's)", 18, 0, ""},
    {"7.00", "Scan Ewes (PD Examination)", 73, 2, ""},
    {"8.00", "Start Preparing Ewes for Lambing", 119, 0, ""},
    {"9.00", "Continue Preparation of Ewes for Lambing (1)", 126, 0, ""},
    {"10.00", "Continue Preparation of Ewes for Lambing (2)", 133, 0, ""},
    {"11.00", "Continue Preparation of Ewes for Lambing (3)", 140, 0, ""},
    {"12.00", "Continue Preparation of Ewes for Lambing (4)", 147, 0, ""},
    {"13.00", "Continue Preparation of Ewes for Lambing (5)", 154, 0, ""},
    {"14.00", "Preparing Lambing Pens", 154, 0, ""},
    {"15.00", "Lambing Starts", 161, 3, ""},
    {"16.00", "Remove Ewes from Lambing Pens", 171, 0, ""},
    {"17.00", "Dose Lambs", 199, 0, "Lambs:- 4 Weeks Old"},
    {"18.00", "Prepare Ewes for Weaning", 220, 0, "Lambs:- 7 Weeks Old"},
    {"19.00", "Weigh, Dose & Wean Lambs", 227, 4, "Lambs:- 8 Weeks Old"},
    {"20.00", "Dose Lambs + Separate Ewe & Ram Lambs", 255, 0, "Lambs:- 12 Weeks Old"},
    {"21.00", "Weigh Lambs", 262, 0, "Lambs:- 13 Weeks Old"},
    {"22.00", "Weigh Lambs", 269, 0, "Lambs:- 14 Weeks Old"},
    {"23.00", "Weigh Lambs", 276, 0, "Lambs:- 15 Weeks Old"},
};

// The second service runs 14 days behind the first: rams on day 30 against 16, lambing on 175
// against 161. Its lamb ages count from day 185, so 213 - 185 = 28 days is 4 weeks. Rows of both
// services are merged in day order and numbered through, so a new row in between renumbers those
// after it.
constexpr DefaultActivity kWith[] = {
    {"1.00", "Preparation of Rams", -30, 0, ""},
    {"2.00", "Preparation of Ewes", -30, 0, ""},
    {"3.00", "Put CIDR's in Ewes", 0, 0, ""},
    {"4.00", "Remove CIDR's from Ewes", 14, 0, ""},
    {"5.00", "Rams with Ewes or Laparoscopic Insemination (1st Service)", 16, 1, ""},
    {"6.00", "Remove Rams (36 Hours with Ewe's)", 18, 0, ""},
    {"7.00", "Follow-up Rams with Ewes (2nd Service)", 30, 1, ""},
    {"8.00", "Remove Follow-up Rams", 37, 0, ""},
    {"9.00", "Scan Ewes (PD Examination)", 84, 2, ""},
    {"10.00", "Start Preparing Ewes for Lambing", 119, 0, ""},
    {"11.00", "Continue Preparation of Ewes for Lambing (1)", 126, 0, ""},
    {"12.00", "Continue Preparation of Ewes for Lambing (2)", 133, 0, ""},
    {"13.00", "Continue Preparation of Ewes for Lambing (3)", 140, 0, ""},
    {"14.00", "Continue Preparation of Ewes for Lambing (4)", 147, 0, ""},
    {"15.00", "Continue Preparation of Ewes for Lambing (5)", 154, 0, ""},
    {"16.00", "Preparing Lambing Pens", 154, 0, ""},
    {"17.00", "Lambing Starts (from 1st Service)", 161, 3, ""},
    {"18.00", "Remove Ewes from Lambing Pens (1st Service)", 171, 0, ""},
    {"19.00", "Lambing Starts from Follow-up Rams (2nd Service)", 175, 3, ""},
    {"20.00", "Remove Ewes from Lambing Pens (2nd Service)", 185, 0, ""},
    {"21.00", "Dose Lambs (1st Service)", 199, 0, "Lambs:- 4 Weeks Old"},
    {"22.00", "Dose Lambs (2nd Service)", 213, 0, "Lambs:- 4 Weeks Old"},
    {"23.00", "Prepare Ewes for Weaning (1st Service)", 220, 0, "Lambs:- 7 Weeks Old"},
    {"24.00", "Weigh, Dose & Wean Lambs (1st Service)", 227, 4, "Lambs:- 8 Weeks Old"},
    {"25.00", "Prepare Ewes for Weaning (2nd Service)", 234, 0, "Lambs:- 7 Weeks Old"},
    {"26.00", "Weigh, Dose & Wean Lambs (2nd Service)", 241, 4, "Lambs:- 8 Weeks Old"},
    {"27.00", "Dose Lambs + Separate Ewe & Ram Lambs (1st Service)", 255, 0, "Lambs:- 12 Weeks Old"},
    {"28.00", "Weigh Lambs (1st Service)", 262, 0, "Lambs:- 13 Weeks Old"},
    {"29.00", "Weigh Lambs (1st Service)", 269, 0, "Lambs:- 14 Weeks Old"},
    {"30.00", "Dose Lambs + Separate Ewe & Ram Lambs (2nd Service)", 269, 0, "Lambs:- 12 Weeks Old"},
    {"31.00", "Weigh Lambs (1st Service)", 276, 0, "Lambs:- 15 Weeks Old"},
    {"32.00", "Weigh Lambs (2nd Service)", 276, 0, "Lambs:- 13 Weeks Old"},
    {"33.00", "Weigh Lambs (2nd Service)", 283, 0, "Lambs:- 14 Weeks Old"},
    {"34.00", "Weigh Lambs (2nd Service)", 290, 0, "Lambs:- 15 Weeks Old"},
};

}  // namespace

// The span points into the constant lists above, so it stays valid for the whole run and owns
// nothing.
std::span<const DefaultActivity> defaultActivities(std::uint8_t followUpRams)
{
    if (followUpRams == 1) return kWithout;
    return kWith;
}

// Only these five fields are set; the rest of the record is left as it came. The 17 days are what
// restingPeriod gives for type 2, so the two must be changed together.
void primeTemplateHeader(GUPPP::Record& header)
{
    header.PLANTYPE = 2;
    header.FUP_RAMS = 1;
    header.NUTORDDAYS = 14;
    header.HTHORDDAYS = 14;
    header.RESTPERIOD = 17;
}

std::uint16_t restingPeriod(std::uint8_t planType)
{
    static constexpr std::uint16_t kDays[] = {2, 17, 47, 78, 108};
    // Tested before the subtraction, which would otherwise index outside the array for 0 or 6.
    // Type 3 reads kDays[2], 47 days.
    if (planType < 1 || planType > 5) return 0;
    return kDays[planType - 1];
}

// Order days already typed into the header are overwritten. A type outside 1 to 5 leaves the
// resting period at 0.
void acceptPlanType(GUPPP::Record& header)
{
    header.NUTORDDAYS = 14;
    header.HTHORDDAYS = 14;
    header.RESTPERIOD = restingPeriod(header.PLANTYPE);
}

void seedDefaultActivities(DataContext& ctx, const GUPPP::Record& header)
{
    const std::span<const DefaultActivity> list = defaultActivities(header.FUP_RAMS);
    // The steps of the rows: 3 to 25 without follow-up rams, 26 to 59 with them.
    const std::uint16_t firstStep = header.FUP_RAMS == 1 ? 3 : 26;
    ProgressScope progress(ctx.errors().port(), "Adding the Default Activities", static_cast<std::int64_t>(list.size()),
                           false);
    auto acts = ctx.access<ZGUSER21B>();
    std::int64_t done = 0;
    for (const DefaultActivity& a : list) {
        // Cleared for each row, so that nothing is carried over from the activity before.
        acts->clear();
        GUPAD::Record& r = acts.rec();
        r.PROJNUMB = header.PROJNUMB;
        // The result is used without a test, so each number in the lists must be text that Decimal
        // can parse.
        r.ACTNUMB = *Decimal::parse(a.number);
        r.ACTDESC = a.description;
        r.ACTDAYS = a.days;
        r.ACTTYPE = a.type;
        r.Remarks = a.remark;
        const int rc = acts->tryInsert();
        // The count is raised only after the insert, so the first row reports firstStep itself and
        // the last of 23 rows reports 3 + 22 = 25.
        common::haltOnFailure(ctx, rc, TemplateHeaderProcedure, static_cast<std::uint16_t>(firstStep + done),
                              GUSER21B_decl.label, "Unable to Add Project Plan Activity Template Record");
        progress.step(++done);
    }
}

// Numbering comes from numberedMember, which is given the Z alias and its number key for reading
// the last record. Only the insert is replaced here.
FormMember templateHeaderMember()
{
    FormMember m = common::numberedMember(GUSER21A::decl(), std::string(TemplateHeaderProcedure), ZGUSER21A::decl(),
                                          GUPPPZ::PROJNUMBK, GUPPP::PROJNUMB, "Unable to Read Last Record");
    m.insert = [](DataContext& ctx, void* record) {
        auto header = ctx.access<GUSER21A>();
        // A refused header leaves before any activity is written. The seeding then takes the
        // number and follow-up option from the passed record.
        if (const int rc = header->insert(); rc != 0) return rc;
        seedDefaultActivities(ctx, *static_cast<const GUPPP::Record*>(record));
        return 0;
    };
    return m;
}

}  // namespace vlk::plans
