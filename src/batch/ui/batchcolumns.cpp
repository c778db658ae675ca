/*
 * Builds the list definition the animal batches share, including the typing in of an animal by
 * identity and flock. batchAnimalList sets up the table, columns, icons and refusal memo, then
 * typedAnimalRows adds the two fields and the insert. The identity check remembers what it
 * accepted and the flock it found, and the flock field reads that to decide whether it opens. The
 * completed row then goes to the caller's add rule. The callbacks share ownership of the rules and
 * of the remembered identity, so both outlive the call that made them.
 */
#include "batch/ui/batchcolumns.h"

#include <QColor>
#include <QIcon>

#include <memory>

#include "batch/frame/batchrows.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/qtstring.h"

namespace vlk::batch {

std::vector<ui::ListIcon> batchRowIcons(bool anyLactation)
{
    namespace WRK2 = dict::WRK2;
    const QIcon tick = ui::listMark(ui::ListMark::Tick);
    const QIcon refused = ui::listMark(ui::ListMark::Red);
    // The udder halves: active, dead and mastitis.
    const std::vector<std::pair<QString, QIcon>> halves = {
        {QStringLiteral("A"), ui::letterMark(QLatin1Char('A'), QColor(0, 160, 0))},
        {QStringLiteral("D"), ui::letterMark(QLatin1Char('D'), QColor(64, 64, 64))},
        {QStringLiteral("M"), ui::letterMark(QLatin1Char('M'), QColor(Qt::red))}};
    // Status 1 is ticked in either case. Status 3 is ticked only with anyLactation, and 0 never
    // gets an icon.
    std::vector<std::pair<std::int64_t, QIcon>> lactating{{1, tick}};
    if (anyLactation)
        for (std::int64_t n = 2; n <= 255; ++n) lactating.emplace_back(n, tick);
    // The posting marks follow the values a pass leaves in POSTED: 1 for a posted row, 2 for a
    // refused one. The udder halves are matched by letter, so their list of numbers stays empty.
    return {ui::ListIcon{WRK2::SELECTED, {{1, tick}}},
            ui::ListIcon{WRK2::POSTED, {{1, tick}, {2, refused}}},
            ui::ListIcon{WRK2::PREGSTATUS, {{1, tick}}},
            ui::ListIcon{WRK2::LACTSTATUS, lactating},
            ui::ListIcon{WRK2::RFQSTATUS, {}, 0, halves},
            ui::ListIcon{WRK2::LFQSTATUS, {}, 0, halves}};
}

namespace {

// Used both to store and to compare an identity, so " ab12 " and "AB12" count as the same one.
QString upper(const QString& text) { return text.trimmed().toUpper(); }

}  // namespace

void typedAnimalRows(ui::BrowseMember& def, TypedAnimalRules rules)
{
    namespace WRK2 = dict::WRK2;
    def.updates = true;
    def.inserts = true;
    def.edits = false;
    def.deletes = false;
    def.editInPlace = true;
    def.insertTip = rules.insertTip;
    // The rules are moved from here on and must be read through kept; insertTip was copied just
    // before.
    auto kept = std::make_shared<TypedAnimalRules>(std::move(rules));
    if (!kept->identity)
        kept->identity = [](DataContext& ctx, const std::string& identity) {
            const TypedBatchIdentity found = acceptBatchIdentity(ctx, identity);
            return std::pair{found.refusal, found.flock};
        };

    // The identity last accepted and the flock it found (0: two flocks hold it).
    struct Found {
        QString identity;
        std::uint16_t flock = 0;
    };
    // One copy serves both fields: the identity check writes it and the flock's openWhile reads
    // it.
    auto found = std::make_shared<Found>();

    ui::FormField identity{WRK2::IDENNUMB, QStringLiteral("Number"), QStringLiteral("Animal's identity number")};
    identity.check = [kept, found](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        // The identity taken already, checked again as the row completes,
        // keeps the flock the user typed for it.
        const bool again = !upper(text).isEmpty() && upper(text) == found->identity;
        *found = Found{};
        // A blank identity gives back empty text, not nullopt, because nullopt is the answer for
        // an accepted one.
        if (upper(text).isEmpty()) return std::string();
        // The remembered identity has just been emptied, so after a refusal nothing is kept and
        // the next identity typed counts as new.
        const auto [refusal, flock] = kept->identity(form.context(), upper(text).toStdString());
        if (refusal) return refusal;
        *found = Found{upper(text), flock};
        form.setText(WRK2::IDENNUMB, upper(text));
        // One animal of that identity: its flock is known and nothing is left to type.
        if (flock != 0) {
            form.setText(WRK2::FLKNUMB, QString::number(flock));
        } else if (!again) {
            // Clears a flock left over from an earlier identity. If "AB12" is in two flocks, its
            // first check puts 0 here and moves to the flock; once the user has typed 7, the check
            // on completing the row finds the same identity and leaves the 7 alone.
            form.setText(WRK2::FLKNUMB, QStringLiteral("0"));
            form.moveTo(WRK2::FLKNUMB);
        }
        return std::nullopt;
    };
    ui::FormField flock{WRK2::FLKNUMB, kept->flockHeader, QStringLiteral("The animal's flock number")};
    flock.picture = "@n_5";
    // The flock of an identity that one flock alone holds is passed and takes no typing.
    flock.openWhile = [found](ui::FormAccess& form) {
        // The flock found holds only for the identity it was found for; once the identity text
        // differs, the cell opens again.
        return found->flock == 0 || upper(form.text(WRK2::IDENNUMB)) != found->identity;
    };
    flock.check = [kept](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        const QString iden = upper(form.text(WRK2::IDENNUMB));
        if (iden.isEmpty()) {
            form.moveTo(WRK2::IDENNUMB);
            return std::string();
        }
        // toInt gives 0 for text that is no number, so a blank, "0" and "abc" all end at the next
        // line.
        const int typed = text.trimmed().toInt();
        if (typed == 0) return std::string();
        // A number past any flock's is the field's own to refuse.
        if (!kept->typedFlock || typed > 65535) return std::nullopt;
        // The limit above matters to this cast: 70000 would otherwise be looked up as flock 4464.
        return kept->typedFlock(form.context(), static_cast<std::uint16_t>(typed), iden.toStdString());
    };
    def.form.fields = {identity, flock};
    // The add rule makes the row itself, so nothing is written from the typed record here. A
    // refusal is shown and returned as Cancelled, and 0 reports the row added.
    def.form.member.insert = [kept](DataContext& ctx, void* record) {
        const auto& typed = *static_cast<const WRK2::Record*>(record);
        const std::string iden = upper(ui::fromUtf8(clip(typed.IDENNUMB))).toStdString();
        if (const auto refusal = kept->add(ctx, typed.FLKNUMB, iden)) {
            ctx.errors().port().message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
            return static_cast<int>(ErrorCode::Cancelled);
        }
        return 0;
    };
}

std::shared_ptr<ui::BrowseMember> batchAnimalList(BatchAnimalList spec)
{
    namespace WRK2 = dict::WRK2;
    auto def = std::make_shared<ui::BrowseMember>();
    def->table = &dict::WRKTAB02::decl();
    def->procedure = std::string(spec.procedure);
    def->listTip = spec.tip;
    // The columns pointer is null by default and is followed here, so a caller must set it. Format
    // and queue are made from the same columns to keep them in step.
    def->format = batchListFormat(*spec.columns);
    def->queue = batchListQueue(*spec.columns);
    def->orders = std::move(spec.orders);
    def->icons = std::move(spec.icons);
    def->memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                                QStringLiteral("Why the Animal was not posted")}};
    // The form has a table and procedure of its own beside the list's; typedAnimalRows fills in
    // only its fields and its insert.
    def->form.member.table = &dict::WRKTAB02::decl();
    def->form.member.procedure = std::string(spec.procedure);
    typedAnimalRows(*def, std::move(spec.typed));
    return def;
}

}  // namespace vlk::batch
