// UpdMultiLambings: the multiple-lamb form, one further lamb of a birth, and
// the Multiple Lambs list of the lambing form whose buttons run it. The rules
// are the area's (lambing/multilambform.h): the list's buttons ask the
// lambing form's rules for the hand-over, the form keeps the MultiLambForm it
// opened as its state, and the row it wrote becomes the lambing form's own.
#include "lambing/multilambform.h"

#include <QPushButton>
#include <QString>

#include <memory>
#include <utility>

#include "devices/ui/lftagreader.h"
#include "devices/ui/scalereader.h"
#include "devices/ui/uhftagprogramming.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/globals.h"
#include "lambing/ui/lambingwindows.h"
#include "lambing/ui/ruledform.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/maintenancebrowse.h"
#include "ui/checkedwrite.h"
#include "ui/qtstring.h"

namespace vlk::lambing {

using namespace vlk::dict;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

using Ruled = RuledForm<MultiLambForm, MultiField, ADMPL::Record>;
using ControlMap = Ruled::ControlMap;
using Rule = Ruled::Rule;
using MultiFields = Ruled::Fields;

// F4: the required registration chosen is accepted at once.
void lookUp(UpdateForm& f, MultiField c)
{
    // A code picked in the window goes through takeMultiChosen; for ReqCode the lambda then runs
    // acceptMultiCode, the rule codeRule gives the typed code, so choosing and typing end in the
    // same checks.
    Ruled::lookUp(f, c, multiLookupFor, takeMultiChosen, MultiField::ReqCode,
                  [](DataContext& ctx, LambingWindows& w, MultiLambForm& form, UserPort& port) {
                      return acceptMultiCode(ctx, w, form, port, MultiField::ReqCode);
                  });
}

// Gives the accessor of a code text in the form's LOC. It is handed the form at the time of the
// call and holds nothing but the member pointer, so it stays right when reopen in multiLambForm
// replaces the whole MultiLambForm.
std::function<CodeText&(MultiLambForm&)> loc(CodeText MultiLambLocals::*text)
{
    return [text](MultiLambForm& form) -> CodeText& { return form.LOC.*text; };
}

Rule codeRule(MultiField c)
{
    return [c](DataContext& ctx, LambingWindows& w, MultiLambForm& form, UserPort& port) {
        return acceptMultiCode(ctx, w, form, port, c);
    };
}

// Adds one group as a row of code and date. `text`, `date` and `kind` must name the same group:
// the fields read and write through the two member pointers, while the accept functions are told
// the group by `kind`. A mismatch would check one group and store in another.
void groupRow(MultiFields& fields, MultiField c, MultiField dateField, CodeText MultiLambLocals::*text,
              Date MultiLambLocals::*date, const char* label, const char* tip, const char* dateTip, GroupKind kind)
{
    FormField& code = fields.code(c, loc(text), label, tip, kind == GroupKind::WhereIs ? 3 : 8,
                                  [kind](DataContext& ctx, LambingWindows& w, MultiLambForm& form, UserPort&) {
                                      return acceptMultiGroupCode(ctx, w, form, kind);
                                  });
    // The code field shows no description of its own; the date to its right shows the code's
    // description instead, so that the text does not stand between code and date.
    code.describe = {};
    // The rows' dates stand in a column of their own.
    FormField& d = fields.date(
        dateField, "", dateTip, [date](MultiLambForm& form) -> Date& { return form.LOC.*date; },
        [kind](DataContext&, LambingWindows&, MultiLambForm& form, UserPort& port) {
            return acceptMultiGroupDate(form, port, kind);
        });
    d.sameRow = true;
    d.describe = [text](UpdateForm& form, const QString&) -> std::optional<QString> {
        return qtext((Ruled::stateOf(form).form.LOC.*text).description);
    };
}

// One call adds value, date and operator of one measurement as a single row. `mass` selects the
// fields, labels, pictures and operator text together and is passed on to the accept functions, so
// mass and height differ by this flag alone.
void measureRow(MultiFields& fields, bool mass)
{
    FormField& value =
        fields.field(mass ? MultiField::Mass : MultiField::Height, mass ? ADMPL::BRTMASS : ADMPL::BRTHEIGHT,
                     mass ? "Progeny's Mass .:" : "Progeny's Height .:",
                     mass ? "Progeny's mass at Lamb {Kg}" : "Progeny's shoulder height at Lamb {cm}",
                     mass ? "@n4.1" : "@n3", [mass](DataContext& ctx, LambingWindows&, MultiLambForm& form, UserPort&) {
                         return acceptMultiMeasurement(ctx, form, mass);
                     });
    if (mass)
        value.button = ui::FieldButton{
            QStringLiteral("Progeny's Mass"), QString(), [](UpdateForm& f) {
                // The reader gets a copy that starts with the mass in the buffer. The reading
                // reaches the form through applyMultiScaleMass, run inside Ruled::with.
                Decimal read = Ruled::bufferOf(f).BRTMASS;
                devices::ReadScaleMassElectronicly(f.context(), read, &f);
                MultiOutcome out;
                Ruled::with(f, [&](DataContext&, MultiLambForm& form) { out = applyMultiScaleMass(form, read); });
                Ruled::focus(f, out.focus);
            }};
    fields
        .field(mass ? MultiField::MassDate : MultiField::HeightDate, mass ? ADMPL::BRTWMEASDATE : ADMPL::BRTHMEASDATE,
               "", mass ? "Date on which the Lamb was weighed" : "Date on which the Lamb was measured", FormDatePicture,
               [mass](DataContext&, LambingWindows&, MultiLambForm& form, UserPort& port) {
                   return acceptMultiMeasureDate(form, port, mass);
               })
        .sameRow = true;
    FormField& by = fields.code(
        mass ? MultiField::MassOperator : MultiField::HeightOperator,
        loc(mass ? &MultiLambLocals::BRTMHOPR : &MultiLambLocals::BRTHHOPR), "",
        mass ? "Lamb Mass Flock operator identification code" : "Lamb Height Flock operator identification code", 6,
        [mass](DataContext& ctx, LambingWindows& w, MultiLambForm& form, UserPort& port) {
            return acceptMultiOperator(ctx, w, form, port, mass);
        });
    by.sameRow = true;
    by.offers = &GUSER06A::decl();
}

// The map handed over here is the one multiLambForm gives to lookOf, which finds a field's
// MultiField through it. onTab sets the tab for the fields added after it.
std::vector<FormField> multiFields(std::shared_ptr<ControlMap> controls)
{
    MultiFields fields(std::move(controls), lookUp);
    fields.onTab("General");
    FormField damFlock{Ruled::heldOf(MultiField::None), QStringLiteral("Dam's Flock No .:"),
                       QStringLiteral("The Flock number")};
    damFlock.tab = QStringLiteral("General");
    damFlock.displayOnly = true;
    damFlock.held = ui::HeldValue{[](UpdateForm& f) { return QString::number(Ruled::stateOf(f).form.LOC.FLKNUMB); },
                                  [](UpdateForm&, const QString&) {}, 6, true};
    damFlock.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return qtext(Ruled::stateOf(f).form.LOC.FLKNAME);
    };
    fields.add(MultiField::None, std::move(damFlock));
    FormField& flock =
        fields.field(MultiField::Flock, ADMPL::PROGHRDNUMB, "Progeny's Flock Number .:", "The Progeny's Flock number",
                     "@n_6B", [](DataContext& ctx, LambingWindows& w, MultiLambForm& form, UserPort& port) {
                         return acceptMultiFlock(ctx, w, form, port);
                     });
    flock.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return qtext(Ruled::stateOf(f).form.LOC.PHRDNAME);
    };
    flock.lookupKey = [](UpdateForm& f) { lookUp(f, MultiField::Flock); };
    fields.code(MultiField::Gender, loc(&MultiLambLocals::GEN), "Gender Code .:", "Progeny's Gender Code", 3,
                codeRule(MultiField::Gender));
    fields.code(MultiField::ReqCode, loc(&MultiLambLocals::REQ), "Req Registration .:",
                "Requeired Registration Status of Progeny\r\n\r\nThis code determine whether a master animal "
                "record\r\nis created or not. A code of '003' will not create a \r\nmaster animal record but just the "
                "Lambing record.",
                3, codeRule(MultiField::ReqCode));
    FormField& structure =
        fields.field(MultiField::Structure, ADMPL::STRUCTIDNO, "Prog Iden No .:", "Structured Identity Number flag", "",
                     [](DataContext& ctx, LambingWindows&, MultiLambForm& form, UserPort& port) {
                         return acceptMultiStructure(ctx, form, port);
                     });
    structure.options = structureChoices();
    structure.optionsAcross = true;
    // The three identity parts must be consecutive in MultiField, since the control is
    // IdentityPart1 plus `i`. The rule counts from 1 and the array from 0: for i = 1 the field is
    // IdentityPart1 + 1, its text is parts[1] and acceptMultiIdentityPart is told 2.
    for (std::uint8_t i = 0; i < 3; ++i) {
        const MultiField c = static_cast<MultiField>(static_cast<int>(MultiField::IdentityPart1) + i);
        FormField& p = fields.held(
            c, "", "", [i](MultiLambForm& form) -> std::string& { return form.progeny.parts[i]; }, 6,
            [i](DataContext& ctx, LambingWindows&, MultiLambForm& form, UserPort& port) {
                return acceptMultiIdentityPart(ctx, form, port, static_cast<std::uint8_t>(i + 1));
            });
        p.sameRow = i > 0;
    }
    fields.field(MultiField::Identity, ADMPL::PROGIDEN, "", "Progeny's identity number").sameRow = true;
    FormField& nameChoice =
        fields.field(MultiField::NameChoice, ADMPL::STRUCTNAME, "Progeny's Name .:", "Structured Name flag", "",
                     [](DataContext& ctx, LambingWindows&, MultiLambForm& form, UserPort&) {
                         return acceptMultiNameChoice(ctx, form);
                     });
    nameChoice.options = structureChoices();
    nameChoice.optionsAcross = true;
    fields.field(MultiField::Name, ADMPL::PROGNAME, "Name .:", "Progeny's Name", "@s49");
    fields.code(MultiField::Colour, loc(&MultiLambLocals::COL), "Colour Code .:", "Progeny's Colour Code", 3,
                codeRule(MultiField::Colour));
    fields.code(MultiField::LambStatus, loc(&MultiLambLocals::BRS), "Lamb Status .:", "Progeny's Lamb Status", 3,
                codeRule(MultiField::LambStatus));
    fields.code(MultiField::FarmIdm, loc(&MultiLambLocals::CIDM), "Farm IDM .:", "Farm Identification Method", 3,
                codeRule(MultiField::FarmIdm));
    fields.code(MultiField::OfficialIdm, loc(&MultiLambLocals::MIDM),
                "Official IDM .:", "Official Identification Method", 3, codeRule(MultiField::OfficialIdm));
    const char* tattooLabels[] = {"HDM", "Year", "Seq #"};
    // Tattoo1 and the two values after it must be consecutive in MultiField, as the control is
    // worked out from `i`. The same index picks the label and the text: i = 1 gives the Year field
    // on progeny.tattoo[1].
    for (std::size_t i = 0; i < 3; ++i) {
        const MultiField c = static_cast<MultiField>(static_cast<int>(MultiField::Tattoo1) + static_cast<int>(i));
        // The first part keeps an empty rule; the second and third run acceptMultiTattooPart,
        // which gets no index and has to work from the form.
        Rule rule;
        if (i > 0)
            rule = [](DataContext&, LambingWindows&, MultiLambForm& form, UserPort& port) {
                return acceptMultiTattooPart(form, port);
            };
        fields.held(
            c, tattooLabels[i], "", [i](MultiLambForm& form) -> std::string& { return form.progeny.tattoo[i]; }, 4,
            rule);
    }
    fields.field(MultiField::TattooNumber, ADMPL::TATNUMB, "Tattoo Number", "Progeny's tattoo number or mark");
    fields.code(MultiField::HornPoll, loc(&MultiLambLocals::HOR),
                "Horn/Poll Code .:", "Progeny's horn/poll status code", 3, codeRule(MultiField::HornPoll));
    fields.code(MultiField::EyePigment, loc(&MultiLambLocals::EYE), "Eye Pigmentation .:", "Eye Pigmentation Code", 3,
                codeRule(MultiField::EyePigment));
    groupRow(fields, MultiField::PgCode, MultiField::PgDate, &MultiLambLocals::PPG, &MultiLambLocals::PPGDATE,
             "Progeny's Production Group .:", "Progeny's Production Group", "Progeny's Production Group Date",
             GroupKind::Production);
    groupRow(fields, MultiField::FgCode, MultiField::FgDate, &MultiLambLocals::PFG, &MultiLambLocals::PFGDATE,
             "Progeny's Feeding Group .:", "Progeny's feeding group identification code", "Feeding group date",
             GroupKind::Feeding);
    groupRow(fields, MultiField::WaCode, MultiField::WaDate, &MultiLambLocals::PWA, &MultiLambLocals::PWADATE,
             "Progeny's WisA Code .:", "Progeny's Where is Animal Code", "Progeny's Where is Animal Date",
             GroupKind::WhereIs);
    measureRow(fields, true);
    measureRow(fields, false);

    // Qt shows the doubled ampersand as a single one. The remarks memo in multiLambForm names its
    // tab with this same text, and the two must stay alike for both to stand on one tab.
    fields.onTab("RFID Tag && Remarks");
    FormField& tag =
        fields.field(MultiField::Tag, ADMPL::PROGELTNUMB, "Sibling's RFID Tag No .:", "Siblings RFID Tag Number");
    tag.button = ui::FieldButton{
        QStringLiteral("RFID Tag"), QStringLiteral("Record a new RFID Tag Number for the Sibling"), [](UpdateForm& f) {
            // An empty TAGTYPE becomes a blank, so no first character is read from an empty text,
            // and the blank then leaves at the test below. Types other than H and L do nothing.
            const char type = GBL.TAGTYPE.empty() ? ' ' : GBL.TAGTYPE[0];
            if (type != 'H' && type != 'L') return;
            auto& s = Ruled::stateOf(f);
            std::string sequence, number;
            bool read = false;
            // H programs a tag and is handed both sequence and number to fill; L reads a number
            // and leaves `sequence` empty. In both cases a return of 1 alone counts as read.
            if (type == 'H')
                read = devices::ProgramUHFTagNewAnimals(
                           f.context(), 2, s.form.main.lambDate, Ruled::bufferOf(f).PROGHRDNUMB, sequence, number,
                           devices::SiblingLamb{s.form.main.lambFlock, s.form.main.lambTag, s.form.main.identity},
                           &f) == 1;
            else
                read = devices::ReadLowFrequencyTagNumbers(f.context(), number, nullptr, &f) == 1;
            MultiOutcome out;
            // The rules run after a failed read too, then with nullopt in place of a tag, so that
            // the outcome and its focus come from applyMultiTagRead either way.
            Ruled::with(f, [&](DataContext&, MultiLambForm& form) {
                out = applyMultiTagRead(form, read ? std::optional<TagRead>(TagRead{number, sequence}) : std::nullopt);
            });
            Ruled::focus(f, out.focus);
        }};
    return fields.take();
}

