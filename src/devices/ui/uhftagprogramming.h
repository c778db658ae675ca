// The windows that program a new HF tag before it goes into an ear: for an
// animal with a master record, and for a lamb being recorded. Both show the
// new tag number (light green once read back as written) and its sequence
// number, and hand them to the caller on OK.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devices/ui/hftagwindow.h"
#include "devices/uhftagprogramming.h"

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace vlk {
class DataContext;
class SerialPort;
}

namespace vlk::devices {

// What every window that writes a tag shows of the writing, with its buttons.
class UhfTagProgrammingWindow : public HfTagWindow {
public:
    QPushButton* programButton() const { return program_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLineEdit* newTagField() const { return newTag_; }
    QLineEdit* newSequenceField() const { return newSeq_; }
    QLineEdit* rawTagField() const { return rawTag_; }
    std::uint8_t result() const { return programming_->result(); }

protected:
    UhfTagProgrammingWindow(std::string name, const QString& programName, QWidget* parent);
    void attachProgramming(UhfTagProgrammingSession& session);
    // The program button, the new tag, the exchange and the raw tag, from `row` on; the next row.
    int addProgrammingRows(QGridLayout& grid, int row);
    // OK and Cancel (after `first`, when given) on `row`.
    void addButtons(QGridLayout& grid, int row, QPushButton* first = nullptr);
    void refresh() override;

private:
    UhfTagProgrammingSession* programming_ = nullptr;
    QPushButton* program_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QLineEdit* newTag_;
    QLineEdit* newSeq_;
    QLineEdit* rawTag_;
    bool shownVerified_ = false;
};

class OldAnimalTagWindow : public UhfTagProgrammingWindow {
public:
    // On the process's HF reader port unless `serial` is given; `identity`
    // and `tag` are the caller's.
    OldAnimalTagWindow(DataContext& ctx, std::uint32_t animal, std::string& identity, std::string& tag,
                       QWidget* parent = nullptr, SerialPort* serial = nullptr);
    ~OldAnimalTagWindow() override;

    // Reads the communication parameters and shows the animal; false when
    // the window must not open.
    bool start();
    const AnimalBox& animal() const { return animal_; }
    QPushButton* primeButton() const { return prime_; }

protected:
    void refresh() override;

private:
    std::unique_ptr<OldAnimalTagSession> session_;
    AnimalBox animal_;
    QPushButton* prime_;
};

class NewAnimalTagWindow : public UhfTagProgrammingWindow {
public:
    NewAnimalTagWindow(DataContext& ctx, std::uint8_t mode, Date birth, std::uint16_t flock, std::string& identity,
                       std::string& tag, SiblingLamb sibling = {}, QWidget* parent = nullptr,
                       SerialPort* serial = nullptr);
    ~NewAnimalTagWindow() override;

    bool start();
    QLineEdit* birthDateField() const { return birth_; }
    QLineEdit* flockField() const { return flock_; }

private:
    std::unique_ptr<NewAnimalTagSession> session_;
    QLineEdit* birth_;
    QLineEdit* flock_;
};

// A new tag for animal `animal`: 1 with the visual sequence number in
// `identity` and the tag number in `tag`; 0 with both unchanged.
std::uint8_t ProgramUHFTagOldAnimals(DataContext& ctx, std::uint32_t animal, std::string& identity, std::string& tag,
                                     QWidget* parent = nullptr);
// A new tag for a lamb of `flock` born on `birth`; the modes as NewAnimalTagSession's.
std::uint8_t ProgramUHFTagNewAnimals(DataContext& ctx, std::uint8_t mode, Date birth, std::uint16_t flock,
                                     std::string& identity, std::string& tag, SiblingLamb sibling = {},
                                     QWidget* parent = nullptr);

}  // namespace vlk::devices
