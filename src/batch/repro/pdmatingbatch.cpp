/*
 * Records a pregnancy diagnosis and the mating it implies for the selected ewes. Accepting the
 * diagnosis date or the impregnation code fills the mating and heat moments in `p.mating` through
 * deriveMating. Posting hands postCycles a set of callbacks that reject a ewe, fill her cycle row,
 * set her status and refresh her work row. The callbacks read the particulars by reference, so
 * these are reset only after the pass has finished with them.
 */
#include "batch/repro/pdmatingbatch.h"

#include "common/animal/reprocounters.h"
#include "common/codes/codes.h"
#include "reproduction/matingchecks.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kQuestion =
    "Are you satisfied that you selected the animals that\rwere PD'd/Mated according to the information supplied\r";

// The callbacks keep a reference to `p`, which must outlive the returned posting and stay
// unchanged while it runs. The login is converted here, so the callback holds its own value.
CyclePosting pdMatingPosting(const PDMatingParticulars& p, std::string_view login)
{
    return CyclePosting{
        PDMatingProcedure,
        {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
        [&p](DataContext& ctx, const ADAMD::Record& ewe) { return pdDateRejection(ctx, p, ewe); },
        [&p, user = assignString(login, 12)](DataContext& ctx, ADOES::Record& o) {
            // Her services count this one: those of the lactation up to the diagnosis, and one.
            o.NOSERVICES = static_cast<std::uint16_t>(common::GETNUMBERSERVICES(ctx, o.ANIMNUMB, o.LACTNUMB, p.pdDate) + 1);
            o.PDDATE = p.pdDate;
            o.PDRESULT = p.pregnant ? 1 : 0;
            o.PDHOPRNUMB = p.inspector;
            o.DAYSCIC = p.daysInLamb;
            o.PDUSERNAME = user;
            o.PDUSERDATE = Date::today();
            o.PDUSERTIME = Time::now();
            o.PDRemarks = p.mating.remarks;
        },
        // Pregnant as the PD Result box says; an expected lambing only then.
        [&p](ADAMD::Record& ewe, const HDHBT::Record& params) {
            // A ewe who is not pregnant gets a blank expected date, which also wipes an earlier
            // one. For a pregnant ewe mated on 1 March, an AVGGESTATION of 147 gives 26 July.
            ewe.PREGSTATUS = p.pregnant ? 1 : 0;
            ewe.EXPCALFDATE = p.pregnant ? p.mating.matingDate.addDays(params.AVGGESTATION) : Date();
        },
        [&p](WRK2::Record& w, const MatingParticulars& m) {
            w.PREGSTATUS = p.pregnant ? 1 : 0;
            // The days run from the heat, not from the days in lamb entered: a heat on 1 March
            // shows 10 on 11 March. A blank or future heat gives 0, which keeps a negative
            // difference out of the unsigned column.
            w.DAYSINLAMB = p.pregnant && !m.heatDate.isNull() && m.heatDate <= Date::today()
                               ? static_cast<std::uint16_t>(Date::today() - m.heatDate)
                               : 0;
        },
        false};
}

}  // namespace

const RightsList& pdMatingBatchRights()
{
    static const RightsList rights{std::string(PDMatingProcedure), paddedControlList({"Access", PostEntry}),
                                   RefusedControl::Hide, KitEntries{"", "", "", ""}};
    return rights;
}

std::vector<ShownCode> pdMatingDefaultCodes(DataContext& ctx)
{
    std::vector<ShownCode> codes;
    // resetPDParticulars picks these codes by position, so the order must not change without
    // changing it too.
    for (const auto& [category, code] : {std::pair{"IMPC", "001"}, {"OESC", "001"}, {"UTSC", "999"}, {"SIRC", "001"}}) {
        const common::SystemCodeRead found = common::FindSystemCode(ctx, category, "000", code);
        // A code that is not found still takes its place in the list, with number 0, so the later
        // ones keep their positions.
        codes.push_back(found.found() ? ShownCode{found.code, found.number, std::string(clip(found.description))}
                                      : ShownCode{code, 0, {}});
    }
    return codes;
}