FieldLook lookOf(UpdateForm& f, const ControlMap& controls, const FormField& field)
{
    FieldLook look = Ruled::lookOf(f, controls, field, MultiField::IdentityPart1);
    const auto at = controls.find(field.field.index);
    if (at == controls.end()) return look;
    const MultiLambForm& m = Ruled::stateOf(f).form;
    // The flag can add to the requirement but not lift it: a field already required stays so when
    // identityRequired is false.
    if (at->second == MultiField::Identity) look.required = look.required || m.progeny.identityRequired;
    // The button has a state of its own, TagButton, so it can be locked while the tag field beside
    // it is open.
    if (at->second == MultiField::Tag) look.buttonLocked = m.state(MultiField::TagButton).disabled;
    return look;
}

// OK's checks, which the kit runs before the save and again inside its
// scope against the records as stored, and what the user had been told when
// they began.
struct Checked {
    MultiOutcome out;
    // The value of f.told() from before the checks ran. Ruled::refuse is given it to tell whether
    // the checks have shown a message of their own.
    std::uint64_t told = 0;
};

Checked checkMulti(UpdateForm& f)
{
    DataContext& ctx = f.context();
    auto& s = Ruled::stateOf(f);
    Checked checked{{}, f.told()};
    checked.out = multiLambOkChecks(ctx, s.form, ctx.errors().port());
    // The checks work on s.form, so the buffer takes its record over afterwards, passed or
    // refused; otherwise the fields could differ from what was checked.
    Ruled::bufferOf(f) = s.form.rec;
    return checked;
}

