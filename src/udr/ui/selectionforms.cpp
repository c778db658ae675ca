// The selection's forms: UpdGenUserDefSelHeader on the kit's update form (the
// identity in capitals, the category chosen among the report categories),
// and UpdGenUserDefSelDetail, a condition: the selection across the top, the
// tables its category tests and the fields of the highlighted one on the
// left, the condition on the right with only the value and operators its
// field's type takes open.
#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <memory>

#include "common/ui/codelookups.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "udr/designcategory.h"
#include "udr/ui/designlists.h"
#include "udr/ui/udrwindows.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/qtstring.h"

namespace vlk::udr {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The category is typed or looked up as a code and kept in the record as a number. Apart from the
// lookup, the field has a test of its own when it is left.
ui::FormField categoryField()
{
    ui::LookupField lookup = ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf(CategoryCodes, CategoryBreed));
    lookup.storesNumber = true;
    lookup.required = true;
    // A number typed is the code of three digits ("18" is "018").
    lookup.code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        return categoryCodeOf(typed);
    };
    ui::FormField f = ui::codeField(GURSH::SELCATEG, QStringLiteral("Selection Category .:"),
                                    QStringLiteral("The report category of the selection (F4 to choose)"), lookup);
    // Tests the category already taken into the record, not the text in the control. A refusal is
    // told, the focus is set back on the field and false is returned; a nullopt from the check
    // lets the user go on.
    f.leave = [](ui::UpdateForm& form) {
        const auto refused = checkSelectionCategory(
            form.context(), static_cast<const GURSH::Record*>(form.record())->SELCATEG);
        if (!refused) return true;
        form.context().errors().port().message(*refused, "Warning", Icon::Exclamation, Button::Ok);
        form.focusField(GURSH::SELCATEG);
        return false;
    };
    return f;
}

}  // namespace

// The header form, used by the selection browse. chooseSelection() also takes the rights for
// opening the browse from its member.
ui::FormDefinition selectionForm()
{
    ui::FormDefinition def;
    def.member = selectionMember();
    def.insertCaption = QStringLiteral("Add a new Selection Criteria Header");
    def.changeCaption = QStringLiteral("Edit the Selection Criteria Header");
    ui::FormField identity =
        ui::historyField(GURSH::SELIDEN, QStringLiteral("Selection Identity .:"), QStringLiteral("The selection's identity"));
    identity.capitals = true;
    identity.check = [](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
        // Only the emptiness is tested, on the trimmed text, so an identity of spaces counts as
        // missing.
        if (!text.trimmed().isEmpty()) return std::nullopt;
        return requiredText("Selection Identity");
    };
    ui::FormField description = ui::historyField(GURSH::SELDESC, QStringLiteral("Selection Description .:"),
                                                 QStringLiteral("The selection's description"));
    description.wordCapitals = true;
    def.fields = {identity, description, categoryField()};
    return def;
}

namespace {

// Parses each picture once and keeps it under its text. The reference handed out stays good when
// others are added, since a std::map does not move its elements. The text must be one that parses,
// as the result is taken without a test, so pass only fixed pictures.
const Picture& picture(const char* text)
{
    static std::map<std::string, Picture> pictures;
    auto found = pictures.find(text);
    if (found == pictures.end()) found = pictures.emplace(text, *Picture::parse(text)).first;
    return found->second;
}

// Each of these pictures is used three times: by the entry, by display() to write the value and by
// store() to read it back. Change one here and not in a single place, or what is shown may no
// longer be read as the same value.
constexpr const char* NumberPicture = ConditionNumberPicture;
constexpr const char* DatePicture = "@d06B";
constexpr const char* TimePicture = "@t01B";

// Shows the selection the condition belongs to; the cells are display only and filled by
// display(). Each line takes at most four columns, the last of which stretches, and the box spans
// both columns of the window.
ui::FilterBox selectionBox()
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Selection ");
    box.columnSpan = 2;
    box.stretchColumn = 3;
    box.lines.push_back({FilterCell::label(QStringLiteral("Selection Identity .:")),
                         FilterCell::display(ConditionSelection).roomFor(QString(12, QLatin1Char('M')))});
    box.lines.push_back({FilterCell::label(QStringLiteral("Selection Description .:")),
                         FilterCell::display(ConditionSelectionName).roomFor(QString(50, QLatin1Char('M'))).spanning(3)});
    box.lines.push_back({FilterCell::label(QStringLiteral("Selection Category Code .:")),
                         FilterCell::display(ConditionCode).roomFor(QStringLiteral("000")),
                         FilterCell::display(ConditionCodeName).roomFor(QString(40, QLatin1Char('M'))).spanning(2)});
    return box;
}

