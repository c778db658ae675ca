#include "exchange/registrylines.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "common/datetimeutils.h"
#include "runtime/fixedstring.h"
#include "runtime/textlinefile.h"

namespace vlk::exchange {

bool allDigits(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

namespace {

std::string dateField(Date date)
{
    return padded(common::CONVERTDATES_DDMMCCYY(date), 8);
}

// Appends `width` places to `record`, or notes the first refusal.
void put(std::string& record, std::string& refusal, const Built& field)
{
    if (!field.ok() && refusal.empty()) refusal = field.refusal;
    record += field.text;
}

}  // namespace

Built digitsField(std::uint64_t value, std::size_t width, std::string_view field)
{
    std::string digits = std::to_string(value);
    if (digits.size() > width)
        return {std::string(width, ' '), "The " + std::string(field) + " " + digits + " does not fit its "
                                             + std::to_string(width) + " digits in the registry's file"};
    return {std::string(width - digits.size(), '0') + digits, {}};
}

Built registrationField(std::string_view registration, std::string_view field)
{
    const std::string_view number = trimmed(registration);
    if (!allDigits(number)) return {std::string(10, '0'), {}};
    const std::size_t first = number.find_first_not_of('0');
    if (first == std::string_view::npos) return {std::string(10, '0'), {}};
    const std::string_view significant = number.substr(first);
    if (significant.size() > 10)
        return {std::string(10, ' '), "The " + std::string(field) + " " + std::string(number)
                                          + " does not fit its 10 digits in the registry's file"};
    return {std::string(10 - significant.size(), '0') + std::string(significant), {}};
}

std::uint16_t nextExportSequence(std::uint16_t lastSequence)
{
    return lastSequence >= 999 ? 1 : static_cast<std::uint16_t>(lastSequence + 1);
}

Built exportFileName(ExportFileKind kind, std::uint32_t member, Date exportDate, std::uint16_t flock,
                     std::string_view breed, std::uint16_t sequence)
{
    std::string name = kind == ExportFileKind::Lamb ? "ELNT" : "ECNT";
    std::string refusal;
    put(name, refusal, digitsField(member, 7, "Member Number"));
    const YearMonthDay ymd = exportDate.ymd();
    char date[16];
    std::snprintf(date, sizeof date, "_%04d-%02d-%02d_", ymd.year, ymd.month, ymd.day);
    name += date;
    // Flocks 1 to 99 keep their two digits; a larger number stands whole
    // rather than as "##", so that no two flocks' files share a name. The
    // breed that follows is letters, so the digits end where the flock does.
    put(name, refusal, digitsField(flock, std::max<std::size_t>(2, std::to_string(flock).size()), "Flock Number"));
    name += clip(trimmed(breed));
    put(name, refusal, digitsField(sequence, 3, "Sequence Number"));
    name += ".TXT";
    if (!refusal.empty()) return {{}, refusal};
    return {name, {}};
}

std::string yearLettersField(std::string_view yearLetters)
{
    // The year's last two places as the lamb's identity holds them: a
    // two-letter year ("26") stands in the field's first two of four places,
    // and the field's own last two would send the registry no year at all.
    const std::string_view y = clip(trimmed(yearLetters));
    return y.size() >= 2 ? std::string(y.substr(y.size() - 2)) : padded(y, 2);
}

std::string serviceType(std::string_view code)
{
    if (code == "001" || code == "002" || code == "005") return "1";
    if (code == "003" || code == "006" || code == "008") return "2";
    return " ";
}

bool isEmbryoTransfer(std::string_view code) { return code == "004"; }

std::string birthStatusField(std::string_view code)
{
    if (code.size() != 3 || !allDigits(code)) return "  ";
    const int n = std::stoi(std::string(code));
    if (n >= 1 && n <= 6) return "1 ";
    if (n == 11) return "2 ";
    if (n == 12) return "3 ";
    if (n >= 21 && n <= 26) return "4 ";
    if (n >= 31 && n <= 36) return "5 ";
    return "  ";
}

Built registeredLambLine(const RegisteredLamb& lamb, Date today)
{
    if (isEmbryoTransfer(lamb.impregnationCode)) return {{}, std::string(kEmbryoTransferRefusal)};
    std::string r;
    std::string refusal;
    r += "3321";
    put(r, refusal, digitsField(lamb.member, 7, "Member Number"));
    r += padded(lamb.registryBreed, 3);
    r += std::string(10, ' ');
    r += padded(lamb.mark, 4);
    r += yearLettersField(lamb.yearLetters);
    r += padded(lamb.sequence, 4);
    r += dateField(lamb.lambDate);
    r += padded(lamb.genderLetter, 1);
    r += serviceType(lamb.impregnationCode);
    r += static_cast<char>('0' + std::min<std::uint16_t>(lamb.lambsBorn, 3));
    r += birthStatusField(lamb.birthStatusCode);
    r += std::string(10 + 4 + 2 + 4, ' ');
    if (lamb.hasGeneticDam)
        put(r, refusal, registrationField(lamb.damRegistration, "Registration Number of the Dam"));
    else
        r += std::string(10, ' ');
    r += std::string(4 + 2 + 4, ' ');
    if (lamb.hasSire)
        put(r, refusal, registrationField(lamb.sireRegistration, "Registration Number of the Sire"));
    else
        r += std::string(10, ' ');
    r += std::string(13, ' ');
    r += dateField(today);
    if (lamb.birthMassDate.isNull()) {
        r += "  ";
    } else {
        const double kg = std::round(lamb.birthMass);
        put(r, refusal, kg < 0 ? Built{"  ", "The Birth Mass does not fit its 2 digits in the registry's file"}
                               : digitsField(static_cast<std::uint64_t>(kg), 2, "Birth Mass"));
    }
    put(r, refusal, digitsField(lamb.notification, 10, "Notification Number"));
    if (!refusal.empty()) return {{}, refusal};
    return {padded(r, kLambLineWidth), {}};
}

Built cancellationLine(const Cancellation& c)
{
    std::string r;
    std::string refusal;
    const Built member = digitsField(c.member, 7, "Member Number");
    const Built sequence = digitsField(c.fileSequence, 3, "Sequence Number");
    put(r, refusal, Built{padded("C" + std::string(clip(c.breed)) + member.text + "D" + sequence.text, 15),
                          member.ok() ? sequence.refusal : member.refusal});
    put(r, refusal, digitsField(c.history, 10, "History Transaction Number"));
    r += "CANC";
    r += "C";
    r += member.text + "000";
    put(r, refusal, registrationField(c.registration, "Registration Number"));
    const std::string letter = c.genderCode == "001" ? "F" : c.genderCode == "002" ? "M" : "";
    std::string id = clip(c.tattoo).empty() ? padded(c.identity, 14)
                                            : std::string(clip(c.breed)) + letter + padded(c.tattoo, 10);
    if (c.commercial) id += "*";
    r += padded(id, 15);
    r += dateField(c.date);
    r += padded(c.registryReason, 2);
    if (!refusal.empty()) return {{}, refusal};
    return {padded(r, kCancellationLineWidth), {}};
}

Built massField(double kg, Date measured, std::string_view field)
{
    if (measured.isNull()) return {"    ", {}};
    const double tenths = std::round(kg * 10);
    if (tenths < 0 || tenths > 999)
        return {"    ", "The " + std::string(field) + " does not fit its 4 places in the registry's file"};
    char text[8];
    std::snprintf(text, sizeof text, "%04.1f", tenths / 10);
    return {text, {}};
}

std::string nameWithoutMark(std::string_view name, std::string_view mark)
{
    const std::string n = upperAscii(clip(trimmed(name)));
    const std::string m = upperAscii(clip(trimmed(mark)));
    const std::size_t at = m.empty() ? std::string::npos : n.find(m);
    std::string result;
    if (at == std::string::npos)
        result = n;
    else if (at == 0)
        result = std::string(trimmed(std::string_view(n).substr(m.size())));
    else if (at < 30)
        result = std::string(clip(std::string_view(n).substr(0, at)));
    return result.substr(0, std::min<std::size_t>(result.size(), 20));
}

std::string litterMateGender(const std::vector<std::string>& genderCodes)
{
    for (const std::string& g : genderCodes)
        if (g == "002") return "M";
    return !genderCodes.empty() && genderCodes.back() == "001" ? "F" : " ";
}

namespace {

// A parent's number in the commercial record: blank unless a positive number.
Built parentNumber(bool present, std::string_view registration, std::string_view field)
{
    if (!present) return {std::string(10, ' '), {}};
    const Built b = registrationField(registration, field);
    if (b.ok() && b.text == std::string(10, '0')) return {std::string(10, ' '), {}};
    return b;
}

}  // namespace

Built commercialLambLine(const CommercialLamb& l, Date today)
{
    if (isEmbryoTransfer(l.impregnationCode)) return {{}, std::string(kEmbryoTransferRefusal)};
    std::string r;
    std::string refusal;
    const bool recorded = clip(l.notForRegistration) == "N";
    const Built member = digitsField(l.member, 7, "Member Number");
    const Built sequence = digitsField(l.fileSequence, 3, "Sequence Number");
    put(r, refusal, Built{"A" + padded(l.classBreed, 3) + member.text + "D" + sequence.text,
                          member.ok() ? sequence.refusal : member.refusal});
    put(r, refusal, digitsField(l.notification, 10, "Notification Number"));
    r += "ANIMC";
    r += padded(l.docType, 1) + padded(l.speciesLetter, 1) + padded(l.notForRegistration, 1);
    r += member.text;
    r += padded(l.classBreed, 3) + padded(l.genderLetter, 1) + padded(l.regStatus, 1) + padded(l.progenyBreed, 3);
    std::string progenyId;
    if (recorded && !clip(l.tattoo).empty()) {
        progenyId = std::string(clip(l.progenyBreed)) + std::string(clip(l.genderLetter)) + padded(l.tattoo, 10);
        if (clip(l.regStatus) != "R") progenyId += "*";
    }
    r += padded(progenyId, 15);
    r += padded(recorded ? l.idMethod : "", 1);
    r += padded(recorded ? l.name : "", 20);
    r += " ";
    r += padded(recorded ? std::string(trimmed(l.identity)) : "", 10);
    r += serviceType(l.impregnationCode);
    r += dateField(l.lambDate);
    put(r, refusal, massField(l.birthMass, l.birthMassDate, "Birth Mass"));
    r += dateField(l.birthMassDate);
    r += std::string(1 + 6, ' ');
    put(r, refusal, massField(l.damMass, l.damMassDate, "Mass of the Dam"));
    r += dateField(l.damMassDate);
    r += " ";
    r += static_cast<char>('0' + std::min<std::uint16_t>(l.lambsBorn, 3));
    r += padded(recorded && l.lambsBorn > 1 ? l.litterMateGender : "", 1);
    r += std::string(1 + 1 + 8 + 3 + 3 + 3, ' ');
    r += birthStatusField(l.birthStatusCode).substr(0, 1);
    r += padded(l.birthEase, 1);
    r += std::string(2 + 2 + 2 + 4 + 10 + 8, ' ');
    r += padded(recorded ? l.colour : "", 2);
    put(r, refusal, parentNumber(l.hasGeneticDam, l.damRegistration, "Registration Number of the Dam"));
    put(r, refusal, parentNumber(l.hasSire, l.sireRegistration, "Registration Number of the Sire"));
    r += std::string(15 + 15 + 7, ' ');
    r += dateField(today);
    r += " ";
    if (!refusal.empty()) return {{}, refusal};
    return {padded(r, kLambLineWidth), {}};
}

struct RegistryFile::Writer {
    TextLineWriter file;
};

RegistryFile::RegistryFile(std::filesystem::path path, std::size_t width) : path_(std::move(path)), width_(width) {}

RegistryFile::~RegistryFile() = default;

void RegistryFile::add(std::string_view line)
{
    if (!error_.empty()) return;
    if (!writer_) {
        writer_ = std::make_unique<Writer>();
        if (!writer_->file.open(path_)) {
            error_ = writer_->file.error();
            return;
        }
    }
    if (!writer_->file.writeLine(padded(line, width_))) {
        error_ = writer_->file.error();
        writer_->file.abandon();
    }
}

bool RegistryFile::commit(std::string& error)
{
    if (error_.empty() && writer_ && !writer_->file.commit()) error_ = writer_->file.error();
    if (error_.empty()) return true;
    if (writer_) writer_->file.abandon();
    error = error_;
    return false;
}

bool writeRegistryFile(const std::filesystem::path& path, const std::vector<std::string>& lines, std::size_t width,
                       std::string& error)
{
    RegistryFile file(path, width);
    for (const std::string& line : lines) file.add(line);
    return file.commit(error);
}

}  // namespace vlk::exchange