int writeMulti(UpdateForm& f)
{
    DataContext& ctx = f.context();
    auto& s = Ruled::stateOf(f);
    const int rc = saveMultiLamb(ctx, s.form);
    // Copied back on failure as well: on a non-zero code the fields are shown again from that
    // record, and the code goes back to the kit.
    Ruled::bufferOf(f) = s.form.rec;
    if (rc != 0) f.refresh();
    return rc;
}

ui::FormDefinition multiLambForm(std::shared_ptr<MultiLambForm> opened)
{
    // One map is shared by the field builder, the form definition and the `looks` callback below.
    // It has to exist before multiFields runs, and the shared pointer keeps it alive as long as
    // the callbacks hold it.
    auto controls = std::make_shared<ControlMap>();
    ui::FormDefinition def =
        Ruled::definition(ADREP01B_decl, MultiLambProcedure, controls, multiFields(controls), std::move(opened));
    def.memos = {ui::MemoField{ADMPL::Remarks, QStringLiteral("Remarks .:"),
                               QStringLiteral("Remarks received back from Society/Studbook"),
                               QStringLiteral("RFID Tag && Remarks"), true}};
    def.looks = [controls](UpdateForm& f, const FormField& field) { return lookOf(f, *controls, field); };
    ui::CheckedWrite<Checked> w;
    // The way in: the rules' record takes over the buffer before the checks. Without it they would
    // judge the record as it stood before the last entries; checkMulti and writeMulti copy the
    // other way.
    w.take = [](UpdateForm& f) { Ruled::stateOf(f).form.rec = Ruled::bufferOf(f); };
    w.check = checkMulti;
    w.passed = [](const Checked& c) { return c.out.passed; };
    w.refused = [](UpdateForm& f, const Checked& c) {
        f.refresh();
        Ruled::refuse(f, c.out.focus, c.told);
    };
    w.save = writeMulti;
    w.keep = ui::keptAtOk<MultiLambForm>([](UpdateForm& f) -> MultiLambForm& { return Ruled::stateOf(f).form; });
    ui::setCheckedWrite(def, std::move(w));
    // After another user's change of the row: the form anew on it as stored,
    // which the kit compares inside the row's write scope.
    def.reopen = [](UpdateForm& f) {
        auto& s = Ruled::stateOf(f);
        // The row's number is taken from the buffer before the buffer is overwritten at the end.
        // If openMultiLamb gives nothing, the present form stays and the buffer is filled from
        // that.
        const std::uint32_t row = Ruled::bufferOf(f).MULTINUMB;
        if (auto again = openMultiLamb(f.context(), s.form.request, s.form.main, row, s.form.tagType,
                                       f.context().errors().port()))
            s.form = std::move(*again);
        Ruled::bufferOf(f) = s.form.rec;
    };
    def.caption = [](UpdateForm& f) { return qtext(multiLambTitle(Ruled::stateOf(f).form)); };
    return def;
}

