/*
 * Runs the exchange with the tag reader as a state machine stepped by tick. Opening the port leads
 * to an identity request or a tag request, each of which sends a command and starts the timer;
 * later ticks count down a pause or poll for the awaited reply. An identity must match the
 * registered prefix and be found in the reader and location tables, a tag must match prefix and
 * species, before the session's hooks are called. The identified reader's number is kept in the
 * globals, not in the session, and while it is filled the read session skips identification.
 */
#include "devices/hftagreader.h"

#include <algorithm>
#include <utility>

#include "devices/serialdevices.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::devices {


using dict::GBL;

namespace {

// Identification gives up on the 25th timer event without a reply.
constexpr int kIdentityPolls = 25;
// The serial library's tick, and the window timer's.
constexpr int kLibraryTickMs = 55;
constexpr int kTimerTickMs = 100;

}  // namespace

HfTagReaderSession::HfTagReaderSession(DataContext& ctx, SerialPort& serial, std::string_view procedure)
    : ctx_(ctx), serial_(serial), procedure_(procedure)
{
}

UserPort& HfTagReaderSession::user() const { return ctx_.errors().port(); }

void HfTagReaderSession::warn(std::string_view text) { user().message(text, "Warning...", Icon::Exclamation); }

bool HfTagReaderSession::readCommunicationParameters()
{
    dict::GDCPA::Record r;
    const int rc =
        devices::readCommunicationParameters(ctx_, procedure_, 0, "Unable to Read Communication Parameter record", r);
    if (rc != 0) return false;
    line_.port = r.HTAGPORT;
    line_.settings.baud = r.HTAGBAUD;
    // A stored parity above 4 is taken as 4 before the cast, so 9 becomes 4.
    line_.settings.parity = static_cast<Parity>(std::min<unsigned>(r.HTAGPARITY, 4));
    line_.settings.dataBits = r.HTAGDATA;
    line_.settings.stopBits = r.HTAGSTOP;
    return true;
}

bool HfTagReaderSession::beginReading()
{
    // Drops any request still pending, so that no tick polls for its reply while the port is
    // opened and purged.
    stopWaiting();
    if (!portReady()) {
        close();
        return false;
    }
    forgetReply();
    clock_ = Time();
    clockShown_ = true;
    return true;
}

bool HfTagReaderSession::portReady()
{
    // The process's reader port opens here, on the line the window read; a
    // port handed in by the caller (a line played in memory) is the caller's
    // to open.
    if (&serial_ == &serialPortOf(SerialDevice::HighFrequencyReader))
        return openTagReaderPort(SerialDevice::HighFrequencyReader, line_.port, line_.settings, user());
    GBL.HFTOPEN = serial_.isOpen() ? 1 : 0;
    if (GBL.HFTOPEN == 0) warn("Unable to Open the Tag Reader Port");
    return GBL.HFTOPEN == 1;
}

// The number is filled in when identityReply has passed all its checks, and blanked by a refusal
// or by giving up.
bool HfTagReaderSession::readerIdentified() const { return !clip(GBL.TAGREADERNO).empty(); }

// Each entry counts as an attempt. The first sends the question; if it fails, identityFailed
// enters again, attempts_ becomes 2 and the session warns and closes. Whoever wants a new question
// after a failure must set attempts_ to 0 first, as the Retry answer does.
void HfTagReaderSession::identify()
{
    ++attempts_;
    if (attempts_ > 1) {
        stopTimer();
        clockShown_ = false;
        awaitingIdentity_ = false;
        GBL.TAGREADERNO.clear();
        warn("Unable to Identify the RFID Tag Reader");
        attempts_ = cycles_ = 0;
        countersShown_ = true;
        close();
        return;
    }
    cycles_ = 0;
    countersShown_ = true;
    forgetReply();
    if (!send(kIdentifyCommand)) {
        // Nothing was asked, so this was no attempt.
        attempts_ = 0;
        return;
    }
    awaitingIdentity_ = true;
    timer_ = true;
    clockShown_ = true;
    // Leaves the reader time to answer before the first poll.
    pause(9);
}

void HfTagReaderSession::requestTag()
{
    forgetReply();
    if (!send(tagCommand())) return;
    awaitingTag_ = true;
    timer_ = true;
    clockShown_ = true;
    pause(6);
}

// A failed write clears both awaiting flags and the timer but does not close the session, so
// callers just return on false.
bool HfTagReaderSession::send(std::string_view command)
{
    if (serial_.write(command)) return true;
    stopWaiting();
    reportSerialPortError(user(), serial_.error());
    return false;
}

// Both places must be emptied: bytes left in the collector or in the port would be read as the
// answer to the next command.
void HfTagReaderSession::forgetReply()
{
    reply_.clear();
    serial_.purge();
}

