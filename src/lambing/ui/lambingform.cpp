// UpdLambingStats: the lambing form of one ewe on the kit's update form.
// Every rule is the area's (lambing/lambingform.h): the form keeps the
// LambingForm it opened as its state, hands it each field the user leaves,
// asks it how each control stands, and lets it check and complete at OK. The
// further lambs of a multiple birth are the Multiple Lambs list's.
#include "lambing/lambingform.h"

#include <QPushButton>
#include <QString>

#include <memory>
#include <utility>

#include "devices/ui/lftagreader.h"
#include "devices/ui/scalereader.h"
#include "devices/ui/uhftagprogramming.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/globals.h"
#include "lambing/lambingcompletion.h"
#include "lambing/lambingdelete.h"
#include "lambing/lambingfields.h"
#include "lambing/ui/lambingwindows.h"
#include "lambing/ui/ruledform.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/listpane.h"
#include "ui/checkedwrite.h"
#include "ui/qtstring.h"

namespace vlk::lambing {

using namespace vlk::dict;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

using Ruled = RuledForm<LambingForm, LambField, ADREP::Record>;
using ControlMap = Ruled::ControlMap;
using Rule = Ruled::Rule;

// F4: the required registration chosen is accepted at once.
void lookUp(UpdateForm& f, LambField c)
{
    // The same function is handed to the LambFields builder in lambingFields, and is set by hand
    // as lookupKey on the fields there that are not plain codes: MatingDate, ProgenyFlock, Sire,
    // GeneticDam and Breed.
    Ruled::lookUp(f, c, lookupFor, takeChosen, LambField::ReqCode, acceptRequiredRegistration);
}

using LambFields = Ruled::Fields;

// Turns a member of LOC into an accessor that is given the form at each call. The field list can
// therefore be built before any form is at hand, and it keeps working after writeLambing or reopen
// has put a new LambingForm into the state.
std::function<CodeText&(LambingForm&)> loc(CodeText LambingLocals::*text)
{
    // The return type must be spelled out: without it the lambda would return a copy, which does
    // not convert to the reference that the std::function promises.
    return [text](LambingForm& form) -> CodeText& { return form.LOC.*text; };
}
std::function<std::string&(LambingForm&)> loc(std::string LambingLocals::*text)
{
    return [text](LambingForm& form) -> std::string& { return form.LOC.*text; };
}
std::function<Date&(LambingForm&)> loc(Date LambingLocals::*date)
{
    return [date](LambingForm& form) -> Date& { return form.LOC.*date; };
}

// Shown only (the `n`th of the form), worked out from the rules' values.
FormField& shown(LambFields& fields, int n, const char* tip, std::function<QString(const LambingForm&)> text)
{
    // The id counts on from LambFieldCount, so n = 1, 2 and 3 give three different held fields
    // beyond the LambField values. Each call needs an n of its own.
    FormField f{ui::heldField(static_cast<int>(LambFieldCount) + n), QString(), qtext(tip)};
    // Must stay the same text as the second onTab call in lambingFields. The doubled ampersand is
    // Qt's way of showing a single one in a label.
    f.tab = QStringLiteral("Groups, Growth && RFID Tags");
    // The text is worked out from the state each time it is asked for, so it follows the form when
    // that is replaced by a newly opened one.
    f.shows = [text = std::move(text)](UpdateForm& form) { return text(Ruled::stateOf(form).form); };
    f.picture = "@s16";
    return fields.add(LambField::None, std::move(f));
}

// Rules of the shape most fields have.
Rule plain(FieldOutcome (*rule)(DataContext&, LambingWindows&, LambingForm&, UserPort&))
{
    // Takes only accept functions with exactly these four parameters. Those that need fewer, or an
    // extra argument such as a row or a control, are wrapped in a lambda at their field instead.
    return rule;
}
Rule code(LambField c)
{
    // The control is captured by value, so one shared rule serves LambStatus, Dystokia and
    // Country, each with its own c.
    return [c](DataContext& ctx, LambingWindows& w, LambingForm& form, UserPort&) {
        return acceptPlainCode(ctx, w, form, c);
    };
}

// A group's code and its date on one row, the group's description after them.
void groupRow(LambFields& fields, LambField c, LambField dateField, CodeText LambingLocals::*text, const char* label,
              GroupRow row, std::optional<FieldId> recordDate, Date LambingLocals::*heldDate = nullptr)
{
    // Where-is-animal codes are 3 characters long, production and feeding group codes 8. The
    // caller must give either recordDate, for a date that is a column of the record, or heldDate,
    // for one kept in LOC: with recordDate empty, heldDate is used as it comes and its default is
    // null.
    const int length = row == GroupRow::DamWhereIs || row == GroupRow::LambWhereIs ? 3 : 8;
    // The reference returned here is finished with before the next field is added, as is done
    // throughout this form, so nothing depends on how the builder stores its fields. Keep to that
    // order when adding settings.
    FormField& codeField = fields.code(c, loc(text), label, "", length,
                                       [row](DataContext& ctx, LambingWindows& w, LambingForm& form, UserPort&) {
                                           return acceptGroupCode(ctx, w, form, row);
                                       });
    // The code's own description is switched off because the date control further along the row
    // shows it; otherwise the row would carry it twice.
    codeField.describe = {};
    // One rule for both kinds of date: acceptGroupDate is told the row, not where the date is
    // stored.
    const Rule dateRule = [row](DataContext& ctx, LambingWindows&, LambingForm& form, UserPort& port) {
        return acceptGroupDate(ctx, form, port, row);
    };
    // The rows' dates and descriptions stand in columns of their own.
    FormField& date = recordDate ? fields.field(dateField, *recordDate, "", "", FormDatePicture, dateRule)
                                 : fields.date(dateField, "", "", loc(heldDate), dateRule);
    date.sameRow = true;
    date.tip = QStringLiteral("Group Date");
    // The date control describes the group, not the date: its own text is ignored and the
    // description comes from the CodeText that the code field fills.
    date.describe = [text](UpdateForm& form, const QString&) -> std::optional<QString> {
        return qtext((Ruled::stateOf(form).form.LOC.*text).description);
    };
    // Entering the date offers a value only while a lambing is being inserted. On a change the
    // stored date is left alone.
    date.enter = [row](UpdateForm& form) {
        if (form.request() != Request::Insert) return;
        Ruled::with(form, [&](DataContext&, LambingForm& l) { selectGroupDate(l, row); });
    };
}

// A measurement, its date and operator on one row, the dam's previous after them.
void measureRow(LambFields& fields, MeasureRow row, LambField value, FieldId valueField, const char* label,
                const char* picture, LambField dateField, FieldId date, LambField opField, CodeText LambingLocals::*op)
{
    // The three controls of the row share the one MeasureRow value, and it alone tells the accept
    // functions which measurement is meant. Passing a row that does not match the fields would
    // check one measurement by another's rule.
    fields.field(value, valueField, label, "", picture,
                 [row](DataContext& ctx, LambingWindows&, LambingForm& form, UserPort&) {
                     return acceptMeasurement(ctx, form, row);
                 });
    // The rows' dates and operators stand in columns of their own.
    FormField& measured = fields.field(dateField, date, "", "", FormDatePicture,
                                       [row](DataContext&, LambingWindows&, LambingForm& form, UserPort& port) {
                                           return acceptMeasureDate(form, port, row);
                                       });
    measured.sameRow = true;
    measured.tip = QStringLiteral("Meas. Date");
    // The value and its date are columns of the record, but the operator is a code held in LOC, so
    // it is bound through loc and not by a FieldId.
    FormField& by = fields.code(opField, loc(op), "", "", 6,
                                [row](DataContext& ctx, LambingWindows& w, LambingForm& form, UserPort& port) {
                                    return acceptMeasureOperator(ctx, w, form, port, row);
                                });
    by.sameRow = true;
    by.tip = QStringLiteral("Flock Operator");
    by.offers = &GUSER06A::decl();
}

// The scale's reading into a mass.
ui::FieldButton scaleButton(const char* text, const char* tip, MeasureRow row, LambField field)
{
    // Meant for the two mass rows only: every row other than DamMass is read from BRTMASS.
    return ui::FieldButton{
        qtext(text), qtext(tip), [row, field](UpdateForm& f) {
            // A copy, started from the mass now in the buffer. The buffer itself is not touched
            // here: the reading goes into the copy and reaches the form only through
            // applyScaleMass, and a reading that leaves the copy unchanged hands the rule the
            // present value.
            Decimal mass = row == MeasureRow::DamMass ? Ruled::bufferOf(f).DAMMASS : Ruled::bufferOf(f).BRTMASS;
            devices::ReadScaleMassElectronicly(f.context(), mass, &f);
            FieldOutcome out;
            Ruled::with(f, [&](DataContext&, LambingForm& form) { out = applyScaleMass(form, row, mass); });
            // Leaving the mass takes it up.
            Ruled::focus(f, out.focus == LambField::None ? field : out.focus);
        }};
}

// A tag from the flock's reader, or a new UHF tag programmed.
ui::FieldButton tagButton(const char* text, const char* tip, bool lamb, LambField field)
{
    // The flock's tag type decides what the button does: H programs one new UHF tag, L reads a low
    // frequency tag. The lamb flag tells applyTagRead whether the tag is the progeny's or the
    // dam's.
    return ui::FieldButton{
        qtext(text), qtext(tip), [lamb, field](UpdateForm& f) {
            // The blank stands in for an empty tag type, since indexing the first character needs
            // one to be there. It matches neither H nor L, so the button then does nothing.
            const char type = GBL.TAGTYPE.empty() ? ' ' : GBL.TAGTYPE[0];
            if (type != 'H' && type != 'L') return;
            const ADREP::Record& r = Ruled::bufferOf(f);
            std::string sequence, tag;
            // Set only when the device call returns exactly 1, the one tag asked for. On the L
            // path the sequence stays empty, as that reader is not given it.
            bool read = false;
            if (type == 'H')
                read = devices::ProgramUHFTagNewAnimals(f.context(), 1, r.CALFDATE, r.PROGHRDNUMB, sequence, tag, {},
                                                        &f) == 1;
            else
                read = devices::ReadLowFrequencyTagNumbers(f.context(), tag, nullptr, &f) == 1;
            FieldOutcome out;
            // The rule is called even when nothing was read, with an empty optional in place of
            // the tag, so the outcome of a failed reading is also decided there and not in the
            // button.
            Ruled::with(f, [&](DataContext&, LambingForm& form) {
                out = applyTagRead(form, lamb, read ? std::optional<TagRead>(TagRead{tag, sequence}) : std::nullopt);
            });
            Ruled::focus(f, out.focus == LambField::None ? field : out.focus);
        }};
}

std::string& part(LambingForm& form, std::size_t i)
{
    // The index is not checked. The callers in lambingFields pass 0 to 2, one for each identity
    // part on the form.
    return form.progeny.parts[i];
}

std::vector<FormField> lambingFields(std::shared_ptr<ControlMap> controls)
{
    // The map is shared with lambingForm, whose look function uses it to get from a field back to
    // its LambField. The order of the calls below is also the layout: sameRow puts a field beside
    // the one added just before it.
    LambFields fields(std::move(controls), lookUp);
    fields.onTab("");
    // Added under LambField::None and with no rule, as the user cannot leave a value in it. The
    // flock's name beside it comes from LOC, not from the text shown.
    FormField& damFlock = fields.field(LambField::None, ADREP::HRDNUMB, "Dam's Flock No .:", "", "@n_6");
    damFlock.displayOnly = true;
    damFlock.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return qtext(Ruled::stateOf(f).form.LOC.FLKNAME);
    };
    fields.field(LambField::LambDate, ADREP::CALFDATE, "Lamb Date .:", "", FormDatePicture, plain(acceptLambDate));
    FormField& mated =
        fields.date(LambField::MatingDate, "Mating Date .:", "", loc(&LambingLocals::MATDATE), plain(acceptMatingDate));
    mated.sameRow = true;
    // A date has no code look-up of its own here, so the key is wired by hand to the same lookUp
    // the codes use.
    mated.lookupKey = [](UpdateForm& f) { lookUp(f, LambField::MatingDate); };
    fields.field(
        LambField::ProgenyBorn, ADREP::PROGBORN, "Progeny Born .:", "", "@n2",
        [](DataContext& ctx, LambingWindows&, LambingForm& form, UserPort&) { return acceptProgenyBorn(ctx, form); });
    fields.field(LambField::Gestation, ADREP::GESTATION, "Dam's Gestation Length.:", "", "@n6").sameRow = true;
    FormField& flock = fields.field(LambField::ProgenyFlock, ADREP::PROGHRDNUMB, "Progeny's Flock No .:", "", "@n_6B",
                                    plain(acceptProgenyFlock));
    flock.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return qtext(Ruled::stateOf(f).form.LOC.PFLKNAME);
    };
    flock.lookupKey = [](UpdateForm& f) { lookUp(f, LambField::ProgenyFlock); };
    fields.field(LambField::Lactation, ADREP::LACTNUMB, "New Lactation Number .:", "", "@n6");
    fields.code(LambField::Gender, loc(&LambingLocals::GEN), "Gender Code .:", "", 3, plain(acceptGender));
    fields
        .code(LambField::ReqCode, loc(&LambingLocals::REQ), "Req Registration .:", "", 3,
              plain(acceptRequiredRegistration))
        .tip = QStringLiteral("Required Registration Status of Progeny");
    // Identity structure and name choice offer the same list from structureChoices, but this one
    // is a column of the record while NameChoice is held in LOC.
    FormField& structure = fields.field(LambField::Structure, ADREP::STRUCTIDNO, "Progeny Iden No .:", "", "",
                                        [](DataContext& ctx, LambingWindows&, LambingForm& form, UserPort& port) {
                                            return acceptStructure(ctx, form, port);
                                        });
    structure.options = structureChoices();
    structure.optionsAcross = true;
    for (std::uint8_t i = 0; i < 3; ++i) {
        // Relies on the three identity parts being consecutive in LambField. For i = 2 the control
        // is IdentityPart1 + 2 and its text is parts[2].
        const LambField c = static_cast<LambField>(static_cast<int>(LambField::IdentityPart1) + i);
        FormField& p = fields.held(
            c, "", "", [i](LambingForm& form) -> std::string& { return part(form, i); }, 6,
            [i](DataContext& ctx, LambingWindows&, LambingForm& form, UserPort& port) {
                // The rule counts the parts from 1 while the storage counts from 0, so the control
                // over parts[0] is accepted as part 1 and the one over parts[2] as part 3.
                return acceptIdentityPart(ctx, form, port, static_cast<std::uint8_t>(i + 1));
            });
        // Only the first part carries the label and starts a row. The other two, and then the
        // whole identity number, follow on the same row.
        p.label = i == 0 ? QStringLiteral("Progeny's Iden No .:") : QString();
        p.sameRow = i > 0;
    }
    FormField& identity = fields.field(LambField::Identity, ADREP::PROGIDEN, "");
    identity.sameRow = true;
    identity.tip = QStringLiteral("Progeny's identity number");
    FormField& nameChoice = fields.held(
        LambField::NameChoice, "Progeny's Name .:", "", loc(&LambingLocals::STRUCTNAME), 1,
        [](DataContext& ctx, LambingWindows&, LambingForm& form, UserPort&) { return acceptNameChoice(ctx, form); });
    nameChoice.options = structureChoices();
    nameChoice.optionsAcross = true;
    fields.field(LambField::Name, ADREP::PROGNAME, "Name .:", "", "@s49");
    FormField& sire = fields.held(LambField::Sire, "Sire's Identity No .:", "", loc(&LambingLocals::SIREIDENNUMB), 14,
                                  plain(acceptSire));
    sire.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return qtext(Ruled::stateOf(f).form.LOC.SIRENAME);
    };
    sire.lookupKey = [](UpdateForm& f) { lookUp(f, LambField::Sire); };
    fields.field(LambField::DamAge, ADREP::DAMAGE, "Dam's Age .:").sameRow = true;
    FormField& gdam = fields.held(LambField::GeneticDam, "BDam Identity No .:", "", loc(&LambingLocals::GDAMIDENNUMB),
                                  14, plain(acceptGeneticDam));
    gdam.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return qtext(Ruled::stateOf(f).form.LOC.GDAMNAME);
    };
    gdam.lookupKey = [](UpdateForm& f) { lookUp(f, LambField::GeneticDam); };
    fields.field(LambField::Icp, ADREP::DAMICP, "Dam's ILP .:", "", "@n6").sameRow = true;
    fields.code(
        LambField::Service, loc(&LambingLocals::IMP), "Service Code .:", "", 3,
        [](DataContext& ctx, LambingWindows& w, LambingForm& form, UserPort&) { return acceptService(ctx, w, form); });
    fields.field(LambField::Dry, ADREP::DAMDRY, "Dam's Dry Period .:", "", "@n6").sameRow = true;
    fields.code(LambField::LambStatus, loc(&LambingLocals::BRS), "Lamb Status .:", "", 3, code(LambField::LambStatus));
    fields.code(LambField::Dystokia, loc(&LambingLocals::DYS), "Dystokia Code .:", "", 3, code(LambField::Dystokia));
    fields.code(LambField::Country, loc(&LambingLocals::CTY), "Country Code .:", "", 3, code(LambField::Country));
    FormField& breed = fields.held(
        LambField::Breed, "Breed Code .:", "", loc(&LambingLocals::BRDCODE), 3,
        [](DataContext& ctx, LambingWindows& w, LambingForm& form, UserPort& port) {
            return acceptBreed(ctx, w, form, port);
        });
    breed.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return qtext(Ruled::stateOf(f).form.LOC.BREEDNAME);
    };
    breed.lookupKey = [](UpdateForm& f) { lookUp(f, LambField::Breed); };
    // The breed is offered on entry only for a new lambing, so that walking through the fields of
    // a stored one does not change it.
    breed.enter = [](UpdateForm& f) {
        if (f.request() == Request::Insert)
            Ruled::with(f, [](DataContext& ctx, LambingForm& form) { selectBreed(ctx, form); });
    };
    fields.code(
        LambField::Colour, loc(&LambingLocals::COL), "Colour Code .:", "", 3,
        [](DataContext& ctx, LambingWindows& w, LambingForm& form, UserPort&) { return acceptColour(ctx, w, form); });
    // The two identification methods differ only in control, LOC member and label, and the rule
    // tells them apart by the captured c. Capturing a structured binding like this needs C++20.
    for (const auto& [c, text, label] : {std::tuple{LambField::FarmIdm, &LambingLocals::CIDM, "Farm IDM .:"},
                                         std::tuple{LambField::OfficialIdm, &LambingLocals::MIDM, "Official IDM .:"}})
        fields.code(c, loc(text), label, "", 3,
                    [c](DataContext& ctx, LambingWindows& w, LambingForm& form, UserPort& port) {
                        return acceptIdentificationMethod(ctx, w, form, port, c);
                    });
    for (std::size_t i = 0; i < 3; ++i) {
        // As with the identity parts, the three tattoo controls must be consecutive in LambField:
        // Tattoo1 + i edits tattoo[i].
        const LambField c = static_cast<LambField>(static_cast<int>(LambField::Tattoo1) + static_cast<int>(i));
        const char* labels[] = {"FDM", "Year", "Seq #"};
        Rule rule;
        // The first part keeps an empty rule. Only the year and the sequence number, i = 1 and 2,
        // go through acceptTattooPart.
        if (i > 0)
            rule = [c](DataContext&, LambingWindows&, LambingForm& form, UserPort& port) {
                return acceptTattooPart(form, port, c);
            };
        fields.held(
            c, labels[i], "", [i](LambingForm& form) -> std::string& { return form.progeny.tattoo[i]; }, 4, rule);
    }
    fields.field(LambField::TattooNumber, ADREP::TATNUMB, "Tattoo No .:");
    fields.code(LambField::HornPoll, loc(&LambingLocals::HOR), "Horn/Poll Code .:", "", 3, plain(acceptHornPoll));
    fields.code(LambField::EyePigment, loc(&LambingLocals::EYE), "Eye Pigmentation .:", "", 3,
                [](DataContext& ctx, LambingWindows& w, LambingForm& form, UserPort&) {
                    return acceptEyePigmentation(ctx, w, form);
                });
    FormField& type = fields.field(LambField::NotificationType, ADREP::BNOTTYPE, "Lamb Notification Type", "", "",
                                   [](DataContext&, LambingWindows&, LambingForm& form, UserPort&) {
                                       // This rule reports nothing back, so a default outcome is
                                       // returned for it.
                                       acceptNotificationType(form);
                                       return FieldOutcome{};
                                   });
    type.options = {{QStringLiteral("P"), QStringLiteral(" Printed")},
                    {QStringLiteral("E"), QStringLiteral(" Electronic")},
                    {QStringLiteral("N"), QStringLiteral(" None")}};
    type.optionsAcross = true;
    // The option values U, T, A and R are named again in lookOf, which locks those not allowed at
    // the moment. A value added here needs its pair there, or it can never be locked.
    FormField& status = fields.field(LambField::NotificationStatus, ADREP::BNOTFLAG, "Lamb Notification Status");
    status.options = {{QStringLiteral("U"), QStringLiteral("Unresolved")},
                      {QStringLiteral("T"), QStringLiteral("Printed/Transmitted")},
                      {QStringLiteral("A"), QStringLiteral("Accepted")},
                      {QStringLiteral("R"), QStringLiteral("Rejected")}};
    status.optionsAcross = true;
    FormField& notified = fields.field(LambField::None, ADREP::BNOTDATE, "on .:", "", FormDatePicture);
    notified.sameRow = true;
    notified.displayOnly = true;
    for (const auto& [c, flag, label] :
         {std::tuple{LambField::ClearNormal, &LambingLocals::CLRNSRFLAG, "Clear Normal Sire Recommendations .:"},
          std::tuple{LambField::ClearFlushing, &LambingLocals::CLRESRFLAG,
                     "Clear Embryo Flushing Sire Recommendations .:"}}) {
        // Built by hand because the flags are bools in LOC, while the accessors made by loc give
        // texts, codes and dates.
        FormField f{Ruled::heldOf(c), qtext(label), QString()};
        f.checkBox = true;
        // The check box exchanges text with the kit: true is shown as 1 and false as 0. On the way
        // back the text is trimmed and only 1 sets the flag, so 0, an empty text or anything else
        // clears it.
        f.held =
            ui::HeldValue{[flag](UpdateForm& form) {
                              return Ruled::stateOf(form).form.LOC.*flag ? QStringLiteral("1") : QStringLiteral("0");
                          },
                          [flag](UpdateForm& form, const QString& text) {
                              Ruled::stateOf(form).form.LOC.*flag = text.trimmed() == QStringLiteral("1");
                          },
                          1};
        fields.add(c, std::move(f));
    }

    fields.onTab("Groups, Growth && RFID Tags");
    // The dam's three group dates are columns of the ADREP record, so these rows pass a FieldId
    // and leave heldDate out.
    groupRow(fields, LambField::DamPgCode, LambField::DamPgDate, &LambingLocals::PG,
             "Dam's Production Group .:", GroupRow::DamProduction, ADREP::DAMPGDATE);
    groupRow(fields, LambField::DamFgCode, LambField::DamFgDate, &LambingLocals::FG,
             "Dam's Feeding Group .:", GroupRow::DamFeeding, ADREP::DAMFGDATE);
    groupRow(fields, LambField::DamWaCode, LambField::DamWaDate, &LambingLocals::WA,
             "Dam's Where-is-Animal Code .:", GroupRow::DamWhereIs, ADREP::DAMWISADATE);
    // The progeny's three group dates are kept in LOC, so these rows pass no record column and
    // must name the held date instead.
    groupRow(fields, LambField::ProgPgCode, LambField::ProgPgDate, &LambingLocals::PPG,
             "Progeny's Production Group Code .:", GroupRow::LambProduction, std::nullopt, &LambingLocals::PPGDATE);
    groupRow(fields, LambField::ProgFgCode, LambField::ProgFgDate, &LambingLocals::PFG,
             "Progeny's Feeding Group .:", GroupRow::LambFeeding, std::nullopt, &LambingLocals::PFGDATE);
    groupRow(fields, LambField::ProgWaCode, LambField::ProgWaDate, &LambingLocals::PWA,
             "Progeny's Where-is-Animal Code .:", GroupRow::LambWhereIs, std::nullopt, &LambingLocals::PWADATE);

    measureRow(fields, MeasureRow::DamMass, LambField::DamMass, ADREP::DAMMASS, "Dam's Mass .:", "@n5.1",
               LambField::DamMassDate, ADREP::DAMWMEASDATE, LambField::DamMassOperator, &LambingLocals::DAMMHOPR);
    // Shows the date of the previous mass, then two spaces and the mass. A zero weight counts as
    // none, and the date then stands alone.
    shown(fields, 1, "Dam's Previous", [](const LambingForm& l) {
        return dateText(l.LOC.PRVMASDATE) +
               (l.LOC.WEIGHT.isZero() ? QString() : QStringLiteral("  ") + qtext(l.LOC.WEIGHT.toString()));
    }).sameRow = true;
    measureRow(fields, MeasureRow::DamHeight, LambField::DamHeight, ADREP::DAMHEIGHT, "Dam's Height .:", "@n5",
               LambField::DamHeightDate, ADREP::DAMHMEASDATE, LambField::DamHeightOperator, &LambingLocals::DAMHHOPR);
    // For a previous height of 72 the text is the date, two spaces and 72; for 0 it is the date
    // only. It has to follow its measureRow call directly to land on that row.
    shown(fields, 2, "Dam's Previous", [](const LambingForm& l) {
        return dateText(l.LOC.PRVHGTDATE) +
               (l.LOC.HEIGHT == 0 ? QString() : QStringLiteral("  ") + QString::number(l.LOC.HEIGHT));
    }).sameRow = true;
    measureRow(fields, MeasureRow::DamScore, LambField::DamScore, ADREP::DAMCONDS, "Dam's Cond Score .:", "@n3.1",
               LambField::DamScoreDate, ADREP::DAMCSEVALDATE, LambField::DamScoreOperator, &LambingLocals::DAMCSHOPR);
    shown(fields, 3, "Dam's Previous", [](const LambingForm& l) {
        return dateText(l.LOC.PRVBCSDATE) +
               (l.LOC.CONDSCORE.isZero() ? QString() : QStringLiteral("  ") + qtext(l.LOC.CONDSCORE.toString()));
    }).sameRow = true;
    // The progeny's rows have no previous measurement after them, unlike the three rows of the
    // dam.
    measureRow(fields, MeasureRow::LambMass, LambField::LambMass, ADREP::BRTMASS, "Progeny's Mass .:", "@n4.1",
               LambField::LambMassDate, ADREP::BRTWMEASDATE, LambField::LambMassOperator, &LambingLocals::BRTMHOPR);
    measureRow(fields, MeasureRow::LambHeight, LambField::LambHeight, ADREP::BRTHEIGHT, "Progeny's Height .:", "@n3",
               LambField::LambHeightDate, ADREP::BRTHMEASDATE, LambField::LambHeightOperator, &LambingLocals::BRTHHOPR);
    fields.field(LambField::DamTag, ADREP::DAMELTNUMB, "Dam's RFID Tag No .:").button =
        tagButton("RFID Tag", "Record a new RFID Tag Number for the Dam", false, LambField::DamTag);
    fields.field(LambField::LambTag, ADREP::PROGELTNUMB, "Progeny's RFID Tag No .:").button =
        tagButton("RFID Tag", "Record a new RFID Tag Number for the Progeny", true, LambField::LambTag);

    // Below the sheet: who changed the lambing last.
    const std::tuple<FieldId, const char*, const char*, bool> audit[] = {
        {ADREP::USERNAME, "Last Modified by: Name .:", "", false},
        {ADREP::USERDATE, "on Date .:", FormDatePicture, true},
        {ADREP::USERTIME, "at Time:", "@t01B", true},
    };
    // From here on the builder is done with. The audit fields are appended straight to the list,
    // so no LambField and no rule goes with them.
    std::vector<FormField> all = fields.take();
    for (const auto& [field, label, picture, same] : audit) {
        FormField f{field, qtext(label), QString()};
        f.picture = picture;
        f.displayOnly = true;
        f.belowSheet = true;
        f.sameRow = same;
        all.push_back(std::move(f));
    }
    // The scales' buttons stand on the masses' rows.
    for (FormField& f : all) {
        // measureRow returns no field to hang a button on, so the two masses are found again by
        // their column index once the list is complete.
        if (f.field.index == ADREP::DAMMASS.index)
            f.button = scaleButton("Dam's Mass", "Read Dam's Mass Electronically from the Scale", MeasureRow::DamMass,
                                   LambField::DamMass);
        if (f.field.index == ADREP::BRTMASS.index)
            f.button = scaleButton("Progeny's Mass", "Read Progeny's Mass Electronically from the Scale",
                                   MeasureRow::LambMass, LambField::LambMass);
    }
    return all;
}

