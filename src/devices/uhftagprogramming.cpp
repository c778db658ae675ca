#include "devices/uhftagprogramming.h"

#include <utility>

#include "common/errorhandler.h"
#include "devices/hftagnumber.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"

namespace vlk::devices {

using namespace vlk::common;

using namespace vlk::dict;

UhfTagProgrammingSession::UhfTagProgrammingSession(DataContext& ctx, SerialPort& serial, std::string_view procedure)
    : HfTagReaderSession(ctx, serial, procedure)
{
}

void UhfTagProgrammingSession::pressProgramButton()
{
    // A new tag held (verified, or being written and read back) is left to
    // finish: stopping its cycle halfway would leave a tag written but never
    // verified, with the button dead.
    if (readerIdentified() && !newUhfTag_.empty()) return;
    if (!beginReading()) return;
    writeMode_ = false;
    if (!readerIdentified()) {
        identify();
        return;
    }
    writeMode_ = true;
    requestTag();
}

void UhfTagProgrammingSession::pressOk()
{
    if (!newUhfTag_.empty() && !clip(newSeq_).empty() && handBack(newSeq_, newUhfTag_)) result_ = 1;
    close();
}

std::string UhfTagProgrammingSession::tagHeldBy(std::string_view who, std::string_view identity,
                                               std::string_view tagNumber)
{
    return "There is already " + std::string(who) + " (" + std::string(clip(identity)) + ") with HF Tag No.: "
           + std::string(clip(tagNumber));
}

std::string UhfTagProgrammingSession::identityHeldBy(std::string_view who, std::string_view identity,
                                                    std::uint16_t flock)
{
    return "There is already " + std::string(who) + " (" + std::string(clip(identity))
           + ") with this Identity Number in Flock: " + std::to_string(flock);
}

bool UhfTagProgrammingSession::animalWithTag(const std::string& tagNumber, std::string* identity)
{
    auto animals = ctx_.access<ZADATA01AZ>();
    animals->clear();
    animals.rec().ELTNUMB = tagNumber;
    if (animals->fetch(ADAMDZ::ELTNUMBK) != 0) return false;
    *identity = animals.rec().IDENNUMB;
    return true;
}

bool UhfTagProgrammingSession::animalWithIdentity(std::uint16_t flock, const std::string& identity,
                                                 std::uint32_t except)
{
    auto animals = ctx_.access<ZADATA01AZ>();
    animals->clear();
    animals.rec().HRDNUMB = flock;
    animals.rec().IDENNUMB = identity;
    return animals->fetch(ADAMDZ::FLKIDENNUMBK) == 0 && animals.rec().ANIMNUMB != except;
}

void UhfTagProgrammingSession::emptyNewTag()
{
    newSeq_.clear();
    rawTag_.clear();
    newUhfTag_.clear();
    verified_ = false;
}

void UhfTagProgrammingSession::tagReplyWithoutSuccess(const std::string& reply)
{
    const unsigned answer = user().message("Unable to Read a Valid Tag Number!\r\r" + reply, "Warning...",
                                           Icon::Exclamation, Button::Retry | Button::Cancel);
    forgetReply();
    if (answer == Button::Retry) {
        requestTag();
        return;
    }
    stopWaiting();
    emptyNewTag();
}

std::string UhfTagProgrammingSession::prefixWarningEnd()
{
    return std::string(clip(ctx_.access<HDATA01A>().rec().HERDNAME));
}

void UhfTagProgrammingSession::tagRefused()
{
    // A serial written but refused on reading back is forgotten, so the
    // button starts the cycle again instead of doing nothing.
    emptyNewTag();
}

void UhfTagProgrammingSession::tagAccepted(const TagUri& uri)
{
    if (writeMode_)
        writeTag(uri);
    else
        verifyTag(uri);
}

void UhfTagProgrammingSession::writeTag(const TagUri& uri)
{
    rawTag_ = uri.visualNumber();
    newUhfTag_ = Generate_HF_RFID_TagNo(ctx_, brtDate_, uri.serial());
    if (newUhfTag_.empty()) {
        emptyNewTag();
        return;
    }
    if (const std::string held = duplicateOf(tagNumberWithSerial(uri, newUhfTag_), rawTag_); !held.empty()) {
        warn(held);
        emptyNewTag();
        return;
    }
    if (!send(programCommand(uri, newUhfTag_))) {
        // Nothing reached the tag: the button starts the cycle again.
        emptyNewTag();
        return;
    }
    // The tag needs its time to take the write; its answer is dropped with
    // the port's input when the tag is read back.
    pause(18, [this] {
        writeMode_ = false;
        requestTag();
    });
}

void UhfTagProgrammingSession::verifyTag(const TagUri& uri)
{
    const std::string read = uri.serial();
    if (clip(read) != clip(newUhfTag_)) {
        warn("The new Tag Number was not Properly Written/Re-Programmed!\r\t" + std::string(clip(read)) + "\t-\t"
             + std::string(clip(newUhfTag_)) + "\r\r"
             + "Please Try Again by Pressing the \"Read/Write Electronc Tag Button\"");
        writeMode_ = true;
        forgetReply();
        emptyNewTag();
        return;
    }
    forgetReply();
    stopWaiting();
    newSeq_ = uri.visualNumber();
    newUhfTag_ = uri.tagNumber();
    verified_ = true;
}

OldAnimalTagSession::OldAnimalTagSession(DataContext& ctx, SerialPort& serial, std::uint32_t animal,
                                                 std::string& identity, std::string& tag)
    : UhfTagProgrammingSession(ctx, serial, "ProgramUHFTagOldAnimals"), animal_(animal), identity_(identity), tag_(tag)
{
}

bool OldAnimalTagSession::open()
{
    if (!readCommunicationParameters()) return false;
    result_ = 0;
    pressPrimeAnimal();
    return true;
}

void OldAnimalTagSession::pressPrimeAnimal()
{
    auto a = ctx_.access<ZADATA01AA>();
    a->clear();
    a.rec().ANIMNUMB = animal_;
    fetchOrHalt(a.manager(), ADAMDA::ANIMNUMBK, procedure_, 2, "Unable to Read Master Animal Record");
    shown_ = hftag::particularsOf(ctx_, a.rec());
    brtDate_ = shown_.birth;
}

std::string OldAnimalTagSession::duplicateOf(const std::string& tagNumber, const std::string& identity)
{
    std::string found;
    if (animalWithTag(tagNumber, &found)) return tagHeldBy("an Animal", found, tagNumber);
    if (animalWithIdentity(shown_.flock, identity, animal_)) return identityHeldBy("an Animal", identity, shown_.flock);
    return {};
}

bool OldAnimalTagSession::handBack(const std::string& sequence, const std::string& tagNumber)
{
    identity_ = sequence;
    tag_ = tagNumber;
    return true;
}

NewAnimalTagSession::NewAnimalTagSession(DataContext& ctx, SerialPort& serial, std::uint8_t mode, Date birth,
                                                 std::uint16_t flock, std::string& identity, std::string& tag,
                                                 SiblingLamb sibling)
    : UhfTagProgrammingSession(ctx, serial, "ProgramUHFTagNewAnimals"),
      mode_(mode),
      flock_(flock),
      identity_(identity),
      tag_(tag),
      sibling_(std::move(sibling))
{
    brtDate_ = birth;
}

bool NewAnimalTagSession::open()
{
    if (!readCommunicationParameters()) return false;
    result_ = 0;
    return true;
}

std::string NewAnimalTagSession::duplicateOf(const std::string& tagNumber, const std::string& identity)
{
    std::string found;
    if (animalWithTag(tagNumber, &found)) return tagHeldBy("an Animal", found, tagNumber);
    if (animalWithIdentity(flock_, identity, 0)) return identityHeldBy("an Animal", identity, flock_);
    if (mode_ == 0) return {};

    auto lambs = ctx_.access<ADCALF99>();
    lambs->clear();
    lambs.rec().PROGELTNUMB = tagNumber;
    if (lambs->fetch(ADREPZ::PROGELTNUMBK) == 0) return tagHeldBy("a Lamb", lambs.rec().PROGIDEN, tagNumber);
    lambs->clear();
    lambs.rec().PROGHRDNUMB = flock_;
    lambs.rec().PROGIDEN = identity;
    if (lambs->fetch(ADREPZ::PROGFLKNUMBIDENK) == 0) return identityHeldBy("a Lamb", identity, flock_);
    if (mode_ != 2) return {};

    if (equalKeyText(sibling_.tag, tagNumber)) return tagHeldBy("a Sibling", sibling_.identity, tagNumber);
    if (sibling_.flock == flock_ && equalKeyText(sibling_.identity, identity))
        return identityHeldBy("a Sibling", identity, flock_);
    auto multiples = ctx_.access<ADCALM99>();
    multiples->clear();
    multiples.rec().PROGELTNUMB = tagNumber;
    if (multiples->fetch(ADMPLZ::PROGELTNUMBK) == 0) return tagHeldBy("a Sibling", multiples.rec().PROGIDEN, tagNumber);
    multiples->clear();
    multiples.rec().PROGHRDNUMB = flock_;
    multiples.rec().PROGIDEN = identity;
    if (multiples->fetch(ADMPLZ::PROGHRDNUMBIDENK) == 0) return identityHeldBy("a Sibling", identity, flock_);
    return {};
}

bool NewAnimalTagSession::handBack(const std::string& sequence, const std::string& tagNumber)
{
    identity_ = sequence;
    tag_ = tagNumber;
    return true;
}

}  // namespace vlk::devices
