// BrwLambingStats, the lambings of one ewe as a member of the animal frame,
// and ViewLambingStatistics, the same list read-only in a window of its own.
// Which animal they show, the insert guard and the edit warning are the
// area's rules (lambing/lambingbrowse.h); the lambing form keeps the lambings.
#include "lambing/lambingbrowse.h"

#include <QString>

#include <memory>

#include "common/animalparent.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/globals.h"
#include "lambing/lambingcodes.h"
#include "lambing/lambingfields.h"
#include "lambing/ui/lambingwindows.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::lambing {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// The joins, in the order the queue names them.
enum Join { Sire, BiologicalDam, Lamb, Gender, Birth, Dystokia, Service };

// The columns of the browse; the view leaves out the dam's measurements.
std::string listFormat(bool damMeasurements)
{
    // The columns here must stand in the order of the queue in lambingList, field for field: the
    // first sixteen run from Lamb Date to Gest and match CALFDATE to GESTATION. A column added,
    // dropped or moved in one place has to change in the other, or values appear under the wrong
    // heading.
    std::string f =
        "45L(2)|FM~Lamb Date~@d06B@[20R(2)|FM~No~@n3@]|M~Lact~[11C|M~Sts~@s1@]|M~BN~"
        "[65L(2)|M~Identity No~@s14@]|M~Progeny's~[20R(2)|M~Born~@n2@]|M~Prog~"
        "[65L(2)|M~Sire~@s14@65L(2)|M~Biological Dam~@s14@]|M~Identity Numbers of Parents~"
        "[25C|M~Breed~@s3@28C|M~Gender~@s3@]|M~Progeny Codes~"
        "[22C|M~Birth~@s3@22C|M~Dyst~@s3@28C|M~Service~@s3@]|M~Lambing Status Codes~"
        "[30R(2)|M~Age~@s6@25R(2)|M~ILP~@n6@25R(2)|M~Dry~@n6@25R(2)|M~Gest~@n6@";
    // Added while the bracket opened before Age is still open, so the ewe's mass, condition score
    // and height fall under the Dam's Information heading that the next line closes.
    if (damMeasurements) f += "22R(2)|M~Mass~@n5.1@17R(2)|M~BCS~@n3.1@24R(2)|M~Height~@n5@";
    f += "]|M~Dam's Information~[23R(2)|M~Mass~@n4.1@24L(2)|M~Height~@n3@]|M~Progeny~";
    return f;
}

// Builds what the frame's list and the read-only window share. The flag reaches both the format
// and the queue, which have to agree: with measurements there are 21 columns, without them 18.
ui::BrowseMember lambingList(const char* procedure, bool damMeasurements)
{
    ui::BrowseMember m;
    m.table = &ADREP01A_decl;
    m.procedure = procedure;
    m.listTip = QStringLiteral("Browsing Lambing Records");
    m.format = listFormat(damMeasurements);
    // A ListField finds its record by position in this list, so the order has to follow the Join
    // enum: Sire is 0, Lamb 2, Service 6. Sire, biological dam and lamb each join through a
    // declaration of their own, which lets one row show three different animals.
    m.joins = {ListJoin{&ZADATA01AA_decl, ADAMDA::ANIMNUMBK, ADREP::SIRENUMB},
               ListJoin{&ZADATA01AB_decl, ADAMDB::ANIMNUMBK, ADREP::GDAMNUMB},
               ListJoin{&ZADATA01AC_decl, ADAMDC::ANIMNUMBK, ADREP::PROGNUMB},
               ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADREP::GENDER},
               ListJoin{&GDSCDE04_decl, GDSCDD::SCNUMBERK, ADREP::BRTSTATUS},
               ListJoin{&GDSCDE05_decl, GDSCDE::SCNUMBERK, ADREP::DYSTOKIA},
               ListJoin{&GDSCDE06_decl, GDSCDF::SCNUMBERK, ADREP::IMPREGNATION}};
    m.queue = {ADREP::CALFDATE,
               ADREP::LACTNUMB,
               ADREP::BNOTFLAG,
               ADREP::PROGIDEN,
               ADREP::PROGBORN,
               ListField(Sire, ADAMDA::IDENNUMB),
               ListField(BiologicalDam, ADAMDB::IDENNUMB),
               ADREP::BRDCODE,
               ListField(Gender, GDSCDA::SYSCODE),
               ListField(Birth, GDSCDD::SYSCODE),
               ListField(Dystokia, GDSCDE::SYSCODE),
               ListField(Service, GDSCDF::SYSCODE),
               ADREP::DAMAGE,
               ADREP::DAMICP,
               ADREP::DAMDRY,
               ADREP::GESTATION};
    // These go between GESTATION and BRTMASS because their columns sit there in the format. Added
    // after the progeny's mass and height, they would show under the wrong headings.
    if (damMeasurements) m.queue.insert(m.queue.end(), {ADREP::DAMMASS, ADREP::DAMCONDS, ADREP::DAMHEIGHT});
    // Only BRTMASS and BRTHEIGHT have columns. The three fields after them are carried in the
    // queue without being shown, so they must stay behind the last field that has a column.
    m.queue.insert(m.queue.end(), {ADREP::BRTMASS, ADREP::BRTHEIGHT, ADREP::BNOTNUMB, ADREP::ANIMNUMB,
                                   ListField(Lamb, ADAMDC::ANIMNUMB)});
    // The only order offered, with its locator working on the lamb date, the first column.
    m.orders = {
        BrowseOrder{QString(), ADREP::ANIMNUMBCALFDATEPROGIDENDK, ui::LocatorKind::Step, ADREP::CALFDATE.index}};
    m.memos = {ui::MemoField{ADREP::Remarks, QStringLiteral("Remarks .:"),
                             QStringLiteral("Any remarks with regard to the birth")}};
    return m;
}

}  // namespace

