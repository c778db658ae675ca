/*
 * Describes the lookups for matings, lambings, semen stock, semen suppliers and agents, buyers and
 * sellers as data. Each function returns a definition with a table, columns, joins, sort orders
 * and, where the list belongs to one animal, conditions that narrow it. The conditions are
 * functions of the lookup context, so the animal, lactation or sire is read when they are
 * evaluated and not when the definition is built. Two lookups add behaviour: matings draw an icon
 * column, and flasks put a heading above the list. In each definition the queue starts with the
 * fields of the visible columns, in column order.
 */
#include "common/ui/servicelookups.h"
#include "ui/icons.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "common/selection/selectionreads.h"
#include "common/ui/lookupcall.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER03A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

LookupDefinition SelMating()
{
    // These names are positions in def.joins and must follow its order: PdOperator is 0 and refers
    // to the first join, OesCode is 5 and refers to the last. Inserting a join without changing
    // the enum would make the fields below read from the wrong table.
    enum { PdOperator, MatOperator, OesOperator, Sire, Impregnation, OesCode };
    LookupDefinition def;
    def.table = &ADREP02A_decl;
    def.procedure = "SelMating";
    def.caption = QStringLiteral("Select a Mating Record");
    def.listTip = QStringLiteral("Browsing Records");
    def.format = ("30R(2)|FM~Lact No~C(0)@n6@[50R(2)|M~Date~C(0)@d06B@25R(2)|M~Time~C(0)@t01B@20C|M~Oes~@s3@"
                 "30L(2)|M~Obs Opr~C(0)@s6@]|M~Oestrus/Heats~[50R(2)|M~Date~C(0)@d06B@25R(2)|M~Time~C(0)@t01B@"
                 "20C|M~Imp~@s3@60L(2)|M~Sire Iden No~C(0)@s14@30L(2)|M~Mat Opr~C(0)@s6@]|M~Matings~"
                 "[50R(2)|M~Date~C(0)@d06B@12L(2)|MI~PD~C(0)@n3@E(,,0FFFFFFH,0FFFFFFH)30L(2)|M~PD Opr~C(0)@s6@"
                 "27R(2)|M~No AI's~C(0)@n6@24L(2)|M~CiC~@n6@]|M~Pregnancy Determinations~");
    // One mating row can name three different operators and two different codes, so each is joined
    // through a declaration of its own. Sharing one would leave room for only one operator or code
    // per row.
    def.joins = {ListJoin{&GUHOPR03_decl, GUHOPC::HOPRNUMBK, ADOES::PDHOPRNUMB},
                 ListJoin{&GUHOPR02_decl, GUHOPB::HOPRNUMBK, ADOES::MATHOPRNUMB},
                 ListJoin{&GUHOPR01_decl, GUHOPA::HOPRNUMBK, ADOES::OESHOPRNUMB},
                 ListJoin{&ZADATA01AA_decl, ADAMDA::ANIMNUMBK, ADOES::SIRENUMB},
                 ListJoin{&GDSCDE02_decl, GDSCDB::SCNUMBERK, ADOES::IMPREGNATION},
                 ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADOES::OESCODE}};
    // The first 15 fields match the 15 columns of the format, from the lactation number to CiC.
    // The rest have no column. PDRESULT appears twice: once as the drawn icon column and once at
    // the end as a plain field.
    def.queue = {ADOES::LACTNUMB,
                 ADOES::OESDATE,
                 ADOES::OESTIME,
                 ListField(OesCode, GDSCDA::SYSCODE),
                 ListField(OesOperator, GUHOPA::HOPRIDEN),
                 ADOES::MATDATE,
                 ADOES::MATTIME,
                 ListField(Impregnation, GDSCDB::SYSCODE),
                 ListField(Sire, ADAMDA::IDENNUMB),
                 ListField(MatOperator, GUHOPB::HOPRIDEN),
                 ADOES::PDDATE,
                 ListField::drawnFor(ADOES::PDRESULT),   // the diagnosis icon
                 ListField(PdOperator, GUHOPC::HOPRIDEN),
                 ADOES::NOSERVICES,
                 ADOES::DAYSCIC,
                 ADOES::OESNUMB,
                 ADOES::ANIMNUMB,
                 ListField(PdOperator, GUHOPC::HOPRNUMB),
                 ListField(MatOperator, GUHOPB::HOPRNUMB),
                 ListField(OesOperator, GUHOPA::HOPRNUMB),
                 ListField(Sire, ADAMDA::ANIMNUMB),
                 ListField(Impregnation, GDSCDB::SCNUMBER),
                 ListField(OesCode, GDSCDA::SCNUMBER),
                 ADOES::PDRESULT};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), ADOES::ANIMLACTNUMBMATDATETIME3DK, LocatorKind::Step,
                              ADOES::ANIMNUMB.index}};
    // Both tests must hold, so only matings of the context's animal in the context's lactation are
    // listed.
    def.conditions = [](const ui::LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{BrowseCondition(ADOES::ANIMNUMB, Compare::Equal, c.animal),
                                            BrowseCondition(ADOES::LACTNUMB, Compare::Equal, c.lactation)};
    };
    // The PD column: "~Ok2.Ico" for a result of 1, "~CancButt.Ico" for 0, nothing otherwise.
    const int pdColumn = def.columnOf(ADOES::PDRESULT);
    // The column position is captured by value because the callback outlives this function. For
    // other columns, and for roles other than text and icon, it gives no answer of its own.
    def.cells = [pdColumn](const ui::BrowseModel& m, int row, int column, int role) -> std::optional<QVariant> {
        if (column != pdColumn) return std::nullopt;
        // The text is emptied so that the number does not show beside the icon.
        if (role == Qt::DisplayRole) return QVariant(QString());
        if (role != Qt::DecorationRole) return std::nullopt;
        const SqlValue v = m.value(row, ADOES::PDRESULT);
        // A value that does not hold an integer becomes -1, which keeps it apart from 0: a missing
        // result shows no icon instead of the cancel icon.
        const std::int64_t result = std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : -1;
        if (result == 1) return QVariant(ui::standardIcon(QStyle::SP_DialogOkButton));
        if (result == 0) return QVariant(ui::standardIcon(QStyle::SP_DialogCancelButton));
        return QVariant();
    };
    return def;
}

