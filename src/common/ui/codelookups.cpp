/*
 * Builds the definitions for the lookups over codes, breeds, species, dispensary items, body
 * parts, health activities and mortality reasons. A definition is plain data plus a few callbacks:
 * `opening` runs with the call's context and may still change the definition, `conditions` turns
 * that context into filters, and `dress` adds to the finished window. The queue lists its fields
 * in the order of the columns in the format string, and fields after the last column are carried
 * without being shown. Only the mortality lookup also has a runner here, because its two work
 * tables have to be filled before the list opens and emptied after it closes.
 */
#include "common/ui/codelookups.h"

#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "common/calcsupport.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "ui/lookupdefinition.h"
#include "common/selection/worktables.h"
#include "common/selection/mortalityreasons.h"
#include "common/selection/selectionreads.h"
#include "common/ui/lookupcall.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA01B.h"
#include "dictionary/generated/GDATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA05A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "ui/browseview.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

namespace {

// Finds the window title for a user code category by a linear search of a fixed table. The table
// is static, so it is set up once and the captions are plain literals that are converted only when
// one matches.
QString userCodeCaption(std::string_view category)
{
    static const std::pair<const char*, const char*> captions[] = {
        {"ATT", "Select a User Attention Code"},
        {"BLK", "Select a Animal Black Mark Code"},
        {"CIR", "Select a Mortality Reason - Circulatory System"},
        {"CLS", "Select an Ovary - Corpus Luteam Status Code"},
        {"DIG", "Select a Mortality Reason - Digestive System"},
        {"EAE", "Select a Mortality Reason - Eye and Ear"},
        {"END", "Select a Mortality Reason - Endocrine System"},
        {"FOL", "Select an Ovary - Follicle Status Code"},
        {"GEN", "Select a Mortality Reason - Generalized Conditions"},
        {"IMM", "Select a Mortality Reason - Immune System"},
        {"ITG", "Select a Mortality Reason - Integumentary System"},
        {"MET", "Select a Mortality Reason - Metabolic Disorders"},
        {"MUS", "Select a Mortality Reason - Musculoskeletal System"},
        {"NER", "Select a Mortality Reason - Nervous System"},
        {"OVA", "Select an Ovary Status Code"},
        {"REP", "Select a Mortality Reason - Reproductive System"},
        {"RES", "Select a Mortality Reason - Respiratory System"},
        {"URN", "Select a Mortality Reason - Urinary System"},
        {"UTS", "Select an Uterus Status Code"},
        {"WIA", "Select a Where-is-Animal Code"},
    };
    // Clipped first, because the comparison below is exact and a padded category would match none
    // of the entries.
    const std::string_view code = clip(category);
    for (const auto& [c, caption] : captions)
        if (code == c) return QString::fromLatin1(caption);
    // A category without an entry still gets a title, one that shows the code itself. The lookup
    // opens in either case.
    return QStringLiteral("Unknown User Code Category: ") + QString::fromStdString(std::string(code));
}

// The remarks of the highlighted row below the list, read from the table as it is now.
void addRemarks(ui::LookupWindow& w, const QString& tip, std::function<QString(std::int64_t rowid)> read)
{
    // Both widgets are children of the window, which therefore owns and deletes them.
    auto* prompt = new QLabel(QStringLiteral("Remarks .:"), &w);
    auto* remarks = new QPlainTextEdit(&w);
    remarks->setObjectName(QStringLiteral("remarks"));
    remarks->setReadOnly(true);
    remarks->setToolTip(tip);
    remarks->setMaximumHeight(w.browse().dluY(60));
    // Positions 1 and 2 place the prompt and the remarks directly after the first item of the
    // window's layout. With a layout of another kind the cast gives null and the two widgets are
    // left unplaced.
    if (auto* layout = qobject_cast<QVBoxLayout*>(w.layout())) {
        layout->insertWidget(1, prompt);
        layout->insertWidget(2, remarks);
    }
    // The lambda copies the pointers and the reader, as it runs long after this function has
    // returned.
    ui::BrowseView* view = &w.browse();
    auto show = [view, remarks, read](int) {
        // The signal's argument is ignored and the view is asked for its current row instead. Row
        // id 0 stands for no row, which empties the box without calling the reader.
        const std::int64_t rowid = view->currentRowid();
        remarks->setPlainText(rowid != 0 ? read(rowid) : QString());
    };
    // `remarks` is the context object of the connection, so Qt drops the connection when the box
    // is destroyed and the lambda can't write to a deleted widget.
    QObject::connect(view, &ui::BrowseView::currentRowChanged, remarks, show);
    // Fills the box for the row that is current now, since the signal reports only later changes.
    // The 0 is a dummy argument.
    show(0);
}

}  // namespace

