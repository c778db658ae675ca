// The update form's lists: the lists of other tables on its tabs, the rows
// its state holds until OK, the rows of its own, and its memos.
#include "ui/updateform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/formparts.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/memobox.h"
#include "ui/rowlist.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

QTableView* UpdateForm::rowList() const
{
    return rows_ ? rows_->table() : nullptr;
}

void UpdateForm::rangeLists()
{
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        ListControl& l = lists_[i];
        const FormList& def = def_.lists[i];
        std::vector<BrowseCondition> range = def.range ? def.range(*this) : std::vector<BrowseCondition>{};
        const bool same = l.ranged && range.size() == l.range.size() &&
                          std::equal(range.begin(), range.end(), l.range.begin(),
                                     [](const BrowseCondition& a, const BrowseCondition& b) {
                                         return a.field == b.field && a.element == b.element && a.op == b.op &&
                                                a.value == b.value;
                                     });
        if (same) {
            l.pane->browse().refresh();
        } else {
            l.range = range;
            l.ranged = true;
            l.pane->model().setConditions(std::move(range));
            l.pane->browse().setCurrentRow(l.pane->model().toFirst());
        }
        l.pane->updateButtons();
    }
}

void UpdateForm::showTabs()
{
    if (!def_.tabShown) return;
    for (int i = 0; i < tabs_->count(); ++i) tabs_->setTabVisible(i, def_.tabShown(*this, tabNameOf(*tabs_, i)));
}

void UpdateForm::buildHeldLists()
{
    for (const HeldList& l : def_.heldLists) {
        QFormLayout& form = pageFor(l.tab);
        QWidget* page = form.parentWidget();
        auto* list = new HeldRowList(l.format, page);
        list->setToolTip(l.tip);
        list->showRows(l.rowsShown);
        form.addRow(list);
        HeldListControl c{&l, list, nullptr, nullptr, nullptr, nullptr, page};
        if (request_ != Request::View) {
            auto* row = new QHBoxLayout;
            row->addStretch();
            const auto button = [&](const char* text, const QString& tip, const std::string& entry, Request request) {
                auto* b = new QPushButton(QString::fromUtf8(text), page);
                b->setToolTip(tip);
                b->setAutoDefault(false);
                b->setVisible(entry.empty() || fieldRights_.allowed(entry));
                row->addWidget(b);
                const std::size_t index = heldLists_.size();
                procedure().on(b, &QPushButton::clicked, [this, index, request] { runHeldList(index, request); });
                return b;
            };
            c.insert = button("&Insert", l.insertTip, l.insertEntry, Request::Insert);
            c.edit = button("&Edit", l.editTip, l.editEntry, Request::Change);
            c.remove = button("&Delete", l.deleteTip, l.deleteEntry, Request::Delete);
            form.addRow(row);
            const std::size_t index = heldLists_.size();
            procedure().on(list, &HeldRowList::rowActivated, [this, index](int) {
                if (listKeysAllowed(heldLists_[index].def->levelTest, access_ ? access_->currentLevel() : AccessControl::kSupervisorLevel)) runHeldList(index, Request::Change);
            });
        }
        if (l.remarks) {
            c.remarks = new QPlainTextEdit(page);
            c.remarks->setReadOnly(true);
            c.remarks->setFocusPolicy(Qt::NoFocus);
            c.remarks->setToolTip(l.remarksTip);
            c.remarks->setMaximumHeight(list->fontMetrics().height() * 4);
            form.addRow(new QLabel(l.remarksLabel, page), c.remarks);
        }
        const std::size_t index = heldLists_.size();
        procedure().on(list, &HeldRowList::currentRowChanged, [this, index](int) { showHeldListRemarks(heldLists_[index]); });
        heldLists_.push_back(c);
    }
}

void UpdateForm::showHeldListRemarks(HeldListControl& c)
{
    if (!c.remarks) return;
    const int row = c.list->currentRow();
    c.remarks->setPlainText(row >= 0 ? c.def->remarks(*this, row) : QString());
}

void UpdateForm::loadHeldLists()
{
    for (HeldListControl& c : heldLists_) {
        c.list->setRows(c.def->rows ? c.def->rows(*this) : std::vector<ListRow>{});
        const bool any = c.list->rowCount() > 0;
        if (c.edit) c.edit->setEnabled(any);
        if (c.remove) c.remove->setEnabled(any);
        showHeldListRemarks(c);
        if (!c.def->title) continue;
        const int at = tabs_->indexOf(c.page);
        const std::optional<QString> title = c.def->title(*this);
        if (at < 0) continue;
        if (title) tabs_->setTabText(at, *title);
        tabs_->setTabVisible(at, title.has_value());
    }
}

HeldRowList* UpdateForm::heldList(std::size_t index) const
{
    return index < heldLists_.size() ? heldLists_[index].list : nullptr;
}

QPushButton* UpdateForm::heldListButton(std::size_t index, Request request) const
{
    if (index >= heldLists_.size()) return nullptr;
    const HeldListControl& c = heldLists_[index];
    return request == Request::Insert ? c.insert : request == Request::Change ? c.edit : c.remove;
}

