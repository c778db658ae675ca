// The forms of a flock/breed row's dated histories: its flock designation
// marks (UpdFlockDM) and its prefixes and suffixes (UpdFlockPrefixSuffix),
// one design on two tables.
#include "dictionary/generated/HDATA01C.h"
#include "dictionary/generated/HDATA01D.h"
#include "settings/datedhistories.h"
#include "settings/ui/flockbreedheading.h"
#include "settings/ui/settingsprocedures.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::FormField;

namespace {

// The breed and the flock above the row's own fields.
std::vector<FormField> heading(const TableDecl& table, FieldId through)
{
    // The order of these four matters to the next statement, which picks fields by position: 0 and
    // 2 carry the labels, 1 and 3 hold the names and have empty labels.
    std::vector<FormField> fields{flockBreedShown(table, through, FlockBreedText::BreedCode, "Breed Code .:"),
                                  flockBreedShown(table, through, FlockBreedText::BreedName, ""),
                                  flockBreedShown(table, through, FlockBreedText::FlockNumber, "Flock No .:"),
                                  flockBreedShown(table, through, FlockBreedText::FlockName, "")};
    // Puts the breed name (position 1) beside its code and the flock name (position 3) beside its
    // number, so four fields take two rows. A field added or moved in the list above needs these
    // positions changed too.
    fields[1].sameRow = fields[3].sameRow = true;
    return fields;
}

// Shared by both forms, so that an active and an inactive date have the same picture and both keep
// the history flag.
FormField dated(FieldId field, const char* label)
{
    FormField f{field, QString::fromUtf8(label), QString()};
    f.picture = "@d06b";
    f.history = true;
    return f;
}

}  // namespace

ui::FormDefinition designationMarkForm()
{
    ui::FormDefinition def;
    def.member = designationMarkMember();
    def.insertCaption = QStringLiteral("Add a new FDM record");
    def.changeCaption = QStringLiteral("Edit the FDM record");
    // The record arrives untyped, so the cast is right only while designationMarkMember()
    // describes the HDHDM table; a member of another table would have its buffer read as the wrong
    // type.
    def.prime = [](DataContext&, void* record) { primeDesignationMark(*static_cast<HDHDM::Record*>(record), 0); };
    FormField mark{HDHDM::HDM, QStringLiteral("FDM .:"), QString()};
    mark.history = true;
    def.fields = heading(HDATA01D::decl(), HDHDM::BRDNUMB);
    // The row's own fields go in after the heading's four, which leaves the positions heading()
    // relied on untouched.
    def.fields.insert(def.fields.end(),
                      {mark, dated(HDHDM::ACTDATE, "Active Date .:"), dated(HDHDM::ENDDATE, "Inactive Date .:")});
    return def;
}

ui::FormDefinition prefixSuffixForm()
{
    ui::FormDefinition def;
    def.member = prefixSuffixMember();
    def.insertCaption = QStringLiteral("Add a new Prefix/Suffix");
    def.changeCaption = QStringLiteral("Edit the Prefix/Suffix");
    def.prime = [](DataContext&, void* record) { primePrefixSuffix(*static_cast<HDHPS::Record*>(record), 0); };
    FormField indicator{HDHPS::PSINDICATOR, QStringLiteral("Pre-Suffix Indicator"), QString()};
    // Each pair sets a one-letter code before the label the user sees; the ampersand marks the
    // letter that serves as the keyboard shortcut.
    indicator.options = {{QStringLiteral("P"), QStringLiteral(" &Prefix")}, {QStringLiteral("S"), QStringLiteral(" &Suffix")}};
    indicator.optionsAcross = true;
    indicator.history = true;
    FormField text{HDHPS::PRESUFFIX, QStringLiteral("Prefix/Suffix .:"), QString()};
    text.history = true;
    // The table and the field must belong together: HDATA01C with HDHPS here, HDATA01D with HDHDM
    // in the form above.
    def.fields = heading(HDATA01C::decl(), HDHPS::BRDNUMB);
    def.fields.insert(def.fields.end(), {indicator, text, dated(HDHPS::ACTDATE, "Active Date .:"),
                                         dated(HDHPS::ENDDATE, "Inactive Date .:")});
    return def;
}

}  // namespace vlk::settings