// Both filters are equalities, so a code is listed only when its category and its breed match the
// context. Breed "000" finds the records stored with "000" and does not stand for all breeds.
LookupDefinition SelSystemCode()
{
    LookupDefinition def;
    def.table = &GDATA02A_decl;
    def.procedure = "SelSystemCode";
    // The caption names the category the lookup was called for.
    def.opening = [](LookupDefinition& d, DataContext&, const ui::LookupContext& c) {
        d.caption = QString::fromStdString(GETSYSTEMCODECATDESCRIPTION(c.category));
        return true;
    };
    def.listTip = QStringLiteral("Browsing System Code Records");
    def.format = "[25C|FM~Code~@s3@272L(2)|FM~Description~L(97)@s68@]|FM~System Defined Code~L(103)";
    // The format has two columns, so SYSCODE and SCDESCRIP are shown and the other three fields
    // travel with the row unseen. Inserting a field before them would shift the columns.
    def.queue = {GDSCD::SYSCODE, GDSCD::SCDESCRIP, GDSCD::SCNUMBER, GDSCD::CATEGORY, GDSCD::BRDCODE};
    // The locators search the tab's code or description: the category the key
    // starts with is held by the filter, so searching it would go nowhere.
    def.orders = {BrowseOrder{QStringLiteral("Code"), GDSCD::CATEGORYBREEDSYSCODEK},
                  BrowseOrder{QStringLiteral("Description"), GDSCD::CATEGORYBREEDSCDESCRIPK}};
    def.conditions = [](const ui::LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{
            BrowseCondition(GDSCD::CATEGORY, Compare::Equal, storedText(GDATA02A_decl, GDSCD::CATEGORY, c.category)),
            BrowseCondition(GDSCD::BRDCODE, Compare::Equal, storedText(GDATA02A_decl, GDSCD::BRDCODE, c.breed))};
    };
    // The code is found through the key that starts with category and breed, as the same code may
    // occur in several categories. The number has a key of its own.
    def.codeKey = GDSCD::CATEGORYBREEDSYSCODEK;
    def.description = GDSCD::SCDESCRIP;
    def.number = GDSCD::SCNUMBER;
    def.numberKey = GDSCD::SCNUMBERK;
    return def;
}

// Sets only the category and the breed, and leaves the rest of the context at its defaults. For
// example, systemCodesOf("GENC", "000") gives the gender codes stored with breed "000".
ui::LookupContext systemCodesOf(std::string_view category, std::string_view breed)
{
    ui::LookupContext c;
    c.category = std::string(category);
    c.breed = std::string(breed);
    return c;
}

// Works like SelSystemCode but without a breed: one equality on the category is the whole filter,
// and the code key starts with that category.
LookupDefinition SelUserCode()
{
    LookupDefinition def;
    def.table = &GUSER01A_decl;
    def.procedure = "SelUserCode";
    def.opening = [](LookupDefinition& d, DataContext&, const ui::LookupContext& c) {
        // Only the first three characters choose the caption: "CIRX" is cut to "CIR" and gives the
        // circulatory system title. An empty category is allowed here, since substr from position
        // 0 never throws, and it ends in the fallback caption.
        d.caption = userCodeCaption(std::string_view(c.category).substr(0, 3));
        return true;
    };
    def.listTip = QStringLiteral("Browsing User Code Records");
    def.format = "[22C|FM~Code~@s3@272L(2)|FM~Description~L(98)@s68@]|FM~User Defined Code~L(104)";
    def.queue = {GUUCD::USERCODE, GUUCD::UCDESCRIP, GUUCD::UCNUMBER, GUUCD::CATEGORY};
    // The Description tab lists by description, as its name says.
    def.orders = {BrowseOrder{QStringLiteral("Code"), GUUCD::CATEGORYUSERCODEK},
                  BrowseOrder{QStringLiteral("Description"), GUUCD::CATEGORYUCDESCRIPK}};
    def.conditions = [](const ui::LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{
            BrowseCondition(GUUCD::CATEGORY, Compare::Equal, storedText(GUSER01A_decl, GUUCD::CATEGORY, c.category))};
    };
    def.codeKey = GUUCD::CATEGORYUSERCODEK;
    def.description = GUUCD::UCDESCRIP;
    def.number = GUUCD::UCNUMBER;
    def.numberKey = GUUCD::UCNUMBERK;
    return def;
}

