// BatchUpdateSireRecommendations: the ewes of a sire recommendation batch
// with their four recommended sires edited in the list, the batch's kind,
// code and date below it; Post stores every changed ewe's recommendation.
#include <QColor>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/frame/batchrows.h"
#include "batch/frame/reprobatch.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/records/sirerec.h"
#include "batch/records/sirerecfilter.h"
#include "batch/records/sirerecreplace.h"
#include "batch/ui/batchcolumns.h"
#include "batch/ui/batchwindow.h"
#include "batch/ui/recordbatchwindows.h"
#include "common/selection/worktables.h"
#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "health/healthrecords.h"
#include "reportengine/viewreport.h"
#include "reports/registers/transactionlogs.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Runs a window in which a batch of ewes is gathered, given up to four recommended sires each and
// posted. The rows live in the work table WRKTAB02, while the batch's kind, code and date are kept
// in header_. Compile fills the rows through the filter window, the cell checks and settleSireRow
// look after edits by hand, and post, offerToPost and closing all store through runPass. A pass
// that walked rows sets postedNotPrinted_, which makes compile and closing offer the print. The
// constructor must set header_ before the window opens, and closing empties the work tables last.
const std::vector<BatchColumn>& columns()
{
    // Both the list's format and its queue are made from this one table, so a column is added or
    // moved here alone. The last eight entries have no heading and a width of 0.
    static const std::vector<BatchColumn> list = {
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Flock", "No.", WRK2::FLKNUMB, 5, "n_5"},
        {"Flock", "Breed", WRK2::BRDCODE, 5, "s3"},
        {"Lct", "No.", WRK2::LACTNUMB, 3, "n3"},
        {"Animal's Sire", "Identity Number", WRK2::SIREIDENNUMB, 14, "s14"},
        {"", "Cat", WRK2::CATEGORY, 4, "s4"},
        {"Class", "Rating", WRK2::CLSRATING, 6, "s6"},
        {"", "Rnk", WRK2::HPRRANKING, 3, "n3"},
        {"Change", "Sel", WRK2::SELECTED, 3, "n1"},
        {"Change", "Pt", WRK2::POSTED, 3, "n1"},
        {"Change", "W", WRK2::WARNERR, 3, "n1"},
        {"1st Recomm", "Sire Identity", WRK2::SIREIDEN1, 14, "s14"},
        {"2nd Recomm", "Sire Identity", WRK2::SIREIDEN2, 14, "s14"},
        {"3rd Recomm", "Sire Identity", WRK2::SIREIDEN3, 14, "s14"},
        {"4th Recomm", "Sire Identity", WRK2::SIREIDEN4, 14, "s14"},
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"", "", WRK2::SIRENUMB1, 0, "n_7"},
        {"", "", WRK2::SIRENUMB2, 0, "n_7"},
        {"", "", WRK2::SIRENUMB3, 0, "n_7"},
        {"", "", WRK2::SIRENUMB4, 0, "n_7"},
        {"", "", WRK2::RECODATE, 0, "d06B"},
        {"", "", WRK2::STRSORT, 0, "s14"},
    };
    return list;
}

// The orders come in two sorts: step gives an incremental locator, used for the numeric flock,
// lactation and ranking columns, and entry gives a prompted entry on the named field. The identity
// order works on STRSORT and not on the displayed IDENNUMB, so its locator has to use STRSORT as
// well.
std::vector<ui::BrowseOrder> orders()
{
    const auto step = [](const char* name, KeyId key) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, ui::LocatorKind::Incremental};
    };
    const auto entry = [](const char* name, KeyId key, FieldId field, const char* prompt) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, ui::LocatorKind::Entry, field.index, {},
                               QString::fromLatin1(prompt)};
    };
    return {entry("Identity No", WRK2::STRSORTK, WRK2::STRSORT, "Find By Identity Number .:"),
            step("Flock No.", WRK2::FLKIDENNUMBK),
            step("Lactation", WRK2::LACTIDENNUMBK),
            entry("Sire Iden", WRK2::SIREANIMALIDENK, WRK2::SIREIDENNUMB, "Find by Sire Identity Number .:"),
            entry("Category", WRK2::CATIDENNUMBK, WRK2::CATEGORY, "Find by Category .:"),
            entry("Class Rating", WRK2::RATINGIDENNUMBK, WRK2::CLSRATING, "Find by Classification Rating .:"),
            step("Ranking", WRK2::HPRRANKINGIDENNUMBDK),
            entry("1st Sire", WRK2::SIREANIMALIDEN1K, WRK2::SIREIDEN1, "Find by 1st Sire Identity Number .:"),
            entry("2nd Sire", WRK2::SIREANIMALIDEN2K, WRK2::SIREIDEN2, "Find by 2nd Sire Identity Number .:"),
            entry("3rd Sire", WRK2::SIREANIMALIDEN3K, WRK2::SIREIDEN3, "Find by 3rd Sire Identity Number .:"),
            entry("4th Sire", WRK2::SIREANIMALIDEN4K, WRK2::SIREIDEN4, "Find by 4th Sire Identity Number .:")};
}

