// The flock/breed standards form (UpdFlockBreedStandards): the numbers the
// animal records of one flock and breed are compared with. A changed
// average gestation may move the expected lamb dates of the pregnant ewes.
#include <memory>

#include "dictionary/generated/HDATA01B.h"
#include "settings/flockbreedstandards.h"
#include "settings/ui/flockbreedheading.h"
#include "settings/ui/settingsprocedures.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::FormField;

namespace {

// One entry field of the form as plain data. The table's entries are filled by position, so the
// order of these four members must match them: swapping two of the text members would still
// compile and put the wrong text on the window.
struct Standard {
    FieldId field;
    const char* label;
    const char* picture;
    // Says in full what the label shortens, and often gives a unit the label lacks: Minimum Bred
    // Mass has its Kg only here.
    const char* tip;
};

// In the window's order; three to a row.
constexpr Standard kStandards[] = {
    {HDHBT::LACTLEN_1ST, "Lactation Length 1st .:", "@n5", "Lactation Length (Days to Wean, 1st Lactation Ewes)"},
    {HDHBT::LACTLEN_MAT, "Lactation Length .:", "@n5", "Lactation Length (Days to Wean, Mature Ewes)"},
    {HDHBT::MINGESTATION, "Minimum Gestation .: ", "@n6", "Minimum gestation period"},
    {HDHBT::AVGGESTATION, "Average Gestation .:", "@n6", "Average gestation period"},
    {HDHBT::MAXGESTATION, "Maximum Gestation .:", "@n6", "Maximum gestation period"},
    {HDHBT::RESGESTATION, "Resorption Gestation .:", "@n6", "Resorption gestation period"},
    {HDHBT::ABOGESTATION, "Abortion Gestation .:", "@n6", "Abortion gestation period {Mating or Lambing Abortion}"},
    {HDHBT::PUBERTYFEM, "Puberty Age Females .:", "@n6", "Puberty Age of Female Animals {Months)"},
    {HDHBT::PUBERTYMALE, "Puberty Age Males .:", "@n6", "Puberty Age of Male Animals {Months)"},
    {HDHBT::MINBREDAGE, "Minimum Bred Age .:", "@n6", "Minimum age of Theave before they could be bred {Months}"},
    {HDHBT::MINBREDWGHT, "Minimum Bred Mass .:", "@n5.1", "Minimum mass of Theave before they could be bred {Kg}"},
    {HDHBT::DAYSPD1, "Days 1st PD .:", "@n6", "Days after breeding for 1st pregnancy determination"},
    {HDHBT::MINDAYSPD2, "Min Days 2nd PD .:", "@n6", "Minimum Days after breeding for 2nd pregnancy determination"},
    {HDHBT::MAXDAYSPD2, "Max Days 2nd PD .:", "@n6", "Maximum Days after breeding for 2nd pregnancy determination"},
    {HDHBT::MINDAYSPD3, "Min Days 3rd PD .:", "@n6", "Minimum Days after breeding for 3rd pregnancy determination"},
    {HDHBT::MAXDAYSPD3, "Max Days 3rd PD .:", "@n6", "Maximum Days after breeding for 3rd pregnancy determination"},
    {HDHBT::MAXLAMBVAR, "Max Lambing Date Variance .:", "@n6", "Maximum Variance bwtween Expected & Actual Lamb Date"},
    {HDHBT::MAXWEANVAR, "Max Wean Date Variance .:", "@n6", "Maximum Variance between Wean Date and Animal's Age {Days}"},
    {HDHBT::MINVWP, "Min Voluntary Waiting Period .:", "@n6", "Minimum voluntary waiting period"},
    {HDHBT::PPLENGTH, "Post Partum Period .:", "@n6",
     "Days after Lambing considered to be the Post Partum period. After this period an Un-Mated and/or a Dirty Animal "
     "is considered to have a Fertility Problem."},
    {HDHBT::PPDAYS, "Post Partum Examination .:", "@n6", "Days after Lambing before Post Partum Examination"},
    {HDHBT::PPRDAYS1, "PP-Recheck Days (1) .:", "@n6", "Days until Recheck after Post Partum Examination "},
    {HDHBT::PPRDAYS2, "PP-Recheck Days (2) .:", "@n6", "Days until Recheck after Post Partum Examination  "},
    {HDHBT::PPRDAYS3, "PP-Recheck Days (3) .:", "@n6", "Days until Recheck after Post Partum Examination   "},
    {HDHBT::PPRDAYS4, "PP-Recheck Days (4) .:", "@n6", "Days until Recheck after Post Partum Examination    "},
    {HDHBT::DNOOESDAM, "Days No Oes Ewe .:", "@n6", "Days after Lambing without an Oestrus {Ewes}"},
    {HDHBT::DNOOESHEIF, "Days No Oes Theave .:", "@n6", "Days after birth without an Oestrus {Theaves}"},
    {HDHBT::DNOTBREDDAM, "Days Not Bred Ewe .:", "@n6", "Days after Lambing and not bred {Ewes}"},
    {HDHBT::DNOTBREDHEIF, "Days Not Bred Theaves .:", "@n6", "Days after birth and not bred {Theaves}"},
    {HDHBT::DDNOTINCALF, "Days Ewe Not in Lamb .:", "@n6", "Days after Lambing and Ewe not in Lamb yet"},
    {HDHBT::DHNOTINCALF, "Days Theave Not in Lamb .:", "@n6", "Days after birth and Theave not in Lamb yet"},
    {HDHBT::MINCYCLE, "Minimum Heat Cycle .:", "@n6", "Minimum days between heat cycles {Days}"},
    {HDHBT::AVGCYCLE, "Average Heat Cycle .:", "@n6", "Average days between heat cycles {Days}"},
    {HDHBT::MAXCYCLE, "Maximum Heat Cycle .:", "@n6", "Maximum days between heat cycles {Days}"},
    {HDHBT::SSREORDER, "Semen Reorder .:", "@n6", "Semen stock re-order level"},
    {HDHBT::SSLREORDER, "Semen Reorder  (Lim. Avail) .:", "@n6",
     "Semen stock re-order level - Limited Available Semen Sires"},
    {HDHBT::MATWGHTMALES, "Mature Mass Males .:", "@n5.1", "Mature mass - Male animals {Kg}"},
    {HDHBT::MATWGHTFEMALES, "Mature Mass Females .:", "@n5.1", "Mature mass - Female animals {Kg}"},
    {HDHBT::MATHGHTMALES, "Mature Height Males .:", "@n5.1", "Mature height - Male animals {cm}"},
    {HDHBT::MATHGHTFEMALES, "Mature Height Females .:", "@n5.1", "Mature height - Female animals {cm}"},
    {HDHBT::AVGBMASSMALES, "Average Birth Mass Males .:", "@n5.1", "Average Birth Mass - Male animals"},
    {HDHBT::AVGBMASSFEMALES, "Average Birth Mass Females .:", "@n5.1", "Average Birth Mass - Female animals"},
    {HDHBT::MAXMASSVAR, "Maximum Mass Variance .:", "@n5.1", "Maximum variance allowed in mass {% Kg}"},
    {HDHBT::AIS1STBULL, "AI's 1st Ram .:", "@n6", "Number of AI's with first choice Ram"},
    {HDHBT::AIS2NDBULL, "AI's 2nd Ram .:", "@n6", "Number of AI's with second choice Ram"},
    {HDHBT::AIS3RDBULL, "AI's 3rd Ram .:", "@n6", "Number of AI's with third choice Ram"},
    {HDHBT::PBPERCENTAGE, "Min Pure Bred Percentage .:", "@n5.1", "Minimum Pure Bred Percentage"},
    {HDHBT::MORTPERC, "Mortality Percentage .:", "@n6.2", "Mortality Percentage of the Flock"},
    {HDHBT::CULLPERC, "Culling Percentage .:", "@n6.2", "Culling Percentage of the Flock"},
    {HDHBT::SALEPERC, "Sale Percentage .:", "@n6.2", "Production Sale Percentage of the Flock"},
    {HDHBT::MAXFLUSH, "Maximum Flush Days .:", "@n6", "Maximum days between Embryo Flushings {Days}"},
    {HDHBT::MAXEMBAGE, "Maximum Embryo Age .:", "@n6", "Maximum Embryo Age"},
};

// Builds a fresh definition on each call: first the table and the steps around saving, then the
// shown heading, then one entry field for each standard. The standards need no code of their own,
// so a new one is added by a line in the table above, provided the record has the field.
ui::FormDefinition standardsForm()
{
    ui::FormDefinition def;
    // This must be the table whose row runFlockBreedForm opens, since the rowid it passes on
    // belongs to that table. The heading also depends on it, as its fields read the form's record
    // directly as a row of this table.
    def.member.table = &HDATA01B::decl();
    def.member.procedure = std::string(FlockBreedStandardsProcedure);
    // The question before the kit's write scope; in it the write and the
    // moved lamb dates, the warnings after the commit.
    auto moveLambDates = std::make_shared<bool>(false);
    // The answer has to get from this step to the change step, and both run after this function
    // has returned, so a local captured by reference would be gone by then. Each lambda holds the
    // shared pointer by value, and copies of the definition still reach the same flag. It is set
    // anew each time, so a yes from an earlier attempt does not linger. Without a row as read, no
    // question is asked and the flag is false.
    def.member.ask = [moveLambDates](DataContext& ctx, void*, const void* asRead) {
        *moveLambDates = asRead && askToMoveLambDates(ctx, asRead);
        // True whatever the answer: a no to moving the lamb dates is not a refusal of the save,
        // and reaches the write only through the flag.
        return true;
    };
    // Relies on the ask step having run first in the same save; otherwise the flag still holds its
    // starting false or the previous answer. The row as read is handed on, while the unnamed
    // pointer is not used.
    def.member.change = [moveLambDates](DataContext& ctx, void*, void* asRead) {
        return writeFlockBreedStandards(ctx, asRead, *moveLambDates);
    };
    def.changeCaption = QStringLiteral("Update Flock/Breed Standards...");
    def.okTip = QStringLiteral("Accept the Entered Information and Update the record");
    // An assignment, so it has to come before the loop, which appends to the list; placed after
    // it, this would throw the standards away. The heading goes on a tab of its own.
    def.fields = flockBreedRowHeading("Header");
    // Counts the standards alone, not the heading fields already in the list, so the first
    // standard starts a row.
    std::size_t at = 0;
    for (const Standard& s : kStandards) {
        FormField f{s.field, QString::fromUtf8(s.label), QString::fromUtf8(s.tip)};
        f.tab = QStringLiteral("Flock/Breed Standards");
        f.picture = s.picture;
        // A field starts a new row when its index divides by three, and otherwise joins the one
        // before. Indexes 0, 1 and 2 put both lactation lengths and the minimum gestation on the
        // first row; index 3, the average gestation, starts the second. The table has 52 entries,
        // so the last, index 51, stands alone on its row. An entry added in the middle shifts the
        // place of all those after it.
        f.sameRow = at++ % 3 != 0;
        def.fields.push_back(f);
    }
    return def;
}

}  // namespace

Response UpdFlockBreedStandards(DataContext& ctx, std::uint32_t flockBreed, AccessControl* access,
                                const std::filesystem::path& settings, QWidget* parent)
{
    // The row is ignored because the form has the same fields for every flock and breed; the
    // values come from the record when the form runs. The procedure name given here is the same
    // constant the definition carries, and the two should stay alike.
    return runFlockBreedForm(
        ctx, flockBreed, FlockBreedStandardsProcedure, [](const HDHBT::Record&) { return standardsForm(); }, access,
        settings, parent);
}

}  // namespace vlk::settings
