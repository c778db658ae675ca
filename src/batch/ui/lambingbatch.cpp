// BatchUpdateLambings: the lambings of many ewes typed in one list, one dam
// and her single lamb a row, each row filled from its dam as she is named;
// the first tab holds the defaults every row entered after takes, the list's
// buttons post the batch and print its logs.
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "batch/repro/lambingbatchcells.h"
#include "batch/repro/lambingbatchposting.h"
#include "batch/repro/lambingbatchdefaults.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/batchwindows.h"
#include "batch/ui/lambingwindows.h"
#include "batch/frame/reprobatch.h"
#include "batch/ui/matingbatchparts.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "lambing/ui/lambingwindows.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/countshown.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/qtuserport.h"
#include "ui/singlerecordform.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// Ties the list, its cells and the first tab together through one LambingWindow, held by
// shared_ptr in the handlers that need it. Building the defaults tab fills that state, so the
// cells' rules and the buttons rely on defaultsPage having run. Leaving a cell runs a batch rule
// over a working copy of the row; showRow then puts the result into the record and the cells, and
// answer decides where the cursor goes. Post and closing both end in post(), which takes the flags
// as ticked at that moment and runs the pass on the worker.
constexpr std::string_view kLambingCaption = "Batch Data Capture Lambings";

// The six defaults take two ids each, so kDefaultCodes = 5 reserves 5 to 16 and kClearNormal is
// 17. A further line in kDefaultLines needs the 12 raised by two, or its ids run into the check
// boxes.
enum : int {
    kScope = 1, kLambDate, kLambingFlock, kLambingFlockName, kDefaultCodes,  // a code and its description per default, from here
    kClearNormal = kDefaultCodes + 12, kClearFlushing, kEweFamily
};

// What the window's parts share: the first tab as the user left it and the
// lookups over the window.
struct LambingWindow {
    // Replaced whole by openLambingBatch when the first tab is built; from then on the entries'
    // handlers write into it.
    LambingBatchTab tab;
    // Borrowed like window and page below, and null until defaultsPage sets them.
    DataContext* ctx = nullptr;
    ui::MaintenanceBrowse* window = nullptr;
    ui::FilterWindow* page = nullptr;
    std::unique_ptr<lambing::LambingLookupWindows> lookups;

    // Dereferences without a test, so it may be called only once defaultsPage has made the
    // lookups.
    lambing::LambingWindows& windows() { return *lookups; }
    // The flags as ticked now.
    LambingPostSettings settings() const
    {
        // Starts from the settings loaded with the batch and lays the three boxes over them.
        // Ticking a box does not alter tab.settings, so whoever wants the current flags has to ask
        // here.
        LambingPostSettings s = tab.settings;
        if (page) {
            s.clearNormalRecommendations = page->ticked(kClearNormal);
            s.clearFlushingRecommendations = page->ticked(kClearFlushing);
            s.maleLambsJoinEweFamily = page->ticked(kEweFamily);
        }
        return s;
    }
};

// One default as data: the pointer to member says which CodeText of the tab the line shows and
// fills, so one loop can serve the six of them.
struct DefaultLine {
    const char* prompt;
    const char* tip;
    LambingDefault which;
    lambing::CodeText LambingBatchTab::*text;
    int length;
};
// The order here gives the ids: the line at index i has its code at 5 + 2i and its description at
// 6 + 2i, so the dam's where-is-animal, index 2, has 9 and 10. displayDefaults and defaultsBox
// both count along this array and must go on doing so in step.
constexpr DefaultLine kDefaultLines[] = {
    {"Dam's Production Group .:", "Dam's Production Group", LambingDefault::DamProduction,
     &LambingBatchTab::damProduction, 8},
    {"Dam's Feeding Group .:", "Dam's Feeding Group", LambingDefault::DamFeeding, &LambingBatchTab::damFeeding, 8},
    {"Dam's Where-is-Animal .:", "Dam's Where-is-Animal Code", LambingDefault::DamWhereIs,
     &LambingBatchTab::damWhereIs, 3},
    {"Progeny's Production Group .:", "Progeny's Production Group", LambingDefault::ProgenyProduction,
     &LambingBatchTab::progenyProduction, 8},
    {"Progeny's Feeding Group .:", "Progeny's Feeding Group", LambingDefault::ProgenyFeeding,
     &LambingBatchTab::progenyFeeding, 8},
    {"Progeny's Where-is-Animal .:", "Progeny's Where-is-Animal Code", LambingDefault::ProgenyWhereIs,
     &LambingBatchTab::progenyWhereIs, 3},
};

