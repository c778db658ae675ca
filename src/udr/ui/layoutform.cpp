// UpdUserReportsHeader: a report layout's header across the top; the tables
// its category prints and the fields of the highlighted one on the left;
// Include and Exclude between them and the work list of the layout's columns
// on the right, with its moves and the width of a print line. OK writes the
// header and the columns; Cancel leaves without a question, storing nothing.
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>

#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "udr/designcategory.h"
#include "udr/layoutform.h"
#include "udr/ui/designlists.h"
#include "udr/ui/udrwindows.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/qtstring.h"

namespace vlk::udr {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The four columns of the format take the first four fields in order. INTNUMB is carried in the
// queue without a column.
std::shared_ptr<ui::BrowseMember> workList()
{
    return designList(LayoutFormProcedure, WRKTAB02_decl, "The Fields Selected for Printing",
                  "20R(2)|M~Seq~C(0)@n3@120L(2)|M~Table Description~C(0)S(300)@s128@"
                  "130L(2)|M~Field Description~C(0)S(200)@s80@24R(2)|M~Width~C(0)@n5@",
                  {WRK2::SEQNUMB, WRK2::TABDESC, WRK2::FLDDESC, WRK2::PRTWIDTH, WRK2::INTNUMB},
                  ui::BrowseOrder{QString(), WRK2::SEQNUMBK, ui::LocatorKind::None});
}

// The work takes no arguments: the window and the flag the click passes are dropped, since the
// callers' lambdas reach the window through their own captured pointer.
template <class F>
FilterCell button(int id, const char* text, const char* tip, F work)
{
    return FilterCell::button(id, QString::fromUtf8(text)).tipped(QString::fromUtf8(tip)).onClick(
        [work](FilterWindow&, bool) { work(); });
}

// Spans both columns of boxes, above the tables and fields on the left and the work list on the
// right.
ui::FilterBox headerBox(LayoutWindow* self)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Header ");
    box.columnSpan = 2;
    box.stretchColumn = 3;
    box.lines.push_back({FilterCell::label(QStringLiteral("Report Identity .:")),
                         FilterCell::entry(LayoutIdentity, 12).tipped(QStringLiteral("The report's identity"))});
    box.lines.push_back({FilterCell::label(QStringLiteral("Report Description .:")),
                         FilterCell::entry(LayoutDescription, 80).spanning(3)});
    ui::FilterLine code = ui::codeField(
        LayoutCode, LayoutCodeName, 3, [self](FilterWindow&) { self->categoryLeft(); },
        [self](FilterWindow&) { self->categoryLookup(); });
    // Putting the label in front shifts the cells codeField made by one: the code's entry becomes
    // cell 1 and the name beside it cell 2. The two lines below count on that, so the label has to
    // go in first.
    code.insert(code.begin(), FilterCell::label(QStringLiteral("Report Category Code .:")));
    code[1] = code[1].tipped(QStringLiteral("The report category (F4 to choose)"));
    code[2] = code[2].roomFor(QString(30, QLatin1Char('M')));
    // The sort sequence beside the category, its choices side by side: the
    // lines the header spares are the field list's.
    code.push_back(FilterCell::options(LayoutSort, QStringLiteral(" Sort Sequence "),
                                       {QStringLiteral("Ascending"), QStringLiteral("Descending")})
                       .sideBySide());
    box.lines.push_back(std::move(code));
    return box;
}

