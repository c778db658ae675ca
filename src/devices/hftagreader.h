// The high-frequency tag reader's exchanges, as state machines without
// widgets: each reader window drives one.
//
// HfTagReaderSession runs the exchange every reader window shares: the read
// button, the reader's identification (once per run: GBL.TAGREADERNO), the
// tag request and the checks of a tag read (company prefix, species). The
// window kit calls tick() every tenth of a second while timerRunning(), and
// forwards its buttons. The serial library's pauses (in its own ticks of
// about 55 ms) become ticks on which the window only waits, so the screen
// stays alive while the reader works.
//
// HfTagReadSession is the exchange of ReadHighFrequencyTagNumbers, the window
// that reads one sheep tag and returns its tag number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "devices/hftagprotocol.h"
#include "runtime/date.h"
#include "runtime/serialport.h"
#include "runtime/userport.h"

namespace vlk {
class DataContext;
}

namespace vlk::devices {

// The line of the HF reader as the Communication Parameters set it.
struct HfReaderLine {
    int port = 0;   // as configured: 1 is the first port
    LineSettings settings;
};

class HfTagReaderSession {
public:
    virtual ~HfTagReaderSession() = default;
    HfTagReaderSession(const HfTagReaderSession&) = delete;
    HfTagReaderSession& operator=(const HfTagReaderSession&) = delete;

    // The timer event.
    void tick();
    bool timerRunning() const { return timer_; }
    bool closed() const { return closed_; }

    // What the window shows of the exchange.
    int attempts() const { return attempts_; }
    int cycles() const { return cycles_; }
    Time clock() const { return clock_; }
    bool clockShown() const { return clockShown_; }
    bool countersShown() const { return countersShown_; }
    // Read when the window opened: the reader's port opens on it.
    const HfReaderLine& line() const { return line_; }

protected:
    HfTagReaderSession(DataContext& ctx, SerialPort& serial, std::string_view procedure);

    // The start of every reader window: the Communication Parameters record;
    // false when the window must not open.
    bool readCommunicationParameters();
    // The read button up to where the windows part: opens the reader's port
    // when it is not open; false when the window closed for want of a port.
    bool beginReading();
    bool readerIdentified() const;
    void identify();
    void requestTag();
    // Sends `command` to the reader; a write the port refused is reported
    // with the port's error and stops the exchange waiting for a reply, so
    // the user can press the button again or cancel. False then.
    bool send(std::string_view command);
    // Empties the reply and discards what the port holds.
    void forgetReply();
    void stopTimer();
    // Stops the exchange and waits for the user.
    void stopWaiting();
    void close();
    // Waits `libraryTicks` of the serial library (the timer runs), then runs `then`.
    void pause(int libraryTicks, std::function<void()> then = {});
    UserPort& user() const;
    void warn(std::string_view text);

    // Where the windows differ.
    virtual std::string_view tagCommand() const = 0;
    // The programming windows pause while a tag is awaited; the read window
    // polls every tick.
    virtual bool pausesForTag() const = 0;
    // After a successful identification the window presses its button.
    virtual void readerReady() = 0;
    virtual void tagReplyWithoutSuccess(const std::string& reply) = 0;
    // How the wrong-prefix warning ends.
    virtual std::string prefixWarningEnd() = 0;
    virtual void tagAccepted(const TagUri& uri) = 0;
    // A tag read but refused for its prefix or species.
    virtual void tagRefused() {}

    DataContext& ctx_;
    SerialPort& serial_;
    std::string procedure_;

private:
    bool portReady();
    void collect();
    void identityPoll();
    void identityReply();
    void identityFailed();
    void identityRefused(std::string_view text);
    void tagPoll();

    HfReaderLine line_;
    ReplyCollector reply_;
    bool timer_ = false;
    bool closed_ = false;
    bool awaitingIdentity_ = false;
    bool awaitingTag_ = false;
    int attempts_ = 0;
    int cycles_ = 0;
    int pauseLeft_ = 0;
    std::function<void()> afterPause_;
    Time clock_;
    bool clockShown_ = false;
    bool countersShown_ = true;
};

// The window that reads one sheep tag for a form. Its answers to a reply
// without a tag are the results 2 to 4.
class HfTagReadSession : public HfTagReaderSession {
public:
    enum Result : std::uint8_t { Closed = 0, TagRead = 1, LostTag = 2, FaultyTag = 3, Cancelled = 4 };

    // `tag` is the caller's: set on TagRead, emptied on 2 to 4, else untouched.
    HfTagReadSession(DataContext& ctx, SerialPort& serial, std::string& tag);

    // Opens the window and starts reading at once; false when it does not open.
    bool open();
    void pressReadButton();
    void pressCancel();

    std::uint8_t result() const { return result_; }
    const std::string& uhfTag() const { return uhfTag_; }

protected:
    std::string_view tagCommand() const override { return kReadTagCommand; }
    bool pausesForTag() const override { return false; }
    void readerReady() override { pressReadButton(); }
    void tagReplyWithoutSuccess(const std::string& reply) override;
    std::string prefixWarningEnd() override;
    void tagAccepted(const TagUri& uri) override;

private:
    std::string& tag_;
    std::string uhfTag_;
    std::uint8_t result_ = Closed;
};

// The buttons of the question after a reply without a tag, in the port's
// terms: "&Retry|&Lost Tag|&Faulty Tag|&Cancel".
namespace NoTagButton {
inline constexpr unsigned Retry = Button::Retry;
inline constexpr unsigned LostTag = Button::Abort;
inline constexpr unsigned FaultyTag = Button::Ignore;
inline constexpr unsigned Cancel = Button::Cancel;
}  // namespace NoTagButton

}  // namespace vlk::devices