// ---- the first tab: the defaults

void displayDefaults(LambingWindow& s, ui::FilterWindow& w)
{
    w.setDate(kLambDate, s.tab.defaults.lambDate);
    // Flock 0 stands for none and is shown blank; the leave handler turns a blank entry back into
    // 0.
    w.setText(kLambingFlock, s.tab.defaults.flock == 0 ? QString() : QString::number(s.tab.defaults.flock));
    w.setText(kLambingFlockName, q(s.tab.flockName));
    int id = kDefaultCodes;
    for (const DefaultLine& d : kDefaultLines) {
        w.setText(id++, q((s.tab.*d.text).code));
        w.setText(id++, q((s.tab.*d.text).description));
    }
}

// The handlers follow one pattern: store what was typed in s->tab, let the rule accept it or
// change it, redisplay from the tab, and put the focus back last if the rule refused. They capture
// the shared state by value, which keeps it alive as long as the box's cells.
ui::FilterBox defaultsBox(const std::shared_ptr<LambingWindow>& s)
{
    using ui::FilterCell;
    using ui::FilterWindow;
    ui::FilterBox box;
    box.caption = QStringLiteral(" Default Lambing Information ");
    box.keepAtTop = true;
    box.stretchColumn = 3;
    QString scope = q(lambingBatchScope());
    // The scope text breaks its lines with CR LF, while Qt text works with single line feeds.
    scope.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.lines.push_back({FilterCell::message(kScope, scope).spanning(4)});
    box.lines.push_back(promptedLine("Lamb Date .:", FilterCell::entry(kLambDate, 10).through(kDatePicture)
                                                         .onLeave([s](FilterWindow& w) {
                                                             // An empty entry becomes a null date, and
                                                             // lambDateRefusal decides about that one as about
                                                             // any other.
                                                             s->tab.defaults.lambDate = w.date(kLambDate).value_or(Date());
                                                             if (const auto refusal = lambDateRefusal(s->tab.defaults.lambDate)) {
                                                                 s->ctx->errors().port().message(*refusal, "Warning...", Icon::Information, Button::Ok);
                                                                 w.focus(kLambDate);
                                                             }
                                                         })));
    const auto leaveFlock = [s](FilterWindow& w) {
        // The entry holds 0 to 65535, so the narrowing to 16 bits loses nothing, though five
        // digits alone could reach 99999.
        s->tab.defaults.flock = static_cast<std::uint16_t>(w.number(kLambingFlock).value_or(0));
        const bool taken = acceptLambFlock(*s->ctx, s->windows(), s->tab);
        w.redisplay();
        if (!taken) w.focus(kLambingFlock);
    };
    box.lines.push_back({FilterCell::label(QStringLiteral("Progeny's Flock Number .:")),
                         FilterCell::entry(kLambingFlock, 5).through("@n_5").holding(0, 65535)
                             .tipped(QStringLiteral("Progeny's Flock Number")).onLeave(leaveFlock)
                             .onLookup([s](FilterWindow& w) {
                                 lookUpLambFlock(*s->ctx, s->windows(), s->tab);
                                 w.redisplay();
                             }),
                         FilterCell::display(kLambingFlockName).spanning(2)});
    int id = kDefaultCodes;
    for (const DefaultLine& d : kDefaultLines) {
        // A copy for the handlers to capture: id moves on by two with each line, while the
        // handlers run long after the loop has ended.
        const int entry = id;
        const auto leave = [s, d, entry](FilterWindow& w) {
            (s->tab.*d.text).code = w.text(entry).trimmed().toUpper().toStdString();
            const bool taken = acceptLambingDefault(*s->ctx, s->windows(), s->tab, d.which);
            w.redisplay();
            if (!taken) w.focus(entry);
        };
        const auto lookup = [s, d](FilterWindow& w) {
            lookUpLambingDefault(s->windows(), s->tab, d.which);
            w.redisplay();
        };
        ui::FilterLine line{FilterCell::label(QString::fromLatin1(d.prompt))};
        for (ui::FilterCell& c : ui::codeField(entry, entry + 1, d.length, leave, lookup))
            line.push_back(c.tipped(QString::fromLatin1(d.tip)));
        // The last cell takes two columns, as the flock's name does on its own line.
        line.back() = line.back().spanning(2);
        box.lines.push_back(std::move(line));
        id += 2;
    }
    box.lines.push_back({FilterCell::checkBox(kClearNormal,
                                              QStringLiteral("Clear Normal Sire Recommendations at Lambing Flag .:"))
                             .spanning(4)
                             .tipped(QStringLiteral("Clear Normal Sire Recommendations at Lambing Flag"))});
    box.lines.push_back(
        {FilterCell::checkBox(kClearFlushing,
                              QStringLiteral("Clear Embryo Flushing Sire Recommendations at Lambing Flag .:"))
             .spanning(4)
             .tipped(QStringLiteral("Clear Embryo Flushing Sire Recommendations at Lambing Flag"))});
    box.lines.push_back(
        {FilterCell::checkBox(kEweFamily, QStringLiteral("Link Male Lambs to Dam's Ewe Family .:")).spanning(4)});
    return box;
}

