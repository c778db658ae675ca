#include "devices/scalereader.h"

#include "devices/serialdevices.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"

namespace vlk::devices {

ScaleMassReading::ScaleMassReading(DataContext& ctx, Decimal& mass) : ctx_(ctx), mass_(mass)
{
    dict::GDCPA::Record parameters;
    if (readCommunicationParameters(ctx_, kProcedure, 0, "Unable to Read Communication Parameter record", parameters)
        != 0)
        return;
    type_ = scaleTypeFrom(parameters.SCLTYPE);
    line_ = lineSettings(parameters.SCLBAUD, parameters.SCLPARITY, parameters.SCLDATA, parameters.SCLSTOP);
    readings_ = parameters.SCLREADS;
    minimum_ = parameters.MINMASS;
    mass_ = Decimal::fromUnits(0, 1);
    state_ = State::Closed;
    readMassElectronically();
}

void ScaleMassReading::readMassElectronically()
{
    if (state_ == State::NotOpened || state_ == State::Finished) return;
    if (openSerialDevice(SerialDevice::Scale, line_) != PosixSerialPort::Opening::Open) {
        reportSerialPortError(ctx_.errors().port(), serialPortOf(SerialDevice::Scale).error());
        mass_ = Decimal::fromUnits(0, 1);
        state_ = State::Closed;
        return;
    }
    reader_.emplace(serialPortOf(SerialDevice::Scale), type_, readings_, minimum_);
    reader_->start();
    state_ = State::Polling;
}

bool ScaleMassReading::tick()
{
    if (state_ != State::Polling || !reader_->tick()) return false;
    mass_ = reader_->finalMass();
    state_ = State::Finished;
    return true;
}

void ScaleMassReading::cancel()
{
    if (state_ == State::NotOpened || state_ == State::Finished) return;
    mass_ = Decimal::fromUnits(0, 1);
    state_ = State::Closed;
}

}  // namespace vlk::devices