// Sets no conditions, so every breed is listed. There is no number or number key either: a breed
// is identified by its code alone.
LookupDefinition SelBreedCode()
{
    LookupDefinition def;
    def.table = &GDATA01A_decl;
    def.procedure = "SelBreedCode";
    def.caption = QStringLiteral("Select a Breed Code record");
    def.listTip = QStringLiteral("Browsing Breed Code Records");
    def.widthDlu = 270;
    def.format = "[25L(2)|M~SA~C(0)@s3@25L(2)|M~ICAR~C(0)@s3@]|M~Breed Code~165L(2)|M~Breed Name~C(0)@s50@"
                 "[12L(2)|M~Code~@s3@]|M~Specie~L";
    def.queue = {GDBRD::BRDCODE, GDBRD::ICARBRDCODE, GDBRD::BREEDNAME, GDBRD::SPECIECODE};
    def.orders = {BrowseOrder{QStringLiteral("Breed Code"), GDBRD::BRDCODEK},
                  BrowseOrder{QStringLiteral("Breed Name"), GDBRD::BREEDNAMEK},
                  BrowseOrder{QStringLiteral("Specie"), GDBRD::SPECIECODEK, LocatorKind::Incremental, -1,
                              {GDBRD::ICARBRDCODE.index}}};
    def.codeKey = GDBRD::BRDCODEK;
    def.description = GDBRD::BREEDNAME;
    return def;
}

// Lists the same table as SelBreedCode, but with the ICAR code as the leading column and as the
// code key. A code typed into a field that uses this definition is therefore sought among the ICAR
// codes, not among the BRDCODE values.
LookupDefinition SelICARBreedCode()
{
    LookupDefinition def;
    def.table = &GDATA01A_decl;
    def.procedure = "SelICARBreedCode";
    def.caption = QStringLiteral("Select an ICAR Breed Code record");
    def.listTip = QStringLiteral("Browsing Breed Code Records");
    def.widthDlu = 260;
    def.heightDlu = 215;
    def.format = "[20L(2)|M~ICAR~C(0)@s3@20L(2)|M~SA~C(0)@s3@](39)|M~Breed Code~165L(2)|M~Breed Name~C(0)@s50@"
                 "[12L(2)|M~Code~@s3@]|M~Specie~L";
    // ICARBRDCODE and BRDCODE are swapped against SelBreedCode to match the swapped columns of the
    // format. The two have to change together.
    def.queue = {GDBRD::ICARBRDCODE, GDBRD::BRDCODE, GDBRD::BREEDNAME, GDBRD::SPECIECODE};
    def.orders = {BrowseOrder{QStringLiteral("Breed Code"), GDBRD::ICARBRDCODEK},
                  BrowseOrder{QStringLiteral("Breed Name"), GDBRD::BREEDNAMEK}};
    def.codeKey = GDBRD::ICARBRDCODEK;
    def.description = GDBRD::BREEDNAME;
    return def;
}

// An unfiltered list with a code and a description. Like the breeds, it sets no number key, so the
// code is what identifies a record.
LookupDefinition SelGS1SpecieCode()
{
    LookupDefinition def;
    def.table = &ZGDATA01B_decl;
    def.procedure = "SelGS1SpecieCode";
    def.caption = QStringLiteral("Select a GS1 Specie Code Record");
    def.widthDlu = 185;
    def.heightDlu = 280;
    def.format = "[22C|FM~Code~@s1@180L(2)|FM~Description~@s45@]|FM~Specie~";
    def.queue = {GDSPCZ::GS1SPECDE, GDSPCZ::SPECDEDESC};
    def.orders = {BrowseOrder{QStringLiteral("Code"), GDSPCZ::GS1SPECDEK},
                  BrowseOrder{QStringLiteral("Description"), GDSPCZ::SPECDEDESCK}};
    def.codeKey = GDSPCZ::GS1SPECDEK;
    def.description = GDSPCZ::SPECDEDESC;
    return def;
}