// The order matters: the context and lookups must stand before an entry can be left, and the tab
// must be loaded before open() so that the first display has the defaults to show.
QWidget* defaultsPage(const std::shared_ptr<LambingWindow>& s, ui::MaintenanceBrowse& window, QWidget* parent)
{
    s->ctx = &window.context();
    s->window = &window;
    s->lookups = std::make_unique<lambing::LambingLookupWindows>(window.context(), &window);
    // Every window starts with an empty batch and empty logs of its own.
    s->tab = openLambingBatch(window.context());
    ui::FilterDefinition def;
    def.procedure = std::string(LambingBatchProcedure);
    def.embedded = true;
    def.port = &window.context().errors().port();
    def.boxes.push_back(defaultsBox(s));
    def.firstFocus = kLambDate;
    def.display = [s](ui::FilterWindow& w) { displayDefaults(*s, w); };
    // The parent widget owns the page; s->page only points at it, for settings() to read the
    // boxes.
    auto* page = new ui::FilterWindow(std::move(def), parent);
    s->page = page;
    page->open();
    // displayDefaults does not touch the boxes, so they are ticked once here after opening. A
    // later redisplay therefore leaves the user's ticks as they are.
    page->setTicked(kClearNormal, s->tab.settings.clearNormalRecommendations);
    page->setTicked(kClearFlushing, s->tab.settings.clearFlushingRecommendations);
    page->setTicked(kEweFamily, s->tab.settings.maleLambsJoinEweFamily);
    if (QPlainTextEdit* scope = page->message(kScope)) scope->setReadOnly(true);
    // The defaults are taken as each is left; the list's buttons post.
    page->runButton()->hide();
    return page;
}

QString counter(std::uint32_t n)
{
    return ui::countShown(n);
}

// ---- the list's cells

struct RowState {
    // False until rowOf has copied the record; after that the working copy is the one that counts.
    bool read = false;
    // The row the rules work on, kept with the form from one cell to the next.
    LambingRowEdit edit;
};

// Ties a cell of the batch rules to the field of the work table that shows it.
struct CellDef {
    LambingCell cell;
    FieldId field;
    const char* label;
    const char* tip;
};
// The order is that of the form's fields, and answer() steps back along it: going back from the
// dam's flock lands on her identity. The handlers keep references to these entries, so the array
// has to outlive every window, as a constant at namespace scope does.
constexpr CellDef kCells[] = {
    {LambingCell::DamIdentity, WRK9::IDENNUMB, "Identity", "The dam's identity number"},
    {LambingCell::DamFlock, WRK9::FLKNUMB, "No", "The dam's flock number"},
    {LambingCell::Gender, WRK9::GENCODE, "Gen", "The lamb's gender code"},
    {LambingCell::Registration, WRK9::REQCODE, "Req", "The lamb's required registration status"},
    {LambingCell::LambIdentity, WRK9::PROGIDEN, "Identity", "The lamb's identity number"},
    {LambingCell::LambName, WRK9::PROGNAME, "Name", "The lamb's name"},
    {LambingCell::Status, WRK9::BRSCODE, "Sts", "The lamb's status code"},
    {LambingCell::Dystokia, WRK9::DYSCODE, "Dys", "The lambing's dystokia code"},
};