// Builds the left side: tables above, fields of the highlighted table below. self is only caught
// for the callbacks and not used here, as the window is not yet constructed at this point.
std::vector<ui::FilterBox> listBoxes(ConditionWindow* self)
{
    auto tables = offeredTables(ConditionFormProcedure, "The Tables the Selection's Category Tests", "Table Description");
    auto fields = offeredFields(ConditionFormProcedure, "Table Field");
    ui::FilterBox tableBox;
    tableBox.caption = QStringLiteral(" Tables ");
    tableBox.row = 1;
    // As high as the most tables a category tests; the fields take the rest.
    tableBox.lines.push_back({FilterCell::list(ConditionTables, tables).showingRows(mostOfferedTables(false))});
    ui::FilterBox fieldBox;
    fieldBox.caption = QStringLiteral(" Fields ");
    fieldBox.row = 2;
    fieldBox.stretchColumn = 0;
    // Activating a row and pressing the button under the list both end in takeField(), so the two
    // ways cannot drift apart.
    fieldBox.lines.push_back({FilterCell::list(ConditionFields, fields)
                                  .roomFor(QString(50, QLatin1Char('n')))
                                  .onActivate([self](FilterWindow&) { self->takeField(); })});
    fieldBox.lines.push_back({FilterCell::button(ConditionTake, QStringLiteral("&Take Field \u2192"))
                                  .tipped(QStringLiteral("Take the Highlighted Field into the Condition"))
                                  .onClick([self](FilterWindow&, bool) { self->takeField(); })});
    return {tableBox, fieldBox};
}

// Builds the right side. It starts in the row of the tables and spans two, so it stands beside
// both lists.
ui::FilterBox conditionBox(ConditionWindow* self)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Condition ");
    box.row = 1;
    box.column = 1;
    box.rowSpan = 2;
    box.keepAtTop = true;
    box.widens = true;
    box.stretchColumn = 1;
    // Puts a prompt and its control on a line. It catches the box by reference, which is sound as
    // it is used only inside this function.
    const auto line = [&box](const char* prompt, FilterCell cell) {
        box.lines.push_back({FilterCell::label(QString::fromUtf8(prompt)), std::move(cell)});
    };
    line("Selection Sequence Number .:", FilterCell::entry(ConditionSequence, 3).through("@n3").onLeave(
                                             [self](FilterWindow&) { self->sequenceLeft(); }));
    line("Field Description .:", FilterCell::display(ConditionField).roomFor(QString(40, QLatin1Char('M'))));
    // The position of a choice is the stored operator less one: "Not Equal to" is the fourth,
    // position 3, stored as 4. An option put in between would change the meaning of conditions
    // already stored, and the signs in shownValues() and in the browse follow the same order.
    box.lines.push_back({FilterCell::options(ConditionOperator, QStringLiteral(" Conditional Operator "),
                                             {QStringLiteral(" Equal to (=)"), QStringLiteral(" Less Than (<)"),
                                              QStringLiteral(" Greater Than (>)"), QStringLiteral(" Not Equal to (<>)"),
                                              QStringLiteral(" Less Than or Equal to (<=)"),
                                              QStringLiteral(" Greater Than or Equal to (=>)"),
                                              QStringLiteral(" Substring Comparison ($)")})
                             .spanning(2)});
    line("String Field Value .:", FilterCell::entry(ConditionText, 65));
    line("Numeric Field Value .:", FilterCell::entry(ConditionNumber, 20).through(NumberPicture));
    line("Date Field Value .:", FilterCell::entry(ConditionDate, 10).through(DatePicture));
    line("Time Field Value .:", FilterCell::entry(ConditionTime, 5).through(TimePicture));
    line("Logical Field Value .:", FilterCell::checkBox(ConditionLogical));
    // "And" is position 0 and stored as 1, "Stop" is position 1 and stored as 3, so here the
    // position plus one does not hold; store() and display() translate.
    box.lines.push_back({FilterCell::options(ConditionNext, QStringLiteral(" Next Selection Field "),
                                             {QStringLiteral("And"), QStringLiteral("Stop")})
                             .spanning(2)});
    return box;
}

}  // namespace

