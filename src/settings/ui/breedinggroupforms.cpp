// The breeding group and sub-group forms (UpdBreedingGroups,
// UpdSubBreedingGroups): a code that another group (any sub-group) holds is
// told as the code is left and goes back to what it was; the counters are
// shown, never typed; a sub-group shows its group at the top.
#include "settings/breedinggroupforms.h"

#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "settings/nominations.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/qtstring.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// The code the record had as the form opened (blank for an insert).
struct CodeAsOpened {
    std::string code;
};

// Shared by both forms through the record type and its accept function. Record has to be the type
// of the form's member, as the record arrives untyped and is cast unchecked.
template <class Record>
ui::FormField codeField(FieldId field, const char* label, const char* tip,
                        bool (*accept)(DataContext&, Record&, std::string_view, bool))
{
    ui::FormField f = ui::historyField(field, QString::fromUtf8(label), QString::fromUtf8(tip));
    f.leave = [field, accept](ui::UpdateForm& form) {
        bool stands = true;
        form.apply([&](DataContext& ctx, void* record) {
            stands = accept(ctx, *static_cast<Record*>(record), form.state<CodeAsOpened>().code,
                            form.request() == Request::Insert);
        });
        if (!stands) form.focusField(field);
        return stands;
    };
    return f;
}

// Pairs with codeField: this stores the opened code in the form's state, and the leave handler
// hands it to `accept`. A form with a code field but without this call would pass a blank code, as
// if the record had held none before.
template <class Record>
void keepCodeAsOpened(ui::FormDefinition& def, std::string Record::*code)
{
    def.read = [code](ui::UpdateForm& form) {
        form.state<CodeAsOpened>().code = std::string(clip(static_cast<Record*>(form.record())->*code));
    };
}

// The sire and ewe counts are set by recountNominations from the stored rows, so a typed figure
// would last only until the next recount.
ui::FormField counter(FieldId field, const char* label, bool sameRow = false)
{
    ui::FormField f = ui::historyField(field, QString::fromUtf8(label), QString());
    f.displayOnly = true;
    f.picture = "@n6";
    f.sameRow = sameRow;
    return f;
}

ui::FormField dateField(FieldId field, const char* label)
{
    ui::FormField f = ui::historyField(field, QString::fromUtf8(label), QString());
    f.picture = "@d06B";
    return f;
}

// The sub-group's group at the top, read through the number the record holds.
ui::FormField groupShown(const char* label, const char* picture, QString (*text)(const HDBGT::Record&))
{
    // The heading fields carry the same field id, the group number, and differ in `text`. That is
    // a plain function pointer, so a lambda passed for it cannot capture anything.
    ui::FormField f{HDSBG::GROUPNUMB, QString::fromUtf8(label), QString()};
    f.picture = picture;
    f.shows = [text](ui::UpdateForm& form) {
        // Each field reads the group for itself when its text is asked for, through the number in
        // the record; a group not on file shows as blank.
        const auto group = readBreedingGroup(form.context(), static_cast<HDSBG::Record*>(form.record())->GROUPNUMB);
        return group ? text(*group) : QString();
    };
    return f;
}

// The date becomes text here because the heading field takes a string picture, @s10, in place of
// the date picture that dateField uses.
QString dateText(Date date)
{
    return ui::fromUtf8(trimmed(formatPicture(date, "@d06B")));
}

}  // namespace

ui::FormDefinition breedingGroupForm()
{
    ui::FormDefinition def;
    def.member = breedingGroupMember();
    def.insertCaption = QStringLiteral("Add a new Breeding Group");
    def.changeCaption = QStringLiteral("Edit the Breeding Group");
    def.historyKey = ui::HistoryKey::LetterH;
    // Names the same field as the codeField below; the two have to stay in step.
    keepCodeAsOpened(def, &HDBGT::Record::GROUPCODE);
    def.fields = {codeField<HDBGT::Record>(HDBGT::GROUPCODE, "Group Code .:", "Group identification code",
                                           acceptBreedingGroupCode),
                  ui::historyField(HDBGT::GROUPDESC, QStringLiteral("Description .:"),
                                   QStringLiteral("Breeding group description")),
                  dateField(HDBGT::STRDATE, "Breeding Period Start Date .:"),
                  dateField(HDBGT::ENDDATE, "Breeding Period End Date .:"),
                  counter(HDBGT::NOSIRES, "No of Nominated Sires .:"),
                  counter(HDBGT::NOEWES, "Ewes .:", true),
                  counter(HDBGT::NOPROG, "No of Live Progeny .:")};
    return def;
}

ui::FormDefinition subBreedingGroupForm(std::uint32_t group)
{
    ui::FormDefinition def;
    def.member = subBreedingGroupMember();
    def.insertCaption = QStringLiteral("Add a new Sub-Breeding Group Record");
    def.changeCaption = QStringLiteral("Edit the Sub-Breeding Group Record");
    def.historyKey = ui::HistoryKey::LetterH;
    keepCodeAsOpened(def, &HDSBG::Record::SUBGRPCDE);
    // The group number is captured by value, since priming happens after this function has
    // returned.
    def.prime = [group](ui::FormAccess& form) {
        primeSubBreedingGroup(*static_cast<HDSBG::Record*>(form.record()), group);
    };
    ui::FormField description = ui::historyField(HDSBG::SUBGRPDESC, QString(),
                                                 QStringLiteral("Sub-Breeding Group Description"));
    description.sameRow = true;
    std::vector<ui::FormField> heading{
        groupShown("Group .:", "@s14", [](const HDBGT::Record& g) { return ui::fromUtf8(clip(g.GROUPCODE)); }),
        groupShown("", "@s68", [](const HDBGT::Record& g) { return ui::fromUtf8(clip(g.GROUPDESC)); }),
        groupShown("Breeding Period Start Date .:", "@s10", [](const HDBGT::Record& g) { return dateText(g.STRDATE); }),
        groupShown("End Date .:", "@s10", [](const HDBGT::Record& g) { return dateText(g.ENDDATE); })};
    // Counted by position: 1 is the description beside the code, 3 the end date beside the start
    // date, so a field added to the heading shifts these numbers. The flags are set before the
    // copy into def.fields, which would not see a later change.
    heading[1].sameRow = heading[3].sameRow = true;
    def.fields = heading;
    def.fields.insert(def.fields.end(),
                      {codeField<HDSBG::Record>(HDSBG::SUBGRPCDE, "Sub-Group .:", "Sub-Group Identification Code",
                                                acceptSubGroupCode),
                       description, counter(HDSBG::NOSIRES, "No of Nominated Sires .:"),
                       counter(HDSBG::NOEWES, "Ewes .:", true), counter(HDSBG::NOPROG, "No of Live Progeny .:")});
    return def;
}

Response UpdSubBreedingGroups(DataContext& ctx, std::uint32_t group, std::int64_t rowid, AccessControl* access,
                              const std::filesystem::path& settings, QWidget* parent, std::int64_t* written)
{
    // Taken before openSubBreedingGroups gets the context, so the test works on the request as it
    // came in. A delete goes to the form without that opening step.
    const Request request = ctx.GLOBALREQUEST;
    if (request != Request::Delete && !openSubBreedingGroups(ctx, group)) {
        // The form does not run on this path, so the request and response are settled here, and
        // the return value matches the global response.
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    return ui::runUpdateForm(ctx, subBreedingGroupForm(group), rowid, access, settings, parent, written);
}

}  // namespace vlk::settings