FieldLook lookOf(UpdateForm& f, const ControlMap& controls, const FormField& field)
{
    // Starts from the look that Ruled works out for any field and adds only what is particular to
    // this form: the tag buttons and the notification options.
    FieldLook look = Ruled::lookOf(f, controls, field, LambField::IdentityPart1);
    const auto at = controls.find(field.field.index);
    // Fields without a LambField, such as the audit line, have no rule state to ask about and keep
    // the general look.
    if (at == controls.end()) return look;
    const LambingForm& l = Ruled::stateOf(f).form;
    const LambField c = at->second;
    // The button has a state of its own, apart from that of the tag field, so it can be locked
    // while the field is open, or the other way round.
    if (c == LambField::DamTag) look.buttonLocked = l.state(LambField::DamTagButton).disabled;
    if (c == LambField::LambTag) look.buttonLocked = l.state(LambField::LambTagButton).disabled;
    // Without notification choices no option is locked. With them each value that is not allowed
    // is listed: if only unresolved and transmitted are allowed, A and R are locked.
    if (c == LambField::NotificationStatus && l.notification) {
        const NotificationChoices& n = *l.notification;
        for (const auto& [value, allowed] : {std::pair{"U", n.unresolved}, std::pair{"T", n.transmitted},
                                             std::pair{"A", n.accepted}, std::pair{"R", n.rejected}})
            if (!allowed) look.lockedOptions.push_back(QString::fromLatin1(value));
    }
    return look;
}