// Called while the base class is being initialised, when the window's own members do not exist
// yet. So self may only be caught in closures here and no member read through it; the request is
// handed over as a parameter for that reason.
ui::FilterDefinition ConditionWindow::definition(ConditionWindow* self, DataContext& ctx, AccessControl* access,
                                                 const std::filesystem::path& settingsFile, Request request)
{
    ui::FilterDefinition def;
    def.procedure = std::string(ConditionFormProcedure);
    def.settingsFile = settingsFile;
    // Every request other than Insert gets the caption for editing.
    def.caption = request == Request::Insert ? QStringLiteral("Add a new Selection Criteria Record")
                                             : QStringLiteral("Edit the Selection Criteria Record");
    def.port = &ctx.errors().port();
    def.context = &ctx;
    def.access = access;
    def.boxes.push_back(selectionBox());
    for (ui::FilterBox& box : listBoxes(self)) def.boxes.push_back(std::move(box));
    def.boxes.push_back(conditionBox(self));
    def.runButton = ui::FilterButton{QStringLiteral("&Ok"), QStringLiteral("Accept the Condition")};
    def.runButton.objectName = QStringLiteral("OKBTN");
    def.cancelButton.tip = QStringLiteral("Cancel the Update Process");
    def.firstFocus = ConditionSequence;
    def.display = [self](FilterWindow&) { self->display(); };
    def.run = [self](FilterWindow&) { return self->ok(); };
    // Runs whichever way the window ends, as the result is not looked at. The selection is read
    // from the form at that moment; the context is held by reference and has to outlive the
    // window.
    def.closing = [&ctx, self](FilterWindow&, int) { closeConditionForm(ctx, self->form_.selection); };
    return def;
}

// The base class is built first and reads form.request before form is moved into the member.
// open() waits for the body, as the closures of the definition need form_.
ConditionWindow::ConditionWindow(DataContext& ctx, AccessControl* access, ConditionForm form,
                                 const std::filesystem::path& settingsFile, QWidget* parent)
    : FilterWindow(definition(this, ctx, access, settingsFile, form.request), parent),
      ctx_(ctx),
      access_(access),
      form_(std::move(form))
{
    sizeDesignWindow(*this, 160);
    open();
    // The fields are filled for the first table by hand, as the change of row is not connected
    // yet.
    tableMoved();
    // A new condition has no stored field to go to, so its highlights stay where opening put them.
    if (form_.request == Request::Change) showStoredField();
    // Connected only now, so that the moves made while the window is set up do not fill the list
    // of fields a second time.
    procedure().on(&list(ConditionTables)->browse(), &ui::BrowseView::currentRowChanged, [this](int) { tableMoved(); });
    // The controls are followed after their first filling, so that only what comes later can count
    // as the user's typing.
    typed_.follow(*this, {ConditionSequence, ConditionOperator, ConditionText, ConditionNumber, ConditionDate,
                          ConditionTime, ConditionLogical, ConditionNext});
    // Keeps the values as first shown. ok() hands them over together with those on the screen at
    // that time.
    shown_ = shownValues();
}

