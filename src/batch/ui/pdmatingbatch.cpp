// BatchUpdatePDMatings: the mating batch's list of candidate ewes, and on the
// second tab the diagnosis with the mating it confirms, the mating worked out
// from the diagnosis date and the days in lamb, with Post.
#include <QCheckBox>
#include <QStyle>
#include <QTabWidget>

#include <string>
#include <utility>
#include <vector>

#include "batch/repro/pdmatingbatch.h"
#include "batch/ui/batchwindows.h"
#include "batch/ui/matingbatchparts.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "ui/procedureregistry.h"

namespace vlk::batch {

namespace {

// Caption handed to openBatch() together with the procedure name when the window is opened.
constexpr std::string_view kPDMatingCaption = "Batch Update PD Results Plus Mating Transactions";

// The entries' control numbers, from 1 up. Order matters: display() writes a code's description to
// the number after the code, so each description must stay directly behind its code. kPDImpCode is
// 8 and its description goes to 9, which is kPDImpDesc; a number put between the two would send
// the text to the wrong entry.
enum : int {
    kPDPregnant = 1, kPDExamDate, kPDDays, kPDMatDate, kPDHeatDate, kPDMatTime, kPDHeatTime, kPDImpCode, kPDImpDesc, kPDHeatCode, kPDHeatDesc,
    kPDUtsCode, kPDUtsDesc, kPDSire, kPDSireName, kPDInspector, kPDInspectorName, kPDSirCode, kPDSirDesc, kPDRemarks
};

// The second tab's page. p_ holds what will be posted, while the Shown members hold the code and
// description texts seen on screen. An entry's accept method writes p_, lets the batch rules work
// on it and calls redisplay() where other entries may change with it; post() then hands p_ over as
// a whole.
class PDMatingPage : public ParticularsPage {
public:
    // definition() gets this before the base and the members exist, so it may keep the pointer for
    // later handlers but must not read through it. In the body p_ and the shown codes are filled
    // first, and open() comes last.
    PDMatingPage(ui::MaintenanceBrowse& window, AccessControl* access, QWidget* parent)
        : ParticularsPage(definition(this, window.context().errors().port()), window, access, parent)
    {
        resetPDParticulars(ctx_, p_);
        showDefaults();
        open();
    }

private:
    // Lets the base class reach this page's private members, display() among them.
    friend class ParticularsPage;
    MatingParticulars& mating() override { return p_.mating; }
    static ui::FilterDefinition definition(PDMatingPage* self, UserPort& port);
    static ui::FilterBox particularsBox(PDMatingPage* self);
    void display();
    // The default codes shown, as a batch opens and after each posting.
    void showDefaults();

    void acceptPDDate();
    void acceptDays();
    void acceptMating();
    void acceptImpregnation();
    bool post();

