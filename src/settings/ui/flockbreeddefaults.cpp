// The flock/breed defaults form (UpdFlockBreedDefaults): the codes, groups,
// operators, health activities and options that the animal records of one
// flock and breed start with, each code shown by its code and description
// and stored as the internal number of its record.
#include <variant>

#include "common/ui/codelookups.h"
#include "common/ui/equipmentlookups.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/recordio.h"
#include "runtime/userport.h"
#include "settings/flockbreeddefaults.h"
#include "settings/ui/flockbreedheading.h"
#include "settings/ui/settingsprocedures.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::FormField;

namespace {

// One field with its label and tip. The texts are plain pointers to string literals, which live as
// long as the program, so the tables below can be constexpr.
struct Prompt {
    FieldId field;
    const char* label;
    const char* tip;
};

// The prompts and tips of the default codes, by field.
constexpr Prompt kCodePrompts[] = {
    {HDHBT::HEIFREQREG, "Ewe Req Reg .:", ""},
    {HDHBT::BULLREQREG, "Ram Req Reg .:", "Default Male Lamb Required Registration Status"},
    {HDHBT::BRTSTATUS, "Lamb Status .:", "Default Lamb Status Code"},
    {HDHBT::COLOUR, "Colour .:", "Default Colour Code"},
    {HDHBT::COUNTRY, "Country .:", "Default Country Code"},
    {HDHBT::DYSTOKIA, "Dystokia .:", "Default Dystokia Code"},
    {HDHBT::CALFIDM, "Farm IDM .:", "Default Farm Identification Method"},
    {HDHBT::MATIDM, "Official IDM .:", "Default Official Identification Method"},
    {HDHBT::HORNPOLL, "Horn/Poll Code .:", "Default Horn/Poll Status Code"},
    {HDHBT::EYEPIGMENT, "Eye Pigmentation .:", ""},
    {HDHBT::HEATOBS, "Heat Observation .:", "Default Heat Observation Code"},
    {HDHBT::IMPREGNATION, "Service or AI .:", "Default Impregnation/Service Code"},
    {HDHBT::UTERUSSTATUS, "Uterus Status .:", "Default Uterus Status Code"},
    {HDHBT::SIRERECOMM, "Sire Recommendation .:", "Default Sire Recommendation Code"},
};

// defaultsForm walks this table directly, so the order of the rows is the order of the fields on
// tab 2. kCodePrompts differs: it is searched by field, and the order there has no effect.
constexpr Prompt kProductionPrompts[] = {
    {HDHBT::KPGNUMB, "Suckling Production Group .:", "Default Suckling Production Group at Lamb"},
    {HDHBT::HPGNUMB, "Theave Production Group .:", "Default Theave Production Group after Lambing"},
    {HDHBT::CPGNUMB, "Ewe Production Group .:", "Default Ewe Production Group after Lambing"},
    {HDHBT::DPGNUMB, "Dry-Ewe Production Group .:", "Default Dry-Ewe Production Group"},
    {HDHBT::SPGNUMB, "Steam-Up Production Group .:", "Default Steam-Up Production Group"},
    {HDHBT::HSPGNUMB, "Theave Steam-Up Production Group .:", "Default Theave Steam-Up Production Group"},
    {HDHBT::PHPGNUMB, "Pregnant Theave Production Group .:", "Default Pregnant Theave Production Group"},
};

// The rows do not pair one to one with kProductionPrompts: the pregnant theave group stands fifth
// here and seventh there. Neither table can be indexed by a position in the other.
constexpr Prompt kFeedingPrompts[] = {
    {HDHBT::KFGNUMB, "Suckling Feeding Group .:", "Default Suckling Feeding Group at Lamb"},
    {HDHBT::HFGNUMB, "Theave Feeding Group .:", "Default Theave Feeding Group after Lambing"},
    {HDHBT::CFGNUMB, "Ewe Feeding Group .:", "Default Ewe Feeding Group after Lambing"},
    {HDHBT::DFGNUMB, "Dry-Ewe Feeding Group .:", "Default Dry-Ewe Feeding Group"},
    {HDHBT::PHFGNUMB, "Pregnant Theave Feeding Group .:", "Default Pregnant Theave Feeding Group"},
    {HDHBT::SFGNUMB, "Steam-Up Feeding Group .:", "Default Steam-Up Feeding Group"},
    {HDHBT::HSFGNUMB, "Theave Steam-Up Feeding Group .:", "Default Theave Steam-Up Feeding Group"},
};

// The field of a row does double duty: it is where the operator's number is stored, and
// operatorField hands it to operatorResponsibilityWarning to tell which responsibility is asked
// about.
constexpr Prompt kOperatorPrompts[] = {
    {HDHBT::HEATHOPRNUMB, "Heat Spotter :", "Default Heat Observer operator identification code"},
    {HDHBT::MATHOPRNUMB, "Artificial Inseminator .:", "Default Mating/AI operator identification code"},
    {HDHBT::FLSHHOPRNUMB, "Embryo Flushing .:", "Default Embry Flushing Flock Operator"},
    {HDHBT::EMBHOPRNUMB, "Embryo Transfer .:", "Default Embryo Transfer operator identification code"},
    {HDHBT::PDHOPRNUMB, "PD/PP Inspector .:", "Default PD/PP operator identification code"},
    {HDHBT::MEDHOPRNUMB, "Medical Treatments .:", "Default Medical Treatment Operator identification code"},
    {HDHBT::GRWHOPRNUMB, "Mass Measurements .:", "Default Mass Measurements Operator identification code"},
    {HDHBT::HGTHOPRNUMB, "Height Measurements .:", "Default Height Measurements Operator identification code"},
    {HDHBT::CONHOPRNUMB, "Condition Score .:", "Default Condition Score Measurements Operator identification code"},
    {HDHBT::TCHOPRNUMB, "Teat Canal Evaluator .:", "Default Teat Canal Evaluator Flock operator identification code"},
};

// The PD row must stay first, since defaultsForm compares with the field of entry 0 and takes
// entry 1 for anything else.
constexpr Prompt kActivityPrompts[] = {
    {HDHBT::PDEAHACT, "PD Examination Animal Health Activity Code .:",
     "Default PD Examination Animal Health Activity Code"},
    {HDHBT::PPEAHACT, "PP Examination Animal Health Activity Code .:",
     "Default PP Examination Animal Health Activity Code"},
};

// The lookup is left unset; the callers assign it afterwards, together with the flags that belong
// to it.
FormField prompted(const Prompt& p, const char* tab, const char* group, const char* picture)
{
    FormField f{p.field, QString::fromUtf8(p.label), QString::fromUtf8(p.tip)};
    f.tab = QString::fromUtf8(tab);
    f.group = QString::fromUtf8(group);
    f.picture = picture;
    return f;
}

// A field answered by picking one of `choices`, laid out across. It is fixed to the first tab and
// gets no group, so a choice field for another tab would need the tab as a parameter.
FormField options(FieldId field, const char* label, const char* tip,
                  std::vector<std::pair<QString, QString>> choices)
{
    FormField f{field, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.tab = QStringLiteral("Flock/Breed Defaults - 1");
    f.options = std::move(choices);
    f.optionsAcross = true;
    return f;
}

// The value comes first and the text shown for it second. Swapped arguments would still compile,
// as both are plain strings.
std::pair<QString, QString> choice(const char* value, const char* text)
{
    return {QString::fromUtf8(value), QString::fromUtf8(text)};
}

// A default code of its category, looked up under the row's breed or "000";
// left blank it keeps the code it holds (the uterus status: code "000").
FormField codeField(const DefaultCode& code, const HDHBT::Record& row)
{
    const Prompt* p = nullptr;
    // The prompt is found by field index and used right after the loop without a test, so a code
    // added to defaultCodes() needs its row in kCodePrompts as well.
    for (const Prompt& each : kCodePrompts)
        if (each.field.index == code.field.index) p = &each;
    FormField f = prompted(*p, "Flock/Breed Defaults - 1", "Default System Codes", "");
    // The lookup has to be assigned before its flags are set, because they live inside it and a
    // later assignment would replace them. The breed comes from the row as it is when the form is
    // built.
    f.lookup = ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf(code.category, defaultCodeBreed(code, row)));
    f.lookup->storesNumber = true;
    f.threeDigits = code.threeDigits;
    // An empty blankCode means that the category has no code standing for blank, so a blank entry
    // leaves the stored number alone. Otherwise blank is turned into that code and looked up like
    // a typed one.
    if (code.blankCode.empty()) {
        f.lookup->keepWhenEmpty = true;
    } else {
        // Text of spaces alone, or no text, has no character other than a space, so
        // find_first_not_of gives npos and the blank code is used: with "000" as blank code, two
        // typed spaces look up "000". Other text goes through threeDigitCode. The blank code is
        // copied into the handler, which may run after `code` is out of reach.
        f.lookup->code = [blank = std::string(code.blankCode)](ui::UpdateForm&, const std::string& typed) {
            return std::optional<std::string>(typed.find_first_not_of(' ') == std::string::npos
                                                  ? blank
                                                  : ui::threeDigitCode(typed));
        };
    }
    return f;
}

// A default operator; one without the responsibility of his field is told
// about as he is chosen, and kept.
FormField operatorField(const Prompt& p)
{
    FormField f = prompted(p, "Flock/Breed Defaults - 4", "Default Flock Operators", "");
    f.lookup = ui::lookupThrough(common::SelFlockOperator());
    f.lookup->storesNumber = true;
    f.leave = [field = p.field](ui::UpdateForm& form) {
        // While the form is completing the question is skipped, so an operator already told about
        // does not bring the warning up again at OK.
        if (form.completing()) return true;
        const auto& row = *static_cast<const HDHBT::Record*>(form.record());
        // The field is known only at run time, so its value is read through the table's
        // declaration by index instead of by a member of the record. std::get throws unless the
        // element is held as an integer, so this handler suits number columns only.
        const SqlValue held = elementSqlValue(HDATA01B::decl(), &row, field.index, 0);
        const auto number = static_cast<std::uint16_t>(std::get<std::int64_t>(held));
        if (const auto warning = operatorResponsibilityWarning(form.context(), field, number)) {
            form.context().errors().port().message(*warning, "Warning", Icon::Exclamation, Button::Ok);
            form.focusField(field);
        }
        // True even after a warning: the focus goes back so that another operator can be chosen,
        // but the choice is not refused.
        return true;
    };
    return f;
}

// Builds the whole form for one row. The fields are appended from tab 1 to tab 4 below the
// heading, and that order should be kept when one is added. `row` is needed for the breed of the
// code lookups, `categories` for the two health activities.
ui::FormDefinition defaultsForm(const HDHBT::Record& row, const HealthCategories& categories)
{
    ui::FormDefinition def;
    def.member.table = &HDATA01B::decl();
    def.member.procedure = std::string(FlockBreedDefaultsProcedure);
    // Only the change is given a handler, and the form has only a change caption: this definition
    // has no insert or delete of its own. The row as it was read is passed on to
    // writeFlockBreedDefaults.
    def.member.change = [](DataContext& ctx, void*, void* asRead) { return writeFlockBreedDefaults(ctx, asRead); };
    def.changeCaption = QStringLiteral("Update Flock/Breed Defaults...");
    def.okTip = QStringLiteral("Accept the Entered Information and Update the record");

    def.fields = flockBreedRowHeading("Tab 1");

    // The fields follow the order of defaultCodes(), whatever the order of their prompts.
    for (const DefaultCode& code : defaultCodes()) def.fields.push_back(codeField(code, row));
    // Built by hand because it is chosen from the accessory equipment and not from a category of
    // system codes, though it shares their tab and group. Unlike the codes with no blank code, it
    // does not set keepWhenEmpty.
    FormField dictionary{HDHBT::SOCSENDNUMB, QStringLiteral("Society/Intergis ECD .:"),
                         QStringLiteral("Society/Intergis Electronic Communication Dictionary")};
    dictionary.tab = QStringLiteral("Flock/Breed Defaults - 1");
    dictionary.group = QStringLiteral("Default System Codes");
    dictionary.lookup = ui::lookupThrough(common::SelAccessaryEquipment());
    dictionary.lookup->storesNumber = true;
    def.fields.push_back(dictionary);
    // The letters are values of their own field and must not be read across fields: S is Speculum
    // for the two examination methods, but Structured for the identity number and the animal name.
    // In Qt's button texts a single & marks a shortcut key, so && is written to show one
    // ampersand.
    def.fields.insert(
        def.fields.end(),
        {options(HDHBT::UTERUSEXAM, " PD Examination Method ", "Default uterus examination method",
                 {choice("R", " Rectal"), choice("U", " Ult. Scan"), choice("B", " Rectal && Ult. Scan"),
                  choice("S", " Speculum")}),
         options(HDHBT::PPEXAMTYPE, "Post Partum Exam Method ", "Default Post Partum Examination Method",
                 {choice("S", " Speculum"), choice("R", " Rectal"), choice("T", " Speculum && Rectal")}),
         options(HDHBT::BNOTTYPE, " Lamb Notification Type ", "Default Lamb notification type",
                 {choice("P", " Printed Document"), choice("E", " Electronic Medium"), choice("N", " None")}),
         options(HDHBT::GRDBULLNFR, "Commercial Ram Not-for-Registration Flag .:",
                 "Commercial Ram Not-for-Registration Status\nthat should be Supplied to Studbook:\n"
                 "Y - Not-for-Registration - Animal not on Per Capita\n"
                 "N - For Registration as Commercial will be on Per Capita",
                 {choice("N", " For-Registration"), choice("Y", " Not-for-Registration")}),
         options(HDHBT::STRUCTIDEN, " Identity No. Construction ", "Default Identity Number Construction",
                 {choice("S", " Structured"), choice("F", " Free Format")}),
         options(HDHBT::STRUCTNAME, " Animal Name Construction ", "Default Structured Animal Name Flag",
                 {choice("S", " Structured"), choice("F", " Free Format")})});

    // Tabs 2 and 3 are built alike and differ in their prompts, group title and lookup.
    // storesNumber makes the record keep the group's internal number while the user sees its code.
    for (const Prompt& p : kProductionPrompts) {
        FormField f = prompted(p, "Flock/Breed Defaults - 2", "Default Production Groups", "@s8");
        f.lookup = ui::lookupThrough(common::SelProductionGroup());
        f.lookup->storesNumber = true;
        def.fields.push_back(f);
    }
    for (const Prompt& p : kFeedingPrompts) {
        FormField f = prompted(p, "Flock/Breed Defaults - 3", "Default Feeding Groups", "@s8");
        f.lookup = ui::lookupThrough(common::SelFeedingGroup());
        f.lookup->storesNumber = true;
        def.fields.push_back(f);
    }
    for (const Prompt& p : kOperatorPrompts) def.fields.push_back(operatorField(p));
    for (const DefaultActivity& activity : defaultActivities()) {
        // A choice between two prompts, with no test for a third: an activity whose field is not
        // PDEAHACT gets the PP prompt. Another entry in defaultActivities() would therefore need
        // its own row and its own branch here.
        const Prompt* p = activity.field.index == kActivityPrompts[0].field.index ? &kActivityPrompts[0]
                                                                                  : &kActivityPrompts[1];
        FormField f = prompted(*p, "Flock/Breed Defaults - 4",
                               "Default PD & PP Examination Animal Health Activity Codes", "");
        // The lookup is given the health category that `categories` holds for this activity, so
        // the PD and the PP field can offer different activities.
        f.lookup = ui::lookupThrough(common::SelHealthActivity(categories.of(activity.healthCategory)));
        f.lookup->storesNumber = true;
        def.fields.push_back(f);
    }
    return def;
}

}  // namespace

Response UpdFlockBreedDefaults(DataContext& ctx, std::uint32_t flockBreed, AccessControl* access,
                               const std::filesystem::path& settings, QWidget* parent)
{
    // The health categories are read when the form is made for a row, not before, so a run that
    // makes no form does not read them. defaultsForm itself stays free of the data context.
    const auto make = [&ctx](const HDHBT::Record& row) {
        return defaultsForm(row, readHealthCategories(ctx));
    };
    return runFlockBreedForm(ctx, flockBreed, FlockBreedDefaultsProcedure, make, access, settings, parent);
}

}  // namespace vlk::settings