// The row as the cells stand: read from the record once, the row's own
// rowid deciding whether it is being added or changed.
LambingRowEdit& rowOf(ui::FormAccess& form)
{
    // The state belongs to the form, so the cells of one row share a single copy, and what one
    // rule filled in is there for the next.
    RowState& state = form.state<RowState>();
    if (!state.read) {
        DataContext& ctx = form.context();
        state.read = true;
        // The cast holds because lambingList gives the form the WRKTAB09 table.
        state.edit.row = *static_cast<const WRK9::Record*>(form.record());
        // Rowid 0 marks a row being added. The request and the current rowid are read at the first
        // call only, so later changes to either do not disturb a row under way.
        state.edit.rowid = ctx.GLOBALREQUEST == Request::Insert ? 0 : ctx.manager(WRKTAB09::decl()).currentRowid();
        state.edit.damFound = false;
    }
    return state.edit;
}

// After a cell's rule: the record holds the row, and every cell whose field
// the rule changed shows it anew.
void showRow(ui::FormAccess& form, const WRK9::Record& before, const LambingRowEdit& edit)
{
    // The whole row goes over, so fields a rule filled that have no cell, such as INTNUMB, reach
    // the record too.
    auto& record = *static_cast<WRK9::Record*>(form.record());
    record = edit.row;
    const TableDecl& decl = WRKTAB09::decl();
    for (const CellDef& c : kCells) {
        // The comparison is between the texts as shown, before and after the rule. A cell whose
        // field the rule left alone is not set, so what stands in it is not overwritten.
        const QString now = ui::fieldText(decl, &record, c.field);
        if (now != ui::fieldText(decl, &before, c.field)) form.setText(c.field, now.trimmed());
    }
}

// Turns a rule's outcome into the form's terms: nullopt lets the cell go, a string holds it. The
// messages are told here, each in its own box, so Stay returns an empty string with nothing more
// to say.
std::optional<std::string> answer(ui::FormAccess& form, const CellOutcome& out, const CellDef& c)
{
    UserPort& port = form.context().errors().port();
    for (const CellMessage& m : out.messages) port.message(m.text, m.caption, Icon::Information, Button::Ok);
    switch (out.answer) {
        case CellAnswer::Stay: return std::string();
        case CellAnswer::Back: {
            const auto* at = &c;
            // The first cell has none before it; there, Back simply lets the cell go.
            if (at != std::begin(kCells)) form.moveTo((at - 1)->field);
            return std::nullopt;
        }
        case CellAnswer::On: return std::nullopt;
    }
    return std::nullopt;
}