LookupDefinition SelDispensaryItem()
{
    LookupDefinition def;
    def.table = &GUSER02B_decl;
    def.procedure = "SelDispensaryItem";
    def.caption = QStringLiteral("Select a Dispensary Item");
    def.listTip = QStringLiteral("Browsing Dispensary Items");
    def.widthDlu = 400;
    def.heightDlu = 280;
    def.format = "[35L(2)|M~Code~C(0)@s6@]|M~Item~[180L(2)|M~Description~C(0)S(200)@s68@]|~Dispensary Item~"
                 "[52R(2)|M~Units~C(0)@n-10.1@](37)|M~Stock~[24R(2)|M~Dosage~C(0)@n8.1@](29)|M~Deafult~"
                 "[25L(2)|M~Meat~C(0)@n6@]|M~WD~[13C|M~RU~@s1@25R(2)|M~Rp Int~L(2)@n6@24L(2)|M~No Rep~@n6@]"
                 "|M~Follow-Up Treatments~L(1)";
    // Eight columns take the first eight fields in this order. DPENNUMB is the ninth and has no
    // column, but it is the number that `def.number` names below.
    def.queue = {GUDID::DPENCODE, GUDID::DPENDESC,  GUDID::DPENUNITS, GUDID::DOSAGE,  GUDID::MEATWDRAW,
                 GUDID::REPUNITS, GUDID::REPINTER, GUDID::NOREPEATS, GUDID::DPENNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Dispe&nsary Item"), GUDID::DPENCODEK},
                  BrowseOrder{QStringLiteral("Ite&m Description"), GUDID::DPENDESCK}};
    def.dress = [](ui::LookupWindow& w, DataContext& c) {
        // The reader keeps this pointer for as long as the window can change rows, so the context
        // that owns the manager has to outlive the window.
        TableManager* items = &c.manager(GUSER02B_decl);
        addRemarks(w, QStringLiteral("Any remarks related to the dispensary item"), [items](std::int64_t rowid) {
            // The record is read by row id into a local variable because the remarks are not among
            // the queue fields. A read that returns anything but 0 shows an empty box and raises
            // no message here.
            GUDID::Record rec;
            return items->readStored(rowid, &rec) == 0 ? QString::fromStdString(std::string(clip(rec.Remarks)))
                                                       : QString();
        });
    };
    def.codeKey = GUDID::DPENCODEK;
    def.description = GUDID::DPENDESC;
    def.number = GUDID::DPENNUMB;
    def.numberKey = GUDID::DPENNUMBK;
    return def;
}

// Sets no code key, description or number, so this definition offers only the list and no way to
// find a record by a typed code.
LookupDefinition SelBodyPart()
{
    LookupDefinition def;
    def.table = &GDATA05A_decl;
    def.procedure = "SelBodyPart";
    def.caption = QStringLiteral("Browse the Body Part records");
    def.listTip = QStringLiteral("Browsing Body Part Records");
    def.widthDlu = 260;
    def.heightDlu = 230;
    def.format = "70L(2)|M~Body Part~C(0)@s16@272L(2)|M~Body Part Description~@s68@";
    def.queue = {GDLSS::PRTWIDTH, GDLSS::UDRWIDTH};
    // KeyId{-1} names no key of the table, and the locator is switched off on both tabs. Both tabs
    // therefore list the records in the same order.
    def.orders = {BrowseOrder{QStringLiteral("&Body Part"), KeyId{-1}, LocatorKind::None},
                  BrowseOrder{QStringLiteral("Body Part &Description"), KeyId{-1}, LocatorKind::None}};
    return def;
}

namespace {

// The activities of the health category whose system-code number is `category`.
std::function<std::vector<BrowseCondition>(const ui::LookupContext&, TableManager&)> activitiesOf(std::uint16_t category)
{
    // The number is captured by value, so the filter stays valid after this function returns. The
    // lookup context is ignored: whoever builds the filter has already settled the category.
    return [category](const ui::LookupContext&, TableManager&) {
        return std::vector<BrowseCondition>{BrowseCondition(GUAHA::AHACODE, Compare::Equal, std::int64_t{category})};
    };
}

}  // namespace

