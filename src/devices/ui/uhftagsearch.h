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

class QLineEdit;

namespace vlk::devices {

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
