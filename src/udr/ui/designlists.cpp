/*
 * Builds the read-only list definitions the design windows share and the small services around
 * them. designList fills in what such a list has in common; offeredTables and offeredFields call
 * it with their own table, format and order. showFieldsOf ties the two lists together by turning
 * the highlighted table row into a condition on the field list. TypedValues gathers the ids of
 * controls the user has changed, and TypedOver reads them while a record is saved, leaving a note
 * with the error manager until it is destroyed.
 */
#include "udr/ui/designlists.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "udr/tableflags.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"

namespace vlk::udr {

using namespace vlk::dict;

std::shared_ptr<ui::BrowseMember> designList(std::string_view procedure, const TableDecl& table, const char* tip,
                                             std::string format, std::vector<ui::ListField> queue,
                                             ui::BrowseOrder order)
{
    auto def = std::make_shared<ui::BrowseMember>();
    // The address of `table` is kept, not a copy, so the declaration passed in must outlive the
    // definition.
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
                          ui::BrowseOrder{QString(), WRK5::TABLEVELDESCK, ui::LocatorKind::None});
    def->conditions = [](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{{WRK5::TABSELECT, Compare::Equal, SqlValue{std::int64_t{1}}}};
    };
    return def;
}

std::shared_ptr<ui::BrowseMember> offeredFields(std::string_view procedure, const char* heading)
{
    // A table has many fields: typing a description's first characters finds its field.
    ui::BrowseOrder order{QString(), WRK6::TABNUMBDESCRIPTIONK, ui::LocatorKind::Step};
    order.typeAhead = true;
    return designList(procedure, WRKTAB06_decl, "The Fields of the Highlighted Table",
                      "230L(2)|M~" + std::string(heading) + "~@s80@", {WRK6::DESCRIPTION, WRK6::FLDNUMB, WRK6::TABNUMB},
                      std::move(order));
}

void sizeDesignWindow(QWidget& window, int characters)
{
    // The window grows and never shrinks here. At an average of 7 pixels a character, 170
    // characters ask for 1190; a screen 1024 wide cuts that to 1024, and a window already wider
    // keeps its width.
    const QRect room = window.screen()->availableGeometry();
    const int wide = window.fontMetrics().averageCharWidth() * characters;
    window.resize(std::max(window.width(), std::min(wide, room.width())), std::max(window.height(), room.height()));
}

int mostOfferedTables(bool printing)
{
    std::size_t most = 0;
    for (int category = 1; category <= 29; ++category)
        most = std::max(most, (printing ? printableTables(category) : selectableTables(category)).size());
    return static_cast<int>(most);
}

void showFieldsOf(DataContext& ctx, ui::ListPane& tables, ui::ListPane& fields, const ui::BrowseCondition& status)
{
    const std::int64_t rowid = tables.browse().currentRowid();
    auto table = ctx.access<WRKTAB05>();
    // With no row highlighted, or a row that cannot be fetched, the list is asked for table number
    // -1 instead of keeping the previous table's fields.
    const std::int64_t number = rowid != 0 && table->fetchRowid(rowid) == 0 ? table.rec().TABNUMB : -1;
    fields.model().setConditions({{WRK6::TABNUMB, Compare::Equal, SqlValue{number}}, status});
    fields.browse().setCurrentRow(0);
}

void TypedValues::follow(ui::FilterWindow& window, const std::vector<int>& ids)
{
    for (const int id : ids) {
        QWidget* control = window.control(id);
        if (!control) continue;
        // The connections keep `this` and last as long as the window, so this object must not be
        // moved or destroyed while the window can still signal. textEdited and clicked are used
        // because Qt does not emit them when a program sets a text or a checked state.
        const auto touch = [this, id] { touched_.insert(id); };
        if (auto* entry = qobject_cast<QLineEdit*>(control))
            QObject::connect(entry, &QLineEdit::textEdited, &window, touch);
        else if (auto* box = qobject_cast<QAbstractButton*>(control))
            QObject::connect(box, &QAbstractButton::clicked, &window, touch);
        else
            for (QAbstractButton* choice : control->findChildren<QAbstractButton*>())
                QObject::connect(choice, &QAbstractButton::clicked, &window, touch);
    }
}

TypedOver::TypedOver(ErrorManager& errors, const std::vector<ShownValue>& shown, const std::vector<ShownValue>& now,
                     const TypedValues& typed)
    : errors_(errors)
{
    // A long value (a layout's columns) is named by its first characters.
    constexpr qsizetype shownChars = 200;
    QStringList lines;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // The two lists are matched by position, so both must be built in the same order. A value
        // typed over and then typed back equals the one shown and is not named.
        if (!typed.touched(now[i].control) || (i < shown.size() && shown[i].value == now[i].value)) continue;
        QString value = now[i].value.isEmpty() ? QStringLiteral("(blank)") : now[i].value;
        if (value.size() > shownChars) value = value.left(shownChars) + QStringLiteral("...");
        lines << now[i].prompt + QStringLiteral(": ") + value;
    }
    errors_.setChangedNote(lines.isEmpty() ? std::string()
                                           : (QStringLiteral("What you had typed:\r") + lines.join(QLatin1Char('\r'))).toStdString());
}

TypedOver::~TypedOver()
{
    // Clears the note so that a later, unrelated error does not carry this save's values.
    errors_.setChangedNote({});
}

}  // namespace vlk::udr