void resetPDParticulars(DataContext& ctx, PDMatingParticulars& p)
{
    p = {};
    const std::vector<ShownCode> codes = pdMatingDefaultCodes(ctx);
    // The code is blanked when its number is 0, so the two always agree, and deriveMating then
    // waits until an impregnation is chosen.
    p.mating.impregnationCode = codes[0].number != 0 ? codes[0].code : std::string();
    p.mating.impregnation = codes[0].number;
    p.mating.heatCode = codes[1].number;
    p.mating.uterus = codes[2].number;
    p.mating.recommendation = codes[3].number;
}

void deriveMating(PDMatingParticulars& p)
{
    // While one of the three inputs is missing, the mating and heat already held stay as they are;
    // they are not cleared.
    if (p.pdDate.isNull() || p.daysInLamb == 0 || p.mating.impregnation == 0) return;
    const reproduction::ImpliedMating implied =
        reproduction::matingOfDiagnosis(p.mating.impregnationCode, p.pdDate, p.daysInLamb);
    p.mating.matingDate = implied.mating.date;
    p.mating.matingTime = implied.mating.time;
    p.mating.heatDate = implied.heat.date;
    p.mating.heatTime = implied.heat.time;
}

std::optional<std::string> acceptPDDate(PDMatingParticulars& p, Date today)
{
    if (p.pdDate.isNull()) return std::string();
    // Today itself is allowed. A refused date stays in `p`, but no mating is derived from it.
    if (p.pdDate > today) return std::string("The PD Date cannot be a date in the future");
    deriveMating(p);
    return std::nullopt;
}

std::optional<std::string> acceptPDImpregnation(PDMatingParticulars& p)
{
    // No impregnation chosen is accepted without deriving anything.
    if (p.mating.impregnation == 0) return std::nullopt;
    // The code is checked before deriving, so this path passes only these four codes to
    // matingOfDiagnosis.
    if (!reproduction::codeIn(p.mating.impregnationCode, {"001", "003", "006", "008"}))
        return std::string("Use Impregnation code \"001\", \"003\", \"006\" or \"008\"");
    deriveMating(p);
    return std::nullopt;
}

std::optional<std::string> inspectorRefusal(DataContext& ctx, std::uint16_t inspector)
{
    return reproduction::responsibilityRefusal(ctx, inspector, "006",
                                               "This Operator does not have the Pregnancy Determination Responsibility");
}

std::optional<std::string> pdDateRejection(DataContext& ctx, const PDMatingParticulars& p, const ADAMD::Record& ewe)
{
    const auto latest = reproduction::newestDiagnosis(ctx, ewe.ANIMNUMB, ewe.LACTNUMB);
    // The comparison is strict, so an equal date is refused: with a latest diagnosis on 10 May, a
    // batch dated 10 May is rejected and one dated 11 May goes through.
    if (!latest || latest->PDDATE < p.pdDate) return std::nullopt;
    return "The new PD Date cannot be before a Previously Recorded PD Date (" + reproduction::messageDate(latest->PDDATE) +
           ")";
}

PostingResult postPDMatings(DataContext& ctx, PDMatingParticulars& p, std::string_view login,
                            std::vector<std::string>& notices)
{
    const PostingResult result = postCycles(ctx, p.mating, login, notices, pdMatingPosting(p, login));
    // The reset follows whatever the result says, unlike in postPDMatingBatch, where particulars
    // that were not posted are kept for another try.
    resetPDParticulars(ctx, p);
    return result;
}

BatchPost postPDMatingBatch(DataContext& ctx, AccessControl& access, PDMatingParticulars& p, std::string_view login,
                            const PassRunner& run)
{
    const BatchPost posting = postAsAsked(
        ctx, access, pdMatingBatchRights(), p.mating, kQuestion,
        [&](DataContext& c, std::vector<std::string>& notices, const std::function<void()>& step) {
            // The pass works on the context handed to it, not on the caller's, and builds its
            // posting there from the particulars as they then stand.
            return postCycles(c, p.mating, login, notices, pdMatingPosting(p, login), step);
        },
        run);
    // Back to the defaults on the caller's thread, once the pass has ended whole.
    if (posting.posted) resetPDParticulars(ctx, p);
    return posting;
}

}  // namespace vlk::batch
