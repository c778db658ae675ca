// The master record's tests on a real data set: a flock (1, with a Dorper
// and a Merino row and the flock/breed parameters the form reads) in a new
// installation with its seeded codes, animals written as an earlier session
// would have left them, a form primed as the window primes it, and scripted
// selection windows.
#pragma once

#include "support/animalrows.h"
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "animals/masterrecord.h"
#include "animals/masterrecordcodes.h"
#include "animals/masterrecordlookups.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01E.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/settingsfixture.h"

namespace vlk::test {

// Selection windows that answer from a script, in order; an unexpected
// window fails the test.
class ScriptedLookups : public animals::MasterRecordLookups {
public:
    struct Opened {
        animals::Lookup which;
        animals::LookupFilter filter;
    };

    void answer(std::optional<animals::Chosen> chosen) { answers_.push_back(std::move(chosen)); }
    void tick(std::vector<std::uint16_t> numbers) { ticks_.push_back(std::move(numbers)); }

    std::optional<animals::Chosen> choose(animals::Lookup which, const animals::LookupFilter& filter) override
    {
        opened.push_back({which, filter});
        if (answers_.empty()) throw std::logic_error("an unexpected selection window opened");
        auto a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }
    std::vector<std::uint16_t> tickSystemCodes(std::string_view category, std::string_view) override
    {
        ticked.push_back(std::string(category));
        if (ticks_.empty()) throw std::logic_error("an unexpected tick list opened");
        auto t = std::move(ticks_.front());
        ticks_.pop_front();
        return t;
    }
    std::size_t unused() const { return answers_.size() + ticks_.size(); }

    std::vector<Opened> opened;
    std::vector<std::string> ticked;

private:
    std::deque<std::optional<animals::Chosen>> answers_;
    std::deque<std::vector<std::uint16_t>> ticks_;
};

class AnimalTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Bergvlei");
        addFlock(2, "Rietfontein");
        addBreedRow(1, 1, "DOP");
        addBreedRow(2, 1, "MER");
        addBreedRow(3, 2, "DOP");
        addBreedRow(4, 1, "SXS");
    }

