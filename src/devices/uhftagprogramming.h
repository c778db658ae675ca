// Programming an HF tag before it goes into an ear, without the widgets.
//
// The program button reads the tag, gives it a new serial that carries a
// write counter and the animal's birth date (the last five digits, and so the
// visual number, stay), checks that no animal, lamb or sibling has the new
// tag number or the visual number as identity, writes the tag, reads it back
// and holds the verified tag until OK hands it to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "devices/hftaglookups.h"
#include "devices/hftagreader.h"

namespace vlk::devices {

class UhfTagProgrammingSession : public HfTagReaderSession {
public:
    // "Read/Write a new HF Tag Number".
    void pressProgramButton();
    void pressOk();
    void pressCancel() { close(); }

    std::uint8_t result() const { return result_; }
    // The visual number read from the tag being written.
    const std::string& rawTag() const { return rawTag_; }
    // The new serial while it is written, the new tag number once verified.
    const std::string& newUhfTag() const { return newUhfTag_; }
    const std::string& newSequence() const { return newSeq_; }
    // The new tag was read back as written (shown in light green).
    bool verified() const { return verified_; }
    Date birthDate() const { return brtDate_; }

protected:
    UhfTagProgrammingSession(DataContext& ctx, SerialPort& serial, std::string_view procedure);

    // The message for the first record that already has the new tag number or
    // the identity; empty when there is none.
    virtual std::string duplicateOf(const std::string& tagNumber, const std::string& identity) = 0;
    // OK with a verified tag: false when nothing could be handed back.
    virtual bool handBack(const std::string& sequence, const std::string& tagNumber) = 0;

    static std::string tagHeldBy(std::string_view who, std::string_view identity, std::string_view tagNumber);
    static std::string identityHeldBy(std::string_view who, std::string_view identity, std::uint16_t flock);
    // Whether an animal has the tag number, with its identity.
    bool animalWithTag(const std::string& tagNumber, std::string* identity);
    // An animal of `flock` with the identity, other than `except`.
    bool animalWithIdentity(std::uint16_t flock, const std::string& identity, std::uint32_t except);
    void emptyNewTag();

    std::string_view tagCommand() const override { return kProgramTagCommand; }
    bool pausesForTag() const override { return true; }
    void readerReady() override { pressProgramButton(); }
    void tagReplyWithoutSuccess(const std::string& reply) override;
    std::string prefixWarningEnd() override;
    void tagAccepted(const TagUri& uri) override;
    void tagRefused() override;

    Date brtDate_;
    std::uint8_t result_ = 0;

private:
    void writeTag(const TagUri& uri);
    void verifyTag(const TagUri& uri);

    bool writeMode_ = false;
    std::string rawTag_;
    std::string newUhfTag_;
    std::string newSeq_;
    bool verified_ = false;
};

// A new tag for an animal with a master record.
class OldAnimalTagSession : public UhfTagProgrammingSession {
public:
    // `identity` and `tag` are the caller's: set on result 1, else untouched.
    OldAnimalTagSession(DataContext& ctx, SerialPort& serial, std::uint32_t animal, std::string& identity,
                            std::string& tag);

    bool open();
    void pressPrimeAnimal();
    const hftag::AnimalParticulars& animal() const { return shown_; }

protected:
    std::string duplicateOf(const std::string& tagNumber, const std::string& identity) override;
    bool handBack(const std::string& sequence, const std::string& tagNumber) override;

private:
    std::uint32_t animal_;
    std::string& identity_;
    std::string& tag_;
    hftag::AnimalParticulars shown_;
};

// The other lamb of a multiple birth being captured in the same form.
struct SiblingLamb {
    std::uint16_t flock = 0;
    std::string tag;
    std::string identity;
};

// A tag for a lamb being recorded. Mode 0 checks animals only; 1 (a single
// lamb) also the progeny of lambing records; 2 (a lamb of a multiple birth)
// also the sibling being captured and the multiple-birth progeny. Any other
// mode is 1.
class NewAnimalTagSession : public UhfTagProgrammingSession {
public:
    NewAnimalTagSession(DataContext& ctx, SerialPort& serial, std::uint8_t mode, Date birth, std::uint16_t flock,
                            std::string& identity, std::string& tag, SiblingLamb sibling = {});

    bool open();
    std::uint16_t flock() const { return flock_; }

protected:
    std::string duplicateOf(const std::string& tagNumber, const std::string& identity) override;
    bool handBack(const std::string& sequence, const std::string& tagNumber) override;

private:
    std::uint8_t mode_;
    std::uint16_t flock_;
    std::string& identity_;
    std::string& tag_;
    SiblingLamb sibling_;
};

}  // namespace vlk::devices