// Gives each control's prompt, its value as text and its id. The same function supplies the values
// before and after, so both are put into words alike and can be compared.
std::vector<ShownValue> ConditionWindow::shownValues() const
{
    const auto chosen = [this](int id, const QStringList& texts) {
        // With nothing chosen the position is -1, which gives an empty text instead of reaching
        // outside the list.
        const int at = choice(id);
        return at >= 0 && at < texts.size() ? texts[at] : QString();
    };
    return {{QStringLiteral("Selection Sequence Number"), text(ConditionSequence).trimmed(), ConditionSequence},
            {QStringLiteral("Field Description"), text(ConditionField).trimmed(), ConditionField},
            {QStringLiteral("Conditional Operator"),
             chosen(ConditionOperator, {QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<>"),
                                        QStringLiteral("<="), QStringLiteral("=>"), QStringLiteral("$")}),
             ConditionOperator},
            {QStringLiteral("String Field Value"), text(ConditionText).trimmed(), ConditionText},
            {QStringLiteral("Numeric Field Value"), text(ConditionNumber).trimmed(), ConditionNumber},
            {QStringLiteral("Date Field Value"), text(ConditionDate).trimmed(), ConditionDate},
            {QStringLiteral("Time Field Value"), text(ConditionTime).trimmed(), ConditionTime},
            {QStringLiteral("Logical Field Value"), ticked(ConditionLogical) ? QStringLiteral("ticked") : QStringLiteral("not ticked"),
             ConditionLogical},
            {QStringLiteral("Next Selection Field"), chosen(ConditionNext, {QStringLiteral("And"), QStringLiteral("Stop")}),
             ConditionNext}};
}

// Fills all controls from form_ and reads nothing back. Whoever wants to keep what the user has
// typed has to call store() first.
void ConditionWindow::display()
{
    setText(ConditionSelection, ui::fromUtf8(form_.selectionIdentity));
    setText(ConditionSelectionName, ui::fromUtf8(form_.selectionDescription));
    setText(ConditionCode, ui::fromUtf8(form_.code));
    setText(ConditionCodeName, ui::fromUtf8(form_.codeDescription));
    const GURSD::Record& r = form_.row;
    setText(ConditionSequence, QString::number(r.SEQNUMB));
    setText(ConditionField, ui::fromUtf8(form_.fieldDescription));
    // The stored operator counts from 1 and the choice from 0: 5 becomes position 4, "<=". A new
    // condition's 0, or any number out of range, leaves every option unchosen.
    setChoice(ConditionOperator, r.CONDOPER >= 1 && r.CONDOPER <= 7 ? r.CONDOPER - 1 : -1);
    setText(ConditionText, ui::fromUtf8(clip(r.STRVALUE)));
    // The field's number goes along, because the text of a numeric value depends on the field it
    // is compared with.
    setText(ConditionNumber,
            ui::fromUtf8(conditionNumberText(ctx_, r.FLDNUMB, r.NUMVALUE, picture(NumberPicture))));
    setText(ConditionDate, ui::fromUtf8(trimmed(picture(DatePicture).format(r.DATVALUE))));
    setText(ConditionTime, ui::fromUtf8(trimmed(picture(TimePicture).format(r.TIMVALUE))));
    setTicked(ConditionLogical, r.LOGVALUE != 0);
    // Only 1 is "And"; anything else is shown as "Stop".
    setChoice(ConditionNext, r.BOOLOPER == 1 ? 0 : 1);
    // Done with every filling, since the type of the field decides which controls are open.
    openControls();
}

void ConditionWindow::openControls()
{
    // The qualifier is needed: inside the class the plain name would find this method and not the
    // function that knows the field types.
    const OpenControls open = udr::openControls(form_.fieldType);
    setActive(ConditionText, open.text);
    setActive(ConditionNumber, open.number);
    setActive(ConditionDate, open.date);
    setActive(ConditionTime, open.time);
    setActive(ConditionLogical, open.logical);
    // The operator group as a whole is open if at least one operator is allowed; after that each
    // option is opened or closed by itself.
    bool any = false;
    for (bool op : open.operators) any = any || op;
    setActive(ConditionOperator, any);
    for (int op = 0; op < 7; ++op) setChoiceActive(ConditionOperator, op, open.operators[static_cast<std::size_t>(op)]);
}

