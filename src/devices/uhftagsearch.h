// Finding a sheep by the visual number printed on its HF tag, and giving it
// a new tag when the old one can no longer be read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "devices/uhftagprogramming.h"

namespace vlk::devices {

// The animal selection window over the candidates of work table 9: called
// with the select request; it reports completed and
// leaves the chosen row in the WRKTAB09 buffer when the user chose one.
using SelanAnimal = std::function<void(DataContext&)>;

// The animal whose tag shows `visual`: first among the in-flock animals
// (status 000 or 001) with that identity number, then, when none was taken,
// among the animals of status 000 whose tag number ends in it. Several
// candidates are offered through `select`. 0 when there is none; `count` is
// the number of candidates of the last pass that ran.
std::uint32_t SearchAnimalUHFTagSeqNo(DataContext& ctx, std::string_view visual, std::uint16_t& count,
                                      const SelanAnimal& select);

// What the search shows while it runs: its caption, and the text of its progress.
inline constexpr std::string_view kSearchCaption = "Search for an Animal using the Visual HF RFID Tag Number...";
std::string searchText(std::string_view visual);

// How the re-tagging window searches: SearchAnimalUHFTagSeqNo itself, or a
// window that runs it.
using AnimalSearch =
    std::function<std::uint32_t(DataContext&, std::string_view visual, std::uint16_t& count, const SelanAnimal&)>;

// The re-tagging window: a sequence number finds the animal, the program
// button writes and verifies its new tag, and OK stores the new identity and
// tag number in the animal's master record.
class ReTagSession : public UhfTagProgrammingSession {
public:
    // `tag` is the caller's: set on result 1, else untouched.
    ReTagSession(DataContext& ctx, SerialPort& serial, std::string& tag, SelanAnimal select,
                 AnimalSearch search = SearchAnimalUHFTagSeqNo);

    bool open();
    // The sequence number field accepted.
    void acceptSequenceNumber(std::string_view typed);

    const std::string& sequenceNumber() const { return seqNo_; }
    // The animal found; animal 0 when none.
    const hftag::AnimalParticulars& animal() const { return shown_; }

protected:
    std::string duplicateOf(const std::string& tagNumber, const std::string& identity) override;
    bool handBack(const std::string& sequence, const std::string& tagNumber) override;

private:
    void forgetAnimal();

    std::string& tag_;
    SelanAnimal select_;
    AnimalSearch search_;
    std::string seqNo_;
    hftag::AnimalParticulars shown_;
};

}  // namespace vlk::devices