// Builds the form field of one cell. Its check runs in a fixed order: copy the row, apply the
// cell's rule, show the changes, renew the count for the dam's cells, tidy the cell's own text,
// then answer.
ui::FormField cellField(const std::shared_ptr<LambingWindow>& s, const CellDef& c)
{
    ui::FormField f{c.field, QString::fromLatin1(c.label), QString::fromLatin1(c.tip)};
    if (c.cell == LambingCell::DamFlock) f.picture = "@n_5";
    // Asked of the working copy, so a cell can open or close as soon as another cell's rule has
    // changed the row.
    f.openWhile = [cell = c.cell](ui::FormAccess& form) { return lambingCellOpen(rowOf(form), cell); };
    f.check = [s, &c](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        LambingRowEdit& edit = rowOf(form);
        // Copied first because the rules change edit.row in place, and showRow needs the old
        // values to find the differences.
        const WRK9::Record before = edit.row;
        DataContext& ctx = form.context();
        // Codes and identities are compared and looked up in capitals; the flock and the name
        // below go back to the raw text.
        const std::string typed = text.trimmed().toUpper().toStdString();
        CellOutcome out;
        switch (c.cell) {
            case LambingCell::DamIdentity:
                // The dam the row was filled from, checked again as the row is
                // saved, keeps the flock she was named in.
                if (edit.row.INTNUMB != 0 && clip(edit.row.IDENNUMB) == typed) break;
                out = leaveDamIdentity(ctx, edit, typed, s->tab.defaults);
                break;
            case LambingCell::DamFlock:
                // A blank or unreadable flock gives 0. The direction goes along because this rule
                // may answer differently when the user is on the way back.
                out = leaveDamFlock(ctx, edit, static_cast<std::uint16_t>(text.trimmed().toUInt()),
                                    form.leavingBack() ? CellMove::Back : CellMove::On, s->tab.defaults);
                break;
            case LambingCell::LambIdentity: out = leaveLambIdentity(ctx, edit, typed); break;
            // The name has no rule: it is stored trimmed, in the case it was typed.
            case LambingCell::LambName: edit.row.PROGNAME = text.trimmed().toStdString(); break;
            case LambingCell::Gender:
                // A gender left as accepted keeps the registration status the user chose after it.
                if (edit.row.GENNUMB != 0 && clip(edit.row.GENCODE) == lambing::threeDigits(typed)) break;
                [[fallthrough]];
            // Serves the registration, status and dystokia codes, and a gender that differs from
            // the accepted one.
            default: out = leaveLambCode(ctx, s->windows(), edit, c.cell, typed); break;
        }
        // Comes before answer(), so the row already shows what the rule made of it while the
        // messages are read.
        showRow(form, before, edit);
        // A new row counts once its dam is accepted, before it is saved.
        if ((c.cell == LambingCell::DamIdentity || c.cell == LambingCell::DamFlock) && s->window)
            if (QLabel* count = s->window->summary(0, 0)) count->setText(counter(lambingRowsCounted(ctx, edit)));
        // showRow skips a field whose value did not change, so "ab" typed over a stored "AB" would
        // stay in small letters. Setting the accepted cell from the record puts "AB" back. The
        // name has no rule to reshape it and is left out.
        if (out.answer == CellAnswer::On && c.cell != LambingCell::LambName)
            form.setText(c.field, ui::fieldText(WRKTAB09::decl(), form.record(), c.field).trimmed());
        return answer(form, out, c);
    };
    return f;
}

// ---- the list

std::string listFormat()
{
    // Four units a character and six over: 14 characters give 62, so the identity column reads
    // 62L(2)|M~Identity~C(0)@s14@.
    const auto col = [](int chars, const char* header, const char* picture) {
        return std::to_string(chars * 4 + 6) + "L(2)|M~" + header + "~C(0)@" + picture + "@";
    };
    const auto group = [](const char* heading, const std::string& columns) {
        return "[" + columns + "]|M~" + heading + "~C(0)";
    };
    // The nineteen columns stand in the order of def.queue in lambingList, one for one: a column
    // added, dropped or moved here needs the same done there. The name shows 30 characters wide
    // but takes 65 through its picture.
    return group("Dam's", col(14, "Identity", "s14")) + group("Flk", col(5, "No", "n_5")) +
           group("Expected", col(10, "Lamb Date", "d06B")) + group("New", col(4, "L-No", "n3")) +
           group("Progeny's", col(4, "Brd", "s3") + col(4, "Gen", "s3") + col(4, "Req", "s3") +
                                  col(14, "Identity", "s14") + col(30, "Name", "s65")) +
           group("Lamb", col(4, "Sts", "s3") + col(4, "Dys", "s3")) + col(3, "Pt", "n1") +
           group("Dam's", col(10, "Last Lamb", "d06B") + col(6, "Age", "s6") + col(5, "ICP", "n5") +
                              col(5, "Dry", "n5") + col(5, "Gest", "n5")) +
           group("Mating", col(10, "Date", "d06B")) + group("Service", col(14, "Sire", "s14"));
}

void refreshList(ui::MaintenanceBrowse& w)
{
    w.browse().refresh();
    w.refreshSummaries();
}

