// The re-tagging window: the visual sequence number of a tag that no longer
// reads finds the animal (the kit's animal lookup chooses among several), the
// program button writes and verifies a new tag, and OK stores the new
// identity and tag number in the animal's master record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devices/ui/uhftagprogramming.h"
#include "devices/uhftagsearch.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace vlk::devices {

// The search by visual number as a window: it searches as soon as it opens,
// shows how far it got, and closes once it is done.
class AnimalSearchWindow : public ui::ProcedureDialog {
public:
    AnimalSearchWindow(DataContext& ctx, std::string_view visual, SelanAnimal select, QWidget* parent = nullptr);

    std::uint32_t animal() const { return animal_; }
    std::uint16_t count() const { return count_; }
    QLabel* messageField() const { return message_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* searchButton() const { return search_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void search();

    DataContext& ctx_;
    std::string visual_;
    SelanAnimal select_;
    std::uint32_t animal_ = 0;
    std::uint16_t count_ = 0;
    QLabel* message_;
    QProgressBar* progress_;
    QPushButton* search_;
    QPushButton* cancel_;
};

// The animal whose tag shows `visual` (0: none), found in the search window;
// `count` as SearchAnimalUHFTagSeqNo's.
std::uint32_t SearchAnimalUHFTagSeqNo(DataContext& ctx, std::string_view visual, std::uint16_t& count,
                                      const SelanAnimal& select, QWidget* parent);

class ReTagWindow : public UhfTagProgrammingWindow {
public:
    // On the process's HF reader port unless `serial` is given; `tag` is the caller's.
    ReTagWindow(DataContext& ctx, std::string& tag, QWidget* parent = nullptr, SerialPort* serial = nullptr);
    ~ReTagWindow() override;

    bool start();
    QLineEdit* sequenceField() const { return seqNo_; }
    const AnimalBox& animal() const { return animal_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void refresh() override;

private:
    void acceptSequenceNumber();

    std::unique_ptr<ReTagSession> session_;
    QLineEdit* seqNo_;
    AnimalBox animal_;
};

// Finds the animal of a faulty tag and gives it a new one: 1 with the new
// tag number in `tag` once the master record holds it; 0 with `tag` unchanged.
std::uint8_t SearchAnimalUHFTagSeqNoReTag(DataContext& ctx, std::string& tag, QWidget* parent = nullptr);

}  // namespace vlk::devices