LookupDefinition SelHealthActivity()
{
    // Starts from the definition for category 0 only to share the columns, orders and remarks. Its
    // filter is a placeholder until `opening` replaces it, because finding the category's number
    // needs the data context, which is first at hand there.
    LookupDefinition def = SelHealthActivity(0);
    // The health category named by the first three characters of the category the lookup is called for.
    def.opening = [](LookupDefinition& d, DataContext& ctx, const ui::LookupContext& c) {
        d.conditions = activitiesOf(healthActivityCategory(ctx, c.category));
        return true;
    };
    return def;
}

// Fixes the filter when the definition is built, for callers that already know the category's
// number. The overload without an argument builds on this one, so a change here reaches both.
LookupDefinition SelHealthActivity(std::uint16_t category)
{
    LookupDefinition def;
    def.table = &GUSER02A_decl;
    def.procedure = "SelHealthActivity";
    def.caption = QStringLiteral("Select an Animal Health Activity");
    def.listTip = QStringLiteral("Browsing Animal Health Activities");
    def.widthDlu = 423;
    def.heightDlu = 280;
    def.format = "34L(10)|FM~Category~C(0)@s3@35L(2)|FM~Act Code~C(0)@s6@120L(2)|M~Activity Description~C(0)S(200)@s68@"
                 "100L(2)|M~Treatment Group~C(0)S(100)@s68@12C|M~RS~S(100)@n1@15C|M~RA~@s1@25R(2)|M~Rp Int~C(0)@n6@"
                 "30L(2)|M~No Rep~L(1)@n6@";
    // ListField refers to these joins by position: 0 is the treatment group's system code and 1
    // the health category's. Swapping them would put each one's texts under the other's heading.
    def.joins = {ListJoin{&GDSCDE02_decl, GDSCDB::SCNUMBERK, GUAHA::TREATGROUP},
                 ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, GUAHA::AHACODE}};
    // The format's eight columns use the first eight fields. The last three, the activity's own
    // number and the numbers of the two joined codes, are carried without a column.
    def.queue = {ListField(1, GDSCDA::SYSCODE), GUAHA::ACTCODE,   GUAHA::ACTDESC,
                 ListField(0, GDSCDB::SCDESCRIP), GUAHA::SPECIES, GUAHA::REPUNITS,
                 GUAHA::REPINTER, GUAHA::NOREPEATS, GUAHA::AHNUMBER,
                 ListField(0, GDSCDB::SCNUMBER), ListField(1, GDSCDA::SCNUMBER)};
    // The filter holds one category, so its own number then the activity code
    // gives the category-code-then-activity-code order without sorting by the joined code.
    def.orders = {BrowseOrder{QStringLiteral("Category"), GUAHA::AHACODEACTCODEK, LocatorKind::None},
                  BrowseOrder{QStringLiteral("Activity Code"), GUAHA::ACTCODEK},
                  BrowseOrder{QStringLiteral("Activity Description"), GUAHA::ACTDESCK}};
    def.conditions = activitiesOf(category);
    // The category's number leads this key, so an activity code is looked for within one category.
    def.codeKey = GUAHA::AHACODEACTCODEK;
    def.description = GUAHA::ACTDESC;
    def.number = GUAHA::AHNUMBER;
    def.numberKey = GUAHA::AHNUMBERK;
    def.dress = [](ui::LookupWindow& w, DataContext& c) {
        TableManager* activities = &c.manager(GUSER02A_decl);
        ui::BrowseView* view = &w.browse();
        addRemarks(w, QStringLiteral("Any remarks related to the activity"), [activities, view](std::int64_t rowid) {
            GUAHA::Record rec;
            const QString text = activities->readStored(rowid, &rec) == 0
                                     ? QString::fromStdString(std::string(clip(rec.Remarks)))
                                     : QString();
            // Gives the focus back to the list whenever the remarks of a row are read, so that
            // moving through the rows goes on from the table. It does not run for an empty list,
            // as addRemarks skips the reader when there is no row.
            view->table()->setFocus();
            return text;
        });
    };
    return def;
}