// Tables and fields stand one above the other in rows 1 and 2. The work box takes the second
// column beside them and spans both rows.
std::vector<ui::FilterBox> listBoxes(LayoutWindow* self)
{
    ui::FilterBox tables;
    tables.caption = QStringLiteral(" Table ");
    tables.row = 1;
    // As high as the most tables a category prints; the fields take the rest.
    tables.lines.push_back(
        {FilterCell::list(LayoutTables,
                          offeredTables(LayoutFormProcedure, "The Tables the Report's Category Prints", "Database Tables"))
             .showingRows(mostOfferedTables(true))
             .onRowChange([self](FilterWindow&) { self->tableMoved(); })});
    ui::FilterBox fields;
    fields.caption = QStringLiteral(" Field ");
    fields.row = 2;
    fields.stretchColumn = 0;
    // Room for a field's description in words.
    fields.lines.push_back({FilterCell::list(LayoutFields, offeredFields(LayoutFormProcedure, "Table Fields"))
                                .roomFor(QString(50, QLatin1Char('n')))
                                .onActivate([self](FilterWindow&) { self->include(); })
                                .spanning(2)});
    fields.lines.push_back({button(LayoutInclude, "&Include \u2192", "Add the Highlighted Field to the Report",
                                   [self] { self->include(); }),
                            button(LayoutExclude, "\u2190 E&xclude", "Remove the Highlighted from the Report",
                                   [self] { self->exclude(); })});
    ui::FilterBox work;
    work.caption = QStringLiteral(" Work ");
    work.row = 1;
    work.column = 1;
    work.rowSpan = 2;
    work.widens = true;
    work.stretchColumn = 2;
    work.lines.push_back({FilterCell::label(QStringLiteral("Fields Selected for Printing (Work File)")).spanning(4)});
    work.lines.push_back({FilterCell::list(LayoutWork, workList()).spanning(4)});
    // The number is the direction: -1 moves the column up one place, 1 moves it down.
    work.lines.push_back({button(LayoutUp, "Move &Up", "Move the Highlighted Field up", [self] { self->move(-1); }),
                          button(LayoutDown, "Move &Down", "Move the Highlighted Field down", [self] { self->move(1); })});
    work.lines.push_back(
        {FilterCell::label(QStringLiteral("Number of Characters in Print Line (Inc 1 Space between fields) .:")).spanning(3),
         FilterCell::display(LayoutWidth).roomFor(QStringLiteral("99999"))});
    work.lines.push_back(
        {FilterCell::label(QStringLiteral("The Ok Button must be pressed to accept any changes to the work file"))
             .spanning(4)});
    return {tables, fields, work};
}

}  // namespace

// Runs while the constructor is still preparing its base class, so `self` does not point to a
// finished window yet. It may be stored in the handlers, as here, but nothing may be called or
// read through it before the constructor has gone on.
ui::FilterDefinition LayoutWindow::definition(LayoutWindow* self, DataContext& ctx, AccessControl* access,
                                              const std::filesystem::path& settingsFile, Request request)
{
    ui::FilterDefinition def;
    def.procedure = std::string(LayoutFormProcedure);
    def.settingsFile = settingsFile;
    def.caption = request == Request::Insert ? QStringLiteral("Add a new User Defined Report")
                                             : QStringLiteral("Edit the User Defined Report");
    def.port = &ctx.errors().port();
    def.context = &ctx;
    def.access = access;
    def.boxes.push_back(headerBox(self));
    for (ui::FilterBox& box : listBoxes(self)) def.boxes.push_back(std::move(box));
    def.runButton = ui::FilterButton{QStringLiteral("&Ok"), QStringLiteral("Accept the Layout and its Columns")};
    def.runButton.objectName = QStringLiteral("OKBTN");
    def.cancelButton.tip = QStringLiteral("Cancel the Update Process");
    def.firstFocus = LayoutIdentity;
    def.display = [self](FilterWindow&) { self->display(); };
    // The answer of ok() decides whether the window closes: false keeps it open.
    def.run = [self](FilterWindow&) { return self->ok(); };
    return def;
}

// The request is read from `form` for the base class, which is initialised before any member, so
// moving `form` into form_ afterwards is harmless.
LayoutWindow::LayoutWindow(DataContext& ctx, AccessControl* access, LayoutForm form,
                           const std::filesystem::path& settingsFile, QWidget* parent)
    : FilterWindow(definition(this, ctx, access, settingsFile, form.request), parent),
      ctx_(ctx),
      access_(access),
      form_(std::move(form))
{
    // Identity and description are set here and in showLayout, not in display(). A redisplay, as
    // after a change of category, would otherwise overwrite what the user has typed but not yet
    // saved.
    setText(LayoutIdentity, ui::fromUtf8(clip(form_.header.REPIDEN)));
    setText(LayoutDescription, ui::fromUtf8(clip(form_.header.REPDESC)));
    sizeDesignWindow(*this, 170);
    open();
    // The field list depends on the highlighted table, so it is filled once the window is open.
    tableMoved();
    // Following starts after the controls are filled. The work list is not among these ids:
    // include, exclude and move report it themselves. The values are then noted as the baseline a
    // refused save is compared with.
    typed_.follow(*this, {LayoutIdentity, LayoutDescription, LayoutCode, LayoutSort});
    shown_ = shownValues();
}

// Shows form_ and the work list anew after the save was refused because another user had changed
// the record. The values now on the screen become the new baseline and the typed marks are
// dropped, so a second refusal names only what was typed after the first.
void LayoutWindow::showLayout()
{
    setText(LayoutIdentity, ui::fromUtf8(clip(form_.header.REPIDEN)));
    setText(LayoutDescription, ui::fromUtf8(clip(form_.header.REPDESC)));
    redisplay();
    refreshList(LayoutTables);
    tableMoved();
    workChanged();
    shown_ = shownValues();
    typed_.clear();
}

