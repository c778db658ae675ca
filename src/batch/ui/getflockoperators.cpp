// GetFlockOperators: the modal pick of a weighing's mass and condition-score
// operators, each entry looked up among the flock operators (the lookup on
// F4 or for an identity not on file) and held to its responsibility.
#include <QLineEdit>

#include <array>
#include <string>

#include "batch/growth/getflockoperators.h"
#include "batch/ui/growthwindows.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "dictionary/generated/GUSER06A.h"
#include "runtime/datacontext.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"

namespace vlk::batch {

using common::FlockOperator;

namespace {

constexpr std::array<const char*, 2> kTips = {"Mass Flock operator identification code",
                                              "BCS Flock operator identification code"};

class FlockOperatorsDialog : public ui::FilterWindow {
public:
    FlockOperatorsDialog(DataContext& ctx, UserPort& port, bool viewOnly, QWidget* parent)
        : ui::FilterWindow(definition(this), parent), ctx_(ctx), port_(port), viewOnly_(viewOnly)
    {
        for (std::size_t k = 0; k < 2; ++k) setShaded(nameId(k), true);
        open();
    }

    const FlockOperatorsPick& pick() const { return pick_; }

private:
    static int identityId(std::size_t k) { return static_cast<int>(k) + 1; }
    static int nameId(std::size_t k) { return static_cast<int>(k) + 11; }
    static OperatorRole role(std::size_t k) { return static_cast<OperatorRole>(k); }

    static ui::FilterDefinition definition(FlockOperatorsDialog* self)
    {
        using ui::FilterCell;
        ui::FilterDefinition def;
        def.procedure = std::string(FlockOperatorsProcedure);
        def.caption = QStringLiteral("Get the Mass & Condition Score Flock Operator Identities");
        def.objectName = QStringLiteral("GetFlockOperators");
        ui::FilterBox box;
        for (std::size_t k = 0; k < 2; ++k) {
            FilterCell identity = FilterCell::entry(identityId(k), 6)
                                      .named(QStringLiteral("identity%1").arg(k + 1))
                                      .tipped(QString::fromLatin1(kTips[k]))
                                      .inCapitals()
                                      .onLeave([self, k](ui::FilterWindow&) { self->acceptIdentity(k); })
                                      .onLookup([self, k](ui::FilterWindow&) { self->lookUp(k); });
            if (k == 1) identity = identity.onEnter([self](ui::FilterWindow&) { self->offerMassOperator(); });
            FilterCell name = FilterCell::display(nameId(k))
                                  .named(QStringLiteral("name%1").arg(k + 1))
                                  .tipped(QStringLiteral("Flock operator name"));
            name.maxLength = 30;
            box.lines.push_back({FilterCell::label(QString::fromLatin1(OperatorPrompts[k].data(), static_cast<int>(OperatorPrompts[k].size()))), identity, name});
        }
        def.boxes.push_back(std::move(box));
        def.runButton = ui::FilterButton{QStringLiteral("&Ok"), {}, QStringLiteral("okButton")};
        def.cancelButton = ui::FilterButton{QStringLiteral("Cancel"), {}, QStringLiteral("cancelButton")};
        def.runButton.autoDefault = def.cancelButton.autoDefault = true;
        def.cancelTakesFocus = true;
        def.enterChecks = true;
        def.firstFocus = identityId(0);
        def.run = [self](ui::FilterWindow&) {
            // A window opened to view picks nothing, so has nothing to refuse.
            for (std::size_t k = 0; k < 2 && !self->viewOnly_; ++k)
                if (const auto unchosen = unchosenOperatorRefusal(role(k), self->chosen_[k],
                                                                  self->text(identityId(k)).toStdString())) {
                    self->port_.message(*unchosen, "Warning", Icon::Exclamation, Button::Ok);
                    self->focus(identityId(k));
                    return false;
                }
            self->pick_ = pickOf(self->chosen_[0], self->chosen_[1]);
            return true;
        };
        return def;
    }

    // The lookup of a window opened to view picks nothing.
    bool choose()
    {
        return !viewOnly_ && common::runLookup(ctx_, common::SelFlockOperator(), this);
    }

    void take(std::size_t k, const FlockOperator& op)
    {
        chosen_[k] = op;
        setText(identityId(k), QString::fromStdString(op.identity));
        setText(nameId(k), QString::fromStdString(op.name));
    }

    void clear(std::size_t k, bool identityToo)
    {
        chosen_[k] = {};
        if (identityToo) setText(identityId(k), {});
        setText(nameId(k), {});
    }

    void lookUp(std::size_t k)
    {
        if (!choose()) return;
        if (const auto op = common::flockOperatorByNumber(ctx_, ctx_.access<dict::GUSER06A>().rec().HOPRNUMB))
            take(k, *op);
    }

    void acceptIdentity(std::size_t k)
    {
        const std::string typed = text(identityId(k)).trimmed().toStdString();
        if (typed.empty()) {
            clear(k, false);
            return;
        }
        auto op = common::flockOperatorByIdentity(ctx_, typed);
        if (!op && choose()) op = common::flockOperatorByNumber(ctx_, ctx_.access<dict::GUSER06A>().rec().HOPRNUMB);
        if (!op) {
            clear(k, false);
            focus(identityId(k));
            return;
        }
        take(k, *op);
        if (const auto refusal = roleRefusal(ctx_, role(k), op->number, static_cast<std::uint16_t>(k + 1))) {
            port_.message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
            clear(k, true);
            focus(identityId(k));
        }
    }

    void offerMassOperator()
    {
        if (!text(identityId(1)).trimmed().isEmpty()) return;
        if (const auto op = conditionScoreFromMass(ctx_, chosen_[0])) take(1, *op);
    }

    DataContext& ctx_;
    UserPort& port_;
    bool viewOnly_;
    std::array<FlockOperator, 2> chosen_{};
    FlockOperatorsPick pick_{};
};

}  // namespace

std::uint8_t GetFlockOperators(DataContext& ctx, UserPort& port, std::uint16_t& massOperator,
                               std::uint16_t& conditionScoreOperator, std::string& massIdentity,
                               std::string& conditionScoreIdentity, QWidget* parent, bool viewOnly)
{
    massOperator = conditionScoreOperator = 0;
    massIdentity.clear();
    conditionScoreIdentity.clear();
    FlockOperatorsDialog dialog(ctx, port, viewOnly, parent);
    const int rc = dialog.runModal();
    dialog.procedure().passHaltOn();
    if (rc != QDialog::Accepted || dialog.pick().result == 0) return 0;
    massOperator = dialog.pick().mass;
    conditionScoreOperator = dialog.pick().conditionScore;
    massIdentity = dialog.pick().massIdentity;
    conditionScoreIdentity = dialog.pick().conditionScoreIdentity;
    return 1;
}

}  // namespace vlk::batch
