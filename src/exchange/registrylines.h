// The fixed-width records of the notification files read by the breed
// society's registry, and the names those files go by.
//
// Every record is built from plain values the export passes read from the
// lambing, history and master records, so the layout is kept in one place and
// checked without a database. A value that does not fit its place (a member
// number of more than seven digits, a flock number of 100 or more in the file
// name, a registration number of more than ten digits, a mass of 100 kg or
// more) refuses the record or the name with a message that names the value and
// the field: the registry would read a filled place as a different number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"

namespace vlk::exchange {

// Line widths of the files: the lamb files take their text field's whole
// width, padding included.
inline constexpr std::size_t kLambLineWidth = 255;
inline constexpr std::size_t kCancellationLineWidth = 75;

// A record or a file name, or why it cannot be written.
struct Built {
    std::string text;
    std::string refusal;   // empty when `text` holds the record
    bool ok() const { return refusal.empty(); }
};

// Digits only, and at least one.
bool allDigits(std::string_view text);

// `value` as `width` digits with leading zeros; a refusal naming `field` when
// it needs more.
Built digitsField(std::uint64_t value, std::size_t width, std::string_view field);

// A registration number as the registry's ten-digit number: blank or not all
// digits reads as 0.
Built registrationField(std::string_view registration, std::string_view field);

// The sequence number of the next export of a flock and breed from the last
// one stored: 1 after 999 (or anything above it) and after 0.
std::uint16_t nextExportSequence(std::uint16_t lastSequence);

enum class ExportFileKind { Lamb, Cancellation };

// "ELNT" or "ECNT", member (seven digits), "_", date (yyyy-mm-dd), "_",
// flock (two digits, or every digit of a flock of 100 or more), breed,
// sequence (three digits), ".TXT".
Built exportFileName(ExportFileKind kind, std::uint32_t member, Date exportDate, std::uint16_t flock,
                     std::string_view breed, std::uint16_t sequence);

// The registry's service type of an impregnation system code: "1", "2" or
// blank; embryo transfer ("004") has none, as such a lamb is never exported.
std::string serviceType(std::string_view impregnationCode);
bool isEmbryoTransfer(std::string_view impregnationCode);
// The two-place birth status of a birth-status system code ("1 " .. "5 ").
std::string birthStatusField(std::string_view birthStatusCode);

// The two places of the lamb's year letters in the registered lamb line:
// the last two of the year as stored ("2024" and "24" both give "24").
std::string yearLettersField(std::string_view yearLetters);

// What a registered flock's lamb notification says.
struct RegisteredLamb {
    std::uint32_t member = 0;
    std::string registryBreed;     // the registry's code of the lamb's breed (the dam's when blank)
    std::string mark;              // the lamb's flock designation mark
    std::string yearLetters;       // up to four places; the last two typed are written
    std::string sequence;          // the lamb's sequence number
    Date lambDate;
    std::string genderLetter;      // "F", "M" or blank
    std::string impregnationCode;  // system code of the service
    std::uint16_t lambsBorn = 0;
    std::string birthStatusCode;   // system code
    bool hasGeneticDam = false;
    std::string damRegistration;
    bool hasSire = false;
    std::string sireRegistration;
    double birthMass = 0;
    Date birthMassDate;            // no date: no mass written
    std::uint32_t notification = 0;
};

// The 130-character record padded to the line width; an embryo-transfer lamb
// is refused with the text the export shows on its row.
Built registeredLambLine(const RegisteredLamb& lamb, Date today);
inline constexpr std::string_view kEmbryoTransferRefusal =
    "Embryo Transfer Lambings Cannot be Exported... Use the Print Notification Function";

// What a cancellation notification says.
struct Cancellation {
    std::string breed;             // the animal's breed code
    std::uint32_t member = 0;
    std::uint16_t fileSequence = 0;
    std::uint32_t history = 0;     // the history transaction's number
    std::string registration;
    std::string genderCode;        // system code: "001" F, "002" M, else no letter
    std::string tattoo;            // rebuilt or built; blank when there is none
    std::string identity;
    Date date;
    std::string registryReason;    // the registry's cancellation code
    bool commercial = false;       // a commercial flock's identification ends in "*"
};

Built cancellationLine(const Cancellation& cancellation);

// What a commercial flock's lamb notification says. The registration class,
// flags and codes are worked out by the writer; here they are only laid out.
struct CommercialLamb {
    std::uint32_t member = 0;
    std::uint16_t fileSequence = 0;
    std::uint32_t notification = 0;
    std::string docType;           // "B" or "F"
    std::string speciesLetter;     // "S", "G" or blank
    std::string notForRegistration;   // "N" or "Y"
    std::string classBreed;        // the registry's code of the registration class's breed
    std::string genderLetter;
    std::string regStatus;         // "R" or "C"
    std::string progenyBreed;      // the registry's code of the lamb's breed
    std::string tattoo;
    std::string idMethod;
    std::string name;              // without the flock's mark
    std::string identity;
    std::string impregnationCode;
    Date lambDate;
    double birthMass = 0;
    Date birthMassDate;
    double damMass = 0;
    Date damMassDate;
    std::uint16_t lambsBorn = 0;
    std::string litterMateGender;  // "M", "F" or blank
    std::string birthStatusCode;
    std::string birthEase;         // the registry's letter of the dystocia code
    std::string colour;
    bool hasGeneticDam = false;
    std::string damRegistration;
    bool hasSire = false;
    std::string sireRegistration;
};

// The 255-character record; an embryo-transfer lamb is refused as above.
Built commercialLambLine(const CommercialLamb& lamb, Date today);

// A mass in the four places "04.5"; blank without its date.
Built massField(double kg, Date measured, std::string_view field);
// The lamb's name without the flock's designation mark, at most 20 characters.
std::string nameWithoutMark(std::string_view name, std::string_view mark);
// "M" as soon as a litter-mate is a ram lamb ("002"); else "F" when the last
// one is a ewe lamb ("001"); else blank.
std::string litterMateGender(const std::vector<std::string>& genderCodes);

// A notification file written a line at a time as an export builds them,
// nothing kept but the line in hand: each padded to the width and ended with
// CR LF in Windows-1252, in a temporary file beside the path (made with the
// first line) that replaces it only at commit. The first failure is kept and
// the lines after it passed over; a writer never committed drops its file,
// the old one (if any) left as it was.
class RegistryFile {
public:
    RegistryFile(std::filesystem::path path, std::size_t width);
    ~RegistryFile();
    RegistryFile(const RegistryFile&) = delete;
    RegistryFile& operator=(const RegistryFile&) = delete;

    void add(std::string_view line);
    // Puts the file in place, if a line was added. False, with the reason in
    // `error`, when a line or the commit failed.
    bool commit(std::string& error);

private:
    struct Writer;
    std::filesystem::path path_;
    std::size_t width_;
    std::unique_ptr<Writer> writer_;
    std::string error_;
};

// Writes `lines` as a whole through a RegistryFile.
bool writeRegistryFile(const std::filesystem::path& path, const std::vector<std::string>& lines,
                       std::size_t width, std::string& error);

}  // namespace vlk::exchange
