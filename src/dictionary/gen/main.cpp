// vlk_dictgen --out DIR [--namespace NS] FILE.vdd...
// vlk_dictgen --report-catalogue FILE.cpp FILE.vdd...
//
// Reads every declaration file of a dictionary, checks them together and
// writes the generated C++ into DIR. A file is rewritten only when its text
// changes, so that an unchanged header keeps its time stamp and nothing that
// includes it is rebuilt; generated files of tables no longer declared are
// removed.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/gen/checker.h"
#include "dictionary/gen/emitter.h"
#include "dictionary/gen/parser.h"
#include "dictionary/gen/reportcatalogue.h"

namespace fs = std::filesystem;
using namespace vlk::dictgen;

namespace {

// Both command forms are printed whenever the options don't make sense, and the program then ends
// with 2. Errors in the declarations or in writing end it with 1, so a build can tell the two
// apart.
constexpr std::string_view kUsage = "usage: vlk_dictgen --out DIR [--namespace vlk::NAME] FILE.vdd...\n"
                                   "       vlk_dictgen --report-catalogue FILE.cpp FILE.vdd...\n";

// Reads in binary so that writeIfChanged compares exact bytes. Translated line ends could make an
// unchanged file look different.
bool readFile(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Takes ns apart at each '::'. The first part must be exactly vlk, and each part a non-empty run
// of letters, digits and '_' that does not start with a digit. For vlk::dict, start moves from 0
// to 5 and the second part ends the loop; vlk:: is refused because its second part is empty.
bool validNamespace(const std::string& ns)
{
    std::size_t start = 0;
    for (;;) {
        const auto end = ns.find("::", start);
        const std::string part = ns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (start == 0 && part != "vlk") return false;
        if (part.empty() || std::isdigit(static_cast<unsigned char>(part[0]))) return false;
        for (char c : part) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        }
        if (end == std::string::npos) return true;
        start = end + 2;
    }
}

bool writeIfChanged(const fs::path& path, const std::string& text)
{
    std::string old;
    if (readFile(path, old) && old == text) return true;
    // The text goes to a neighbouring file that is then renamed over the target, so a write that
    // fails halfway leaves the old content in place.
    const fs::path temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows does not rename a
        // file that is still open this way.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // A stream that never opened fails here too, so one test covers both opening and writing.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

// Only files this tool wrote: anything else in the folder is left alone.
bool isGenerated(const fs::path& path)
{
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    return first.rfind("// Generated ", 0) == 0 && first.find("by vlk_dictgen") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path out;
    fs::path reportCatalogue;
    std::string ns = "vlk::dict";
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option in last place has no value to take, so it falls through to the next branch and
        // is reported as unknown.
        if ((arg == "--out" || arg == "--namespace" || arg == "--report-catalogue") && i + 1 < argc) {
            if (arg == "--out") out = argv[++i];
            else if (arg == "--report-catalogue") reportCatalogue = argv[++i];
            else ns = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "vlk_dictgen: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    // True when both paths are given or neither is: exactly one of the two modes must be chosen.
    if (out.empty() == reportCatalogue.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (!validNamespace(ns)) {
        std::cerr << "vlk_dictgen: the namespace must be vlk or lie inside it, not " << ns << "\n";
        return 2;
    }

    Diagnostics diagnostics;
    Dictionary dictionary;
    for (const auto& path : files) {
        std::string text;
        if (!readFile(path, text)) {
            diagnostics.error(path, 1, "cannot read the file");
            continue;
        }
        // A table may come back although some of its lines were reported, so diagnostics, not this
        // pointer, decide whether the dictionary is used.
        if (auto table = parseDeclaration(path, text, diagnostics)) dictionary.tables.push_back(std::move(table));
    }
    // Checked only when every file was read and parsed without error, so one bad line does not set
    // off further messages about what it left out.
    if (diagnostics.empty()) checkDictionary(dictionary, diagnostics);
    if (!diagnostics.empty()) {
        for (const auto& message : diagnostics.messages()) std::cerr << message << "\n";
        return 1;
    }

    // This mode writes its single file and returns before the output folder is created or tidied;
    // ns plays no part in it.
    if (!reportCatalogue.empty()) {
        if (writeIfChanged(reportCatalogue, emitReportCatalogue(dictionary))) return 0;
        std::cerr << reportCatalogue.string() << ": cannot write the file\n";
        return 1;
    }

    std::error_code ec;
    fs::create_directories(out, ec);
    const auto generated = emitDictionary(dictionary, ns);
    for (const auto& [name, text] : generated) {
        if (!writeIfChanged(out / name, text)) {
            std::cerr << (out / name).string() << ": cannot write the file\n";
            return 1;
        }
    }
    // Old files go only after every new one is in place, because a failed write has already
    // returned above.
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        if (generated.count(entry.path().filename().string()) == 0 && isGenerated(entry.path()))
            fs::remove(entry.path(), ec);
    }
    return 0;
}