    PDMatingParticulars p_;
    Shown impregnation_, heat_, uterus_, recommendation_, inspector_;
};

void PDMatingPage::showDefaults()
{
    // Paired by position with the codes returned: impregnation, heat, uterus, recommendation. The
    // loop runs over the codes, not over this array, so pdMatingDefaultCodes() must keep this
    // order and return no more than four.
    Shown* shown[] = {&impregnation_, &heat_, &uterus_, &recommendation_};
    const std::vector<ShownCode> codes = pdMatingDefaultCodes(ctx_);
    for (std::size_t i = 0; i < codes.size(); ++i) *shown[i] = {q(codes[i].code), q(codes[i].description)};
    // The inspector has no default code, so a name left from the batch before is blanked.
    inspector_ = {};
}

// Writes p_ and the shown codes to the entries and never the other way. A value typed but not yet
// taken into p_ is therefore overwritten, which is why the accept methods store first and
// redisplay afterwards.
void PDMatingPage::display()
{
    const MatingParticulars& m = p_.mating;
    setTicked(kPDPregnant, p_.pregnant);
    setText(kPDExamDate, shownText(kDatePicture, p_.pdDate.count()));
    // Zero days stand for nothing entered and show as a blank, not as 0.
    setText(kPDDays, p_.daysInLamb == 0 ? QString() : QString::number(p_.daysInLamb));
    setText(kPDMatDate, shownText(kDatePicture, m.matingDate.count()));
    setText(kPDHeatDate, shownText(kDatePicture, m.heatDate.count()));
    setText(kPDMatTime, shownText(kTimePicture, m.matingTime.count()));
    setText(kPDHeatTime, shownText(kTimePicture, m.heatTime.count()));
    const std::pair<int, const Shown*> shown[] = {{kPDImpCode, &impregnation_},   {kPDHeatCode, &heat_},
                                                  {kPDUtsCode, &uterus_},         {kPDSirCode, &recommendation_},
                                                  {kPDInspector, &inspector_}};
    // The description goes to entry + 1, which relies on the order of the control numbers.
    for (const auto& [entry, s] : shown) {
        setText(entry, s->code);
        setText(entry + 1, s->description);
    }
    setText(kPDSire, q(m.sireIdentity));
    setText(kPDSireName, q(m.sireName));
    setText(kPDRemarks, q(m.remarks));
    // The sire is wanted once an impregnation is chosen.
    setActive(kPDSire, true, m.impregnation != 0);
}

void PDMatingPage::acceptPDDate()
{
    // An emptied entry gives the null Date, so clearing the date reaches the rules as well.
    p_.pdDate = date(kPDExamDate).value_or(Date());
    // The batch:: is needed, since the member of the same name hides the free function. No value
    // means the date is accepted; an empty text means refused without a message, where the focus
    // just returns to the date; any other text is shown first.
    const auto refusal = batch::acceptPDDate(p_, Date::today());
    redisplay();
    if (!refusal) return;
    // A diagnosis dated ahead is told as information, unlike the particulars' warnings.
    if (!refusal->empty()) port().message(*refusal, "Warning", Icon::Information, Button::Ok);
    focus(kPDExamDate);
}

// Leaving the days works out the mating again, and the redisplay shows it. The cast to 16 bits
// loses nothing as long as the entry keeps its range of 0 to 65535; without that, 65536 would be
// stored as 0. An empty entry counts as 0.
void PDMatingPage::acceptDays()
{
    p_.daysInLamb = static_cast<std::uint16_t>(number(kPDDays).value_or(0));
    deriveMating(p_);
    redisplay();
}

// The worked-out mating may be overtyped.
void PDMatingPage::acceptMating()
{
    // One handler serves both dates and both times, so all four are read again whichever was left.
    // Nothing is derived here, so what was typed stands until the days in lamb are entered again,
    // which calls deriveMating() anew. An empty or unreadable date or time becomes the null value.
    const std::optional<Picture> time = Picture::parse(kTimePicture);
    MatingParticulars& m = p_.mating;
    m.matingDate = date(kPDMatDate).value_or(Date());
    m.heatDate = date(kPDHeatDate).value_or(Date());
    m.matingTime = time->deformatTime(text(kPDMatTime).toStdString()).value_or(Time());
    m.heatTime = time->deformatTime(text(kPDHeatTime).toStdString()).value_or(Time());
}

// After the code's own acceptance: the mating follows the impregnation.
void PDMatingPage::acceptImpregnation()
{
    // The code's text is kept just while an impregnation is chosen, and is emptied with it. It has
    // to be set before acceptPDImpregnation(), which works on p_. The redisplay that follows also
    // switches the sire's entry on or off.
    p_.mating.impregnationCode = p_.mating.impregnation != 0 ? impregnation_.code.toStdString() : std::string();
    const auto refusal = acceptPDImpregnation(p_);
    redisplay();
    if (refusal) {
        tell(*refusal);
        focus(kPDImpCode);
    }
}

bool PDMatingPage::post()
{
    // The tick and the remarks are read from the entries at this point; the remarks have no accept
    // handler, so this is where they enter p_.
    p_.pregnant = ticked(kPDPregnant);
    p_.mating.remarks = text(kPDRemarks).trimmed().toStdString();
    if (!access_) return false;
    // Each entry's shown text is checked beside the number chosen for it, so that a code typed
    // without being chosen stops the posting before anything is written.
    if (refusesUnchosen({{kPDImpCode, impregnation_, p_.mating.impregnation},
                         {kPDHeatCode, heat_, p_.mating.heatCode},
                         {kPDUtsCode, uterus_, p_.mating.uterus},
                         {kPDInspector, inspector_, p_.inspector},
                         {kPDSirCode, recommendation_, p_.mating.recommendation}}))
        return false;
    const BatchPost post = postPDMatingBatch(ctx_, *access_, p_, clip(dict::GBL.CURRENTLOGIN),
                                              passOnWorker(window_));
    // Looked at before the posted flag, so that a posting turned back over a field still brings
    // the page forward. Whichever field is named, the focus goes to the sire.
    if (post.focus != MatingField::None) {
        showPage();
        focus(kPDSire);
    }
    // A batch that was not posted keeps its entries for correction; the default codes come back
    // after a posting that went through.
    if (!post.posted) return false;
    showDefaults();
    afterPosting(post);
    return true;
}

ui::FilterBox PDMatingPage::particularsBox(PDMatingPage* self)
{
    using ui::FilterCell;
    using ui::FilterWindow;
    ui::FilterBox box = particularsFrame("PD and Mating Particulars to be Posted to the Selected Animals");
    const auto entered = [self](const char* label, int id, const char* picture, const char* tip,
                                void (PDMatingPage::*accept)()) {
        // self is kept in the handlers and not used yet, as the page is still under construction
        // when the box is built.
        return enteredLine(self, label, id, picture, tip, accept);
    };
    // The days in lamb are kept in 16 bits: a count past them is refused
    // with the range, never kept as the remainder.
    ui::FilterLine days = entered("Days Ewe in Lamb .:", kPDDays, "@n6B", "Number of days Ewe-in-Lamb according to vet",
                                  &PDMatingPage::acceptDays);
    // back() is the entry itself, the last cell of its line. This range is what lets acceptDays()
    // narrow the number to 16 bits.
    days.back() = days.back().holding(0, 65535);
    box.lines = {
        {FilterCell::label(QStringLiteral("PD Result .:")),
         FilterCell::checkBox(kPDPregnant, QStringLiteral("(Marked = Pregnant by Default)"))
             .tipped(QStringLiteral("Pregnancy status {Marked = Pregnant}"))
             .onToggle([self](FilterWindow&, bool on) { self->p_.pregnant = on; })},
        entered("PD Date .:", kPDExamDate, kDatePicture, "Pregnancy Determination Date", &PDMatingPage::acceptPDDate),
        days,
        entered("Mating Date .:", kPDMatDate, kDatePicture, "Mating date", &PDMatingPage::acceptMating),
        entered("Heat Date .:", kPDHeatDate, kDatePicture, "Heat date", &PDMatingPage::acceptMating),
        entered("Mating Time .:", kPDMatTime, kTimePicture, "Mating time", &PDMatingPage::acceptMating),
        entered("Heat Time .:", kPDHeatTime, kTimePicture, "Heat time", &PDMatingPage::acceptMating),
        codeLine(self, "Impregnation .:", kPDImpCode, "IMPC", &PDMatingPage::impregnation_,
                 &MatingParticulars::impregnation, &PDMatingPage::acceptImpregnation),
        codeLine(self, "Heat Observation Code .:", kPDHeatCode, "OESC", &PDMatingPage::heat_,
                 &MatingParticulars::heatCode),
        codeLine(self, "Uterus Status .:", kPDUtsCode, "UTSC", &PDMatingPage::uterus_, &MatingParticulars::uterus),
        sireLine(self, kPDSire, false),
        operatorLine<PDMatingPage>(self, "PD Inspector Iden. .:", kPDInspector, &PDMatingPage::inspector_,
                                   [](PDMatingPage& page) { return &page.p_.inspector; },
                                   [](PDMatingPage& page, std::uint16_t op) { return inspectorRefusal(page.ctx_, op); }),
        codeLine(self, "Sire Recommendation .:", kPDSirCode, "SIRC", &PDMatingPage::recommendation_,
                 &MatingParticulars::recommendation),
        promptedLine("PD/Mating Remarks .:", FilterCell::entry(kPDRemarks, 255).spanning(3)),
    };
    return box;
}

ui::FilterDefinition PDMatingPage::definition(PDMatingPage* self, UserPort& port)
{
    return pageDefinition(self, port, PDMatingProcedure, particularsBox(self), "Post the PD and Mating Information", kPDExamDate);
}

}  // namespace

ui::MaintenanceBrowse* openPDMatingBatch(ui::ProcedureHost& host)
{
    // The access control is taken from the host once, as the window opens, and kept by the lambda
    // that later makes the page. A null one still gives a page, but its post() returns false
    // before posting.
    return openBatch(host, {PDMatingProcedure, kPDMatingCaption, &pdMatingBatchRights(), true, "n5", "DAG (Tail Soiling)"},
                     [access = host.accessControl()](ui::MaintenanceBrowse& w, QWidget* parent) {
                         return new PDMatingPage(w, access, parent);
                     });
}

}  // namespace vlk::batch