// OK: the checks in order, their questions asked before anything is
// written, then the completion in one write scope.
// OK's checks, which the kit runs before the lambing is completed and again
// inside its scope against the records as stored, and what the user had
// been told when they began.
struct Checked {
    OkOutcome out;
    std::uint64_t told = 0;
};

Checked checkLambing(UpdateForm& f)
{
    DataContext& ctx = f.context();
    auto& s = Ruled::stateOf(f);
    // What the user has been told is read before the checks run, as their questions and messages
    // may add to it. The refusal later hands this earlier value to Ruled::refuse.
    Checked checked{{}, f.told()};
    checked.out = lambingOkChecks(ctx, s.form, ctx.errors().port());
    // What the completion asks before its scope, asked with the checks.
    if (checked.out.passed) s.form.linkAnswers = askLinks(ctx, s.form, ctx.errors().port());
    // The checks work on the form's own record, which may differ from the buffer by now. Copying
    // it back, on refusal too, keeps what is shown in step with what was checked.
    Ruled::bufferOf(f) = s.form.rec;
    return checked;
}

int writeLambing(UpdateForm& f)
{
    // Runs after checkLambing has passed and returns the completion's code to the kit, 0 meaning
    // done. On any other code the form stays up with the focus set, except where it is rejected
    // below.
    DataContext& ctx = f.context();
    UserPort& port = ctx.errors().port();
    auto& s = Ruled::stateOf(f);
    LambField focus = LambField::None;
    const int rc = completeLambing(ctx, s.form, clip(GBL.CURRENTLOGIN), port, &focus);
    bool reopened = false;
    // Only a new lambing is opened again here. A change that met another user's write returns the
    // same code and is opened again by the def.reopen function set in lambingForm.
    if (rc == ErrorCode::ChangedByOther && s.form.inserting()) {
        // Another user changed the dam meanwhile: the form is opened again
        // on her as stored now (a change the kit opens again itself). A
        // lambing of a dam it would not open on (a No to its questions) is
        // not recorded.
        auto again = openLambingAgain(ctx, s.form, port);
        // The form is rejected before the buffer, the title or the focus is touched, since none of
        // them matters once it is closing.
        if (!again && s.form.inserting()) {
            f.reject();
            return rc;
        }
        reopened = static_cast<bool>(again);
        // Assigned into the existing state and not swapped for another object, so the accessors
        // and looks, which reach the form through stateOf, see the new one at once.
        if (again) s.form = std::move(*again);
        f.setWindowTitle(qtext(lambingTitle(s.form)));
    }
    // Done after success and failure alike. After a reopening it is what brings the newly opened
    // record into the kit's buffer, and it must come before the refresh that shows it.
    Ruled::bufferOf(f) = s.form.rec;
    if (rc != 0) {
        f.refresh();
        // What the user typed before is gone with the form it was typed on:
        // a later refusal names only what is typed from here on.
        if (reopened) f.shownAnew();
        // Last, after the refresh, so that the control is focused in the state it is now shown in.
        Ruled::focus(f, focus);
    }
    return rc;
}