// The right and the question asked here, the pass on the window's worker
// under its bar over every row: Close or Escape there stops it with nothing
// of it posted (the window then closes); the counts are told after it.
void post(LambingWindow& s, ui::MaintenanceBrowse& w, AccessControl* access, bool closing)
{
    DataContext& ctx = w.context();
    UserPort& port = ctx.errors().port();
    // Without access control the right to post cannot be asked, so nothing is posted.
    if (!access) return;
    ui::QtReportHost host(port, w.procedure().settingsFile(), &w);
    // Counted before the pass begins, as the number of rows the progress bar runs over.
    const std::uint32_t rows = CountLambingRows(ctx).all;
    // Reads the flags from the page at this moment. The last argument is how the pass is run:
    // PostLambings hands over the work, and the lambda puts it on the window's worker.
    PostLambings(ctx, *access, s.settings(), closing, true, clip(GBL.CURRENTLOGIN), port, host,
                 [&w, rows](const StepWork& pass) { return runPassOnWorker(w, rows, pass, "Posting the Lambings..."); });
}

void postPressed(LambingWindow& s, ui::MaintenanceBrowse& w, AccessControl* access)
{
    DataContext& ctx = w.context();
    // An empty batch is passed over in silence; rows of which none can be posted get a message.
    if (CountLambingRows(ctx).all == 0) return;
    if (const auto none = nothingToPost(ctx)) {
        ctx.errors().port().message(*none, "Warning", Icon::Information, Button::Ok);
        return;
    }
    post(s, w, access, false);
    // Done whatever came of the posting, since post() does not say whether the user declined or
    // stopped it.
    refreshList(w);
}

void printPressed(ui::MaintenanceBrowse& w)
{
    DataContext& ctx = w.context();
    ui::QtReportHost host(ctx.errors().port(), w.procedure().settingsFile(), &w);
    // The choice of logs is handed in as a callback: printLambingLogs passes the types, and the
    // selection window changes them in place.
    printLambingLogs(ctx, host, [&w](LambingReportTypes& types) {
        SelectBatchLambingReportType(types, w.procedure().settingsFile(), &w);
    });
}

// Closing with rows not posted offers to post them; the batch goes either way.
void closing(LambingWindow& s, ui::MaintenanceBrowse& w, AccessControl* access)
{
    DataContext& ctx = w.context();
    if (CountLambingRows(ctx).all > 0) {
        // Without a question there is nothing to ask, and the batch closes at once.
        if (const auto question = closingQuestion(ctx)) {
            // The question says 'Select "Post"': its buttons read so. Escape
            // and the box's close abort, posting nothing.
            if (ui::askNamedButtons(&w, *question, "Warning", Icon::Information,
                                    {QStringLiteral("&Post"), QStringLiteral("&Abort")}, 0, 1) == 0)
                post(s, w, access, true);
        }
    }
    // Reached on every path, after a posting, an abort or an empty batch, so rows left unposted
    // are not kept. It has to come after post(), which still works on them.
    closeLambingBatch(ctx);
}

