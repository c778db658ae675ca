// The catalogue's headings, as a print of any category sets its columns side
// by side: two fields that say different things never read alike where their
// width lets them differ, and a short form means one word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/reportcatalogue.h"
#include "dictionary/reporttables.h"
#include "runtime/fixedstring.h"
#include "runtime/reportcolumn.h"
#include "udr/tableflags.h"

namespace vlk::test {
namespace {

using dict::CatalogueFieldRow;
using dict::CatalogueTableRow;

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words of a text, lower case, without the marks about them.
std::vector<std::string> wordsIn(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : std::string(text) + " ") {
        if (c != ' ' && c != '/') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        while (!word.empty() && std::string_view("{}(),;:'").find(word.back()) != std::string_view::npos) word.pop_back();
        while (!word.empty() && std::string_view("{(").find(word.front()) != std::string_view::npos) word.erase(0, 1);
        if (!word.empty()) words.push_back(word);
        word.clear();
    }
    return words;
}

// The tables a print of the 29 categories may set columns of, and every
// other table the catalogue offers to reports.
std::vector<const CatalogueTableRow*> printableRows()
{
    std::set<std::string_view> labels;
    for (int category = 1; category <= 29; ++category)
        for (const udr::OfferedTable& t : udr::printableTables(category)) labels.insert(t.label);
    std::vector<const CatalogueTableRow*> rows;
    for (const CatalogueTableRow& row : dict::offeredReportCatalogue())
        if (labels.contains(row.label) || !row.restricted) rows.push_back(&row);
    return rows;
}

// A look-up row and the field it reads ("GENDER.CODE" and "GENDER") are one
// field's columns, as are its code and its description rows.
std::string_view ownField(const CatalogueFieldRow& f)
{
    return f.field.empty() ? f.name : f.field;
}

using Heading = std::pair<std::string, std::string>;

Heading headingOf(const CatalogueFieldRow& f)
{
    return {std::string(clip(f.headline1)), std::string(clip(f.headline2))};
}

TEST(CatalogueHeadings, FieldsThatSayDifferentThingsReadApart)
{
    std::size_t pairs = 0;
    for (const CatalogueTableRow* row : printableRows()) {
        std::map<Heading, std::vector<const CatalogueFieldRow*>> byHeading;
        for (const CatalogueFieldRow& f : row->fields)
            if (f.status != 'S') byHeading[headingOf(f)].push_back(&f);
        for (const auto& [heading, fields] : byHeading)
            for (std::size_t i = 0; i < fields.size(); ++i)
                for (std::size_t j = i + 1; j < fields.size(); ++j) {
                    const CatalogueFieldRow& a = *fields[i];
                    const CatalogueFieldRow& b = *fields[j];
                    if (ownField(a) == ownField(b) || clip(a.description) == clip(b.description)) continue;
                    ++pairs;
                    ADD_FAILURE() << row->label << " " << a.name << " (" << a.width << ") and " << b.name << " ("
                                  << b.width << "): \"" << heading.first << "\"/\"" << heading.second << "\" for \""
                                  << a.description << "\" and \"" << b.description << "\"";
                }
    }
    EXPECT_EQ(pairs, 0u);
}

// Two words that are one, inflected or derived ("examined", "examination";
// "lambed", "lambings"), or spelt two ways.
bool oneWord(std::string a, std::string b)
{
    const auto stem = [](std::string& word) {
        if (word.ends_with("'s")) word.resize(word.size() - 2);
        if (word == "dystokia") word = "dystocia";
        for (const std::string_view suffix : {"ings", "ing", "ed", "ations", "ation", "ions", "ion", "ments", "ment", "ies", "s"})
            if (word.ends_with(suffix) && word.size() >= suffix.size() + 4) {
                const std::string whole = word;
                word.resize(word.size() - suffix.size());
                return whole;
            }
        return word;
    };
    const std::string wholeA = stem(a);
    const std::string wholeB = stem(b);
    return a == b || wholeA.substr(0, 6) == wholeB.substr(0, 6);
}

// The description's word a heading's short form stands for: the first that
// begins as the form does and that the heading does not hold whole.
std::string wordShortened(std::string_view form, const std::vector<std::string>& description,
                          const std::vector<std::string>& heading)
{
    const std::string stem = lower(form.substr(0, form.size() - 1));
    for (const std::string& w : description)
        if (w.size() > stem.size() && w.starts_with(stem) && std::ranges::find(heading, w) == heading.end()) return w;
    return {};
}

TEST(CatalogueHeadings, AShortFormStandsForOneWordAndAWordHasOneAtAWidth)
{
    std::map<std::string, std::set<std::string>> wordsOfForm;
    std::map<std::pair<std::string, std::size_t>, std::set<std::string>> formsOfWord;
    std::map<std::string, std::string> seenIn;
    for (const CatalogueTableRow* row : printableRows())
        for (const CatalogueFieldRow& f : row->fields) {
            if (f.status == 'S' || !f.cffName.empty()) continue;
            const std::vector<std::string> description = wordsIn(f.description);
            std::vector<std::string> heading = wordsIn(f.headline1);
            for (const std::string& w : wordsIn(f.headline2)) heading.push_back(w);
            const std::size_t width = f.width == 0 || f.width > 20 ? 20 : f.width;
            for (const std::string& form : heading) {
                if (form.size() < 2 || form.back() != '.') continue;
                const std::string word = wordShortened(form, description, heading);
                if (word.empty()) continue;
                wordsOfForm[form].insert(word);
                formsOfWord[{word, width}].insert(form);
                seenIn.try_emplace(form + " " + word, std::string(row->label) + " " + std::string(f.name));
            }
            // A numbered field says its number.
            for (const std::string_view numbered : {"BLACKMARK", "RECOCODE"}) {
                if (!f.name.starts_with(numbered) || f.name.size() <= numbered.size()) continue;
                const char digit = f.name[numbered.size()];
                if (digit < '1' || digit > '4') continue;
                static constexpr std::string_view ordinals[] = {"1st", "2nd", "3rd", "4th"};
                static constexpr std::string_view words[] = {"first", "second", "third", "fourth"};
                const auto n = static_cast<std::size_t>(digit - '1');
                EXPECT_TRUE(std::ranges::find(heading, ordinals[n]) != heading.end()
                            || std::ranges::find(heading, words[n]) != heading.end())
                    << row->label << " " << f.name << ": \"" << f.headline1 << "\"/\"" << f.headline2 << "\"";
            }
            if (lower(f.description).find("the animal") != std::string::npos) {
                EXPECT_NE(lower(clip(f.headline2)), "anim.") << row->label << " " << f.name << ": a second line of only \""
                                                        << f.headline2 << "\"";
            }
            for (const std::string& w : heading) EXPECT_NE(w, "the.") << row->label << " " << f.name;
        }
    for (const auto& [form, words] : wordsOfForm) {
        bool one = true;
        for (const std::string& a : words)
            for (const std::string& b : words) one = one && oneWord(a, b);
        if (one) continue;
        std::string list;
        for (const std::string& w : words) list += " " + w + " (" + seenIn[form + " " + w] + ")";
        ADD_FAILURE() << "\"" << form << "\" stands for" << list;
    }
    for (const auto& [word, forms] : formsOfWord) {
        if (forms.size() < 2) continue;
        std::string list;
        for (const std::string& f : forms) list += " " + f + " (" + seenIn[f + " " + word.first] + ")";
        ADD_FAILURE() << "\"" << word.first << "\" at " << word.second << " is" << list;
    }
}

// The design windows list a table by its description: it says what the
// table's records are, never how the program reads them.
TEST(CatalogueHeadings, ATableIsDescribedByWhatItsRecordsAre)
{
    const std::vector<std::string> howItIsRead = {"key", "keys", "look-up", "look-ups", "lookup", "buffer", "alias"};
    for (const CatalogueTableRow* row : printableRows())
        for (const std::string& word : wordsIn(row->description))
            EXPECT_TRUE(std::ranges::find(howItIsRead, word) == howItIsRead.end())
                << row->label << ": \"" << row->description << "\"";
}

}  // namespace
}  // namespace vlk::test
