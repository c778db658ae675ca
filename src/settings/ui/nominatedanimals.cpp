// One nominated sire or ewe of a sub-group (UpdNominatedSire,
// UpdNominatedEwe): the group and sub-group at the top, the identity number
// typed or chosen (F4) with what the form shows of the animal, a batch of
// additions until Cancel, and the delete of a nomination without the form.
#include "settings/nominatedanimals.h"

#include "common/animalparent.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/qtstring.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

constexpr FieldId kIdentity = ui::heldField(0);

NominationForm& stateOf(ui::UpdateForm& form)
{
    return form.state<NominationForm>();
}

QString dateText(Date date)
{
    return ui::fromUtf8(trimmed(formatPicture(date, "@d06B")));
}

ui::FormField shown(FieldId through, const char* label, const char* picture,
                    QString (*text)(const NominationForm&), bool sameRow = false)
{
    ui::FormField f{through, QString::fromUtf8(label), QString()};
    f.picture = picture;
    f.sameRow = sameRow;
    f.shows = [text](ui::UpdateForm& form) { return text(stateOf(form)); };
    return f;
}

// The animal selection of the form's sex, offering the animals of the
// gender the form takes: the animal chosen, or nullopt.
std::optional<std::uint32_t> selectAnimal(ui::UpdateForm& form, char filterType)
{
    DataContext& ctx = form.context();
    GBL.FILTYPE = std::string(1, filterType);
    ctx.GLOBALREQUEST = Request::Select;
    const bool chosen = common::SelAnimals(ctx, ctx.errors().port(), &form, stateOf(form).requiredGender);
    ctx.GLOBALREQUEST = Request::None;
    if (!chosen) return std::nullopt;
    return ctx.access<ZADATA01AZ>().rec().ANIMNUMB;
}

ui::FormField identityField()
{
    ui::FormField f{kIdentity, QStringLiteral("Identity Number .:"), QString()};
    f.held = ui::HeldValue{[](ui::UpdateForm& form) { return ui::fromUtf8(stateOf(form).identity); },
                           [](ui::UpdateForm& form, const QString& text) {
                               stateOf(form).identity = text.trimmed().toStdString();
                           },
                           14};
    f.leave = [](ui::UpdateForm& form) {
        const bool taken = acceptNominatedIdentity(form.context(), stateOf(form),
                                                   [&form](char type) { return selectAnimal(form, type); });
        form.refresh();
        if (!taken) form.focusField(kIdentity);
        return taken;
    };
    // F4 opens the selection at once; cancelled, what stood stays.
    f.lookupKey = [](ui::UpdateForm& form) {
        const NominationForm before = stateOf(form);
        bool cancelled = false;
        stateOf(form).identity.clear();
        acceptNominatedIdentity(form.context(), stateOf(form), [&](char type) {
            auto chosen = selectAnimal(form, type);
            cancelled = !chosen;
            return chosen;
        });
        if (cancelled) stateOf(form) = before;
        form.refresh();
        form.focusField(kIdentity);
    };
    return f;
}

