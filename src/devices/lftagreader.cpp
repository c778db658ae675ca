/*
 * Turns scans from low-frequency stick readers into tag numbers, either in one call on text
 * already received or through a state machine driven by timer ticks. The one-call functions share
 * a helper and differ in the reader type letter and procedure name they pass. The state machine
 * takes its settings once, and its constructor already opens the port and starts the first wait.
 * Read and NotOpened are final: no later call leaves them.
 */
#include "devices/lftagreader.h"

#include "devices/serialdevices.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"

namespace vlk::devices {

namespace {

std::uint8_t formatWith(DataContext& ctx, std::string_view procedure, std::string_view readerType,
                        std::string_view line, std::string& tag, std::string* displayTag)
{
    dict::GDCPA::Record parameters;
    readCommunicationParameters(ctx, procedure, 1, "Unable to Read Communication Parameters Record", parameters);
    tag.clear();
    if (displayTag) displayTag->clear();
    const LowFrequencyTag read = formatLowFrequencyTag(readerType, line, parameters.LTAGPART);
    if (!read.valid) return 0;
    // With ";" as separator, "LA;982;000012345678" is stored here whole, while the display form is
    // 982000012345678.
    tag = read.tag;
    if (displayTag) *displayTag = read.display;
    return 1;
}

}  // namespace

std::uint8_t FormatLFTagNo_AllflexRS320(DataContext& ctx, std::string_view line, std::string& tag,
                                        std::string* displayTag)
{
    return formatWith(ctx, "FormatLFTagNo_AllflexRS320", "A", line, tag, displayTag);
}

std::uint8_t FORMATLFTAGNO_AGRIDENTAPR600(DataContext& ctx, std::string_view line, std::string& tag,
                                          std::string* displayTag)
{
    return FormatLFTagNo_TruTestXRS2(ctx, line, tag, displayTag);
}

std::uint8_t FormatLFTagNo_TruTestXRS2(DataContext& ctx, std::string_view line, std::string& tag,
                                       std::string* displayTag)
{
    return formatWith(ctx, "FormatLFTagNo_TruTestXRS2", "T", line, tag, displayTag);
}

std::uint8_t FormatLFTagNo_RPD403Reader(DataContext& ctx, std::string_view line, std::string& tag,
                                        std::string* displayTag)
{
    return formatWith(ctx, "FormatLFTagNo_RPD403Reader", "R", line, tag, displayTag);
}

LowFrequencyTagReading::LowFrequencyTagReading(DataContext& ctx, std::string& tag, std::string* text)
    : ctx_(ctx), tag_(tag)
{
    dict::GDCPA::Record parameters;
    if (readCommunicationParameters(ctx_, kProcedure, 0, "Unable to Read Communication Parameter record", parameters)
        != 0)
        return;
    tag_.clear();
    if (text) text->clear();
    configuredPort_ = parameters.LTAGPORT;
    line_ = lineSettings(parameters.LTAGBAUD, parameters.LTAGPARITY, parameters.LTAGDATA, parameters.LTAGSTOP);
    separator_ = parameters.LTAGPART;
    // The type of this run's reader, as the program took it at start-up.
    readerType_ = std::string(clip(dict::GBL.LFRDRTYPE));
    // openPort returns at once in NotOpened, so the state must change before the call.
    state_ = State::Closed;
    openPort();
}

void LowFrequencyTagReading::openPort()
{
    if (state_ == State::NotOpened || state_ == State::Read) return;
    // A failed open also ends a wait in progress; from Closed the user can try again.
    if (!openTagReaderPort(SerialDevice::LowFrequencyReader, configuredPort_, line_, ctx_.errors().port())) {
        state_ = State::Closed;
        return;
    }
    readTagNumber();
}

void LowFrequencyTagReading::readTagNumber()
{
    if (state_ == State::NotOpened || state_ == State::Read) return;
    // Built on the first wait and reused afterwards; start() discards any half-received record.
    if (!reader_) reader_.emplace(serialPortOf(SerialDevice::LowFrequencyReader), readerType_, separator_);
    reader_->start();
    shown_.clear();
    state_ = State::Waiting;
}

bool LowFrequencyTagReading::tick()
{
    // The state test comes first because reader_ is empty until the first wait begins.
    if (state_ != State::Waiting || !reader_->tick()) return false;
    shown_ = reader_->tag().display;
    // Unlike the formatters' tag, the caller's gets the display form, without prefix or
    // separators.
    tag_ = shown_;
    state_ = State::Read;
    return true;
}

void LowFrequencyTagReading::cancel()
{
    // After a completed read this changes nothing, so result() stays 1.
    if (state_ == State::Waiting || state_ == State::Closed) state_ = State::Closed;
}

}  // namespace vlk::devices