// Also drops the action waiting for the end of a pause. The awaiting flags stay, so callers that
// are done with a reply clear them themselves.
void HfTagReaderSession::stopTimer()
{
    timer_ = false;
    pauseLeft_ = 0;
    afterPause_ = nullptr;
}

void HfTagReaderSession::stopWaiting()
{
    stopTimer();
    awaitingIdentity_ = awaitingTag_ = false;
    clockShown_ = false;
}

void HfTagReaderSession::close()
{
    stopWaiting();
    closed_ = true;
}

void HfTagReaderSession::pause(int libraryTicks, std::function<void()> then)
{
    timer_ = true;
    // Converts library ticks to window ticks, rounded up: 9 ticks are 495 ms and give 5, 6 ticks
    // are 330 ms and give 4.
    pauseLeft_ = (libraryTicks * kLibraryTickMs + kTimerTickMs - 1) / kTimerTickMs;
    afterPause_ = std::move(then);
    // The action is moved out of afterPause_ before it runs, so it can start another pause with
    // its own action without losing it.
    if (pauseLeft_ == 0 && afterPause_) std::exchange(afterPause_, nullptr)();
}

void HfTagReaderSession::tick()
{
    if (!timer_ || closed_) return;
    // The tick that ends a pause does not poll; the next one does. After pause(9) the poll
    // therefore comes on the sixth tick.
    if (pauseLeft_ > 0) {
        if (--pauseLeft_ == 0 && afterPause_) std::exchange(afterPause_, nullptr)();
        return;
    }
    clock_ = Time::now();
    if (awaitingIdentity_) identityPoll();
    // Everything is tested again because identityPoll may have stopped the timer, closed the
    // session or led to a tag request, whose fresh pause must not be cut short by a poll in this
    // same tick.
    if (timer_ && awaitingTag_ && pauseLeft_ == 0) tagPoll();
}

void HfTagReaderSession::collect()
{
    const std::size_t waiting = serial_.waiting();
    if (waiting == 0) {
        // The empty poll has to be reported, since the collector ends a reply without a line end
        // by counting quiet polls.
        reply_.poll({});
        return;
    }
    reply_.poll(serial_.read(std::min(waiting, ReplyCollector::kCapacity)));
}

void HfTagReaderSession::identityPoll()
{
    // Counts polls, not ticks. 24 polls look at the port and the 25th fails without looking; at
    // six ticks of 100 ms each that is about 15 seconds.
    if (++cycles_ >= kIdentityPolls) {
        identityFailed();
        return;
    }
    collect();
    if (!reply_.complete(kIdentityReplyMinimum)) {
        pause(9);
        return;
    }
    // Stopped before the reply is judged, so a tick that arrives while a message is open finds
    // nothing to poll.
    stopTimer();
    awaitingIdentity_ = false;
    identityReply();
}

void HfTagReaderSession::identityFailed()
{
    forgetReply();
    identify();
}

// A reply without the marker is put to the user, an unusable one goes to identityFailed, and a
// readable one is checked for prefix, reader and location in that order. The first check that
// fails ends in identityRefused.
void HfTagReaderSession::identityReply()
{
    const std::string reply = reply_.reply();
    const ReaderIdentity id = parseIdentityReply(reply);
    if (id.status == ReplyStatus::NoSuccess) {
        const unsigned answer = user().message("Unable to Read a Valid SGLN Tag Number!\r\r" + reply, "Warning...",
                                               Icon::Exclamation, Button::Retry | Button::Cancel);
        forgetReply();
        if (answer == Button::Retry) {
            // Without the reset identify would count this as the second attempt and close the
            // session.
            attempts_ = 0;
            identify();
        } else {
            close();
        }
        return;
    }
    if (id.status != ReplyStatus::Ok) {
        identityFailed();
        return;
    }
    forgetReply();

    const std::string registered(clip(GBL.CMPPREFIX));
    if (id.prefix != registered) {
        identityRefused("The Tag Reader Flock/Company Prefix (" + id.prefix + ") is not the same as\r"
                        + "the Registered Flock/Company Prefix (" + registered + ") for\r"
                        + "Flock Number: " + std::to_string(GBL.FLKNUMB));
        return;
    }
    auto readers = ctx_.access<dict::GDATA09B>();
    readers.rec().READNUM = assignString(id.serial, 12);
    if (readers->fetch(dict::GDTRN::READNUMK) != 0) {
        identityRefused("Tag Reader with Serial Number: " + id.serial + "\r\tis not Recognized/Identifiable");
        return;
    }
    auto locations = ctx_.access<dict::GDATA09A>();
    locations.rec().READLOC = assignString(id.location, 2);
    if (locations->fetch(dict::GDTRL::READLOCK) != 0) {
        identityRefused("Unable to Identify the Location (" + id.location + ") of the\r"
                        + "Tag Reader with Serial Number: " + id.serial);
        return;
    }

    GBL.TAGREADERNO = id.serial;
    attempts_ = cycles_ = 0;
    clock_ = Time();
    countersShown_ = clockShown_ = false;
    user().message("The Tag Reader with Serial Number: " + id.serial + "\rfor "
                       + std::string(clip(locations.rec().READDESC)) + " was Identified and is Ready to use !",
                   "Information...", Icon::Information);
    // Comes last, when the reader number is stored and the counters are reset, because the hook
    // may start the next request at once.
    readerReady();
}

