#include "main/ui/datasetwindows.h"

#include "dictionary/globals.h"
#include "main/ui/accessdialogs.h"
#include "runtime/accesscontrol.h"
#include "ui/procedurewindow.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace vlk::main {

using namespace vlk::session;

namespace {

QPushButton* button(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QString captionFor(Request request)
{
    if (request == Request::Insert) return QStringLiteral("Add a new Data Set Record");
    if (request == Request::Change) return QStringLiteral("Edit the Data Set Record");
    return QStringLiteral("View Record");
}

}  // namespace

EditDataSets::EditDataSets(DataContext& ctx, AccessControl& access, Request request, const DataSetRecord& record,
                           const std::filesystem::path& settingsFile, QWidget* parent)
    : ui::ProcedureDialog("EditDataSets", settingsFile, parent),
      ctx_(ctx),
      access_(access),
      request_(request),
      record_(record),
      name_(new QLineEdit(QString::fromStdString(record.name), this)),
      folder_(new QLineEdit(QString::fromStdString(record.folder), this)),
      ok_(button(QStringLiteral("OK"), QStringLiteral("Accept the Entered Data Set Information"), this))
{
    setWindowTitle(captionFor(request));
    name_->setMaxLength(25);
    name_->setToolTip(QStringLiteral("Data set name"));
    folder_->setMaxLength(64);
    folder_->setToolTip(QStringLiteral("Data set folder"));
    if (request != Request::Insert) {
        // The folder of an existing data set is where its tables are: only the name changes.
        folder_->setReadOnly(true);
        folder_->setFocusPolicy(Qt::NoFocus);
        QPalette palette = folder_->palette();
        palette.setColor(QPalette::Base, QColor(0x00, 0xFF, 0xFF));
        folder_->setPalette(palette);
    }
    if (request == Request::View) name_->setReadOnly(true);

    auto* general = new QWidget;
    auto* form = new QFormLayout(general);
    form->addRow(QStringLiteral("Data Set Name .:"), name_);
    form->addRow(QStringLiteral("Data Set Folder .:"), folder_);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(general, QStringLiteral("General"));

    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("Ignore the Entered Information and return to the Browse"), this);
    ok_->setDefault(true);
    procedure().on(ok_, &QPushButton::clicked, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, &EditDataSets::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    procedure().highlightFocus();
    name_->setFocus();
}

void EditDataSets::accept()
{
    const std::string name = name_->text().toStdString();
    if (request_ == Request::Insert) {
        const std::string folder = folder_->text().toStdString();
        const std::uint16_t number = addDataSet(ctx_, access_, name, folder);
        if (number == 0) return;   // the table has said why; the form stays open
        record_ = {number, name, folder};
    } else if (request_ == Request::Change) {
        if (!renameDataSet(ctx_, access_, record_, name)) {
            // What another station saved is shown; the user decides anew.
            name_->setText(QString::fromStdString(record_.name));
            return;
        }
    }
    QDialog::accept();
}

SelectFlockDataset::SelectFlockDataset(DataContext& ctx, AccessControl& access, const std::filesystem::path& programFolder,
                                       const std::filesystem::path& settingsFile, QWidget* parent)
    : ui::ProcedureDialog("SelectFlockDataset", settingsFile, parent),
      // The list works on buffers of its own over the caller's connection.
      ctx_(procedure().adoptContext(std::make_unique<DataContext>(ctx.db(), ctx.errors()))),
      access_(access),
      programFolder_(programFolder),
      list_(new QTableWidget(0, 2, this)),
      tabs_(new QTabBar(this)),
      select_(button(QStringLiteral("&Select"), QStringLiteral("Select the highlighted Data Set"), this)),
      insert_(button(QStringLiteral("Insert"), QStringLiteral("Add a new Data Set Record"), this)),
      edit_(button(QStringLiteral("Edit"), QStringLiteral("Edit the Highlighted Data Set Record"), this)),
      delete_(button(QStringLiteral("Delete"), QStringLiteral("Delete the Highlighted Data Set Record"), this)),
      close_(button(QStringLiteral("  Close"), QStringLiteral("Close the Data Set Browse Window and return to the menu"), this))
{
    setWindowTitle(QStringLiteral("Browse the Data Sets/Folder Information"));
    fetchRights();
    allowed_ = rightAt(session::DataSetAccessRight);
    skipNextFetch_ = true;

    list_->setHorizontalHeaderLabels({QStringLiteral("Data Set Name"), QStringLiteral("Folder Path Name")});
    list_->setToolTip(QStringLiteral("Browse the Data Sets/Folder Information"));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::NoContextMenu);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(0, list_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    list_->installEventFilter(this);
    tabs_->addTab(QStringLiteral("Set Name"));
    tabs_->setTabToolTip(0, QStringLiteral("Sort on Data Set Number"));
    // Deleting a data set is not done here at all.
    delete_->setVisible(false);
    delete_->setEnabled(false);

    connect(select_, &QPushButton::clicked, this, &SelectFlockDataset::selectDataSet);
    connect(insert_, &QPushButton::clicked, this, &SelectFlockDataset::insertDataSet);
    connect(edit_, &QPushButton::clicked, this, &SelectFlockDataset::editDataSet);
    connect(close_, &QPushButton::clicked, this, &SelectFlockDataset::reject);
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (supervisor()) selectDataSet();
    });
    auto* rightsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this);
    connect(rightsKey, &QShortcut::activated, this, &SelectFlockDataset::editRights);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select_);
    buttons->addStretch();
    buttons->addWidget(insert_);
    buttons->addWidget(edit_);
    buttons->addWidget(delete_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(640, 360);
    procedure().restorePlacement();
    refresh();
}