// The row's own number, read from the list's record.
std::uint32_t multiNumberOf(DataContext& ctx, std::int64_t rowid)
{
    // 0 stands for no row, as with an insert, and is also the answer when the stored row cannot be
    // read; the callers pass it on as the number.
    if (rowid == 0) return 0;
    auto row = ctx.access<ADREP01B>();
    auto stored = makeRecord(ADREP01B_decl);
    if (row->readStored(rowid, stored.get()) != 0) return 0;
    return static_cast<const ADMPL::Record*>(stored.get())->MULTINUMB;
}

// The list's columns: the codes of the lamb through the system codes.
enum Join { Req, Gender, Colour, Status, FarmIdm, OfficialIdm, HornPoll, Eye };

ui::BrowseMember multiLambMember()
{
    ui::BrowseMember m;
    m.table = &ADREP01B_decl;
    m.procedure = std::string(LambingProcedure);
    m.listTip = QStringLiteral("Browsing Multi-Lamb Lambing Records");
    m.listControl = 2;
    // The columns take the fields of `queue` in order: twelve columns, fourteen fields. The last
    // two, MULTINUMB and BNOTNUMB, have no column. A column added or moved here needs the same
    // change in `queue`.
    m.format =
        "30C|FM~Req Sts~@s3@60L(2)|FM~Iden No~@s14@105L(2)|M~Prog Name~@s65@30C|M~Gender~@s3@"
        "30C|M~Colour~@s3@[24C|M~Lamb Sts~@s3@24C|M~Farm IDM~@s3@24C|M~Off IDM~@s3@24C|M~Horn Poll~@s3@"
        "24C|M~Eye Pig~@s3@]|M~Lambing Codes~22R(2)|M~Mass~@n4.1@20L(2)|M~Height~@n3@";
    // The order must follow the Join enumeration, whose values are positions in this list: Req is
    // 0 and names the first join, Eye is 7 and names the last. The columns then take the SYSCODE
    // of the joined row in place of the number in the lamb's record.
    m.joins = {ui::ListJoin{&GDSCDE06_decl, GDSCDF::SCNUMBERK, ADMPL::REQREGSTS},
               ui::ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADMPL::GENDER},
               ui::ListJoin{&GDSCDE02_decl, GDSCDB::SCNUMBERK, ADMPL::COLOUR},
               ui::ListJoin{&GDSCDE03_decl, GDSCDC::SCNUMBERK, ADMPL::BRTSTATUS},
               ui::ListJoin{&GDSCDE04_decl, GDSCDD::SCNUMBERK, ADMPL::CALFIDM},
               ui::ListJoin{&GDSCDE05_decl, GDSCDE::SCNUMBERK, ADMPL::MATIDM},
               ui::ListJoin{&GDSCDE07_decl, GDSCDG::SCNUMBERK, ADMPL::HORNPOLL},
               ui::ListJoin{&GDSCDE08_decl, GDSCDH::SCNUMBERK, ADMPL::EYEPIGMENT}};
    m.queue = {ui::ListField(Req, GDSCDF::SYSCODE),
               ADMPL::PROGIDEN,
               ADMPL::PROGNAME,
               ui::ListField(Gender, GDSCDA::SYSCODE),
               ui::ListField(Colour, GDSCDB::SYSCODE),
               ui::ListField(Status, GDSCDC::SYSCODE),
               ui::ListField(FarmIdm, GDSCDD::SYSCODE),
               ui::ListField(OfficialIdm, GDSCDE::SYSCODE),
               ui::ListField(HornPoll, GDSCDG::SYSCODE),
               ui::ListField(Eye, GDSCDH::SYSCODE),
               ADMPL::BRTMASS,
               ADMPL::BRTHEIGHT,
               ADMPL::MULTINUMB,
               ADMPL::BNOTNUMB};
    m.orders = {ui::BrowseOrder{QString(), ADMPL::BNOTNUMBPROGIDENK, ui::LocatorKind::Step, ADMPL::PROGIDEN.index}};
    m.insertTip = QStringLiteral("Add a further Lamb of this Lambing");
    m.editTip = QStringLiteral("Edit the Highlighted Lamb");
    m.deleteTip = QStringLiteral("Delete the Highlighted Lamb");
    m.memos = {ui::MemoField{ADMPL::Remarks, QStringLiteral("Remarks .:"),
                             QStringLiteral("Remarks received back from Society/Studbook")}};
    return m;
}

}  // namespace