// Refills the list of fields for the highlighted table, limited to fields whose FLDSTATUS is "I".
void ConditionWindow::tableMoved()
{
    showFieldsOf(ctx_, *list(ConditionTables), *list(ConditionFields),
                 {WRK6::FLDSTATUS, Compare::Equal, SqlValue{std::string("I")}});
}

namespace {

// Puts the highlight of `list` on the first row whose rowid `wanted` takes;
// false when none does.
bool highlightRow(ui::ListPane& list, const std::function<bool(std::int64_t)>& wanted)
{
    ui::BrowseModel& model = list.model();
    // The model loads its rows in portions. Whenever the search has passed the loaded ones, more
    // are fetched, so a row far down is found too; the search ends when nothing is left to fetch.
    for (int row = 0;; ++row) {
        while (row >= model.rowCount() && model.canFetchMore({})) model.fetchMore({});
        if (row >= model.rowCount()) return false;
        if (wanted(model.rowid(row))) {
            list.browse().setCurrentRow(row);
            return true;
        }
    }
}

}  // namespace

// A stored condition opens on its field: its table and the field highlighted.
void ConditionWindow::showStoredField()
{
    auto field = ctx_.access<WRKTAB06>();
    // The record is cleared before the number is set, so that nothing left from an earlier read
    // goes into the search by the key.
    field->clear();
    field.rec().FLDNUMB = form_.row.FLDNUMB;
    // Without a field, or with one not among the fields on offer, the highlights are left as they
    // are.
    if (form_.row.FLDNUMB == 0 || field->fetch(WRK6::FLDNUMBERK) != 0) return;
    // Table number and rowid are put aside now, as the reads that follow may move the shared
    // record on.
    const std::uint32_t table = field.rec().TABNUMB;
    const std::int64_t stored = field->currentRowid();
    auto tables = ctx_.access<WRKTAB05>();
    // Only the table's number is known, not its rowid, so each row's record is read and compared.
    // For the field below the rowid itself is at hand and no reading is needed.
    if (!highlightRow(*list(ConditionTables), [&](std::int64_t rowid) {
            return tables->fetchRowid(rowid) == 0 && tables.rec().TABNUMB == table;
        }))
        return;
    // Called outright, because the constructor comes here before the change of row is connected.
    // The field can be found only once the list holds the fields of its table.
    tableMoved();
    highlightRow(*list(ConditionFields), [stored](std::int64_t rowid) { return rowid == stored; });
}

void ConditionWindow::sequenceLeft()
{
    // The number is tested as store() has taken it, not as it was typed.
    store();
    // The table's own range, told by the table manager; the focus stays.
    TableManager& row = ctx_.manager(GUSER08B_decl);
    // The table manager tests the value in its own record, so the number is copied there first.
    static_cast<GURSD::Record*>(row.record())->SEQNUMB = form_.row.SEQNUMB;
    // The manager counts fields from one and the declaration from zero, hence the added one.
    // Anything but 0 is a refusal.
    if (row.validateField(GURSD::SEQNUMB.index + 1, true) != 0) focus(ConditionSequence);
}

// Makes the highlighted field the condition's field. Reached by activating a row and by the button
// under the list.
void ConditionWindow::takeField()
{
    const std::int64_t rowid = list(ConditionFields)->browse().currentRowid();
    auto field = ctx_.access<WRKTAB06>();
    // With nothing highlighted, or a row that can no longer be read, the condition stays
    // untouched.
    if (rowid == 0 || field->fetchRowid(rowid) != 0) return;
    // The controls are read into the condition first, as the redisplay at the end writes them all
    // anew and would lose what was typed but not yet stored.
    store();
    // The field is the user's choice; the values it clears are not.
    typed_.touch(ConditionField);
    // From here on form_ has the new field, and the redisplay opens the controls its type takes.
    chooseConditionField(form_, field.rec());
    redisplay();
}

