// The window that reads one sheep's HF tag for a form: it identifies the
// reader once per run, asks for a tag at once, and closes with the tag
// number, or with the user's account of a tag that would not read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devices/ui/hftagwindow.h"

class QLineEdit;
class QPushButton;

namespace vlk {
class DataContext;
class SerialPort;
}

namespace vlk::devices {

class HfTagReadSession;

class HfTagReadWindow : public HfTagWindow {
public:
    // On the process's HF reader port unless `serial` is given. `tag` is the caller's.
    HfTagReadWindow(DataContext& ctx, std::string& tag, QWidget* parent = nullptr, SerialPort* serial = nullptr);
    ~HfTagReadWindow() override;

    // Reads the communication parameters and starts reading; false when the
    // window must not open.
    bool start();
    std::uint8_t result() const;

    QLineEdit* tagField() const { return uhfTag_; }
    QPushButton* readButton() const { return read_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void refresh() override;

private:
    std::unique_ptr<HfTagReadSession> session_;
    QLineEdit* uhfTag_;
    QPushButton* read_;
    QPushButton* cancel_;
};

// Reads one tag: 1 with the 13-character tag number in `tag`; 2 (lost),
// 3 (faulty) or 4 (cancelled) after a reply without a tag, `tag` emptied;
// 0 when the window closed otherwise, `tag` unchanged.
std::uint8_t ReadHighFrequencyTagNumbers(DataContext& ctx, std::string& tag, QWidget* parent = nullptr);

}  // namespace vlk::devices
