// ViewMasterRecords: the whole master record of one animal, read-only, laid
// out as the master record form, with the names and descriptions of its
// flock, breed, codes, groups and parents.
#include <QString>

#include <algorithm>
#include <memory>

#include "animals/masterrecord.h"
#include "animals/ui/animalwindows.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/qtstring.h"

namespace vlk::animals {

using namespace vlk::dict;
using ui::FormField;

namespace {

constexpr std::string_view ViewProcedure = "ViewMasterRecords";

bool is(const FormField& f, FieldId field)
{
    return f.field.index == field.index;
}

}  // namespace

ui::FormDefinition masterRecordView()
{
    ui::FormDefinition def = masterRecordForm({}, true);
    def.member.procedure = std::string(ViewProcedure);
    def.batchInsert = false;
    def.cancelText = QStringLiteral("  Cl&ose");
    def.cancelTip = QStringLiteral("Close the View Window");
    def.caption = [](ui::UpdateForm& form) {
        const auto& r = *static_cast<const ADAMD::Record*>(form.record());
        std::string caption = "View Detail for: " + std::string(clip(r.IDENNUMB));
        if (!clip(r.NAME).empty()) caption += " - " + std::string(clip(r.NAME));
        return ui::fromUtf8(caption);
    };
    std::vector<FormField> shown;
    for (FormField f : def.fields) {
        // No breeding group; the group codes in six characters, the name in
        // thirty, the electronic number in eighteen and the NAAB number in ten.
        if (f.label == QStringLiteral("Breeding Group Code .:") || is(f, ADAMD::BGDATE)) continue;
        if (is(f, ADAMD::NAME)) f.picture = "@s30";
        if (is(f, ADAMD::ELTNUMB)) {
            f.picture = "@s18";
            f.button.reset();
        }
        if (is(f, ADAMD::NAABNUMB)) {
            f.label = QStringLiteral("NAAB Number .:");
            f.picture = "@s10";
        }
        if (f.label == QStringLiteral("Production Group Code .:") || f.label == QStringLiteral("Feeding Group Code .:")) {
            const auto get = f.held->get;
            f.held->get = [get](ui::UpdateForm& form) { return get(form).left(6); };
        }
        shown.push_back(std::move(f));
    }
    def.fields = std::move(shown);
    return def;
}

ui::UpdateForm* makeMasterRecordView(DataContext& caller, std::uint32_t animal, const std::filesystem::path& settings,
                                     QWidget* parent)
{
    if (animal == 0) return nullptr;
    // The view reads into buffers of its own, so the caller's stay as they were.
    auto own = std::make_unique<DataContext>(caller.db(), caller.errors());
    DataContext& ctx = *own;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (const int rc = a->fetch(ADAMDZ::ANIMNUMBK); rc != 0) {
        tellWarning(ctx.errors().port(),
                    "Unable to read Animal record:\r" + std::string(clip(common::readErrorText(ctx, rc))));
        return nullptr;
    }
    auto record = ctx.access<ADATA01A>();
    record->clear();
    record.rec().ANIMNUMB = animal;
    if (record->fetch(ADAMD::ANIMNUMBK) != 0) return nullptr;
    auto* view = new ui::UpdateForm(ctx, masterRecordView(), Request::View, record->currentRowid(), nullptr, settings,
                                    parent);
    view->procedure().adoptContext(std::move(own));
    return view;
}

void ViewMasterRecords(DataContext& ctx, std::uint32_t animal, const std::filesystem::path& settings,
                       QWidget* parent)
{
    std::unique_ptr<ui::UpdateForm> view(makeMasterRecordView(ctx, animal, settings, parent));
    if (!view) return;
    view->runModal();
    view->procedure().passHaltOn();
}

}  // namespace vlk::animals