LookupDefinition SelLambing()
{
    LookupDefinition def;
    def.table = &ADREP01A_decl;
    def.procedure = "SelLambing";
    def.caption = QStringLiteral("Select a Lambing Record...");
    def.listTip = QStringLiteral("Browsing Records");
    def.format = "30R(2)|M~Lact No~C(0)@n6@45R(2)|M~Lamb Date~C(0)@d06B@65L(2)|M~Prog Iden No~C(0)@s14@"
                 "20R(2)|M~Born~C(0)@n2@12L(2)|M~Gender~@s3@";
    // The queue refers to these by position: 0 is the gender code, 1 the animal.
    def.joins = {ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADREP::GENDER},
                 ListJoin{&ADATA01A_decl, ADAMD::ANIMNUMBK, ADREP::ANIMNUMB}};
    // The first five fields fill the five columns, the last of them being the gender's code text
    // from join 0. The others are carried without a column.
    def.queue = {ADREP::LACTNUMB, ADREP::CALFDATE, ADREP::PROGIDEN, ADREP::PROGBORN,
                 ListField(0, GDSCDA::SYSCODE), ADREP::BNOTNUMB, ADREP::ANIMNUMB,
                 ListField(0, GDSCDA::SCNUMBER), ListField(1, ADAMD::ANIMNUMB)};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), ADREP::ANIMNUMBCALFDATEK, LocatorKind::Step,
                              ADREP::ANIMNUMB.index}};
    // The animal is the only test here, so lambings from all its lactations are listed, in
    // contrast to SelMating.
    def.conditions = [](const ui::LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{BrowseCondition(ADREP::ANIMNUMB, Compare::Equal, c.animal)};
    };
    return def;
}