// The link record holds only the number of the species code. The join finds the system code with
// that number, and the code and description columns come from there, while the GS1 code comes from
// the link itself.
LookupDefinition SelAppSpecieCode()
{
    LookupDefinition def;
    def.table = &ZGDATA01C_decl;
    def.procedure = "SelAppSpecieCode";
    def.caption = QStringLiteral("Browse/Select an Application Specie Code Record...");
    def.widthDlu = 265;
    def.heightDlu = 300;
    def.format = "[20C|M~Code~@s3@200L(2)|M~Description~C(0)@s68@]|~Application Specie~"
                 "[20L(8)|M~Code~L(3)@n1@]|~GS1~L(5)0L(222)M@n6@";
    def.joins = {ListJoin{&GDSCDE14_decl, GDSCDN::SCNUMBERK, GDSPLZ::SPECDENUM}};
    // The last field fills a column of width 0: the format has a place for the system code's
    // number, but nothing of it is visible.
    def.queue = {ListField(0, GDSCDN::SYSCODE), ListField(0, GDSCDN::SCDESCRIP), GDSPLZ::GS1SPECDE,
                 ListField(0, GDSCDN::SCNUMBER)};
    def.orders = {BrowseOrder{QStringLiteral("Tab1"), KeyId{-1}, LocatorKind::None}};
    def.browseOrSelect = true;
    return def;
}

// Describes two linked lists, categories in the main one and reasons in the detail. It reads only
// the work tables, so it shows whatever rows they hold when it runs; the overload below fills them
// first.
LookupDefinition SelMortalityReason()
{
    LookupDefinition def;
    def.table = &WRKTAB05_decl;
    // The categories are the system codes of category MOCC, their reasons the
    // user codes of each.
    def.offers = &GDSCDE99_decl;
    def.procedure = "SelMortalityReason";
    def.caption = QStringLiteral("Select Mortality Reason record");
    def.listTip = QStringLiteral("Browsing Mortality Category Records");
    def.widthDlu = 500;
    def.heightDlu = 300;
    // TABNUMB is the first column with width 0. It is part of the row because the detail list is
    // linked by it.
    def.format = "0L(2)|M~Tab Numb~@n13@[20L(2)|M~Cat~C(0)@s3@272L(2)|M~Description~@s68@]|M~Mortality Category~";
    def.queue = {WRK5::TABNUMB, WRK5::MOCCCODE, WRK5::MOCCDESC};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), WRK5::MOCCCODEK}};
    LookupDetail list;
    list.table = &WRKTAB06_decl;
    list.offers = &GUSCDE99_decl;
    list.listTip = QStringLiteral("Browsing Mortality Reason Records");
    list.format = "0L(2)|M~Tab No~@n13@[20L(2)|M~Code~C(0)@s3@272L(2)|M~Description~@s68@]|M~Mortality Reason~";
    list.queue = {WRK6::TABNUMB, WRK6::MORCCODE, WRK6::MORCDESC};
    list.orders = {BrowseOrder{QStringLiteral("Tab 2"), WRK6::TABNUMBMORCCODEK}};
    // Ties the reasons to the highlighted category: only rows whose TABNUMB equals that of the
    // category row are listed. The detail's sort key also begins with TABNUMB, so the rows of one
    // category lie together in it.
    list.links = {{WRK6::TABNUMB, WRK5::TABNUMB}};
    // The reason list marks an ascending sort as it marks a descending one.
    list.sortColours.ascendingHeader = list.sortColours.descendingHeader;
    // `list` is moved from here, so any further setting of the detail has to be made above this
    // line.
    def.detail = std::move(list);
    def.dress = [](ui::LookupWindow& w, DataContext&) {
        w.selectButton()->setToolTip(QStringLiteral("Select the Highlighted Mortality Category/Reason record"));
        // Copies the tooltip into the status tip, so the tooltip has to be set first.
        w.selectButton()->setStatusTip(w.selectButton()->toolTip());
    };
    return def;
}

// Runs the lookup in a fixed order: fill the work tables, run the lists, read the choice, empty
// the tables. The result is true only when the lookup completed.
bool SelMortalityReason(DataContext& ctx, std::uint16_t& category, std::uint16_t& reason, QWidget* parent)
{
    // Both results are cleared before anything else, so a cancelled call returns 0 and 0 and not
    // the values the caller passed in.
    category = 0;
    reason = 0;
    fillMortalityReasonRows(ctx);
    const LookupDefinition def = SelMortalityReason();
    const bool completed = runLookup(ctx, def, parent);
    if (completed) {
        // Has to come before the tables are emptied, because the choice is worked out from the
        // context after the lists have closed.
        const MortalityChoice choice = chosenMortalityReason(ctx);
        category = choice.category;
        reason = choice.reason;
    }
    // Runs after a cancel as well, so the next call does not start with the rows of this one.
    emptyMortalityReasonRows(ctx);
    return completed;
}

}  // namespace vlk::common