// Gives the window's values in a fixed order, which TypedOver relies on when it compares two of
// these lists by position. The columns become one text in sequence order, such as "Tag, Weight",
// so adding, removing or moving a column changes it. Each value carries the id under which typed_
// records a change.
std::vector<ShownValue> LayoutWindow::shownValues()
{
    QStringList columns;
    // Reads the work table through another access than the list's, with its own order.
    auto work = ctx_.access<WRK02TAB>();
    work->clear();
    work->setOrder(WRK2Z::SEQNUMBK);
    while (work->next() == 0) columns << ui::fromUtf8(clip(work.rec().FLDDESC));
    return {{QStringLiteral("Report Identity"), text(LayoutIdentity).trimmed(), LayoutIdentity},
            {QStringLiteral("Report Description"), text(LayoutDescription).trimmed(), LayoutDescription},
            {QStringLiteral("Report Category Code"), text(LayoutCode).trimmed(), LayoutCode},
            {QStringLiteral("Sort Sequence"), choice(LayoutSort) == 1 ? QStringLiteral("Descending") : QStringLiteral("Ascending"),
             LayoutSort},
            {QStringLiteral("Fields Selected for Printing"), columns.join(QStringLiteral(", ")), LayoutWork}};
}

void LayoutWindow::display()
{
    setText(LayoutCode, ui::fromUtf8(form_.code));
    setText(LayoutCodeName, ui::fromUtf8(form_.codeDescription));
    // Any stored value other than D is shown as ascending; ok() writes back D or A.
    setChoice(LayoutSort, clip(form_.header.REPSORTSEQ) == "D" ? 1 : 0);
    setText(LayoutWidth, QString::number(printLineWidth(ctx_)));
}

// Called when columns may have been added or removed, since the list and the print width both come
// from the work table and must agree.
void LayoutWindow::workChanged()
{
    refreshList(LayoutWork);
    setText(LayoutWidth, QString::number(printLineWidth(ctx_)));
}

void LayoutWindow::tableMoved()
{
    // Fields whose status is S are left out of the choice.
    showFieldsOf(ctx_, *list(LayoutTables), *list(LayoutFields),
                 {WRK6::FLDSTATUS, Compare::NotEqual, SqlValue{std::string("S")}});
}

void LayoutWindow::categoryLeft()
{
    // A code that is not found opens the list of categories. One chosen there is accepted in turn,
    // as if it had been typed, and `step` then holds the second result. If the list is left
    // without choosing, the category is cleared and `step` stays Missing.
    CategoryStep step = acceptLayoutCategory(ctx_, form_, text(LayoutCode).toStdString());
    if (step == CategoryStep::Missing) {
        const auto chosen =
            ui::choose<GDATA02A>(ui::callFrom(ctx_, this, common::systemCodesOf(CategoryCodes, CategoryBreed)),
                                 common::SelSystemCode(), this);
        if (chosen) {
            typed_.touch(LayoutCode);
            chooseLayoutCategory(form_, {{chosen->SCNUMBER, std::string(clip(chosen->SYSCODE))}}, clip(chosen->SCDESCRIP));
            step = acceptLayoutCategory(ctx_, form_, form_.code);
        } else {
            chooseLayoutCategory(form_, std::nullopt);
            // Until the events of the press or key that left the field are done.
            categoryDeclined_ = true;
            // The queued call runs once control is back in the event loop. If the field was left
            // by pressing Ok, ok() runs before that, finds the flag set and does not open the list
            // a second time for the same press.
            QMetaObject::invokeMethod(this, [this] { categoryDeclined_ = false; }, Qt::QueuedConnection);
        }
    }
    redisplay();
    // The tables come first, since the fields shown depend on which table is highlighted. The work
    // list and its width follow because a new category may have changed the columns.
    refreshList(LayoutTables);
    tableMoved();
    workChanged();
    // Both a missing category and one that is not operational bring the user back to the code.
    if (step == CategoryStep::Missing || step == CategoryStep::NotOperational) focus(LayoutCode);
}

// Sets the category and shows it, without accepting it. Acceptance, and with it the refresh of the
// lists, waits for categoryLeft when the field is left. Declining changes nothing.
void LayoutWindow::categoryLookup()
{
    const auto chosen =
        ui::choose<GDATA02A>(ui::callFrom(ctx_, this, common::systemCodesOf(CategoryCodes, CategoryBreed)),
                             common::SelSystemCode(), this);
    if (!chosen) return;
    typed_.touch(LayoutCode);
    chooseLayoutCategory(form_, {{chosen->SCNUMBER, std::string(clip(chosen->SYSCODE))}}, clip(chosen->SCDESCRIP));
    redisplay();
}