LookupDefinition SelFlaskCanister()
{
    LookupDefinition def;
    def.table = &ADCSS01B_decl;
    def.procedure = "SelFlaskCanister";
    def.caption = QStringLiteral("Select a Flask & Canister Record");
    def.listTip = QStringLiteral("Browsing Semen Stock - Detail");
    def.format = "[45L(2)|M~Flask~C(0)@s10@32L(2)|M~Canister~C(0)@s3@36L(2)|M~Stock~@n-9.1@]|M~Semen~";
    // Flask, canister and stock are the visible columns; the stock number and the animal number
    // follow without one.
    def.queue = {ADSSD::FLASK, ADSSD::CANISTER, ADSSD::SEMSTOCK, ADSSD::STKNUMB, ADSSD::ANIMNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), ADSSD::ANIMNUMBFLASKCANISTERK, LocatorKind::Step}};
    // An ascending sort marks header and cells alike in pale yellow.
    def.sortColours.ascendingHeader = def.sortColours.ascendingCells = QColor(255, 255, 192);
    // The range: the sire the caller left in the buffer.
    def.conditions = [](const ui::LookupContext&, TableManager& stock) {
        // The value is taken from the record buffer when the conditions are evaluated, so the
        // caller must have set ANIMNUMB there and it must still be in place at that moment.
        return std::vector<BrowseCondition>{BrowseCondition(
            ADSSD::ANIMNUMB, Compare::Equal, elementSqlValue(stock.decl(), stock.record(), ADSSD::ANIMNUMB.index, 0))};
    };
    // The heading's sire and straw; a sire without them ends the procedure.
    def.opening = [](LookupDefinition& d, DataContext& ctx, const ui::LookupContext& c) {
        // The heading takes its sire from the context, while the rows are selected by the record
        // buffer. The two describe the same animal only if the caller set both.
        const FlaskCanisterHeading h = flaskCanisterHeading(ctx, static_cast<std::uint32_t>(c.sire));
        // The stock is formatted with a picture and then trimmed, since a picture can pad the
        // number with leading blanks that would shift it in the heading.
        const std::pair<const char*, QString> rows[] = {
            {"Sire Identity .:", QString::fromStdString(h.identity)},
            {"Straw Identity .:", QString::fromStdString(h.strawIdentity)},
            {"Straw Colour .:", QString::fromStdString(h.strawColour)},
            {"Total Stock .:", QString::fromStdString(Picture::parse("@n-9.1")->format(h.stock)).trimmed()}};
        // The rows are captured by copy because this callback runs after the opening function has
        // returned. The prompts are string literals, so copying their pointers is enough.
        d.dress = [rows](ui::LookupWindow& w, DataContext&) {
            auto* heading = new QFormLayout;
            for (const auto& [prompt, value] : rows) {
                auto* shown = new QLabel(value, &w);
                // Each value label is named after its prompt, which lets it be found by that text;
                // changing a prompt therefore changes the object name too.
                shown->setObjectName(QString::fromLatin1(prompt));
                heading->addRow(QString::fromLatin1(prompt), shown);
            }
            // Index 0 puts the heading above everything the window has already laid out.
            if (auto* layout = qobject_cast<QVBoxLayout*>(w.layout())) layout->insertLayout(0, heading);
        };
        return true;
    };
    return def;
}

LookupDefinition SelSemenSupplier()
{
    // Positions in def.joins again: the agent is 0, the availability code 1 and the sire's record
    // 2. Keep both lists in the same order.
    enum { Agent, Availability, SireRecord };
    LookupDefinition def;
    def.table = &ADCSS02A_decl;
    def.procedure = "SelSemenSupplier";
    def.caption = QStringLiteral("Select a Semen Supplier");
    def.listTip = QStringLiteral("Browsing Semen Supplier Information");
    def.format = "60L(2)|M~Iden No~C(0)@s14@32L(2)|M~Supplier~C(0)@s6@[45R(2)|M~Purchased~C(0)@n-10.1@"
                 "50R(2)|M~Cost~C(0)@n-13.2@]|M~Total Semen~[45R(2)|M~Average~C(0)@n-11.2@"
                 "45R(2)|M~Current~C(0)@n-11.2@]|M~Semen Price~15L(2)|M~Avail~@s3@";
    def.joins = {ListJoin{&GUSER03A_decl, GUSAG::AGTNUMBK, ADSSA::AGTNUMB},
                 ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADSSA::SEMAVAIL},
                 ListJoin{&ADATA01A_decl, ADAMD::ANIMNUMBK, ADSSA::ANIMNUMB}};
    // The first seven fields fill the seven columns. Identity, supplier and availability come from
    // the joined records, the four amounts from the supplier row itself.
    def.queue = {ListField(SireRecord, ADAMD::IDENNUMB), ListField(Agent, GUSAG::SEMAGENT),
                 ADSSA::TOTSEMPURCH, ADSSA::TOTSEMCOST, ADSSA::AVGSEMPRICE, ADSSA::CURSEMPRICE,
                 ListField(Availability, GDSCDA::SYSCODE), ADSSA::AGTNUMB, ADSSA::ANIMNUMB,
                 ListField(Agent, GUSAG::AGTNUMB), ListField(Availability, GDSCDA::SCNUMBER),
                 ListField(SireRecord, ADAMD::ANIMNUMB)};
    // All rows are of one sire, so his identity orders nothing: the order they were added in.
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), KeyId{-1}, LocatorKind::None}};
    // Only the rows of the context's sire are listed, so a sire without supplier rows gives an
    // empty list.
    def.conditions = [](const ui::LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{BrowseCondition(ADSSA::ANIMNUMB, Compare::Equal, c.sire)};
    };
    return def;
}