// Describes the browse for the animal frame: one list, the form it opens and the test made before
// an insert. The functions stored here run later, while the frame is in use, so they may not refer
// to this function's locals.
common::AnimalFrameDefinition lambingBrowse(ui::ProcedureHost& host)
{
    common::AnimalFrameDefinition def;
    def.procedure = std::string(LambingBrowseProcedure);
    def.caption = ui::fromUtf8(LambingBrowseCaption);
    def.rights = lambingBrowseRights();
    def.femaleOnly = true;
    def.femaleOnlyText = "Only Female animals can Lamb";
    // The lambings' own view is not offered over them.
    def.viewsLeftOut = {std::string(LambingViewProcedure)};
    common::AnimalFrameList list;
    list.member = lambingList(def.procedure.c_str(), true);
    list.member.levelTest = true;
    list.member.insertTip = QStringLiteral("Add a new Lambing Record");
    list.member.editTip = QStringLiteral("Edit the Highlighted Lambing Record");
    list.member.deleteTip = QStringLiteral("Delete the Highlighted Lambing Record");
    // Set before the parent, since the next line dereferences this pointer to work out the parent
    // for the same table.
    list.member.form.member.table = &ADREP01A_decl;
    list.member.form.member.parent = common::animalParent(*list.member.form.member.table);
    list.member.form.member.procedure = std::string(LambingProcedure);
    // The form gets the same rights as the browse, so a change to lambingBrowseRights affects
    // both.
    list.member.form.member.rights = def.rights;
    AccessControl* access = host.accessControl();
    const std::filesystem::path settings = host.windowSettingsFile();
    // The settings path is copied into the function, but the access control is held as a bare
    // pointer, so it has to outlive the definition.
    list.member.runForm = [access, settings](DataContext& ctx, Request request, std::int64_t rowid,
                                             std::int64_t* written, QWidget* parent) {
        // The ewe is read from the frame at each call, so the form works on the animal shown at
        // that moment. When the parent is null or not an AnimalFrame, the number passed on is 0.
        auto* frame = dynamic_cast<common::AnimalFrame*>(parent);
        const std::uint32_t ewe = frame ? frame->shown().number : 0;
        // Only the lambing changes: the lamb's master record is the user's to edit.
        if (request == Request::Change) tellWarning(ctx.errors().port(), EditLambingWarning);
        return UpdLambingStats(ctx, request, ewe, rowid, access, settings, parent, written);
    };
    list.animal = ADREP::ANIMNUMB;
    // The list is moved from here, so everything set on it has to come before this line.
    def.lists.push_back(std::move(list));
    // The ewe is read anew at each request. If no record is found for the number shown, the insert
    // is refused at once and lambingInsertAllowed is not asked. The list index is ignored, as the
    // definition holds a single list.
    def.mayInsert = [](common::AnimalFrame& frame, std::size_t) {
        const auto ewe = animalOf(frame.context(), frame.shown().number);
        return ewe && lambingInsertAllowed(frame.context(), *ewe, frame.context().errors().port());
    };
    return def;
}

// Returns null, with no window opened, when lambingViewAnimal yields no animal, so the caller has
// to test the result. The animal is taken from GBL.ANIMNUMB once, at opening.
QWidget* makeLambingView(DataContext& ctx, AccessControl* access, const std::filesystem::path& settings,
                         QWidget* parent)
{
    const auto animal = lambingViewAnimal(ctx, GBL.ANIMNUMB, ctx.errors().port());
    if (!animal) return nullptr;
    ui::BrowseMember view = lambingList(LambingViewProcedure.data(), false);
    view.caption = ui::fromUtf8(animalCaption(ctx, "View Lambing Statistics for: ", *animal));
    view.updates = false;
    view.closeTip = QStringLiteral("Close the Browse Window");
    view.widthDlu = 480;
    view.heightDlu = 220;
    // Copied out because the condition below may run after this function has returned, when the
    // local animal is gone. A later change of GBL.ANIMNUMB does not move an open window to another
    // ewe.
    const std::uint32_t number = animal->ANIMNUMB;
    // The lookup context plays no part; the list is held to this one ewe. Widening to 64 bits
    // keeps each 32-bit number positive, so 4294967295 stays 4294967295.
    view.conditions = [number](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{
            ui::BrowseCondition(ADREP::ANIMNUMB, ui::Compare::Equal, SqlValue(std::int64_t{number}))};
    };
    return ui::openMaintenanceBrowse(ctx, std::move(view), access, settings, Request::View, parent);
}

}  // namespace vlk::lambing
