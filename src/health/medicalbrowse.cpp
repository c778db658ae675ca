/*
 * Describes the medical browse's lists and settles the questions that arise around them.
 * medicalList is the one place that states each list's table, order, range field and joins; the
 * cursor conditions and the row readers are built on it, so a change there reaches both. The
 * ailment list is ranged by animal and the four detail lists by ailment number, while detailTabOf
 * matches an activity's category to its detail tab.
 */
#include "health/medicalbrowse.h"

#include <charconv>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "runtime/fixedstring.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

SqlValue bound(std::uint32_t value)
{
    return SqlValue(std::int64_t{value});
}

// Ties each of the seven status columns to its own lookup declaration, so that seven codes can be
// resolved for one row. The parameters share one type, so the compiler will not notice two passed
// in the wrong order.
std::vector<HealthJoin> statusJoins(FieldId rcl, FieldId lcl, FieldId rfol, FieldId lfol, FieldId uterus,
                                    FieldId rova, FieldId lova)
{
    return {{&GUSCDE07::decl(), GUUCDG::UCNUMBERK, rcl},   {&GUSCDE06::decl(), GUUCDF::UCNUMBERK, lcl},
            {&GUSCDE05::decl(), GUUCDE::UCNUMBERK, rfol},  {&GUSCDE04::decl(), GUUCDD::UCNUMBERK, lfol},
            {&GUSCDE03::decl(), GUUCDC::UCNUMBERK, uterus}, {&GUSCDE02::decl(), GUUCDB::UCNUMBERK, rova},
            {&GUSCDE01::decl(), GUUCDA::UCNUMBERK, lova}};
}

}  // namespace

RightsList medicalBrowseRights()
{
    return {std::string(MedicalBrowseProcedure),
            paddedControlList({AccessEntry, "InsertAHSBtn", "EditAHSBtn", "DeleteAHSBtn", "InsertTRSBtn",
                               "EditTRSBtn", "DeleteTRSBtn", "InsertMASBtn", "EditMASBtn", "DeleteMASBtn",
                               "InsertOVABtn", "EditOVABtn", "DeleteOVABtn", "InsertPPEBtn", "EditPPEBtn",
                               "DeletePPEBtn"}),
            RefusedControl::Hide};
}

// An animal number of 0 and an animal that cannot be fetched both give FocusIdentity without a
// message; only an unfit status is told.
NewAilment newAilmentCheck(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    if (animal == 0) return NewAilment::FocusIdentity;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) return NewAilment::FocusIdentity;
    const auto status = common::FindSystemCodeNumber(ctx, a.rec().INHRDSTATUS);
    common::haltOnFailedRead(ctx, status, MedicalBrowseProcedure, 2, "Unable to read Animal's In-Flock Status Code");
    const std::string_view code = trimmed(status.code);
    int number = 0;
    // from_chars leaves number at 0 when the code does not start with a number, so a blank code is
    // allowed like "0" or "1", while "2" is refused.
    std::from_chars(code.data(), code.data() + code.size(), number);
    if (number <= 1) return NewAilment::Allowed;
    tellWarning(port, "Only Animal's in the Active can be Sick");
    return NewAilment::Refused;
}

HealthList medicalList(MedicalList list, bool view)
{
    switch (list) {
    case MedicalList::Ailments:
        // The second join takes its value from AHACODE on the GUSER02A row, not from the ailment,
        // so it depends on the join before it.
        return {&ADMED01A::decl(), ADMED::ANIMLACTNUMBAILDATEDK, ADMED::ANIMNUMB,
                {{&GUSER02A::decl(), GUAHA::AHNUMBERK, ADMED::AHNUMBER},
                 {&GDSCDE01::decl(), GDSCDA::SCNUMBERK, GUAHA::AHACODE}}};
    case MedicalList::Treatments:
        return {&ADMED01B::decl(), ADMTS::AILNUMBTREATDATETIMEDK, ADMTS::AILNUMB,
                {{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADMTS::TREATLOC},
                 {&GUSER06A::decl(), GUHOP::HOPRNUMBK, ADMTS::HOPRNUMB},
                 {&GUSER02B::decl(), GUDID::DPENNUMBK, ADMTS::DPENNUMB}}};
    case MedicalList::Udder:
        return {&ADMED01C::decl(), ADMAS::AILNUMBMASTDATEDK, ADMAS::AILNUMB, {}};
    case MedicalList::Ovary: {
        HealthList l{&ADMED01D::decl(), ADOVA::AILNUMBEXAMDATEDK, ADOVA::AILNUMB,
                     statusJoins(ADOVA::ROCLSTS, ADOVA::LOCLSTS, ADOVA::ROFOLSTS, ADOVA::LOFOLSTS, ADOVA::UTERUSSTS,
                                 ADOVA::ROVARYSTS, ADOVA::LOVARYSTS)};
        // The view goes without the operator join; the browse adds it after the seven status
        // joins.
        if (!view) l.joins.push_back({&GUSER06A::decl(), GUHOP::HOPRNUMBK, ADOVA::HOPRNUMB});
        return l;
    }
    case MedicalList::PostPartum: break;
    }
    // Here the view flag changes the order as well as the joins, unlike the ovary list.
    HealthList l{&ADMED01F::decl(), view ? ADPPE::AILNUMBEXAMDATEK : ADPPE::AILNUMBEXAMDATEDK, ADPPE::AILNUMB,
                 statusJoins(ADPPE::ROCLSTS, ADPPE::LOCLSTS, ADPPE::ROFOLSTS, ADPPE::LOFOLSTS, ADPPE::UTERUSSTS,
                             ADPPE::ROVARYSTS, ADPPE::LOVARYSTS)};
    if (!view) l.joins.push_back({&GUSER06A::decl(), GUHOP::HOPRNUMBK, ADPPE::HOPRNUMB});
    return l;
}