ui::BrowseMember lambingList(const std::shared_ptr<LambingWindow>& s, AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &WRKTAB09::decl();
    def.procedure = std::string(LambingBatchProcedure);
    def.caption = ui::fromUtf8(kLambingCaption);
    def.listTip = QStringLiteral("The Lambings of the Batch");
    def.widthDlu = 560;
    def.heightDlu = 300;
    def.format = listFormat();
    // One field for each column of listFormat, in the same order.
    def.queue = {WRK9::IDENNUMB, WRK9::FLKNUMB, WRK9::EXPLAMBDATE, WRK9::LACTNUMB, WRK9::PROGBRDCODE,
                 WRK9::GENCODE,  WRK9::REQCODE, WRK9::PROGIDEN,    WRK9::PROGNAME, WRK9::BRSCODE,
                 WRK9::DYSCODE,  WRK9::POSTED,  WRK9::LASTLAMBDATE, WRK9::DAMAGE,  WRK9::DAMICP,
                 WRK9::DAMDRY,   WRK9::GESTATION, WRK9::MATDATE,   WRK9::SIREIDEN};
    def.orders = {ui::BrowseOrder{QStringLiteral("Entered"), WRK9::SELPRIORITYK}};
    // The POSTED value picks the mark: 1 the tick, 2 the red mark, 3 an amber W. Other values have
    // none here.
    def.icons = {ui::ListIcon{WRK9::POSTED,
                              {{1, ui::listMark(ui::ListMark::Tick)},
                               {2, ui::listMark(ui::ListMark::Red)},
                               {3, ui::letterMark(QLatin1Char('W'), QColor(200, 140, 0))}}}};
    // The same table as the list; rowOf and showRow cast the form's record to its type.
    def.form.member.table = &WRKTAB09::decl();
    def.form.member.procedure = std::string(LambingBatchProcedure);
    def.form.member.rights = lambingBatchRights();
    def.editInPlace = true;
    def.insertTip = QStringLiteral("Enter the Lambing of a further Dam");
    def.editTip = QStringLiteral("Change the Lamb of the Highlighted Dam");
    def.deleteTip = QStringLiteral("Remove the Highlighted Dam from the Batch");
    // The loop variable has to be a reference to the array's own entry, because cellField's check
    // captures it by reference.
    for (const CellDef& c : kCells) def.form.fields.push_back(cellField(s, c));
    def.listTab = QStringLiteral("&Animal Information");
    def.closeTip = QStringLiteral("Close the Window");
    // Alt+O is Post's.
    def.closeCaption = QStringLiteral("  Close");
    def.memos = {ui::MemoField{WRK9::Rejections, QStringLiteral("Rejections"), QStringLiteral("Rejection Message")}};
    // Makes the function behind a summary label from the counter it shows. Each label counts the
    // work table afresh when asked, so it follows a posting as soon as the summaries are
    // refreshed.
    const auto count = [](std::uint32_t LambingCounts::*n) {
        return [n](DataContext& ctx, const void*) { return counter(CountLambingRows(ctx).*n); };
    };
    // The count of the batch stands with the list, what posting made of it outside the tabs.
    def.summaries = {
        ui::SummaryLabel{QStringLiteral("Lambing Records .:"), count(&LambingCounts::all)},
        ui::SummaryLabel{QStringLiteral("Posted Records .:"), count(&LambingCounts::posted), false, true},
        ui::SummaryLabel{QStringLiteral("Posted with Warnings .:"), count(&LambingCounts::warnings), false, true},
        ui::SummaryLabel{QStringLiteral("Not Posted with Faults .:"), count(&LambingCounts::faults), false, true}};
    // Asked while the window still stands, its rows in sight behind the question.
    def.closing = [s, access](ui::MaintenanceBrowse& w) { closing(*s, w, access); };
    // Building this page is what fills the shared state, through defaultsPage.
    def.pages = {ui::BrowsePage{QStringLiteral("&Default Lambing Information"),
                                [s](ui::MaintenanceBrowse& w, QWidget* parent) { return defaultsPage(s, w, parent); }}};
    def.dress = [s, access](ui::MaintenanceBrowse& w) {
        // The defaults come first: they are set before the dams are typed.
        w.sheet()->tabBar()->moveTab(1, 0);
        // After the move the defaults stand at index 0. moveTab keeps the current tab current
        // wherever it goes, so the first one has to be chosen explicitly.
        w.sheet()->setCurrentIndex(0);
        // Post and Print stand outside the tabs, before Close.
        QPushButton* postButton = w.addBelowSheetButton(
            QStringLiteral("P&ost"), QStringLiteral("Post the Recorded Lambing Records"),
            [s, access, &w](const ui::Highlighted&) { postPressed(*s, w, access); });
        // Binds the button to the access entry for posting; Print is added without one.
        w.mainList().protectControl(postButton, std::string(PostEntry));
        w.addBelowSheetButton(QStringLiteral("Print"), QStringLiteral("Print the Logs of the Batch"),
                              [&w](const ui::Highlighted&) { printPressed(w); });
    };
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openLambingBatchWindow(ui::ProcedureHost& host)
{
    // A new state for each opening, so two windows do not share defaults or flags.
    auto state = std::make_shared<LambingWindow>();
    ui::BrowseMember def = lambingList(state, host.accessControl());
    // Has to come before the definition is moved into the window.
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

void registerLambingBatchProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(LambingBatchProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openLambingBatchWindow(host);
    });
}

}  // namespace vlk::batch