bool SelectFlockDataset::supervisor()
{
    return access_.currentLevel() == AccessControl::kSupervisorLevel;
}

bool SelectFlockDataset::rightAt(std::size_t position) const
{
    return position < rights_.size() && rights_[position] == '1';
}

void SelectFlockDataset::fetchRights()
{
    if (skipNextFetch_) {
        skipNextFetch_ = false;
        return;
    }
    rights_ = access_.rightsFor(session::DataSetWindow, DataSetControlList);
}

void SelectFlockDataset::applyRights()
{
    if (!rightAt(session::DataSetInsertRight)) insert_->setVisible(false);
    if (!rightAt(session::DataSetEditRight)) edit_->setVisible(false);
}

void SelectFlockDataset::editRights()
{
    // The editor refuses anyone but an administrator; what it stores takes
    // effect when the list next gains the focus.
    RightsEditorDialog::openRightsEditor(
        access_, QStringLiteral("SelectFlockDataset"),
        QString::fromUtf8(DataSetControlList.data(), static_cast<int>(DataSetControlList.size())), this);
}

void SelectFlockDataset::refresh(std::uint16_t current)
{
    sets_ = listDataSets(ctx_);
    list_->setRowCount(static_cast<int>(sets_.size()));
    int currentRow = sets_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        const int row = static_cast<int>(i);
        list_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(sets_[i].name)));
        list_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(sets_[i].folder)));
        if (sets_[i].number == current) currentRow = row;
    }
    if (currentRow >= 0) list_->setCurrentCell(currentRow, 0);
    select_->setEnabled(!sets_.empty());
    edit_->setEnabled(!sets_.empty());
    applyRights();
}

bool SelectFlockDataset::runForm(EditDataSets& form)
{
    form.procedure().restorePlacement();
    return form.runModal() == QDialog::Accepted;
}

void SelectFlockDataset::insertDataSet()
{
    if (!rightAt(session::DataSetInsertRight)) return;
    DataSetRecord fresh;
    fresh.folder = proposedDataSetFolder(programFolder_);
    EditDataSets form(ctx_, access_, Request::Insert, fresh, procedure().settingsFile(), this);
    if (runForm(form)) refresh(form.record().number);
}

void SelectFlockDataset::editDataSet()
{
    const int row = list_->currentRow();
    if (!rightAt(session::DataSetEditRight) || row < 0 || row >= static_cast<int>(sets_.size())) return;
    EditDataSets form(ctx_, access_, Request::Change, sets_[static_cast<std::size_t>(row)], procedure().settingsFile(), this);
    if (runForm(form)) refresh(form.record().number);
}

void SelectFlockDataset::selectDataSet()
{
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(sets_.size())) return;
    const DataSetRecord& chosen = sets_[static_cast<std::size_t>(row)];
    choice_ = DataSetChoice{chosen.number, chosen.name, chosen.folder};
    accept();
}

bool SelectFlockDataset::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) return true;
        if (key == Qt::Key_Insert) {
            if (supervisor()) insertDataSet();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !supervisor()) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SelectFlockDataset::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        fetchRights();
        applyRights();
    }
    QDialog::changeEvent(event);
}

}  // namespace vlk::main