ui::FormDefinition lambingForm(std::shared_ptr<LambingForm> opened)
{
    // One map with several owners: the field builder, the definition and the look function below.
    // The shared pointer keeps it alive for as long as the form can ask for a look.
    auto controls = std::make_shared<ControlMap>();
    ui::FormDefinition def =
        Ruled::definition(ADREP01A_decl, LambingProcedure, controls, lambingFields(controls), std::move(opened));
    def.memos = {ui::remarksMemo(ADREP::Remarks, QStringLiteral("Any remarks with regard to the birth"), true)};
    def.looks = [controls](UpdateForm& f, const FormField& field) { return lookOf(f, *controls, field); };
    ui::CheckedWrite<Checked> w;
    // The first step at OK: the buffer holds what the user typed and the checks read the form's
    // record, so the buffer is copied over before they run. checkLambing copies in the other
    // direction when it is done.
    w.take = [](UpdateForm& f) { Ruled::stateOf(f).form.rec = Ruled::bufferOf(f); };
    w.check = checkLambing;
    w.passed = [](const Checked& c) { return c.out.passed; };
    // The refresh comes first, so that changes the checks made to the record are visible when the
    // user is sent to the control that failed.
    w.refused = [](UpdateForm& f, const Checked& c) {
        f.refresh();
        Ruled::refuse(f, c.out.focus, c.told);
    };
    w.save = writeLambing;
    w.keep = ui::keptAtOk<LambingForm>([](UpdateForm& f) -> LambingForm& { return Ruled::stateOf(f).form; });
    ui::setCheckedWrite(def, std::move(w));
    // After another user's change of the lambing: the form anew on it as
    // stored, which the kit compares inside the completion's write scope.
    def.reopen = [](UpdateForm& f) {
        // The form first takes over the buffer, so the reopening starts from the record the kit
        // now holds. If no form comes back, the old one stays with that record, and the buffer and
        // title are set from whichever form is in place.
        auto& s = Ruled::stateOf(f);
        s.form.rec = Ruled::bufferOf(f);
        if (auto again = openLambingAgain(f.context(), s.form, f.context().errors().port())) s.form = std::move(*again);
        Ruled::bufferOf(f) = s.form.rec;
        f.setWindowTitle(qtext(lambingTitle(s.form)));
    };
    def.caption = [](UpdateForm& f) { return qtext(lambingTitle(Ruled::stateOf(f).form)); };
    // The Multiple Lambs list gets these three functions in place of the form's state: one to run
    // work on the form, one to refuse, and one that only reads, as it returns a const reference.
    LambingFormAccess access;
    access.with = [](UpdateForm& f, const std::function<void(DataContext&, LambingForm&)>& work) {
        Ruled::with(f, work);
    };
    access.refuse = Ruled::refuse;
    access.form = [](UpdateForm& f) -> const LambingForm& { return Ruled::stateOf(f).form; };
    ui::FormList list = multiLambList(std::move(access));
    // Asked of the rules' state whenever the kit wants to know, so the list can appear or vanish
    // while the form is open.
    list.shown = [](UpdateForm& f) { return !Ruled::stateOf(f).form.state(LambField::MultiLambs).hidden; };
    def.lists.push_back(std::move(list));
    return def;
}

}  // namespace