public:
    // Public, so that the tables of cases can arrange their data through them.

    // A free-format row of a grade flock, with the breed standards the
    // checks read.
    void addBreedRow(std::uint32_t number, std::uint16_t flock, const std::string& breed)
    {
        addFlockBreed(number, flock, breed);
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = number;
        ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        auto& r = b.rec();
        r.STRUCTIDEN = "F";
        r.IDNOSEPER = "2";
        r.COUNTRY = codeNumber("CTYC", "ZA");
        r.MINGESTATION = 140;
        r.AVGGESTATION = 147;
        r.MINBREDAGE = 8;
        r.PBPERCENTAGE = Decimal::fromUnits(875, 1);
        ASSERT_EQ(b->update(), 0) << number;
    }
    // The identity structure of a row: positions and lengths of the mark,
    // year, sequence and flock sequence, the separator code.
    void structure(std::uint32_t row, std::array<std::uint8_t, 4> positions, std::array<std::uint8_t, 4> lengths,
                   const std::string& separator = "2")
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = row;
        ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        auto& r = b.rec();
        r.STRUCTIDEN = "S";
        r.IDNOHDM = positions[0];
        r.IDNOYEAR = positions[1];
        r.IDNOSEQNO = positions[2];
        r.IDNOSEQNOH = positions[3];
        r.LGTHHDM = lengths[0];
        r.LGTHYEAR = lengths[1];
        r.LGTHSEQNO = lengths[2];
        r.LGTHSEQNOH = lengths[3];
        r.IDNOSEPER = separator;
        ASSERT_EQ(b->update(), 0);
    }
    void addMark(std::uint32_t number, std::uint32_t row, const std::string& mark, Date from, Date to = Date())
    {
        addFlockMark(ctx(), number, row, mark, from, to);
    }
    // The counter's last number; 0 when the row is missing.
    std::optional<std::uint32_t> counter(std::uint16_t flock, std::uint16_t year)
    {
        return sequenceCounter(ctx(), flock, year);
    }
    void addGroup(bool production, std::uint32_t number, const std::string& code)
    {
        if (production)
            addGroupRow<dict::HDATA06A>(number, code);
        else
            addGroupRow<dict::HDATA07A>(number, code);
    }
    template <class Tag>
    void addGroupRow(std::uint32_t number, const std::string& code)
    {
        auto g = ctx().access<Tag>();
        g->clear();
        g.rec().GROUPNUMB = number;
        g.rec().GROUPCODE = code;
        g.rec().GROUPDESC = "Group " + code;
        ASSERT_EQ(g->insert(), 0);
    }
    // A stored animal of flock 1 as an earlier session left it, with the
    // codes a complete record has; gender "001" female, "002" male.
    std::uint32_t addStored(std::uint32_t number, const std::string& iden, const std::string& gender,
                            const std::string& breed = "DOP", Date born = Date::fromYmd(2018, 5, 10))
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        auto& r = a.rec();
        r.ANIMNUMB = number;
        r.HRDNUMB = 1;
        r.IDENNUMB = iden;
        r.STRUCTIDNO = "F";
        r.BRDCODE = breed;
        r.BRTDATE = born;
        r.GENDER = codeNumber("GENC", gender);
        r.REGSTATUS = codeNumber("REGC", "003");
        r.IDNMETHOD = codeNumber("IDMC", "003", breed);
        r.HBSECTION = codeNumber("SECC", "051", breed);
        r.COLOUR = codeNumber("COLC", "000", breed);
        r.COUNTRY = codeNumber("CTYC", "ZA");
        r.INHRDSTATUS = codeNumber("CANC", "000");
        r.RFQSTATUS = "N";
        r.LFQSTATUS = "N";
        r.FERTSTATUS = 1;
        EXPECT_EQ(a->insert(), 0) << iden;
        return number;
    }
    // A stored animal changed as another session would change it.
    void updateStored(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0) << number;
        change(a.rec());
        ASSERT_EQ(a->update(), 0) << number;
    }
    void addUserCode(std::uint16_t number, const std::string& category, const std::string& code)
    {
        auto u = ctx().access<dict::GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = number;
        u.rec().CATEGORY = category;
        u.rec().USERCODE = code;
        u.rec().UCDESCRIP = category + " " + code;
        ASSERT_EQ(u->insert(), 0);
    }
    dict::ADAMD::Record stored(std::uint32_t number)
    {
        return storedAnimal(ctx(), number);
    }
    void addLamb(std::uint32_t number, std::uint32_t mother, Date born, std::uint16_t lactation,
                 const std::string& iden, std::uint32_t progeny = 0, std::uint32_t sire = 0)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        auto& r = l.rec();
        r.BNOTNUMB = number;
        r.ANIMNUMB = mother;
        r.CALFDATE = born;
        r.LACTNUMB = lactation;
        r.HRDNUMB = 1;
        r.PROGHRDNUMB = 1;
        r.PROGIDEN = iden;
        r.PROGNUMB = progeny;
        r.SIRENUMB = sire;
        r.BRDCODE = "DOP";
        r.STRUCTIDNO = "F";
        r.BNOTTYPE = "N";
        r.BNOTFLAG = "U";
        ASSERT_EQ(l->insert(), 0) << iden;
    }
    void addMating(std::uint32_t number, std::uint32_t ewe, std::uint16_t lactation, Date heat, std::uint8_t result,
                   Date mated = Date(), std::uint32_t sire = 0)
    {
        auto m = ctx().access<dict::ADREP02A>();
        m->clear();
        auto& r = m.rec();
        r.OESNUMB = number;
        r.ANIMNUMB = ewe;
        r.LACTNUMB = lactation;
        r.OESDATE = heat;
        r.OESTIME = Time::fromHms(8, 0);
        r.MATDATE = mated;
        r.SIRENUMB = sire;
        r.PDRESULT = result;
        ASSERT_EQ(m->insert(), 0);
    }

    // The form as a change opens it on a stored animal.
    animals::MasterRecord changing(std::uint32_t number)
    {
        animals::MasterRecord form;
        form.request = Request::Change;
        animals::loadMasterRecord(ctx(), form, stored(number));
        return form;
    }
    // A new record of flock 1 and `breed` as priming leaves it.
    animals::MasterRecord inserting(const std::string& breed = "DOP", std::uint16_t flock = 1)
    {
        animals::MasterRecord form;
        form.request = Request::Insert;
        form.LOC.PARMBRDCODE = breed;
        animals::primeMasterRecord(ctx(), form, flock);
        return form;
    }
    // A code typed into the form and found, as its lookup leaves it.
    static void setCodeIn(DataContext& ctx, animals::MasterRecord& form, animals::Control control,
                          const std::string& code)
    {
        const animals::CodeMember* m = animals::codeMember(control);
        ASSERT_NE(m, nullptr);
        const auto found = animals::codeByText(ctx, m->table, m->category, animals::breedFilterOf(*m, form), code);
        ASSERT_TRUE(found) << code;
        form.LOC.*m->text = {found->code, found->description};
        m->setNumber(form.rec, found->number);
    }
    void setCode(animals::MasterRecord& form, animals::Control control, const std::string& code)
    {
        setCodeIn(ctx(), form, control, code);
    }
    // A complete new free-format animal of flock 1 that passes every check at OK.
    animals::MasterRecord newAnimal(const std::string& iden, const std::string& gender,
                                    Date born = Date::fromYmd(2021, 9, 1), const std::string& breed = "DOP")
    {
        return newAnimalIn(ctx(), iden, gender, born, breed);
    }
    static animals::MasterRecord newAnimalIn(DataContext& ctx, const std::string& iden, const std::string& gender,
                                             Date born = Date::fromYmd(2021, 9, 1), const std::string& breed = "DOP")
    {
        animals::MasterRecord form;
        form.request = Request::Insert;
        form.LOC.PARMBRDCODE = breed;
        animals::primeMasterRecord(ctx, form, 1);
        const auto setCode = [&](animals::Control control, const std::string& code) {
            setCodeIn(ctx, form, control, code);
        };
        auto& r = form.rec;
        r.STRUCTIDNO = "F";
        r.IDENNUMB = iden;
        r.BRTDATE = born;
        r.NAME = "Animal " + iden;
        setCode(animals::Control::Gender, gender);
        form.LOC.FEMALE = gender == "001" || gender == "003";
        // A cross-breed is commercial: its breeds' sections are 091 and 999 only.
        const bool cross = breed == "SXS" || breed == "GXG";
        setCode(animals::Control::RegStatus, cross ? "004" : "003");
        setCode(animals::Control::IdnMethod, "003");
        setCode(animals::Control::Section, cross ? "091" : "051");
        setCode(animals::Control::Colour, "000");
        setCode(animals::Control::Country, "ZA");
        setCode(animals::Control::ActiveStatus, "000");
        r.RFQSTATUS = "N";
        r.LFQSTATUS = "N";
        return form;
    }

    ScriptedLookups lookups_;
};

}  // namespace vlk::test
