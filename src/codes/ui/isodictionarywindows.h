// The ISO data dictionary's windows: the browse of the dictionaries with the
// six lists that follow the highlighted one, their forms, the item form with
// its four lookups, the export and the print.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "codes/isodictionary.h"
#include "ui/listdefinition.h"
#include "ui/procedurewindow.h"
#include "ui/updateform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vlk::codes {

// The item form of one dictionary: the item's fields and its four links,
// each typed as its code and looked up in that dictionary.
class IsoItemForm : public ui::ProcedureDialog {
public:
    IsoItemForm(DataContext& ctx, std::uint32_t dictionary, Request request, std::int64_t rowid,
                const std::filesystem::path& settingsFile, QWidget* parent);

    QLineEdit* itemNumber() const { return number_; }
    QLineEdit* description() const { return description_; }
    QLineEdit* numberField(int which) const { return numbers_[which]; }   // length, resolution, minimum, maximum
    QLineEdit* linkField(ItemLink link) const { return links_[static_cast<int>(link)].edit; }
    QLabel* linkDetail(ItemLink link) const { return links_[static_cast<int>(link)].detail; }
    QCheckBox* readOnly() const { return readOnly_; }
    QPlainTextEdit* notes() const { return notes_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    Response response() const { return response_; }
    std::int64_t writtenRowid() const { return written_; }

    // The check run when a link field is left: false, with the focus on it,
    // when the user cancelled the lookup that a missing code opened.
    bool acceptLink(ItemLink link);
    // F4: the lookup of the link at once.
    bool pickLink(ItemLink link);
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Link {
        QLineEdit* edit = nullptr;
        QLabel* detail = nullptr;
        std::uint32_t number = 0;
    };
    void load();
    void fresh();
    bool store();
    void setLink(ItemLink link, const std::optional<LinkedRecord>& record);
    bool restoreHistory(QObject* field);

    DataContext& ctx_;
    std::uint32_t dictionary_;
    Request request_;
    std::filesystem::path settingsFile_;
    QLineEdit* number_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* numbers_[4] = {};
    Link links_[4];
    QCheckBox* readOnly_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::uint8_t rememberedReadOnly_ = 0;
    bool checking_ = false;
    RecordPtr asRead_;
    RecordPtr lastWritten_;   // what the history key restores
    Response response_ = Response::Cancelled;
    std::int64_t written_ = 0;
};

// Runs the item form for the request (not a delete) and sets GLOBALRESPONSE.
Response runItemForm(DataContext& ctx, std::uint32_t dictionary, Request request, std::int64_t rowid,
                     const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written);

// The four lookups over the records of one dictionary; none opens for
// dictionary 0. True when the user chose: the record is in its table's buffer.
bool SelDictionaryLink(DataContext& ctx, ItemLink link, std::uint32_t dictionary, const std::filesystem::path& settingsFile,
                       QWidget* parent);

}  // namespace vlk::codes