// Inserts, changes or deletes one lambing and returns how it ended, leaving the same answer in
// GLOBALRESPONSE. An insert goes by dam; a change or delete goes by rowid. The access control must
// not be null for a delete, where it is dereferenced. The written pointer may be null, and is
// filled only when the form has been run, so a delete or an early cancel leaves the caller's value
// as it was.
Response UpdLambingStats(DataContext& ctx, Request request, std::uint32_t dam, std::int64_t rowid,
                         AccessControl* access, const std::filesystem::path& settings, QWidget* parent,
                         std::int64_t* written)
{
    // Set before anything can fail, so that each early return below leaves Cancelled behind
    // without setting it again.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    UserPort& port = ctx.errors().port();
    std::uint32_t lambing = 0;
    // A change or delete needs a stored lambing: a rowid of 0 or a failed fetch cancels the call.
    // For an insert the lambing number stays 0.
    if (request != Request::Insert) {
        auto l = ctx.access<ADREP01A>();
        if (rowid == 0 || l->fetchRowid(rowid) != 0) return Response::Cancelled;
        lambing = l.rec().BNOTNUMB;
    }
    // A delete shows no form. It is handled before openLambing, so there are no working rows to
    // close afterwards.
    if (request == Request::Delete) {
        const Response response =
            deleteLambing(ctx, *access, lambing, port) ? Response::Completed : Response::Cancelled;
        ctx.GLOBALRESPONSE = response;
        return response;
    }
    // Opened before the window is built: when the rules give no form, nothing has been shown and
    // the call is cancelled.
    auto opened = openLambing(ctx, {request, dam, lambing, GBL.TAGTYPE}, port);
    if (!opened) return Response::Cancelled;
    // The opened form is moved into shared state here and must not be used through opened any
    // more.
    UpdateForm form(ctx, lambingForm(std::make_shared<LambingForm>(std::move(*opened))), request, rowid, access,
                    settings, parent);
    // Blocks until the user is done. The lines after it read from the form object, which is still
    // alive although its window has closed.
    form.runModal();
    // Its working rows go with the form, however it ended.
    closeLambing(ctx, Ruled::stateOf(form).form);
    form.procedure().passHaltOn();
    // Taken from the form and not from the rowid passed in, which does not name the new record
    // after an insert.
    if (written) *written = form.writtenRowid();
    ctx.GLOBALRESPONSE = form.response();
    return form.response();
}

}  // namespace vlk::lambing