ui::FormDefinition nominationForm(Nominee side, AccessControl* access)
{
    const bool sire = side == Nominee::Sire;
    const FieldId through = sire ? HDBGS::SUBGRPNUM : HDBGE::SUBGRPNUM;
    ui::FormDefinition def;
    def.member.table = sire ? &HDATA04C::decl() : &HDATA04D::decl();
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(nominationProcedure(side));
    def.insertCaption = sire ? QStringLiteral("Add a new Nominated Sire") : QStringLiteral("Add a new Ewe Record");
    def.batchInsert = true;
    def.fields = {
        shown(through, "Group .:", "@s14", [](const NominationForm& n) { return ui::fromUtf8(clip(n.group.GROUPCODE)); }),
        shown(through, "", "@s68", [](const NominationForm& n) { return ui::fromUtf8(clip(n.group.GROUPDESC)); }, true),
        shown(through, "Breeding Period Start Date .:", "@s10",
              [](const NominationForm& n) { return dateText(n.group.STRDATE); }),
        shown(through, "End Date .:", "@s10", [](const NominationForm& n) { return dateText(n.group.ENDDATE); }, true),
        shown(through, "Sub-Grp .:", "@s14", [](const NominationForm& n) { return ui::fromUtf8(clip(n.sub.SUBGRPCDE)); }),
        shown(through, "", "@s68", [](const NominationForm& n) { return ui::fromUtf8(clip(n.sub.SUBGRPDESC)); }, true),
        identityField(),
        shown(through, "Name .:", "@s65", [](const NominationForm& n) { return ui::fromUtf8(n.name); }),
        shown(through, "Birth Date .:", "@s10", [](const NominationForm& n) { return dateText(n.birth); }),
        shown(through, "Breed Code .:", "@s3", [](const NominationForm& n) { return ui::fromUtf8(n.breed); }),
    };
    def.write = [access](ui::UpdateForm& form) {
        const int rc = saveNomination(form.context(), *access, stateOf(form));
        // A rule another station's nomination broke meanwhile forgot the
        // animal: the form shows it gone, for another identity.
        if (rc != 0 && stateOf(form).animal == 0) {
            form.refresh();
            form.focusField(kIdentity);
        }
        return rc;
    };
    return def;
}

Response runNomination(Nominee side, DataContext& ctx, std::uint32_t subGroup, std::int64_t rowid,
                       AccessControl* access, const std::filesystem::path& settings, QWidget* parent,
                       std::int64_t* written)
{
    const Request request = ctx.GLOBALREQUEST;
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (subGroup == 0) return Response::Cancelled;
    if (request == Request::Delete) {
        // The nomination's own sub-group and animal; none highlighted is refused without a word.
        std::uint32_t sub = subGroup, animal = 0;
        TableManager& rows = ctx.manager(side == Nominee::Sire ? HDATA04C::decl() : HDATA04D::decl());
        if (rowid != 0 && rows.fetchRowid(rowid) == 0) {
            if (side == Nominee::Sire) {
                sub = static_cast<const HDBGS::Record*>(rows.record())->SUBGRPNUM;
                animal = static_cast<const HDBGS::Record*>(rows.record())->ANIMNUMB;
            } else {
                sub = static_cast<const HDBGE::Record*>(rows.record())->SUBGRPNUM;
                animal = static_cast<const HDBGE::Record*>(rows.record())->ANIMNUMB;
            }
        }
        if (!deleteNomination(ctx, *access, side, sub, animal)) return Response::Cancelled;
        ctx.GLOBALRESPONSE = Response::Completed;
        return Response::Completed;
    }
    auto opened = openNomination(ctx, side, subGroup, request);
    if (!opened) return Response::Cancelled;
    ui::UpdateForm form(ctx, nominationForm(side, access), Request::Insert, 0, access, settings, parent);
    form.state<NominationForm>() = std::move(*opened);
    form.refresh();
    form.runModal();
    form.procedure().passHaltOn();
    if (written) *written = form.writtenRowid();
    ctx.GLOBALRESPONSE = form.response();
    return form.response();
}

}  // namespace

Response UpdNominatedSire(DataContext& ctx, std::uint32_t subGroup, std::int64_t rowid, AccessControl* access,
                          const std::filesystem::path& settings, QWidget* parent, std::int64_t* written)
{
    return runNomination(Nominee::Sire, ctx, subGroup, rowid, access, settings, parent, written);
}

Response UpdNominatedEwe(DataContext& ctx, std::uint32_t subGroup, std::int64_t rowid, AccessControl* access,
                         const std::filesystem::path& settings, QWidget* parent, std::int64_t* written)
{
    return runNomination(Nominee::Ewe, ctx, subGroup, rowid, access, settings, parent, written);
}

}  // namespace vlk::settings
