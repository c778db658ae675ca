// The single-record forms of the parameters (system, communication, folder
// paths): one stored record shown on tabs, checked field by field when a
// field is left and all again at OK, written back only while it is stored as
// read. A form may reset the record to the program's values (Defaults, written
// at once), refuse the whole record before it is written, and do more once it
// is written (close the moved ports, offer the missing folders), staying open
// when that says so.
//
// Rights: a refused tab makes its fields read-only; a refused Defaults or OK
// is hidden and disabled, and without OK the form closes without writing.
// They are read anew each time the window is activated again. Below the
// supervisor's level Cancel is the default button.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tabledecl.h"
#include "runtime/tablemanager.h"
#include "ui/procedurewindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vlk {
class AccessControl;
}

namespace vlk::masterdata {

class ParameterForm;

enum class ParameterControl {
    Text,       // typed through the picture
    Check,      // 1 ticked, 0 not
    Options,    // one radio button per choice, in a box captioned by the label
    DropList,   // one of the choices
    Display,    // shown through the picture, never typed
};

struct ParameterField {
    FieldId field;
    QString label;
    ParameterControl control = ParameterControl::Text;
    std::string picture{};
    // The stored value and its caption (Options, DropList).
    std::vector<std::pair<QString, QString>> choices{};
    QString tab{};                       // empty: the first tab
    QString group{};                     // a box on the tab holding the fields that name it
    QString tip{};
    bool validate = false;               // the table's own check of the field, when left
    bool described = false;              // a description beside it (setDescription)
    // Run when the field is left (after its own check) and again at OK, with
    // the field stored; false refuses and leaves the focus where it put it.
    std::function<bool(ParameterForm&)> leave{};
    // F4 in the field (its lookup).
    std::function<void(ParameterForm&)> lookupKey{};
};

struct ParameterFormDefinition {
    const TableDecl* table = nullptr;
    std::string procedure;
    QString caption;
    std::vector<ParameterField> fields;   // in tab order

    RightsList rights;                    // the window and its control list
    std::vector<std::pair<QString, std::string>> tabRights{};   // tab, entry
    std::string okEntry;
    std::string defaultsEntry;

    std::uint16_t writeStep = 0;
    std::string updateFailure;            // "Unable to Update ... record"

    // Defaults: none without a question.
    std::string defaultsQuestion{};
    QString defaultsTip{};
    std::uint16_t defaultsStep = 0;
    std::function<void(void* record)> defaults{};

    // The whole record at OK, before it is written: false keeps the form open.
    std::function<bool(ParameterForm&)> beforeWrite{};
    // After it was written: false keeps the form open.
    std::function<bool(ParameterForm&)> afterWrite{};
};

class ParameterForm : public ui::ProcedureDialog {
public:
    // Shows the stored record `rowid`, read into `ctx`'s buffer of the table.
    ParameterForm(DataContext& ctx, ParameterFormDefinition def, std::int64_t rowid, AccessControl* access,
                  const std::filesystem::path& settingsFile = {}, QWidget* parent = nullptr);
    ~ParameterForm() override;

    DataContext& context() const { return ctx_; }
    void* record() const { return table_.record(); }

    QLineEdit* editor(FieldId field) const;
    QCheckBox* checkBox(FieldId field) const;
    std::vector<QRadioButton*> options(FieldId field) const;
    QComboBox* dropList(FieldId field) const;
    QLabel* description(FieldId field) const;
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* defaultsButton() const { return defaults_; }
    Response response() const { return response_; }

    void setDescription(FieldId field, const QString& text);
    void focusField(FieldId field);
    // The buffer shown in the controls; the controls stored into the buffer
    // (false, with the focus there, at a field whose text cannot be read).
    void load();
    bool store();
    bool storeField(FieldId field);

    // Every field's checks in turn; false at the first that refuses.
    bool acceptAll();
    void restoreDefaults();
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Control;
    Control* controlOf(FieldId field) const;
    bool leaveField(Control& control);
    bool write(std::uint16_t step);
    void applyRights();

    DataContext& ctx_;
    ParameterFormDefinition def_;
    WindowRights rights_;
    TableManager& table_;
    RecordPtr asRead_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::pair<std::string, QWidget*>> tabPages_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* defaults_ = nullptr;
    Response response_ = Response::Cancelled;
    bool leaving_ = false;
};

// Runs `form` modally and returns its response.
Response runParameterForm(ParameterForm& form);

}  // namespace vlk::masterdata