void LayoutWindow::include()
{
    const std::int64_t tableRow = list(LayoutTables)->browse().currentRowid();
    const std::int64_t fieldRow = list(LayoutFields)->browse().currentRowid();
    // Both a table and a field must be highlighted; a row id of 0 means none is.
    if (tableRow == 0 || fieldRow == 0) return;
    auto table = ctx_.access<WRKTAB05>();
    auto field = ctx_.access<WRKTAB06>();
    if (table->fetchRowid(tableRow) != 0 || field->fetchRowid(fieldRow) != 0) return;
    // When the column is not included, the work list is neither marked as changed nor refreshed.
    if (includeColumn(ctx_, field.rec(), table.rec())) {
        typed_.touch(LayoutWork);
        workChanged();
    }
    // The focus returns to the fields, so that several can be included one after the other.
    list(LayoutFields)->browse().table()->setFocus();
}

void LayoutWindow::exclude()
{
    excludeColumn(ctx_, list(LayoutWork)->browse().currentRowid());
    // The mark is set without asking whether a column really went. That does no harm: TypedOver
    // also compares the values and skips a work list equal to the one first shown.
    typed_.touch(LayoutWork);
    workChanged();
    list(LayoutFields)->browse().table()->setFocus();
}

void LayoutWindow::move(int by)
{
    ui::BrowseView& work = list(LayoutWork)->browse();
    const std::int64_t rowid = work.currentRowid();
    moveColumn(ctx_, rowid, by);
    typed_.touch(LayoutWork);
    // The list alone is refreshed: a move changes the order of the columns, not which ones there
    // are. The focus stays in the work list so that the column can be moved again.
    work.refresh();
    work.table()->setFocus();
}

// Gathers the entries into the header, settles the category, warns of too wide a line and saves.
// True is returned only after a successful save; each earlier return leaves the window open with
// the focus in an entry.
bool LayoutWindow::ok()
{
    form_.header.REPIDEN = assignString(text(LayoutIdentity).trimmed().toStdString(), 12);
    form_.header.REPDESC = assignString(text(LayoutDescription).trimmed().toStdString(), 80);
    form_.header.REPSORTSEQ = choice(LayoutSort) == 1 ? "D" : "A";
    // Set before the category is accepted again, because that step is handed form_ and behaves
    // differently once Ok is pressed.
    form_.okPressed = true;
    // The category is accepted once more: found again, or chosen, but no longer warned of, primed or pruned.
    if (acceptLayoutCategory(ctx_, form_, text(LayoutCode).toStdString()) == CategoryStep::Missing) {
        // Reads the flag and resets it in one step, so a refusal counts for one press. Unless the
        // list was just declined, categoryLeft offers it now, and a category number still 0
        // afterwards stops the save.
        if (!std::exchange(categoryDeclined_, false)) categoryLeft();
        if (form_.header.REPCATEG == 0) {
            focus(LayoutCode);
            return false;
        }
    }
    // Told, and kept all the same: the print cuts the last columns at the page's edge.
    if (const std::string wide = layoutWidthWarning(ctx_); !wide.empty())
        ctx_.errors().port().message(wide, "Warning", Icon::Exclamation, Button::Ok);
    int rc = 0;
    {
        // Lives for this block alone, so the note on typed values is there during the save and
        // gone before anything later can raise an error. The current values are read before
        // saving, while they are still the user's.
        const TypedOver typed(ctx_.errors(), shown_, shownValues(), typed_);
        rc = saveLayout(ctx_, form_, access_);
    }
    if (rc != 0) {
        // After another user's change the layout as stored now, with its columns.
        if (rc == ErrorCode::ChangedByOther)
            showLayout();
        else
            redisplay();
        // Without a category the code is the entry to mend; otherwise the identity takes the
        // focus.
        focus(form_.header.REPCATEG == 0 ? LayoutCode : LayoutIdentity);
        return false;
    }
    // Set only once the save has succeeded; runLayoutForm reads both after the window has closed.
    response_ = Response::Completed;
    written_ = form_.rowid;
    return true;
}

Response runLayoutForm(DataContext& ctx, AccessControl* access, Request request, std::int64_t rowid,
                       const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written)
{
    // The work list and the design catalogue are the form's own.
    DataContext own(ctx.db(), ctx.errors());
    LayoutWindow window(own, access, openLayoutForm(own, request, rowid), settingsFile, parent);
    window.runModal();
    window.procedure().passHaltOn();
    // Set even when the form was cancelled, so the caller should judge by the response; a null
    // pointer means that the row id is not wanted.
    if (written) *written = window.written();
    return window.response();
}

}  // namespace vlk::udr
