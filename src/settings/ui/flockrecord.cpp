// The flock form (UpdFlockBreederInformation): the flock's number, name and
// addresses, its manager and its breeder, each with a language chosen from
// the system codes.
#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "settings/flockrecord.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/qtstring.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::FormField;

namespace {

FormField entry(FieldId field, const char* label, const char* tab, const char* group = "", bool history = true)
{
    FormField f{field, QString::fromUtf8(label), QString()};
    f.tab = QString::fromUtf8(tab);
    f.group = QString::fromUtf8(group);
    f.history = history;
    return f;
}

// A language: a system code of "LANC" for all breeds, stored as its number;
// a blank code or the number 0 clears it without a look-up.
FormField language(FieldId field, const char* tab, const char* group)
{
    FormField f = entry(field, "Language .:", tab, group, false);
    f.lookup = ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf(LanguageCategory, "000"));
    f.lookup->storesNumber = true;
    f.lookup->code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        return clearsLanguage(typed) ? std::string() : ui::threeDigitCode(typed);
    };
    return f;
}

}  // namespace

ui::FormDefinition flockForm()
{
    ui::FormDefinition def;
    def.member = flockMember();
    def.insertCaption = QStringLiteral("Add a new Flock/Breeder record");
    def.changeCaption = QStringLiteral("Edit the Flock/Breeder record");
    def.okTip = QStringLiteral("Accept the Entered information and Update the table");
    FormField number = entry(HDHBS::HRDNUMB, "Flock Number .:", "Flock");
    number.check = [](ui::FormAccess&, const QString& typed) { return flockNumberRefusal(typed.toStdString()); };
    const char* manager = "Flock Manager's Information";
    const char* breeder = "Breeder's Information";
    // A new flock is offered a number no flock has, never the 0 its field refuses.
    def.prime = [](ui::FormAccess& f) {
        static_cast<HDHBS::Record*>(f.record())->HRDNUMB = proposedFlockNumber(f.context());
    };
    def.fields = {
        number,
        entry(HDHBS::HERDNAME, "Flock Name .:", "Flock"),
        entry(HDHBS::HRDPREFIX, "GS1 Flock/Company Prefix .:", "Flock"),
        entry(HDHBS::MGRTITLE, "Title .:", "Manager", manager),
        entry(HDHBS::MGRINITIALS, "Initials .:", "Manager", manager),
        entry(HDHBS::MGRSURNAME, "Surname .:", "Manager", manager),
        entry(HDHBS::MGRFIRSTNAME, "First Name .:", "Manager", manager),
        entry(HDHBS::MGRTELNUMB, "Telephone Number .:", "Manager", manager),
        entry(HDHBS::MGRCELLNUMB, "Cell Number .:", "Manager", manager),
        entry(HDHBS::MGRFAXNUMB, "Fax Number .:", "Manager", manager),
        entry(HDHBS::MGREMAIL, "E-Mail Address .:", "Manager", manager),
        language(HDHBS::MGRLANGUAGE, "Manager", manager),
        entry(HDHBS::BRDTITLE, "Title .:", "Breeder", breeder),
        entry(HDHBS::BRDINITIALS, "Initials .:", "Breeder", breeder),
        entry(HDHBS::BRDSURNAME, "Surname .:", "Breeder", breeder),
        entry(HDHBS::BRDFIRSTNAME, "First Name .:", "Breeder", breeder),
        entry(HDHBS::BRDVATNUMB, "VAT Number .:", "Breeder", breeder),
        entry(HDHBS::BRDTELNUMB, "Telephone Number .:", "Breeder", breeder),
        entry(HDHBS::BRDCELLNUMB, "Cell Number .:", "Breeder", breeder),
        entry(HDHBS::BRDFAXNUMB, "Fax Number .:", "Breeder", breeder),
        entry(HDHBS::BRDEMAIL, "E-Mail Address .:", "Breeder", breeder),
        language(HDHBS::BRDLANGUAGE, "Breeder", breeder),
    };
    def.memos = {
        {HDHBS::HrdPosAddr, QStringLiteral("Flock Postal Address:"), QString(), QStringLiteral("Flock")},
        {HDHBS::HrdPhyAddr, QStringLiteral("Flock Physical Address .:"), QString(), QStringLiteral("Flock")},
        {HDHBS::BrdPosAddr, QStringLiteral("Breeder Postal Address .:"), QString(), QStringLiteral("Breeder")},
        {HDHBS::BrdPhyAddr, QStringLiteral("Breeder Physical Address .:"), QString(), QStringLiteral("Breeder")},
    };
    return def;
}

}  // namespace vlk::settings
