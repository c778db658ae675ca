#include "udr/ui/designlists.h"

#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/listpane.h"

namespace vlk::udr {

using namespace vlk::dict;

std::shared_ptr<ui::BrowseMember> designList(std::string_view procedure, const TableDecl& table, const char* tip,
                                             std::string format, std::vector<ui::ListField> queue,
                                             ui::BrowseOrder order)
{
    auto def = std::make_shared<ui::BrowseMember>();
    def->table = &table;
    def->procedure = std::string(procedure);
    def->listTip = QString::fromUtf8(tip);
    def->format = std::move(format);
    def->queue = std::move(queue);
    def->orders = {std::move(order)};
    def->updates = false;
    def->headerSort = false;
    return def;
}

std::shared_ptr<ui::BrowseMember> offeredTables(std::string_view procedure, const char* tip, const char* heading)
{
    auto def = designList(procedure, WRKTAB05_decl, tip, "230L(2)|M~" + std::string(heading) + "~@s128@",
                          {WRK5::TABDESC, WRK5::TABNUMB},
                          ui::BrowseOrder{QStringLiteral("Tables"), WRK5::TABLEVELDESCK, ui::LocatorKind::None});
    def->conditions = [](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{{WRK5::TABSELECT, Compare::Equal, SqlValue{std::int64_t{1}}}};
    };
    return def;
}

std::shared_ptr<ui::BrowseMember> offeredFields(std::string_view procedure, const char* heading)
{
    return designList(procedure, WRKTAB06_decl, "The Fields of the Highlighted Table",
                      "230L(2)|M~" + std::string(heading) + "~@s80@", {WRK6::DESCRIPTION, WRK6::FLDNUMB, WRK6::TABNUMB},
                      ui::BrowseOrder{QStringLiteral("Fields"), WRK6::TABNUMBDESCRIPTIONK, ui::LocatorKind::Step});
}

void showFieldsOf(DataContext& ctx, ui::ListPane& tables, ui::ListPane& fields, const ui::BrowseCondition& status)
{
    const std::int64_t rowid = tables.browse().currentRowid();
    auto table = ctx.access<WRKTAB05>();
    const std::int64_t number = rowid != 0 && table->fetchRowid(rowid) == 0 ? table.rec().TABNUMB : -1;
    fields.model().setConditions({{WRK6::TABNUMB, Compare::Equal, SqlValue{number}}, status});
    fields.browse().setCurrentRow(0);
}

}  // namespace vlk::udr