// There are no conditions, so the whole agent table is offered, in the order of the agent code.
// AGTNUMB is carried after the five visible fields and has no column.
LookupDefinition SelSemenSupplierAgent()
{
    LookupDefinition def;
    def.table = &GUSER03A_decl;
    def.procedure = "SelSemenSupplierAgent";
    def.caption = QStringLiteral("Select a Semen Supplier/Agent");
    def.listTip = QStringLiteral("Browsing Semen Supplier/Agents");
    def.format = "30L(2)|M~Agent~C(0)@s6@120L(2)|M~Company Name~C(0)S(100)@s45@120L(2)|M~Contact Person~C(0)S(100)@s45@"
                 "70L(2)|M~Tel Number~C(0)@s20@80L(2)|M~Cell Number~@s20@";
    def.queue = {GUSAG::SEMAGENT,  GUSAG::COMPNAME,   GUSAG::CONTACTPER,
                 GUSAG::TELNUMBER, GUSAG::CELLNUMBER, GUSAG::AGTNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), GUSAG::SEMAGENTK}};
    return def;
}

// Lists the whole table without conditions. Code and name each have an order of their own, giving
// the user two ways to sort; BUYNUMB is carried without a column.
LookupDefinition SelBuyer()
{
    LookupDefinition def;
    def.table = &GUSER04A_decl;
    def.procedure = "SelBuyer";
    def.caption = QStringLiteral("Browse the Buyer records");
    def.listTip = QStringLiteral("Browsing Buyer Records");
    def.format = "[30L(2)|M~Code~C(0)@s6@160L(2)|M~Name~C(0)@s40@]|M~Buyer~80L(2)|M~Tel Number~@s20@";
    def.queue = {GUBUY::BUYERCODE, GUBUY::BUYERNAME, GUBUY::TELNUMBER, GUBUY::BUYNUMB};
    def.orders = {BrowseOrder{QStringLiteral("&Code"), GUBUY::BUYERCODEK},
                  BrowseOrder{QStringLiteral("&Name"), GUBUY::BUYERNAMEK}};
    return def;
}

// Built like SelBuyer but on the seller table, with a name column of 30 characters instead of 40.
// The two are separate definitions, so a change to one does not reach the other.
LookupDefinition SelSeller()
{
    LookupDefinition def;
    def.table = &GUSER05A_decl;
    def.procedure = "SelSeller";
    def.caption = QStringLiteral("Browse the Seller records");
    def.listTip = QStringLiteral("Browsing Seller Records");
    def.format = "[30L(2)|M~Code~C(0)@s6@120L(2)|M~Name~C(0)@s30@]|M~Seller~80L(2)|M~Tel Number~@s20@";
    def.queue = {GUSEL::SELLERCODE, GUSEL::SELLERNAME, GUSEL::TELNUMBER, GUSEL::SELNUMB};
    def.orders = {BrowseOrder{QStringLiteral("&Code"), GUSEL::SELLERCODEK},
                  BrowseOrder{QStringLiteral("&Name"), GUSEL::SELLERNAMEK}};
    return def;
}

}  // namespace vlk::common