std::vector<CursorCondition> medicalConditions(MedicalList list, std::uint32_t value, std::uint32_t activity)
{
    // Passing false for the view is enough, since a list's range field is the same either way.
    // Ailments of animal 120 filtered on activity 7 give ANIMNUMB = 120 and AHNUMBER = 7; the
    // other lists ignore the activity.
    std::vector<CursorCondition> conditions{
        CursorCondition(medicalList(list, false).range, Compare::Equal, bound(value))};
    if (list == MedicalList::Ailments && activity != 0)
        conditions.emplace_back(ADMED::AHNUMBER, Compare::Equal, bound(activity));
    return conditions;
}

std::vector<ADMED::Record> ailmentsOf(DataContext& ctx, std::uint32_t animal, std::uint32_t activity)
{
    auto rows = rowsOf<ADMAHS99>(ctx, medicalList(MedicalList::Ailments, false), animal);
    // The activity is filtered after reading, matching the second condition that medicalConditions
    // adds; 0 keeps every row.
    if (activity != 0)
        std::erase_if(rows, [activity](const ADMED::Record& r) { return r.AHNUMBER != activity; });
    return rows;
}

std::vector<ADMTS::Record> treatmentsOf(DataContext& ctx, std::uint32_t ailment)
{
    return rowsOf<ADMTRT99>(ctx, medicalList(MedicalList::Treatments, false), ailment);
}

std::vector<ADMAS::Record> udderExamsOf(DataContext& ctx, std::uint32_t ailment)
{
    return rowsOf<ZADMED01C>(ctx, medicalList(MedicalList::Udder, false), ailment);
}

std::vector<ADOVA::Record> ovaryExamsOf(DataContext& ctx, std::uint32_t ailment)
{
    return rowsOf<ADMOVA99>(ctx, medicalList(MedicalList::Ovary, false), ailment);
}

std::vector<ADPPE::Record> postPartumExamsOf(DataContext& ctx, std::uint32_t ailment, bool view)
{
    return rowsOf<ADMED01FZ>(ctx, medicalList(MedicalList::PostPartum, view), ailment);
}

Decimal treatmentCostTotal(DataContext& ctx, std::uint32_t ailment)
{
    // Starting from zero with two decimals gives an ailment without treatments a total of 0.00,
    // and rounding waits until the costs are summed.
    Decimal total = Decimal::fromUnits(0, 2);
    for (const ADMTS::Record& r : treatmentsOf(ctx, ailment)) total = total + r.TRTCOST;
    return total.rounded(2);
}

ActivityFilterChoice chooseActivityFilter(const std::vector<std::uint32_t>& ticked, UserPort& port)
{
    // Ticking 4 and 9 is told and yields activity 0; 4 alone yields 4, and nothing ticked yields
    // 0, which the list functions take as no filter.
    if (ticked.size() > 1) {
        tellWarning(port, OneActivityOnlyText);
        return {true, 0};
    }
    return {false, ticked.empty() ? 0 : ticked.front()};
}

std::string_view filterButtonText(std::uint32_t activity)
{
    return activity != 0 ? "Filtered" : "Set Filter";
}

DetailTab detailTabOf(DataContext& ctx, std::uint32_t activity, std::string_view procedure,
                      std::uint16_t activityStep, std::uint16_t categoryStep)
{
    const std::string category = activityCategory(ctx, activity, procedure, activityStep, categoryStep);
    if (category == MastitisCategory) return DetailTab::Mastitis;
    if (category == OvaryCategory) return DetailTab::Ovary;
    if (category == PostPartumCategory) return DetailTab::PostPartum;
    // An activity of any other category has no detail tab of its own.
    return DetailTab::None;
}

std::string animalFamilyCaption(DataContext& ctx, std::string_view prefix, const ADAMD::Record& animal)
{
    std::string caption = animalCaption(prefix, animal);
    // Family 0 means none, so both the name lookup and the dash are left out.
    if (animal.FAMILY != 0) caption += " - " + common::GetEweFamilyName(ctx, animal.FAMILY);
    return caption;
}

std::optional<VeterinaryView> openVeterinaryView(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    const auto a = readAnimal(ctx, animal, port, "Unable to read Animal record:");
    if (!a) return std::nullopt;
    return VeterinaryView{animal, animalFamilyCaption(ctx, "View Veterinary Statistics for: ", *a), 0};
}

}  // namespace vlk::health