// What the controls hold into the condition; false, told and focused, for a
// value its picture cannot read.
bool ConditionWindow::store()
{
    GURSD::Record& r = form_.row;
    const QString sequence = text(ConditionSequence).trimmed();
    bool read = false;
    const int position = sequence.toInt(&read);
    // The column is one byte. 12 stays 12, but 300 would become 44 in the cast, so a number
    // outside 0 to 255, like a text that is none, is taken as 0.
    r.SEQNUMB = read && position >= 0 && position <= 255 ? static_cast<std::uint8_t>(position) : 0;
    // With no option chosen the position is -1 and 0 is stored, which display() turns back into no
    // choice.
    r.CONDOPER = static_cast<std::uint8_t>(choice(ConditionOperator) + 1);
    // 65 is also the length of the entry, so a text typed there fits.
    r.STRVALUE = assignString(text(ConditionText).toStdString(), 65);
    // The number is fitted to 13 digits with 4 decimals, the scale the browse counts on when it
    // shows the value.
    if (const auto n = picture(NumberPicture).deformatNumber(text(ConditionNumber).toStdString()))
        r.NUMVALUE = n->fitted(DecimalSpec{13, 4});
    if (const auto d = picture(DatePicture).deformatDate(text(ConditionDate).toStdString())) r.DATVALUE = *d;
    if (const auto t = picture(TimePicture).deformatTime(text(ConditionTime).toStdString())) r.TIMVALUE = *t;
    r.LOGVALUE = ticked(ConditionLogical) ? 1 : 0;
    // The reverse of display(): position 0 is "And" and stored as 1, everything else as 3.
    r.BOOLOPER = choice(ConditionNext) == 0 ? 1 : 3;
    return true;
}

// Saves the condition. True closes the window; false keeps it open, either after a refusal or for
// the next condition.
bool ConditionWindow::ok()
{
    store();
    int rc = 0;
    {
        // Lives only for the save, which the inner block sees to: it is gone before the controls
        // are filled again below.
        const TypedOver typed(ctx_.errors(), shown_, shownValues(), typed_);
        rc = saveCondition(ctx_, form_, access_);
    }
    if (rc != 0) {
        // After another user's change the condition as stored now.
        if (rc == ErrorCode::ChangedByOther) {
            // The controls are written first and the lists after them, and the highlights then go
            // back to the condition's field.
            redisplay();
            refreshList(ConditionTables);
            tableMoved();
            showStoredField();
            // The comparison starts afresh from what is now on the screen; with the old values the
            // next save would be measured against a state no longer shown.
            shown_ = shownValues();
            typed_.clear();
        }
        // Without a field the focus goes to the list where one is taken, otherwise to the first
        // entry.
        focus(form_.row.FLDNUMB == 0 ? ConditionFields : ConditionSequence);
        return false;
    }
    // Set with each save that succeeds and not taken back. If the user enters two conditions and
    // cancels the third, the answer is still Completed and written_ names the second.
    response_ = Response::Completed;
    // Noted before primeCondition() prepares the form for another record.
    written_ = form_.rowid;
    // A new condition followed by "And" leaves the form open for the next.
    if (form_.request != Request::Insert || form_.row.BOOLOPER == 3) return true;
    // The same window goes on with the next condition; returning false is what keeps it open.
    primeCondition(ctx_, form_);
    redisplay();
    focus(ConditionSequence);
    return false;
}

// Opens the window for an insert or a change and answers with its outcome; a delete does not come
// this way.
Response runConditionForm(DataContext& ctx, AccessControl* access, Request request, std::uint32_t selection,
                          std::int64_t rowid, const std::filesystem::path& settingsFile, QWidget* parent,
                          std::int64_t* written)
{
    // The form works in a context of its own over the same database, so its reads do not move the
    // records of the calling browse. It is declared before the window and so destroyed after it,
    // which the window's references to it need.
    DataContext own(ctx.db(), ctx.errors());
    auto form = openConditionForm(own, request, selection, rowid);
    // If the form cannot be opened, the answer is Cancelled and written stays as the caller left
    // it.
    if (!form) return Response::Cancelled;
    ConditionWindow window(own, access, std::move(*form), settingsFile, parent);
    window.runModal();
    window.procedure().passHaltOn();
    // The caller may pass no pointer if the rowid of the saved condition is of no interest.
    if (written) *written = window.written();
    return window.response();
}

}  // namespace vlk::udr
