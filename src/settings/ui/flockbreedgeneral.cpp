// The flock/breed row's form (UpdFlockBreedGeneral): the breed and the
// flock's registration status, the identity-number and name structures with
// their examples, the vet dates and the society's details. A new row takes
// its breed's defaults as the breed is accepted and its status's as the
// status is chosen; once a status is chosen the breed is fixed.
#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "settings/flockbreedgeneral.h"
#include "settings/newflockbreed.h"
#include "settings/ui/flockbreedheading.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/qtstring.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::FormField;

namespace {

HDHBT::Record& rowOf(ui::UpdateForm& form)
{
    return *static_cast<HDHBT::Record*>(form.record());
}

std::string speciesOf(DataContext& ctx, const HDHBT::Record& row)
{
    const auto breed = findBreed(ctx, row.BRDCODE);
    return breed ? breed->species : std::string();
}

void warn(ui::UpdateForm& form, std::string_view text)
{
    form.context().errors().port().message(text, "Warning", Icon::Exclamation, Button::Ok);
}

FormField entry(FieldId field, const char* label, const char* tab = "", const char* group = "")
{
    FormField f{field, QString::fromUtf8(label), QString()};
    f.tab = QString::fromUtf8(tab);
    f.group = QString::fromUtf8(group);
    f.history = true;
    return f;
}

// A structure example that cannot be shown is told; the parts that made it
// too long are cleared and the focus goes where the warning says.
bool rebuild(ui::UpdateForm& form, bool identity)
{
    std::optional<RecordRefusal> refused;
    form.apply([&](DataContext&, void* record) {
        auto& row = *static_cast<HDHBT::Record*>(record);
        refused = (identity ? rebuildIdentityExample(row) : rebuildNameExample(row)).refusal;
    });
    if (!refused) return true;
    warn(form, refused->message);
    form.focusField(refused->field);
    return false;
}

const char* const kIdentityGroup = "Structure Identity Number Specifications";
const char* const kNameGroup = "Structured Animal Name Specifications";

// A part's position and, beside it, its length; either rebuilds the example.
std::vector<FormField> part(FieldId position, FieldId length, const char* label, bool identity)
{
    FormField at = entry(position, label, "", identity ? kIdentityGroup : kNameGroup);
    at.tableCheck = true;
    at.leave = [identity](ui::UpdateForm& form) { return rebuild(form, identity); };
    FormField wide = at;
    wide.field = length;
    wide.label = QStringLiteral("Length .:");
    wide.sameRow = true;
    return {at, wide};
}

std::vector<std::pair<QString, QString>> separators()
{
    return {{QStringLiteral("1"), QStringLiteral(" &Space")}, {QStringLiteral("2"), QStringLiteral(" &Minus")},
            {QStringLiteral("3"), QStringLiteral(" &Plus")},  {QStringLiteral("4"), QStringLiteral(" Sl&ash")},
            {QStringLiteral("5"), QStringLiteral(" &None")}};
}

FormField separator(FieldId field, const char* label, bool identity)
{
    FormField f = entry(field, label, "", identity ? kIdentityGroup : kNameGroup);
    f.options = separators();
    f.optionsAcross = true;
    f.leave = [identity](ui::UpdateForm& form) { return rebuild(form, identity); };
    return f;
}

// The example of a structure as it stands, shown through a field the form
// does not otherwise show.
FormField example(FieldId through, const char* label, bool identity)
{
    FormField f{through, QString::fromUtf8(label), QString()};
    f.group = QString::fromUtf8(identity ? kIdentityGroup : kNameGroup);
    f.picture = identity ? "@s14" : "@s65";
    f.shows = [identity](ui::UpdateForm& form) {
        HDHBT::Record row = *static_cast<const HDHBT::Record*>(form.record());
        return ui::fromUtf8((identity ? rebuildIdentityExample(row) : rebuildNameExample(row)).example);
    };
    return f;
}

// On an insert, the breed accepted: refused ("000", "UNK", one the flock
// keeps already) with its warning, or its defaults applied.
bool leaveBreed(ui::UpdateForm& form)
{
    if (form.request() != Request::Insert || form.completing()) return true;
    if (clip(rowOf(form).BRDCODE).empty()) {
        form.focusField(HDHBT::BRDCODE);
        return false;
    }
    std::optional<std::string> refused;
    form.apply([&](DataContext& ctx, void* record) {
        auto& row = *static_cast<HDHBT::Record*>(record);
        refused = acceptNewBreed(ctx, row, speciesOf(ctx, row));
    });
    if (!refused) return true;
    warn(form, *refused);
    form.focusField(HDHBT::BRDCODE);
    return false;
}

// The status chosen: the breed comes first; on an insert the status's
// defaults follow (again with each new choice, until OK).
bool leaveStatus(ui::UpdateForm& form)
{
    if (clip(rowOf(form).REGSTATUS).empty()) return true;   // none chosen yet: OK refuses it
    if (clip(rowOf(form).BRDCODE).empty()) {
        form.apply([](DataContext&, void* record) { static_cast<HDHBT::Record*>(record)->REGSTATUS.clear(); });
        form.focusField(HDHBT::BRDCODE);
        return false;
    }
    if (form.request() == Request::Insert && !form.completing())
        form.apply([](DataContext& ctx, void* record) {
            auto& row = *static_cast<HDHBT::Record*>(record);
            ApplyStatusDefaults(ctx, row, speciesOf(ctx, row));
        });
    return true;
}

// The structure and the society's details wait for the status.
void statusFirst(ui::UpdateForm& form)
{
    if (form.request() == Request::View || !clip(rowOf(form).REGSTATUS).empty()) return;
    warn(form, StatusFirstText);
    form.focusField(HDHBT::REGSTATUS);
}

// The flock and its name, the breed and the flock's registration status.
std::vector<FormField> flockFields()
{
    FormField breed{HDHBT::BRDCODE, QStringLiteral("Breed Code .:"), QString()};
    breed.lookup = ui::lookupThrough(common::SelBreedCode());
    breed.protectedOnChange = true;
    breed.enabledWhile = ui::EnabledWhile{HDHBT::REGSTATUS, {"G", "R", "S"}, false};
    breed.leave = leaveBreed;
    FormField status = entry(HDHBT::REGSTATUS, " Flock Registration Status ");
    status.options = {{QStringLiteral("G"), QStringLiteral(" Grade")},
                      {QStringLiteral("R"), QStringLiteral(" Registered")},
                      {QStringLiteral("S"), QStringLiteral(" Surrogate")}};
    status.optionsAcross = true;
    status.leave = leaveStatus;
    std::vector<FormField> fields{
        flockBreedShown(HDATA01B::decl(), HDHBT::BRDNUMB, FlockBreedText::FlockNumber, "Flock Number .:"),
        flockBreedShown(HDATA01B::decl(), HDHBT::BRDNUMB, FlockBreedText::FlockName, ""), breed, status};
    fields[1].sameRow = true;
    return fields;
}

// The identity number's parts and the name's, each with its length, their
// separators and examples; then the vet dates and the notification counter.
std::vector<FormField> structureFields()
{
    std::vector<FormField> fields;
    const auto add = [&fields](std::vector<FormField> more) { fields.insert(fields.end(), more.begin(), more.end()); };
    add(part(HDHBT::IDNOHDM, HDHBT::LGTHHDM, "Flock Designation Mark (H) .:", true));
    fields[fields.size() - 2].enter = statusFirst;
    add(part(HDHBT::IDNOYEAR, HDHBT::LGTHYEAR, "Year Letters (y) .:", true));
    add(part(HDHBT::IDNOSEQNO, HDHBT::LGTHSEQNO, "Year Seq No (n) .:", true));
    add(part(HDHBT::IDNOSEQNOH, HDHBT::LGTHSEQNOH, "Flock Seq No (s) .:", true));
    add({separator(HDHBT::IDNOSEPER, " Identity Number Seperator  ", true),
         example(HDHBT::STRUCTIDEN, "Identity Number Example .:", true)});
    add(part(HDHBT::NAMEPRESUF, HDHBT::LGTHPRESUF, "Flock Prefix/Suffix (P) .:", false));
    add(part(HDHBT::NAMEFAMILY, HDHBT::LGTHFAMILY, "Family Name (F) .:", false));
    add(part(HDHBT::NAMESEQNO, HDHBT::LGTHSEQNUMB, "Family Name Seq No (n) .:", false));
    add(part(HDHBT::NAMEBULL, HDHBT::LGTHBULL, "Sire Identity Code (b) .:", false));
    add(part(HDHBT::NAMEIDNO, HDHBT::LGTHIDNO, "Animals own Identity Code (s) .:", false));
    FormField strip = entry(HDHBT::STRIPIDNO, "Strip leading zero's from Animals Identity Code", "", kNameGroup);
    strip.checkBox = true;
    add({strip, separator(HDHBT::NAMESEPER, " Name Seperator  ", false),
         example(HDHBT::STRUCTNAME, "Structure Name Example .:", false)});
    FormField last = entry(HDHBT::LASTVETDATE, "Last VET Date .:");
    FormField next = entry(HDHBT::NEXTVETDATE, "Next VET Date .:");
    last.picture = next.picture = "@d06b";
    next.sameRow = true;
    FormField counter = entry(HDHBT::SOCEXTCNT, "Electronic Lamb Notification File Ext Counter .:");
    counter.picture = "@n03";
    counter.tableCheck = true;
    add({last, next, counter});
    return fields;
}

std::vector<FormField> societyFields()
{
    const char* society = "Breed Society Information";
    FormField member = entry(HDHBT::MEMNUMB, "Member Number .:", "Addresses", society);
    member.rightsEntry = std::string(MemNumberEntry);
    member.enter = statusFirst;
    return {member,
            entry(HDHBT::SOCNAME, "Society Name .:", "Addresses", society),
            entry(HDHBT::SOCCONTACT, "Contact Person .:", "Addresses", society),
            entry(HDHBT::SOCTELNUMB, "Tel Number .:", "Addresses", society),
            entry(HDHBT::SOCFAXNUMB, "Fax Number .:", "Addresses", society),
            entry(HDHBT::SOCCELLNUMB, "Cell Number .:", "Addresses", society),
            entry(HDHBT::SOCEMAIL, "E-Mail Address .:", "Addresses", society),
            entry(HDHBT::SOCSERVER, "Server Name .:", "Addresses", society)};
}

}  // namespace

ui::FormDefinition flockBreedForm()
{
    ui::FormDefinition def;
    def.member = flockBreedMember();
    def.formRights = flockBreedGeneralRights();
    def.insertCaption = QStringLiteral("Add a new Flock/Breed Parameters record");
    def.changeCaption = QStringLiteral("Edit the Flock/Breed Parameters record");
    // The browse puts the highlighted flock's number in.
    def.prime = [](ui::FormAccess& form) { primeFlockBreed(*static_cast<HDHBT::Record*>(form.record()), 0); };
    def.fields = flockFields();
    for (std::vector<FormField> more : {structureFields(), societyFields()})
        def.fields.insert(def.fields.end(), more.begin(), more.end());
    def.memos = {{HDHBT::SocPosAddr, QStringLiteral("Postal Address .:"), QString(), QStringLiteral("Addresses"), true}};
    return def;
}

}  // namespace vlk::settings
