#include "masterdata/ui/masterlistwindows.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

#include "masterdata/ui/masterdataprocedures.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/updateform.h"

namespace vlk::masterdata {

namespace {

QString memoText(const std::string& stored)
{
    return QString::fromStdString(std::string(clip(stored)));
}

// The kit's form with the memos on a tab of their own: they go into the
// record buffer just before the kit writes it, and are shown again from the
// buffer afterwards (empty for the next record of a batch, the stored text
// when another user's change was handed back).
class MemoForm : public ui::UpdateForm {
public:
    MemoForm(DataContext& ctx, const ui::FormDefinition& def, const std::vector<MemoBox>& memos, Request request,
             std::int64_t rowid, AccessControl* access, const std::filesystem::path& settingsFile, QWidget* parent)
        : ui::UpdateForm(ctx, def, request, rowid, access, settingsFile, parent),
          buffer_(ctx.manager(*def.member.table)),
          memos_(memos)
    {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        for (const MemoBox& memo : memos_) {
            auto* edit = new QPlainTextEdit(page);
            edit->setToolTip(memo.tip);
            edit->setReadOnly(request == Request::View);
            edit->setTabChangesFocus(true);
            form->addRow(new QLabel(memo.prompt, page), edit);
            edits_.push_back(edit);
        }
        tabs()->addTab(page, QStringLiteral("Address && Remarks"));
        load();
    }

    QPlainTextEdit* memoEditor(std::size_t i) const { return edits_.at(i); }

    void accept() override
    {
        if (request() != Request::View) store();
        ui::UpdateForm::accept();
        load();
    }

private:
    void load()
    {
        for (std::size_t i = 0; i < memos_.size(); ++i)
            edits_[i]->setPlainText(memoText(memos_[i].text(buffer_.record())));
    }
    void store()
    {
        for (std::size_t i = 0; i < memos_.size(); ++i)
            memos_[i].text(buffer_.record()) = edits_[i]->toPlainText().left(memos_[i].characters).toStdString();
    }

    TableManager& buffer_;
    std::vector<MemoBox> memos_;
    std::vector<QPlainTextEdit*> edits_;
};

// The highlighted row's memos below the list, read as stored now.
void showMemos(ui::MaintenanceBrowse& browse, const std::vector<MemoBox>& memos)
{
    auto* layout = qobject_cast<QVBoxLayout*>(browse.layout());
    if (!layout) return;
    const TableDecl& decl = *browse.member().table;
    auto record = std::make_shared<RecordPtr>(makeRecord(decl));
    std::vector<QPlainTextEdit*> boxes;
    auto* form = new QFormLayout;
    for (const MemoBox& memo : memos) {
        auto* box = new QPlainTextEdit(&browse);
        box->setReadOnly(true);
        box->setToolTip(memo.tip);
        box->setFocusPolicy(Qt::NoFocus);
        box->setMaximumHeight(browse.browse().dluY(40));
        form->addRow(new QLabel(memo.prompt, &browse), box);
        boxes.push_back(box);
    }
    layout->insertLayout(1, form);
    ui::BrowseView* view = &browse.browse();
    DataContext* ctx = &browse.context();
    auto show = [view, ctx, &decl, record, boxes, memos](int) {
        const std::int64_t rowid = view->currentRowid();
        const bool read = rowid != 0 && ctx->manager(decl).readStored(rowid, record->get()) == 0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setPlainText(read ? memoText(memos[i].text(record->get())) : QString());
    };
    QObject::connect(view, &ui::BrowseView::currentRowChanged, &browse, show);
    show(0);
}

}  // namespace

std::filesystem::path settingsOf(QWidget* parent)
{
    const auto* window = parent ? ui::ProcedureWindow::of(*parent) : nullptr;
    return window ? window->settingsFile() : std::filesystem::path{};
}

ui::FormField historyField(FieldId id, const char* label, const char* tip)
{
    ui::FormField f{id, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.history = true;
    return f;
}

void keepMemos(ui::BrowseMember& def, std::vector<MemoBox> memos, AccessControl* access)
{
    auto dressed = std::move(def.dress);
    def.dress = [memos, dressed](ui::MaintenanceBrowse& browse) {
        showMemos(browse, memos);
        if (dressed) dressed(browse);
    };
    def.runForm = [form = def.form, memos, access](DataContext& ctx, Request request, std::int64_t rowid,
                                                   std::int64_t* written, QWidget* parent) {
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::None;
        Response response = Response::Cancelled;
        if (request == Request::Delete) {
            response = deleteRecord(ctx, form.member, WindowRights(access, form.member.rights), rowid);
        } else {
            MemoForm dialog(ctx, form, memos, request, rowid, access, settingsOf(parent), parent);
            dialog.runModal();
            dialog.procedure().passHaltOn();
            response = dialog.response();
            if (written) *written = dialog.writtenRowid();
        }
        ctx.GLOBALRESPONSE = response;
        return response;
    };
}

void registerMasterListProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwUserCodes"),
                       [](AccessControl* access, const std::filesystem::path&) { return userCodeList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwSemenSupplierAgent"), [](AccessControl* access,
                                                                              const std::filesystem::path&) {
        return semenSupplierList(access);
    });
    ui::registerBrowse(registry, QStringLiteral("BrwSellerInformation"),
                       [](AccessControl* access, const std::filesystem::path&) { return sellerList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwBuyerInformation"),
                       [](AccessControl* access, const std::filesystem::path&) { return buyerList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwFeedingMaterialSuppliers"),
                       [](AccessControl* access, const std::filesystem::path&) {
                           return feedingPartnerList(FeedingPartner::Supplier, access);
                       });
    ui::registerBrowse(registry, QStringLiteral("BrwFeedingMaterialBuyers"),
                       [](AccessControl* access, const std::filesystem::path&) {
                           return feedingPartnerList(FeedingPartner::Buyer, access);
                       });
}

}  // namespace vlk::masterdata