// The session stays open with its timer stopped. As the reader number is blank again, the next
// press of the read button starts a new identification.
void HfTagReaderSession::identityRefused(std::string_view text)
{
    warn(text);
    attempts_ = cycles_ = 0;
    countersShown_ = true;
    GBL.TAGREADERNO.clear();
    stopTimer();
}

// Has no limit on polls, unlike the identity wait: it goes on until a reply is complete or the
// wait is stopped. pausesForTag decides whether it polls on each tick or on every fifth.
void HfTagReaderSession::tagPoll()
{
    collect();
    if (!reply_.complete(kTagReplyMinimum)) {
        if (pausesForTag()) pause(6);
        return;
    }
    stopTimer();
    awaitingTag_ = false;
    const std::string reply = reply_.reply();
    const TagReply tag = parseTagReply(reply);
    if (tag.status == ReplyStatus::NoSuccess) {
        tagReplyWithoutSuccess(reply);
        return;
    }
    // A garbled reply is not shown to the user; the tag is simply requested again.
    if (tag.status != ReplyStatus::Ok) {
        forgetReply();
        requestTag();
        return;
    }
    clockShown_ = false;
    forgetReply();

    const std::string registered(clip(GBL.CMPPREFIX));
    if (tag.uri.companyPrefix() != registered) {
        warn("The Tag Flock/Company Prefix (" + tag.uri.companyPrefix() + ") is not the same as the\r"
             + "Registered Flock/Company Prefix (" + registered + ") for\r" + prefixWarningEnd());
        tagRefused();
        return;
    }
    // An empty GBL.SPECIE becomes a blank. A well-formed URI has a digit in that place, so every
    // tag is then refused.
    const char species = GBL.SPECIE.empty() ? ' ' : GBL.SPECIE[0];
    if (tag.uri.speciesCode() != species) {
        warn(std::string("The Specie Code (") + tag.uri.speciesCode() + ") of the Tag Read, is not for Sheep (2)");
        tagRefused();
        return;
    }
    tagAccepted(tag.uri);
}

HfTagReadSession::HfTagReadSession(DataContext& ctx, SerialPort& serial, std::string& tag)
    : HfTagReaderSession(ctx, serial, "ReadHighFrequencyTagNumbers"), tag_(tag)
{
}

bool HfTagReadSession::open()
{
    if (!readCommunicationParameters()) return false;
    // Must be blank before the button is pressed below, since a number still held there would keep
    // the tag from being requested.
    uhfTag_.clear();
    stopTimer();
    pressReadButton();
    // True says that the parameters were read; if the port did not open, the session is already
    // closed here.
    return true;
}

void HfTagReadSession::pressReadButton()
{
    if (!beginReading()) return;
    if (!readerIdentified())
        identify();
    else if (clip(uhfTag_).empty())
        requestTag();
}

void HfTagReadSession::pressCancel() { close(); }

void HfTagReadSession::tagReplyWithoutSuccess(const std::string& reply)
{
    const unsigned answer = user().message(
        "Unable to Read a Valid Tag Number!\r\r" + reply + "\r"
            + "If the HF Tag was Physically Lost, click the \"Lost Tag\" button\r"
            + "If there is a HF Tag in the ear, click the \"Faulty Tag\" button\r",
        "Warning...", Icon::Exclamation,
        NoTagButton::Retry | NoTagButton::LostTag | NoTagButton::FaultyTag | NoTagButton::Cancel);
    forgetReply();
    // Retry leaves the result alone: only a tag read may report one.
    if (answer == NoTagButton::Retry) {
        requestTag();
        return;
    }
    // Any answer but the two tag buttons counts as Cancelled, and in all three cases the caller
    // gets an empty tag.
    result_ = answer == NoTagButton::LostTag ? LostTag : answer == NoTagButton::FaultyTag ? FaultyTag : Cancelled;
    tag_.clear();
    close();
}

std::string HfTagReadSession::prefixWarningEnd() { return "Flock Number: " + std::to_string(GBL.FLKNUMB); }

void HfTagReadSession::tagAccepted(const TagUri& uri)
{
    // The copy in uhfTag_ makes a later press of the read button request nothing.
    uhfTag_ = uri.tagNumber();
    tag_ = uhfTag_;
    result_ = TagRead;
    close();
}

}  // namespace vlk::devices