std::vector<ui::ListIcon> icons()
{
    // Each mark belongs to a value in the field: a row with POSTED 1 shows the tick and one with
    // POSTED 2 the red mark. A value not listed, such as 0, has no mark assigned.
    const QIcon tick = ui::listMark(ui::ListMark::Tick);
    const QIcon refused = ui::listMark(ui::ListMark::Red);
    return {ui::ListIcon{WRK2::SELECTED, {{1, tick}}}, ui::ListIcon{WRK2::POSTED, {{1, tick}, {2, refused}}},
            ui::ListIcon{WRK2::WARNERR, {{1, ui::letterMark(QLatin1Char('W'), QColor(230, 140, 0))}, {2, refused}}}};
}

// Indexed by slot - 1, with slots running from 1 to 4: slot 4 gives index 3 and so SIREIDEN4. The
// order must agree with the slot numbers passed to acceptSireCell and slotIdentity.
constexpr FieldId kSireFields[] = {WRK2::SIREIDEN1, WRK2::SIREIDEN2, WRK2::SIREIDEN3, WRK2::SIREIDEN4};

}  // namespace

// Everything the window's callbacks share is held here: they capture the window itself and read
// ctx_, header_ and relatives_ when they are called.
class SireRecWindow : public BatchWindow {
public:
    SireRecWindow(DataContext& ctx, AccessControl* access, std::filesystem::path settings, char type)
        : BatchWindow(definition(this, ctx, access, std::move(settings)), access), ctx_(ctx)
    {
        // The header comes first: the radio buttons below and every later fill of a row read the
        // kind from it. The date offered is today's.
        header_ = openingSireRecHeader(ctx_, type, Date::today());
        // Cleared before the window opens, so that rows left from earlier work are neither shown
        // nor posted.
        common::EMPTYWORKTABLE02(ctx_, SireRecProcedure);
        // The three counts are taken again after each action the list reports, whatever the
        // response was.
        list(SireRecRows)->ran = [this](Response) { counters(); };
        // The other kind cannot be chosen for the life of the window.
        const auto options = control(SireRecType)->findChildren<QRadioButton*>();
        // The first button stands for 'F'. With type 'F', i = 0 compares true with true and is
        // enabled, while i = 1 compares false with true and is disabled; with another type it is
        // the other way round. This relies on findChildren giving the buttons in the order of the
        // options.
        for (int i = 0; i < options.size(); ++i) options[i]->setEnabled((i == 0) == (header_.type == 'F'));
        open();
    }

private:
    // Called to make the base class's argument, before ctx_ and header_ are initialised. It must
    // therefore use its ctx parameter and leave the members to the callbacks, which run later.
    static ui::FilterDefinition definition(SireRecWindow* self, DataContext& ctx, AccessControl* access,
                                           std::filesystem::path settings)
    {
        ui::FilterDefinition def = batchWindowDefinition(SireRecProcedure, SireRecCaption, ctx, access,
                                                         std::move(settings), QStringLiteral("Post the Sire Recommendations"));

        ui::FilterBox rows;
        rows.widens = true;
        rows.stretchColumn = 3;
        rows.lines.push_back({FilterCell::list(SireRecRows, self->rowList()).spanning(10)});
        rows.lines.push_back(
            {batchButton(self, SireRecCompile, "Compile", "Gather the Ewes for a Batch of Sire Recommendations",
                         &SireRecWindow::compile),
             batchButton(self, SireRecReplace, "Replace", "Search and Replace a Recommended Sire in every Ewe's Row",
                         &SireRecWindow::replace),
             batchButton(self, SireRecPrint, "Print", "Print the Sire Recommendations Posted", &SireRecWindow::print),
             FilterCell::label(QStringLiteral("No Records .:")).at(4),
             FilterCell::count(SireRecRecords),
             FilterCell::label(QStringLiteral("Selected .:")),
             FilterCell::count(SireRecSelected),
             FilterCell::label(QStringLiteral("Posted .:")),
             FilterCell::count(SireRecPosted)});
        // The batch's kind, code and date under the buttons, in the same grid.
        rows.lines.push_back({FilterCell::options(SireRecType, QStringLiteral(" Sire Recommendation Type "),
                                                   {QStringLiteral(" Embryo Flushing"), QStringLiteral(" Natural Service or AI")})
                                   .spanning(1),
                               FilterCell::label(QStringLiteral("Recommendation Code .:")).at(4),
                               FilterCell::entry(SireRecCode, 3)
                                   .onLeave([self](FilterWindow&) { self->codeLeft(); })
                                   .onLookup([self](FilterWindow&) { self->codeLookup(); }),
                               FilterCell::display(SireRecCodeName).roomFor(QStringLiteral("Sire Recommendation Code Description Text")),
                               FilterCell::label(QStringLiteral("Date .:")),
                               FilterCell::entry(SireRecDate, 11).through("@d06B")
                                   .onEnter([self](FilterWindow&) { self->dateEntered(); })
                                   .onLeave([self](FilterWindow&) { self->dateLeft(); })});
        def.boxes.push_back(std::move(rows));

        def.display = [self](FilterWindow&) { self->display(); };
        // The window's own run button goes to post, whose false result is handed straight back.
        def.run = [self](FilterWindow&) { return self->post(); };
        def.closing = [self](FilterWindow&, int) { self->closing(); };
        return def;
    }