QPlainTextEdit* UpdateForm::heldListRemarks(std::size_t index) const
{
    return index < heldLists_.size() ? heldLists_[index].remarks : nullptr;
}

bool UpdateForm::runHeldList(std::size_t index, Request request)
{
    QPushButton* button = heldListButton(index, request);
    if (!button || button->isHidden() || !button->isEnabled()) return false;
    HeldListControl& c = heldLists_[index];
    const int row = request == Request::Insert ? -1 : c.list->currentRow();
    if (request != Request::Insert && row < 0) return false;
    // What the fields hold is the form's before the list's form sees it.
    store();
    c.def->run(*this, request, row);
    load();
    if (request == Request::Insert) c.list->setCurrentRow(c.list->rowCount() - 1);
    c.list->table()->setFocus();
    return true;
}

void UpdateForm::buildMemos()
{
    for (const MemoField& m : def_.memos) {
        QFormLayout& form = pageFor(m.tab.isEmpty() ? def_.memoTab : m.tab);
        auto* edit = new QPlainTextEdit(form.parentWidget());
        edit->setToolTip(m.tip);
        edit->setTabChangesFocus(true);
        edit->setReadOnly(request_ == Request::View);
        if (request_ == Request::View) edit->setFocusPolicy(Qt::NoFocus);
        if (lockedView()) {
            QPalette locked = edit->palette();
            locked.setColor(QPalette::Base, shownOnlyColour());
            edit->setPalette(locked);
        }
        edit->installEventFilter(this);
        form.addRow(new QLabel(m.label, form.parentWidget()), edit);
        memos_.push_back({&m, edit});
    }
}

void UpdateForm::buildLists(AccessControl* access)
{
    for (std::size_t i = 0; i < def_.lists.size(); ++i) {
        const FormList& list = def_.lists[i];
        QFormLayout& form = pageFor(list.tab);
        QWidget& page = *form.parentWidget();
        auto* pane = new ListPane(ctx_, *list.member, access, request_ == Request::View ? Request::View : Request::None,
                                  procedure(), *this);
        // The pane goes before its list: it watches the list's events until then.
        pane->setParent(&page);
        // The form's values go to its buffers before the list's form runs.
        pane->mayRun = [this, i](Request request) {
            store();
            const FormList& l = def_.lists[i];
            return !l.mayRun || l.mayRun(*this, request, lists_[i].pane->browse().currentRowid());
        };
        // What the member's form did may change what the form shows and the list's range.
        pane->ran = [this](Response) { load(); };
        if (!list.heading.isEmpty()) form.addRow(new QLabel(list.heading, &page));
        form.addRow(&pane->browse());
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (QPushButton* b : {pane->insertButton(), pane->editButton(), pane->deleteButton()}) {
            b->setParent(&page);
            buttons->addWidget(b);
        }
        form.addRow(buttons);
        if (!list.member->memos.empty()) {
            // The list takes the room the page has to spare.
            auto* memos = new MemoBoxes(ctx_, *list.member->table, list.member->memos, pane->browse(), &page);
            memos->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            form.addRow(memos);
        }
        lists_.push_back({pane, {}, false});
    }
    if (def_.rows) {
        QFormLayout& form = pageFor(def_.rows->tab);
        rows_ = new RowListView(*this, *def_.rows, form.parentWidget());
        form.addRow(rows_);
    }
}

void UpdateForm::showListTabs()
{
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const FormList& list = def_.lists[i];
        if (!list.shown) continue;
        // A page that needs more room than it has stands in a scroll area of its tab.
        const QWidget* page = pageFor(list.tab).parentWidget();
        for (int tab = 0; tab < tabs_->count(); ++tab)
            if (tabs_->widget(tab) == page || tabs_->widget(tab)->isAncestorOf(page))
                tabs_->setTabVisible(tab, list.shown(*this));
    }
}

QPlainTextEdit* UpdateForm::memoEditor(MemoId memo) const
{
    for (const MemoControl& m : memos_)
        if (m.def->memo.index == memo.index) return m.edit;
    return nullptr;
}

void UpdateForm::loadMemos()
{
    for (MemoControl& m : memos_)
        m.edit->setPlainText(QString::fromStdString(memoOf(*def_.member.table, table_.record(), m.def->memo)));
}

void UpdateForm::storeMemos()
{
    const TableDecl& decl = *def_.member.table;
    for (MemoControl& m : memos_) {
        if (m.edit->isReadOnly()) continue;
        // The table write cuts the text to the memo's size.
        memoOf(decl, table_.record(), m.def->memo) = m.edit->toPlainText().toStdString();
    }
}

void UpdateForm::restoreHistory(MemoControl& control)
{
    void* last = lastWritten();
    if (!last || !control.def->history || control.edit->isReadOnly()) return;
    control.edit->setPlainText(QString::fromStdString(memoOf(*def_.member.table, last, control.def->memo)));
    control.edit->selectAll();
}

}  // namespace vlk::ui
