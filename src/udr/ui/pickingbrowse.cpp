// A design browse opened to pick one record: the standard report's form picks
// its layout and its selection so.
#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QPushButton>

#include "udr/ui/udrwindows.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"

namespace vlk::udr {

// The double click is wired into the definition before the base class takes it over. That lambda
// catches this while the object is still being built, which holds because it runs only on a later
// double click.
PickingBrowse::PickingBrowse(DataContext& ctx, ui::BrowseMember def, AccessControl* access,
                             const std::filesystem::path& settingsFile, QWidget* parent, QString selectTip)
    : ui::MaintenanceBrowse(ctx,
                            [this](ui::BrowseMember d) {
                                d.doubleClick = [this](ui::MaintenanceBrowse&) { pick(); };
                                return d;
                            }(std::move(def)),
                            access, settingsFile, Request::Select, parent)
{
    select_ = new QPushButton(QStringLiteral("&Select"), this);
    select_->setToolTip(selectTip);
    select_->setStatusTip(selectTip);
    select_->setDefault(true);
    buttonRow()->insertWidget(0, select_);
    procedure().on(select_, &QPushButton::clicked, [this] { pick(); });
    // Select is open only while the list has rows.
    const auto follow = [this] { select_->setEnabled(model().rowCount() > 0); };
    connect(&model(), &QAbstractItemModel::modelReset, this, follow);
    connect(&model(), &QAbstractItemModel::rowsInserted, this, follow);
    connect(&model(), &QAbstractItemModel::rowsRemoved, this, follow);
    // Called once by hand, as rows loaded before the connections were made have sent no signal
    // here.
    follow();
}

void PickingBrowse::pick()
{
    const std::int64_t rowid = browse().currentRowid();
    // With no row highlighted the window stays open.
    if (rowid == 0) return;
    // Set before accept(), because the caller reads the choice once the modal run has ended.
    chosen_ = rowid;
    accept();
}

}  // namespace vlk::udr