    // The rows: Insert types a ewe in, Edit changes her sires in the list,
    // Delete takes her row out.
    std::shared_ptr<ui::BrowseMember> rowList()
    {
        // The list and its in-place form are both on WRKTAB02, so an edit changes the batch's work
        // row; the recommendation itself is stored only by posting.
        auto def = std::make_shared<ui::BrowseMember>();
        def->table = &WRKTAB02::decl();
        def->procedure = std::string(SireRecProcedure);
        def->listTip = QStringLiteral("The Ewes of the Sire Recommendation Batch");
        def->format = batchListFormat(columns());
        def->queue = batchListQueue(columns());
        def->orders = orders();
        def->icons = icons();
        def->memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                                    QStringLiteral("Why the Recommendation was not posted, or what was found")}};
        def->editInPlace = true;
        def->insertTip = QStringLiteral("Add a Ewe to the Sire Recommendation List");
        def->editTip = QStringLiteral("Change the Recommended Sires of the Highlighted Ewe");
        def->deleteTip = QStringLiteral("Remove the Highlighted Ewe from the List");
        ui::FormDefinition& form = def->form;
        form.member.table = &WRKTAB02::decl();
        form.member.procedure = std::string(SireRecProcedure);
        ui::FormField identity{WRK2::IDENNUMB, QStringLiteral("Number"), QStringLiteral("The ewe's identity number")};
        // Typed on a new row only: a listed ewe's row opens on her sires.
        identity.protectedOnChange = true;
        // Identity and flock share the work of finding the ewe: identityLeft settles her alone
        // when it can, and otherwise flockLeft finishes with both values.
        identity.check = [this](ui::FormAccess& f, const QString& typed) { return identityLeft(f, typed); };
        ui::FormField flock{WRK2::FLKNUMB, QStringLiteral("No."), QStringLiteral("The ewe's flock number")};
        flock.picture = "@n_5";
        // Open only while the identity left the ewe unsettled (two flocks hold it).
        flock.openWhile = [](ui::FormAccess& f) { return static_cast<WRK2::Record*>(f.record())->INTNUMB == 0; };
        flock.check = [this](ui::FormAccess& f, const QString& typed) { return flockLeft(f, typed); };
        form.fields = {identity, flock};
        for (int slot = 1; slot <= 4; ++slot) {
            ui::FormField sire{kSireFields[slot - 1], QStringLiteral("Sire Identity"),
                               QStringLiteral("The recommended sire's identity number")};
            // The slot is captured by value because the check runs long after the loop has ended.
            // Typed text is trimmed and put in capitals first, so " ab12 " is looked up as "AB12".
            sire.check = [this, slot](ui::FormAccess& f, const QString& typed) -> std::optional<std::string> {
                auto& row = *static_cast<WRK2::Record*>(f.record());
                return acceptSireCell(f.context(), row, slot, typed.trimmed().toUpper().toStdString(), port(),
                                      relatives_);
            };
            form.fields.push_back(sire);
        }
        // Its in-breeding questions are asked before the row's write scope opens.
        form.member.ask = [this](DataContext& c, void* record, const void*) {
            settleSireRow(c, *static_cast<WRK2::Record*>(record), header_.type, port(), relatives_);
            return true;
        };
        return def;
    }

    // The ewe of an inserted row, once her flock is known: the row filled,
    // her saved sires shown.
    std::optional<std::string> fill(ui::FormAccess& f, std::uint16_t flock, const std::string& identity, bool flockCell)
    {
        // The refusal test must come first: the row is then filled from the dereferenced result of
        // sireRecEwe, which needs a ewe that was found. flockCell tells the test which of the two
        // cells was left.
        if (const auto refusal = sireRecEweRefusal(f.context(), flock, identity, flockCell)) return refusal;
        auto& row = *static_cast<WRK2::Record*>(f.record());
        // Replaces the whole row, so whatever must differ from sireRecRow's result, such as the
        // ranking set to 0, has to be set after it.
        row = sireRecRow(f.context(), *sireRecEwe(f.context(), flock, identity), header_.type);
        row.HPRRANKING = 0;
        // The row was changed underneath the open cells. Their texts are set to match it, or the
        // cells would still show what was there before the ewe was found.
        f.setText(WRK2::IDENNUMB, shownText(row.IDENNUMB));
        f.setText(WRK2::FLKNUMB, QString::number(flock));
        for (int slot = 1; slot <= 4; ++slot) f.setText(kSireFields[slot - 1], ui::fromUtf8(slotIdentity(row, slot)));
        return std::nullopt;
    }
    // Nullopt accepts the cell and a string refuses it, so the empty string for a blank identity
    // refuses without giving a reason. A nonzero INTNUMB marks a row whose ewe is settled; her
    // identity is then put back over anything typed.
    std::optional<std::string> identityLeft(ui::FormAccess& f, const QString& typed)
    {
        auto& row = *static_cast<WRK2::Record*>(f.record());
        if (row.INTNUMB != 0) {   // a listed ewe keeps her identity
            f.setText(WRK2::IDENNUMB, shownText(row.IDENNUMB));
            return std::nullopt;
        }
        const std::string identity = typed.trimmed().toUpper().toStdString();
        if (identity.empty()) return std::string();
        const TypedBatchIdentity found = acceptBatchIdentity(f.context(), identity);
        if (found.refusal) return found.refusal;
        // Flock 0 means the identity alone did not settle the ewe. The cell is accepted, and the
        // cleaned identity is written back because flockLeft reads it from there.
        if (found.flock == 0) {
            f.setText(WRK2::IDENNUMB, ui::fromUtf8(identity));
            f.moveTo(WRK2::FLKNUMB);
            return std::nullopt;
        }
        return fill(f, found.flock, identity, false);
    }
    std::optional<std::string> flockLeft(ui::FormAccess& f, const QString& typed)
    {
        auto& row = *static_cast<WRK2::Record*>(f.record());
        // Same rule as for the identity: once the ewe is settled, the flock shown is the row's
        // own.
        if (row.INTNUMB != 0) {
            f.setText(WRK2::FLKNUMB, QString::number(row.FLKNUMB));
            return std::nullopt;
        }
        const std::string identity = f.text(WRK2::IDENNUMB).trimmed().toUpper().toStdString();
        // A flock without an identity finds no ewe, so the user is sent back to the identity cell.
        if (identity.empty()) {
            f.moveTo(WRK2::IDENNUMB);
            return std::string();
        }
        const auto flock = static_cast<std::uint16_t>(typed.trimmed().toUInt());
        // toUInt gives 0 for text that is not a number, so a blank cell and one with letters are
        // both refused here.
        if (flock == 0) return std::string();
        return fill(f, flock, identity, true);
    }

    // The default answer also picks the icon: Yes gives the exclamation mark and No the question
    // mark. Only a Yes returns true. The questions just before a posting are asked with No as the
    // default.
    bool ask(std::string_view text, std::string_view caption, unsigned byDefault)
    {
        return port().message(text, caption, byDefault == Button::Yes ? Icon::Exclamation : Icon::Question,
                              Button::Yes | Button::No, byDefault) == Button::Yes;
    }
    ui::ListPane& rows() { return *list(SireRecRows); }

    void counters()
    {
        setNumber(SireRecRecords, ctx_.access<WRKTAB02>()->recordCount());
        setNumber(SireRecSelected, countSelected(ctx_, SireRecProcedure));
        setNumber(SireRecPosted, countPosted(ctx_, SireRecProcedure));
    }
    void display()
    {
        setChoice(SireRecType, header_.type == 'F' ? 0 : 1);
        setText(SireRecCode, ui::fromUtf8(header_.codeText));
        setText(SireRecCodeName, shownText(header_.description));
        // A null date is shown as an empty entry and never goes through setDate.
        if (header_.date.isNull())
            setText(SireRecDate, {});
        else
            setDate(SireRecDate, header_.date);
        counters();
    }
    // The list is read again before the counting, and the focus then returns to the rows, since
    // the callers are buttons that had taken it.
    void refreshRows()
    {
        refreshList(SireRecRows);
        counters();
        rows().browse().table()->setFocus();
    }

    void codeLeft()
    {
        // header_ is passed along so that an accepted code goes into it, and redisplay then shows
        // it. A code that is not accepted opens the lookup in place of a warning.
        if (takeRecommendationCode(ctx_, header_, text(SireRecCode).toStdString())) {
            redisplay();
            return;
        }
        codeLookup();
    }
    void codeLookup()
    {
        if (const auto chosen = ui::choose<GDATA02A>(ui::callFrom(ctx_, this, common::systemCodesOf("SIRC", "000")),
                                                     common::SelSystemCode(), this)) {
            // Number, code and description are set together, as display shows the last two while
            // the tests before posting use the number.
            header_.code = chosen->SCNUMBER;
            header_.codeText = std::string(clip(chosen->SYSCODE));
            header_.description = std::string(clip(chosen->SCDESCRIP));
            redisplay();
            return;
        }
        // Leaving the lookup without a choice drops the code: 0 stands for none, and both
        // offerToPost and closing test for it.
        header_.code = 0;
        header_.description.clear();
        setText(SireRecCodeName, {});
        focus(SireRecCode);
    }
    void dateEntered()
    {
        if (text(SireRecDate).trimmed().isEmpty()) setDate(SireRecDate, Date::today());
    }
    void dateLeft()
    {
        // A blank entry clears the date, while text that cannot be read as a date keeps the one
        // already in the header. The check that follows then works on whichever date resulted.
        header_.date = text(SireRecDate).trimmed().isEmpty() ? Date() : date(SireRecDate).value_or(header_.date);
        if (const auto refusal = acceptRecommendationDate(header_, Date::today())) {
            warn(*refusal);
            focus(SireRecDate);
        }
    }

    // As the veterinary batch posts: the right asked here, the pass on a
    // worker under the window's bar, which Cancel stops with nothing posted.
    // False when it did not run to its end (refused or cancelled).
    bool runPass()
    {
        // Copied into a string of its own before the worker starts. The worker's lambda holds it
        // and header_ by reference, so neither may change or go away until postOnWorker has
        // returned.
        const std::string login(trimmed(GBL.CURRENTLOGIN));
        const PassOnWorker pass = postOnWorker(*this, ctx_, accessControl(), SireRecProcedure,
                                               [&](DataContext& worker, const std::function<void()>& step) {
                                                   return postSireRecommendationPass(worker, header_, login, step);
                                               });
        // Set even when the pass did not run to its end, as long as rows were walked. It is never
        // cleared here, so an earlier posting still waiting for its print is not forgotten.
        if (pass.outcome.walked != 0) postedNotPrinted_ = true;
        return pass.whole;
    }
    // Work not yet posted, asked about before it is thrown away; true when
    // the caller may go on.
    bool offerToPost()
    {
        // With nothing unposted no question is asked. Answering No also returns true: the caller
        // goes on and the recommendations are given up.
        if (!hasUnpostedRecommendations(ctx_) || !ask(UnpostedRecommendationsText, "Warning", Button::Yes)) return true;
        // Posting needs both a code and a date. If either is missing the user is put in that entry
        // and the caller stops, so the rows are still there to be posted.
        if (header_.code == 0) {
            focus(SireRecCode);
            return false;
        }
        if (header_.date.isNull()) {
            focus(SireRecDate);
            return false;
        }
        // The gaps are closed first and the number of marked rows decides whether the second
        // question comes up at all; with 0 it is skipped.
        if (closeGapsOfMarkedRows(ctx_, SireRecProcedure) != 0 && ask(SurePostText, "Question", Button::No)) runPass();
        return true;
    }
    void offerToPrint()
    {
        if (!postedNotPrinted_) return;
        // On Yes the flag is left to print, which clears it only when there were rows to print. On
        // No it is cleared here, so the same posting is not offered again.
        if (ask(UnprintedRecommendationsText, "Warning", Button::Yes))
            print();
        else
            postedNotPrinted_ = false;
    }

    void compile()
    {
        // Both offers come before the filter window, while the present rows are still in the work
        // table.
        if (!offerToPost()) return;
        offerToPrint();
        // Relatives accepted for the old rows are forgotten only when the filter reports a new
        // batch. If it returns false they stay, and the rows' questions are not asked a second
        // time.
        if (FilterSireRecommendations(ctx_, header_.type, this)) relatives_.clear();
        refreshRows();
        rows().browse().setCurrentRow(0);
    }
    void replace()
    {
        // With no rows there is nothing to search, so the focus goes to Compile, the button that
        // fills the list.
        if (ctx_.access<WRKTAB02>()->recordCount() == 0) {
            warn(NoWorkRowsText);
            focus(SireRecCompile);
            return;
        }
        SearchReplaceRecommendedSire(ctx_, this);
        refreshRows();
    }
    void print()
    {
        // The count decides between report and message. Only a report that was run clears the
        // flag; after the message the print is still due if it was before.
        if (fillPostedRecommendations(ctx_, header_) != 0) {
            ui::QtReportHost host(port(), procedure().settingsFile(), this);
            reports::PrintSireRecommendations(ctx_, host, "B");
            postedNotPrinted_ = false;
        } else {
            reports::tellNoRecords(port());
        }
        rows().browse().table()->setFocus();
    }

    // Returns false on every path, also after a complete pass, so the result says nothing about
    // whether anything was posted. The tests run from rights to header to marked rows, and the
    // question is reached only when all three are passed.
    bool post()
    {
        if (!mayPost()) return false;
        if (const auto refusal = sireRecPostRefusal(header_)) {
            warn(*refusal);
            focus(SireRecCode);
            return false;
        }
        if (closeGapsOfMarkedRows(ctx_, SireRecProcedure) == 0) {
            warn(NothingToPostText);
            refreshRows();
            return false;
        }
        if (ask(SatisfiedPostText, "Question", Button::No)) runPass();
        // Done after a No as well, because the gaps were already closed before the question was
        // asked.
        refreshRows();
        return false;
    }

    void closing()
    {
        if (hasUnpostedRecommendations(ctx_)) {
            // Without a code or a date nothing can be posted, and here the user is only told so;
            // there is no return to the entry as in offerToPost.
            if (header_.code != 0 && !header_.date.isNull()) {
                // The order matters: the gaps are closed only after the first Yes, and the second
                // question comes only if marked rows were found.
                if (ask(UnpostedRecommendationsText, "Warning", Button::Yes) &&
                    closeGapsOfMarkedRows(ctx_, SireRecProcedure) != 0 && ask(SurePostText, "Question", Button::No)) {
                    const bool whole = runPass();
                    // The error log is filled only after a pass that ran to its end. A cancelled
                    // one gives 0 here, and so neither the warning nor the report.
                    if (const std::uint32_t refused = whole ? fillRecommendationErrorLog(ctx_) : 0; refused != 0) {
                        warn(closingErrorLogText(refused));
                        ui::QtReportHost host(port(), procedure().settingsFile(), this);
                        reports::PrintSireRecommendationErrorLog(ctx_, host);
                    }
                }
            } else {
                warn(CodeOrDateMissingText);
            }
        }
        // The print is offered before the work tables are emptied, as it is made from the posted
        // rows.
        offerToPrint();
        common::EMPTYWORKTABLE01(ctx_, SireRecProcedure);
        common::EMPTYWORKTABLE02(ctx_, SireRecProcedure);
    }

    DataContext& ctx_;
    SireRecHeader header_;
    // Set by runPass, cleared by a report that was run or by a No to the print offer.
    bool postedNotPrinted_ = false;
    // The relatives the user accepted in the rows, asked about once.
    AcceptedRelatives relatives_;
};

ui::FilterWindow* openSireRecBatch(ui::ProcedureHost& host)
{
    // The kind is asked once the rights let the window open.
    return openBatchWindow(host, SireRecProcedure,
                           [&host](DataContext& ctx, AccessControl* access, std::filesystem::path settings) {
                               // The answer becomes the window's kind for good: 'F' is embryo
                               // flushing, and the window treats any other character as natural
                               // service or AI.
                               const char type = SelectSireRecommendationType(host.hostWidget());
                               return std::make_unique<SireRecWindow>(ctx, access, std::move(settings), type);
                           });
}

}  // namespace vlk::batch
