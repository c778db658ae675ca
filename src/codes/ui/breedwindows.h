// The breed codes, GS1 species codes and application species links: their
// browses (menu entries of the frame) and forms.
#pragma once

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/datacontext.h"
#include "ui/maintenancebrowse.h"
#include "dictionary/generated/GDATA01C.h"
#include "ui/updateform.h"

class QLabel;
class QLineEdit;

namespace vlk {
class AccessControl;
}

namespace vlk::codes {

ui::BrowseMember BrwBreedCodes();
ui::BrowseMember BrwGS1SpecieCodes(AccessControl* access);
ui::BrowseMember BrwAppSpecieCodes(AccessControl* access);

// A breed. The species entry holds digits only: left empty it stands for
// every species ("000"), otherwise it is looked up among the "SPEC" codes; a
// batch of breeds keeps the species of the one last saved.
class UpdBreedCodes : public ui::UpdateForm {
public:
    UpdBreedCodes(DataContext& ctx, Request request, std::int64_t rowid, const std::filesystem::path& settingsFile,
                  QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* specieEdit() const { return specie_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkSpecie();

    DataContext& ctx_;
    QLineEdit* specie_;
    bool touched_ = false;
    bool checking_ = false;
};

// A link of an application species code (a "SPEC" system code, entered by
// its code and kept as its number) with a GS1 species code.
class UpdAppSpecieCodes : public ui::UpdateForm {
public:
    UpdAppSpecieCodes(DataContext& ctx, Request request, std::int64_t rowid, AccessControl* access,
                      const std::filesystem::path& settingsFile, QWidget* parent = nullptr);
    QLineEdit* applicationEdit() const { return editor(dict::GDSPL::SPECDENUM); }
    QLabel* applicationDescription() const { return description(dict::GDSPL::SPECDENUM); }
};

}  // namespace vlk::codes