// A button passes through two callbacks: mayRun asks the lambing form's rules and leaves their
// hand-over, then runForm takes it and deletes or opens the form. The hand-over is behind a shared
// pointer because both lambdas hold it and outlive this call.
ui::FormList multiLambList(LambingFormAccess access)
{
    // What the lambing form's rules handed over for the button pressed.
    auto handOver = std::make_shared<std::optional<LambHandOver>>();
    auto member = std::make_shared<ui::BrowseMember>(multiLambMember());
    member->runForm = [access, handOver](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                                         QWidget* parent) {
        // The list's parent must be the lambing form itself, as the results go back into it. With
        // another parent, or with no hand-over left by mayRun, nothing is opened or deleted.
        auto* lambing = dynamic_cast<UpdateForm*>(parent);
        if (!lambing || !*handOver) return Response::Cancelled;
        // Copied before the reset, as the reset destroys the stored one. A hand-over serves one
        // run; the next needs mayRun again.
        const LambHandOver main = **handOver;
        handOver->reset();
        UserPort& port = ctx.errors().port();
        const std::uint32_t row = multiNumberOf(ctx, rowid);
        // A delete opens no form. The lambing form forgets the row after deleteMultiLamb has
        // succeeded, so a refusal leaves the form's state as it was.
        if (request == Request::Delete) {
            if (!deleteMultiLamb(ctx, row, port)) return Response::Cancelled;
            access.with(*lambing, [row](DataContext&, LambingForm& form) { forgetMultiLamb(form, row); });
            // The range reads workingRowsNumber from the lambing form, so the lists are ranged
            // after its state has changed.
            lambing->rangeLists();
            return Response::Completed;
        }
        auto opened = openMultiLamb(ctx, request, main, row, GBL.TAGTYPE, port);
        if (!opened) return Response::Cancelled;
        UpdateForm form(ctx, multiLambForm(std::make_shared<MultiLambForm>(std::move(*opened))), request, rowid,
                        nullptr, lambing->procedure().settingsFile(), lambing);
        form.runModal();
        // Passed on before the response is looked at, so a cancelled form passes it on as well.
        form.procedure().passHaltOn();
        if (form.response() != Response::Completed) return Response::Cancelled;
        const MultiLambForm& saved = Ruled::stateOf(form).form;
        access.with(*lambing, [&saved](DataContext&, LambingForm& l) { adoptMultiLamb(l, saved); });
        lambing->rangeLists();
        if (written) *written = form.writtenRowid();
        return Response::Completed;
    };
    ui::FormList list;
    list.member = member;
    list.tab = QStringLiteral("Multiple Lambs");
    list.range = [access](UpdateForm& f) {
        // Asked anew at each ranging, so the list follows the number when the lambing form's
        // working rows change.
        const std::uint32_t number = access.form(f).workingRowsNumber();
        return std::vector<ui::BrowseCondition>{
            ui::BrowseCondition(ADMPL::BNOTNUMB, ui::Compare::Equal, SqlValue(std::int64_t{number}))};
    };
    list.mayRun = [access, handOver](UpdateForm& f, Request request, std::int64_t rowid) {
        // A request that is neither Insert nor Change is put to the rules as the Delete button.
        const ListButton button = request == Request::Insert   ? ListButton::Insert
                                  : request == Request::Change ? ListButton::Edit
                                                               : ListButton::Delete;
        ListOutcome outcome;
        // Noted before the rules run, because access.refuse needs it to tell whether they showed a
        // message.
        const std::uint64_t told = f.told();
        access.with(f, [&](DataContext& ctx, LambingForm& form) {
            outcome = multiLambButton(ctx, form, ctx.errors().port(), button, multiNumberOf(ctx, rowid));
        });
        *handOver = outcome.handOver;
        // The assignment above also replaces an earlier hand-over, so after a refusal runForm
        // finds none. The user is then sent to the field the rules named.
        if (!outcome.handOver) access.refuse(f, outcome.focus, told);
        return outcome.handOver.has_value();
    };
    return list;
}

}  // namespace vlk::lambing
