// Every operation that a right or a level guards checks the logged-in user
// itself, whoever calls it: run by a clerk whose rights refuse the entry of
// the control that guards it (or below the level that guards it) and by
// nobody logged in, it is refused, told, asks nothing and changes nothing;
// with the right, the same call does its work.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analyses/notificationcompile.h"
#include "analyses/notificationregister.h"
#include "animals/buyersellers.h"
#include "batch/frame/batchframework.h"
#include "batch/groups/breedcomposition.h"
#include "batch/groups/ewefamilies.h"
#include "batch/groups/flockbatch.h"
#include "batch/groups/groupbatch.h"
#include "batch/groups/semenpurchases.h"
#include "batch/groups/semenstock.h"
#include "batch/groups/semensuppliers.h"
#include "batch/groups/tagbatch.h"
#include "batch/records/historical.h"
#include "batch/records/sirerec.h"
#include "batch/records/vetbatch.h"
#include "batch/repro/lambingbatchposting.h"
#include "batch/repro/pdresultsposting.h"
#include "batch/repro/postpartumposting.h"
#include "batch/repro/matingbatch.h"
#include "batch/repro/pdmatingbatch.h"
#include "animals/grouphistoryviews.h"
#include "animals/historybrowse.h"
#include "animals/historytransaction.h"
#include "animals/masterdelete.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER03A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/WRKTAB06.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "embryo/flushingheader.h"
#include "exchange/animalinformation.h"
#include "exchange/notificationexport.h"
#include "exchange/resultcapture.h"
#include "growth/evaluationrecord.h"
#include "growth/statisticslists.h"
#include "health/ailmentchange.h"
#include "health/hoofcare.h"
#include "health/hoofcarebrowse.h"
#include "health/hoofdetail.h"
#include "health/mastitis.h"
#include "health/medicalbrowse.h"
#include "health/healthfixture.h"
#include "health/substance.h"
#include "health/treatment.h"
#include "health/uterusexam.h"
#include "lambing/lambingbrowse.h"
#include "lambing/lambingdelete.h"
#include "maintenance/restore.h"
#include "plans/planelementsdelete.h"
#include "plans/planheader.h"
#include "masterdata/dispensary.h"
#include "masterdata/operators.h"
#include "masterdata/parameters.h"
#include "masterdata/usercodes.h"
#include "readerfiles/importedmasses.h"
#include "reportengine/headlesshost.h"
#include "reproduction/heatrecord.h"
#include "reproduction/matingrecord.h"
#include "reproduction/pregnancyrecord.h"
#include "reproduction/reproductionbrowse.h"
#include "reproduction/sirerecommendation.h"
#include "reproduction/sirerecommendationbrowse.h"
#include "runtime/accesscontrol.h"
#include "runtime/recordio.h"
#include "runtime/serverconnection.h"
#include "runtime/tablesql.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "session/datasets.h"
#include "settings/breedinggroups.h"
#include "settings/feedingmaterial.h"
#include "settings/feedmaterialpurchases.h"
#include "settings/groupinbreeding.h"
#include "settings/lambingstatistics.h"
#include "settings/nominatedanimals.h"
#include "support/storesql.h"
#include "udr/designcategory.h"
#include "udr/layoutform.h"
#include "udr/selectionforms.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Runs one parametrised test over the table that operations() returns, where a row couples a
// guarded call with the list entry, or the supervisor's level, that guards it. For a row the test
// arranges the data, then makes the same call three times: as a clerk who is refused, with nobody
// logged in, and as a user who may. Table snapshots from tables() before and after show whether
// the call wrote, and the port shows what it told or asked. The calls share one database, one port
// and one logged-in user, so the refused runs must come first: the allowed one uses up the
// arranged data. A separate test at the end covers a delete whose guard depends on the list handed
// to it.
class ProtectedOperations;

// One guarded operation: the entry of the window's control list that guards
// its control (no list: the supervisor's level guards it), what it works
// on, and the call, with the questions it asks when it may go (each answered
// Yes). `refusal` is what a refused user is told.
struct Operation {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of characters that a C++ identifier may hold.
    const char* name;
    // A default-constructed list answers false to protects(), and that is what makes the test take
    // the row as guarded by level.
    RightsList rights;
    // Must be an entry that rights.position() finds, or the test stops before running anything. It
    // stays empty in the rows guarded by level, where it is not looked up.
    std::string entry;
    // Runs once, before the first snapshot, so what it writes is not taken for a change made by
    // the operation.
    std::function<void(ProtectedOperations&)> arrange;
    // Called three times on one arrangement. The user it checks is passed in, and whatever it
    // needs beyond the stored rows it must build anew at each call.
    std::function<void(ProtectedOperations&, AccessControl&)> run;
    // The number of Yes answers scripted for the allowed run, and it must be exact: an answer left
    // over fails the test, and so does a question without one. Rows are filled by position, so a
    // row that sets refusal or changes must also spell out this count.
    int questions = 1;
    // Compared for equality with the text of the one message a refused run leaves.
    std::string refusal{NoRightText};
    // False: allowed, it gets past the check but has nothing to change here.
    bool changes = true;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would show the struct as raw bytes.
void PrintTo(const Operation& op, std::ostream* os)
{
    *os << op.name;
}

using Tables = std::map<std::string, std::vector<SqlRow>>;

// The sub-group that breedingGroup() stores and that the nomination and posting rows work on.
constexpr std::uint32_t kSubGroup = 10;
// A ewe that just the two nominating rows add. breedingGroup() leaves her out, so nominating her
// is a real change.
constexpr std::uint32_t kNewEwe = 31;
// One fixed day for the arranged records, so a delete that is keyed by date finds the row that was
// stored under it.
const Date kDay = Date::fromYmd(2024, 3, 9);

// Joins the health fixture with the parameter interface that TEST_P needs. The lambdas in
// operations() are not members, so the using-declarations below, standing in the public part, are
// what let them reach the fixtures' helpers.
class ProtectedOperations : public HealthTest, public ::testing::WithParamInterface<Operation> {
public:
    // What the table's rows arrange and run with.
    using FlockTest::ctx;
    using FlockTest::db;
    using FlockTest::dir_;
    using FlockTest::port_;
    using FlockTest::users;
    using HealthTest::addActivity;
    using HealthTest::kVet;
    using HealthTest::addAilment;
    using HealthTest::addItem;
    using HealthTest::addUserCode;
    using FlockTest::addPedigree;
    using FlockTest::codeNumber;
    using ReproductionTest::addRecommendation;
    using ReproductionTest::kEwe;
    using ReproductionTest::kMaiden;
    using ReproductionTest::kRam;
    using SettingsTest::addSheep;

    // Every row of the data set's and the program folder's tables but the
    // sessions, which logging in and out writes. On a server they are the
    // data set's schema and the program's (the test's database holds no
    // other data set), each row with its rowid, in sorted order.
    Tables tables()
    {
        // Keyed by the qualified table name, so comparing two snapshots also notices a table that
        // was added or dropped between them.
        Tables all;
        std::vector<std::string> names;
        if (db().onServer()) {
            // The session table is left out because the test logs in and out between its runs, and
            // those writes say nothing about the operation.
            const auto found = db().query("SELECT table_schema, table_name FROM information_schema.tables WHERE "
                                          "table_type = 'BASE TABLE' AND table_schema IN ($1, $2) AND table_name "
                                          "<> 'ac_sessions'",
                                          {db().storeChoice().server.schema, std::string(ServerProgramSchema)});
            // A failed query simply leaves the list of names empty, and the count check below
            // turns that into a failure.
            if (found)
                for (const SqlRow& name : *found)
                    names.push_back(sqlName(sqlText(name[0])) + "." + sqlName(sqlText(name[1])));
        } else {
            // Locally the two parts are schemas of one SQLite connection, so each has its own
            // sqlite_master to read.
            for (const char* schema : {"main", "prg"}) {
                // The LIKE pattern leaves out SQLite's own bookkeeping tables, such as
                // sqlite_sequence, whose counters are not the program's data.
                const auto found = db().query(std::string("SELECT name FROM ") + schema +
                                              ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                              "AND name <> 'ac_sessions'");
                if (found)
                    for (const SqlRow& name : *found)
                        names.push_back(std::string(schema) + "." + sqlText(name.front()));
            }
        }
        // A snapshot that reads nothing would find every change equal.
        EXPECT_GT(names.size(), 100u);
        // The names come qualified from the branch above, so one loop serves both kinds of store.
        for (const std::string& table : names) {
            // Locally the order comes from the query. The server's rows are put in order after
            // reading instead, so its query carries no ORDER BY.
            auto rows = db().query("SELECT * FROM " + table + (db().onServer() ? "" : " ORDER BY rowid"));
            if (!rows) {
                // Fails the test without leaving the function. The table is then absent from this
                // snapshot, but the failure is already on record.
                ADD_FAILURE() << "cannot read " << table;
                continue;
            }
            // The rows as read: the snapshots are taken four times a case
            // over every seeded table, where text made of each value costs
            // the test most of its time.
            auto& kept = all[table] = std::move(*rows);
            // A server may return the same rows in another order at the next read. Unsorted, two
            // snapshots of unchanged data could differ.
            if (db().onServer()) std::sort(kept.begin(), kept.end());
        }
        return all;
    }

    // The assertion leaves just this helper when it fails. A caller that must not go on has to
    // check for a fatal failure itself.
    void logIn(const char* login)
    {
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address. Any login other than BOSS is given the clerk's password.
        ASSERT_EQ(users().logIn(login, std::string_view(login) == "BOSS" ? OwnerPassword : ClerkPassword),
                  AccessResult::Ok);
    }
    // The clerk's rights of the operation's window: every entry but `refused`.
    void clerkRights(const Operation& op, bool refused)
    {
        // A row guarded by level has no entry to set. The clerk is refused there for his level
        // alone, so his rights stay as they are.
        if (!op.rights.protects()) return;
        // The rights are set as the owner, who is still logged in on return. The test therefore
        // logs in the user it wants after this call, not before.
        logIn("BOSS");
        // One character for each entry of the list, 1 for granted and 0 for refused, in the order
        // of the list. Refusing the second of two entries gives 10.
        std::string rights(AccessControl::entryCount(op.rights.controlList), '1');
        // Dereferences the position unchecked, which holds because the test has already asserted
        // that the list contains the entry. Refusing this entry alone proves that it, and not some
        // other one, is the guard.
        if (refused) rights[*op.rights.position(op.entry)] = '0';
        ASSERT_EQ(users().setRights(op.rights.window, "CLERK", rights), AccessResult::Ok);
    }

    // A row of `decl` as an earlier session left it, its fields set by `fill`.
    template <class Tag>
    std::int64_t add(const std::function<void(typename Tag::Record&)>& fill)
    {
        // The row goes through the table's own access object and not through SQL text, so it is
        // stored the way the program stores one.
        auto t = ctx().access<Tag>();
        // Empties the record first, so that a field which fill does not set cannot carry a value
        // over from an earlier use.
        t->clear();
        fill(t.rec());
        // Zero means success. On a failure the table's label is shown, as the arranging lambda
        // alone would not say which of its inserts went wrong.
        EXPECT_EQ(t->insert(), 0) << Tag::decl().label;
        return t->currentRowid();
    }
    std::int64_t lastRowid(const TableDecl& table)
    {
        // Takes the highest rowid for the row added last. The table must hold a row by then: over
        // an empty one MAX yields NULL, which is not the integer read below. The callers therefore
        // arrange a row first.
        const auto found = db().query("SELECT MAX(rowid) FROM " + db().storeTable(table).qualifiedName());
        return found && !found->empty() ? std::get<std::int64_t>(found->front().front()) : 0;
    }

    // The ewe's cycle row 1: a heat, its mating by the ram and a diagnosis.
    void cycleRow()
    {
        // The heat comes first, since the mating and the diagnosis are further fields of this same
        // row. That is why the three reproduction deletes can share one arrangement and all name
        // row 1.
        auto& r = addRow(1, kDay, Time::fromHms(20, 0));
        // A heat at 20:00 on 9 March is followed by the mating on 10 March, and the diagnosis of 1
        // May falls 52 days after that.
        r.MATDATE = kDay.addDays(1);
        // The field holds a code's number and not its text, so the number is looked up from the
        // category and the code.
        r.IMPREGNATION = codeNumber("IMPC", "006");
        r.SIRENUMB = kRam;
        r.PDDATE = Date::fromYmd(2024, 5, 1);
        r.PDRESULT = 1;
        // The fields above are set through a reference to the record; this call stores them.
        store(1);
    }
    // Breeding group 1 (March and April) with sub-group 10, the ram and the
    // maiden nominated to it.
    void breedingGroup()
    {
        // Stored from the top down: the group, the sub-group that names it by GROUPNUMB, then the
        // nominations that name the sub-group.
        add<HDATA04A>([](HDBGT::Record& g) {
            g.GROUPNUMB = 1;
            g.GROUPCODE = "MARAPR";
            g.STRDATE = Date::fromYmd(2024, 3, 1);
            g.ENDDATE = Date::fromYmd(2024, 4, 30);
        });
        add<HDATA04B>([](HDSBG::Record& s) {
            s.SUBGRPNUM = kSubGroup;
            s.GROUPNUMB = 1;
            s.SUBGRPCDE = "SUB-A";
        });
        // One ram and one ewe are enough for the counts, the postings and the removals. Rows that
        // set a wrong count rely on there being just this one ram.
        nominateSireRow(ctx(), kSubGroup, kRam);
        nominateEweRow(ctx(), kSubGroup, kMaiden);
    }
    // Edits a row that a helper above has stored: select fills the key fields of an emptied
    // record, fetch reads the row by that key, and changeRow alters what it must.
    template <class Tag, class Change>
    void change(KeyId key, std::function<void(typename Tag::Record&)> select, Change changeRow)
    {
        auto t = ctx().access<Tag>();
        t->clear();
        select(t.rec());
        // Must succeed before the change is made. Updating after a failed read would write a
        // record holding little more than its key.
        ASSERT_EQ(t->fetch(key), 0);
        changeRow(t.rec());
        // The changed record is written back here; until then the edit lives in the record alone.
        ASSERT_EQ(t->update(), 0);
    }
    void ailment()
    {
        // The activity is added before the ailment. The examination and treatment rows build on
        // this ailment by setting AILNUMB to 1.
        addActivity(1, "GEN", "VAC01");
        addAilment(1, 1, kDay);
    }
    void feedingMaterial()
    {
        // The supplier is stored first because the material below names it through PRISUPP.
        add<GUSER15A>([](GUSUP::Record& s) {
            s.SUPNUMB = 1;
            s.SUPCODE = "SUP1";
            s.SUPCOMP = "Voere Bpk";
        });
        add<GUSER16A>([](GUFMI::Record& m) {
            m.MATNUMB = 1;
            m.MATCODE = "LUC";
            m.MATDESC = "Lucerne";
            m.PRISUPP = 1;
        });
    }
    // Serves two rows of the table, as the purchase to post and as the stored purchase to delete,
    // so both work on the same figures.
    GUFMP::Record feedPurchase()
    {
        GUFMP::Record p;
        p.MATNUMB = 1;
        p.SUPNUMB = 1;
        p.PURDATE = Date::fromYmd(2024, 6, 1);
        // The tonnage is brought to four decimals and the price to two. The 2 tonnes for 300.00
        // come to 150.00 a tonne.
        p.TONNAGE = Decimal::fromInt(2).rounded(4);
        p.TOTPRICE = Decimal::fromInt(300).rounded(2);
        return p;
    }
    // The dispensary's counterpart of feedPurchase(). DPENNUMB 1 is the item that the rows using
    // it add first.
    GUDIP::Record dispensaryPurchase()
    {
        GUDIP::Record p;
        p.DPENNUMB = 1;
        p.PURDATE = Date::fromYmd(2024, 3, 1);
        p.NUMBPACK = 1;
        p.PACKUNITS = 2;
        p.UNITSIZE = 1;
        p.TOTCOST = Decimal::fromInt(4).rounded(2);
        // Comes last because it works on the whole record, so the pack and cost figures have to be
        // in place.
        masterdata::computeUnitPrice(p);
        return p;
    }
    // A template of one activity, breeding group 1, and (`stored`) plan 1 made from it.
    void plan(bool stored)
    {
        // The plan is made for this group, which the header names through BGRPNUMB.
        add<HDATA04A>([](HDBGT::Record& g) {
            g.GROUPNUMB = 1;
            g.GROUPCODE = "BG01";
            g.NOEWES = 20;
        });
        // The template and the plan live in different tables, so both can carry number 1 without
        // clashing.
        add<GUSER21A>([](GUPPP::Record& r) {
            r.PROJNUMB = 1;
            r.PROJCODE = "ILS";
            r.PLANTYPE = 2;
            r.FUP_RAMS = 1;
        });
        // The template's single activity. 100 units at two decimals are activity number 1.00, the
        // same number the stored plan's activity carries below.
        add<GUSER21B>([](GUPAD::Record& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = Decimal::fromUnits(100, 2);
            r.ACTDESC = "Preparation of Rams";
        });
        // The row that makes a plan from the template stops here, as it must create the plan
        // itself. The rows that change or delete one need the plan below.
        if (!stored) return;
        add<GUSER20A>([](GUPPH::Record& r) {
            r.PROJNUMB = 1;
            r.PROJCODE = "AUT23";
            r.PLANTYPE = 2;
            r.FUP_RAMS = 1;
            r.BGRPNUMB = 1;
        });
        // Gives the stored plan an activity of its own, so deleting the plan has more than a
        // header to deal with.
        add<GUSER20B>([](GUPPD::Record& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = Decimal::fromUnits(100, 2);
            r.ACTCOMP = 2;
        });
    }
    // Every animal with a pedigree record, as a rebuild of the breed
    // compositions needs.
    void everyAnimalsPedigree()
    {
        // The numbers are gathered first and the pedigrees added in a second pass, so no row is
        // added while the animals are being walked.
        std::vector<std::uint32_t> animals;
        auto a = ctx().access<ADATA01A>();
        a->clear();
        // Walks the rows as they are stored, with no key to set up; the walk ends at the first
        // result other than zero.
        a->setPhysicalOrder();
        while (a->next() == 0) animals.push_back(a.rec().ANIMNUMB);
        for (const std::uint32_t n : animals) {
            auto p = ctx().access<ADATA01B>();
            p->clear();
            p.rec().ANIMNUMB = n;
            // Adds a pedigree just where the lookup by animal number finds none, so an animal the
            // fixture already gave one does not get a second.
            if (p->fetch(ADPED::ANIMNUMBK) != 0) addPedigree(n, 0, 0);
        }
    }
    // What a result that tells nobody itself is told by its window.
    void tellRefused(bool refused)
    {
        // The user administration answers with a result code and puts up no message of its own.
        // Telling it here lets those rows meet the same check of one message with the refusal's
        // text.
        if (refused) port_.message(NoRightText, "Velkora", Icon::Exclamation, Button::Ok);
    }
};

// Takes the list by value, so naming a delete entry alters a copy. The shared kMedical and
// kHoofCare stay without one, and several rows can each name their own.
RightsList listWithDelete(RightsList list, std::string_view entry)
{
    list.entries.remove = std::string(entry);
    return list;
}

// The list as the browse hands it out, with no delete entry chosen yet; listWithDelete() supplies
// that for each row.
const RightsList kMedical = health::medicalBrowseRights();
const RightsList kHoofCare = health::hoofCareBrowseRights();
const RightsList kDataSets{std::string(session::DataSetWindow), std::string(session::DataSetControlList)};
// Names no window and no entries. Rows that carry it are refused to the clerk by level, and their
// allowed run logs in as BOSS.
const RightsList kSupervisor{};

// A semen supplier's figure that the supplier form's own list guards,
// typed into a new supplier: refused for a user without its entry.
Operation semenSupplierFigureSet(const char* name, FieldId field, const char* entry)
{
    using T = ProtectedOperations;
    // The supplier typed in below refers to agent 1, so that agent has to exist before the insert.
    const auto agent = [](T& t) {
        t.add<GUSER03A>([](GUSAG::Record& g) {
            g.AGTNUMB = 1;
            g.SEMAGENT = "AGENT-1";
        });
    };
    // The row's guard is the form's own list, so that is where the clerk's entry is withheld. The
    // field is captured by value because the lambda runs long after this function has returned.
    return {name, batch::semenSupplierFormRights(), entry, agent,
            [field](T& t, AccessControl& a) {
                const FormMember m = batch::semenSupplierMember();
                auto s = t.ctx().access<ADCSS02A>();
                // The supplier is typed in afresh at each of the three calls, so nothing of a
                // refused try is carried into the next.
                s->clear();
                s.rec().ANIMNUMB = T::kRam;
                s.rec().SEMAVAIL = 1;
                s.rec().AGTNUMB = 1;
                // Sets the figure by its field index and not by name, which is what lets one
                // function serve four figures. The 12 makes the figure differ from an empty one,
                // so it counts as typed in.
                setElementFromSql(ADCSS02A::decl(), s->record(), field.index, 0, SqlValue(std::int64_t{12}));
                // The insert is asked with the member's own list, while the withheld entry stands
                // in the form's list. The refusal therefore has to come from the check on the
                // figure.
                insertRecord(t.ctx(), m, WindowRights(&a, m.rights));
            },
            0};
}

// The braces fill an Operation by position: name, list, entry, arrange, run, then the defaults
// where a row needs others. To cover a new guarded call, add a row here; the test itself needs no
// change.
std::vector<Operation> operations()
{
    using T = ProtectedOperations;
    // For rows whose call brings its own data, or whose allowed run is just meant to get past the
    // check.
    const auto nothing = [](T&) {};
    // A batch's work row of the ewe, marked to be posted.
    const auto selectedEwe = [](T& t) {
        // The internal number and the animal number are both set to the ewe's. SELECTED is the
        // mark by which a posting takes the row.
        t.add<WRKTAB02>([](WRK2::Record& w) {
            w.INTNUMB = w.ANIMNUMB = T::kEwe;
            w.IDENNUMB = w.STRSORT = "EWE-10";
            w.FLKNUMB = 1;
            w.SELECTED = 1;
        });
    };
    // The batch, single and remove entries differ with the kind of nominee, so they are asked for
    // the ewes once and used by four rows.
    const settings::NomineeEntries ewes = settings::nomineeEntries(settings::Nominee::Ewe);
    const RightsList groups = settings::breedingGroupRights();
    const RightsList operators = masterdata::flockOperatorMember().rights;
    // Shared by the row that deletes the selection and the row that adds a condition to it. The
    // inner capture by reference is sound because add() calls the lambda before it returns.
    const auto selectionHeader = [](T& t) {
        t.add<GUSER08A>([&t](GURSH::Record& h) {
            h.SELNUMB = 1;
            h.SELIDEN = "HEAVY";
            h.SELCATEG = t.codeNumber("UDRC", "001");
        });
    };
    // The rows for adding and for taking away run this same call and differ just in the entry that
    // is refused.
    const auto postResponsibilities = [](T& t, AccessControl& a) { masterdata::postResponsibilities(t.ctx(), a, 1); };
    // Primes the work rows for operator 1 and then ticks them, leaving the posting a difference
    // between ticks and stored responsibilities to write.
    const auto primeResponsibilities = [](T& t) {
        // Every responsibility ticked: operator 1 holds one of them.
        masterdata::primeResponsibilities(t.ctx(), 1);
        // The direct SQL below writes inside a scope declared for work tables, and the ticks stand
        // once the scope is committed.
        WriteScope work(t.ctx(), Writes::WorkOnly);
        // Rows with GROUPNUMB 0 are left unticked. The statement is passed through onStore(), so
        // it reaches the table on either kind of store.
        ASSERT_EQ(t.db().exec(test::onStore(t.ctx(), "UPDATE WRKTAB09 SET SELECTED = 1 WHERE GROUPNUMB <> 0")), 0);
        ASSERT_EQ(work.commit(), 0);
    };
    return {
        // The animals.
        {"TheMasterRecordsDelete",
         kSupervisor,
         {},
         [](T& t) { t.addSheep(30, 1, "DOP", "EWE-30", "001"); },
         [](T& t, AccessControl& a) { animals::deleteMasterAnimal(t.ctx(), a, 30); },
         2,
         std::string(animals::SupervisorOnlyText)},
        {"AHistoricalTransactionsDelete", animals::historyBrowseRights(), std::string(animals::HistoryDeleteEntry),
         [](T& t) {
             // The number 1 given here is the one the delete below asks for.
             t.add<ADHIS01A>([](ADHIS::Record& h) {
                 h.HISNUMB = 1;
                 h.ANIMNUMB = T::kEwe;
                 h.TRNDATE = kDay;
             });
         },
         [](T& t, AccessControl& a) { animals::deleteHistory(t.ctx(), a, 1); }},
        {"ABuyersDelete", animals::historyBrowseRights(), std::string(animals::BuyerDeleteEntry),
         [](T& t) {
             // The history transaction to which the buyer is attached. It has to be there before
             // the row that joins them.
             t.add<ADHIS01A>([](ADHIS::Record& h) {
                 h.HISNUMB = 1;
                 h.ANIMNUMB = T::kEwe;
                 h.TRNDATE = kDay;
             });
             t.add<GUSER04A>([](GUBUY::Record& b) {
                 b.BUYNUMB = 1;
                 b.BUYERCODE = "B1";
                 b.BUYERNAME = "Buyer";
             });
             // Joins history 1 to buyer 1. This joining row is what the call deletes, so its rowid
             // is asked for and not that of the buyer in GUSER04A.
             t.add<ADHIS01C>([](ADBUY::Record& b) {
                 b.HISNUMB = 1;
                 b.BUYNUMB = 1;
             });
         },
         [](T& t, AccessControl& a) {
             animals::deleteParty(t.ctx(), a, animals::Party::Buyer, t.lastRowid(ADHIS01C::decl()), t.port_);
         }},
        {"AProductionGroupChangesDelete", animals::groupHistoryRights(animals::GroupKind::Production),
         std::string(DeleteEntry),
         [](T& t) { t.add<ADATA01E>([](ADPGH::Record& g) {
                        // Assigns the whole record by position, so the values must keep the order
                        // in which the record declares its fields.
                        g = {T::kEwe, 2, 0, kDay, Time::fromHms(8, 0)};
                    }); },
         [](T& t, AccessControl& a) {
             // One function changes and deletes group changes. The request picks the delete, and
             // the rowid picks the row arranged above.
             animals::updateGroupChange(t.ctx(), a, animals::GroupKind::Production, Request::Delete,
                                        t.lastRowid(ADATA01E::decl()));
         }},

        // The reproduction records.
        {"AHeatsDelete", reproduction::reproductionBrowseRights(), std::string(reproduction::HeatDeleteEntry),
         [](T& t) { t.cycleRow(); }, [](T& t, AccessControl& a) { reproduction::deleteHeat(t.ctx(), a, 1, t.port_); }},
        {"AMatingsDelete", reproduction::reproductionBrowseRights(), std::string(reproduction::MatingDeleteEntry),
         [](T& t) { t.cycleRow(); },
         [](T& t, AccessControl& a) { reproduction::deleteMating(t.ctx(), a, 1, t.port_); }},
        {"ADiagnosissDelete", reproduction::reproductionBrowseRights(), std::string(reproduction::DiagnosisDeleteEntry),
         [](T& t) { t.cycleRow(); },
         [](T& t, AccessControl& a) { reproduction::deleteDiagnosis(t.ctx(), a, 1, t.port_); }},
        {"ASireRecommendationsDelete", reproduction::sireRecommendationBrowseRights(), std::string(DeleteEntry),
         [](T& t) { t.addRecommendation(); },
         [](T& t, AccessControl& a) {
             // The delete takes a record and not a number, so the arranged row is read back first.
             // Reading is open to a refused user too, so this part also runs in the refused calls.
             auto r = t.ctx().access<ADREP03A>();
             r->clear();
             r->setPhysicalOrder();
             ASSERT_EQ(r->next(), 0);
             // Copied out of the access object, so the delete gets a record that no later read
             // through that object can alter.
             const ADRES::Record stored = r.rec();
             reproduction::deleteRecommendation(t.ctx(), a, stored, t.port_);
         }},
        {"ALambingsDelete", lambing::lambingBrowseRights(), std::string(DeleteEntry),
         [](T& t) {
             // The ewe's lambing that is to go, under number 1, which the call below names.
             t.add<ADREP01A>([](ADREP::Record& l) {
                 l.BNOTNUMB = 1;
                 l.ANIMNUMB = T::kEwe;
                 l.CALFDATE = Date::fromYmd(2024, 8, 1);
                 l.STRUCTIDNO = "F";
                 l.BNOTTYPE = "N";
                 l.BNOTFLAG = "U";
             });
         },
         [](T& t, AccessControl& a) { lambing::deleteLambing(t.ctx(), a, 1, t.port_); }},
        // The lambing batch creates animals: its posting, a row typed in complete.
        {"ALambingBatchPosted", batch::lambingBatchRights(), "PostBtn",
         [](T& t) {
             // The work row's dates are counted from this day: the mating 60 days later is 10
             // March 2024, and the lambing 207 days later is 4 August 2024.
             const Date lambed = Date::fromYmd(2024, 1, 10);  // the ewe's last lambing
             t.add<WRKTAB09>([&](WRK9::Record& r) {
                 r.INTNUMB = T::kEwe;
                 r.FLKNUMB = 1;
                 r.IDENNUMB = "EWE-10";
                 r.SIRENUMB = T::kRam;
                 r.MATDATE = lambed.addDays(60);
                 r.LAMBDATE = lambed.addDays(207);
                 // Agrees with the dates above, as 207 less 60 is 147 days.
                 r.GESTATION = 147;
                 r.LACTNUMB = 3;
                 r.IMPCODE = "001";
                 r.BRSCODE = "001";
                 r.REQCODE = "003";
                 // The numbers behind the codes are set in one chain. The row has to be complete,
                 // as the posting is to create an animal from it.
                 r.IMPNUMB = r.BRSNUMB = r.REQNUMB = r.GENNUMB = r.DYSNUMB = r.COLNUMB = r.CTYNUMB = 1;
                 r.CIDMNUMB = r.MIDMNUMB = r.HORNUMB = r.EYENUMB = 1;
             });
         },
         [](T& t, AccessControl& a) {
             // The posting takes a report host; this one needs no screen.
             reports::HeadlessReportHost host;
             batch::PostLambings(t.ctx(), a, {}, false, true, "CLERK", t.port_, host);
         }},

        // The health records, as the veterinary and hoof-care browses list them.
        {"AnAilmentsDelete", listWithDelete(kMedical, "DeleteAHSBtn"), "DeleteAHSBtn", [](T& t) { t.ailment(); },
         [](T& t, AccessControl& a) {
             // Names the same entry as the row's guard. The function checks the list it is given,
             // so the two must agree, or the test would withhold one right while the call asked
             // for another.
             health::deleteAilment(t.ctx(), a, listWithDelete(kMedical, "DeleteAHSBtn"), 1);
         }},
        {"ATreatmentsDelete", listWithDelete(kMedical, "DeleteTRSBtn"), "DeleteTRSBtn",
         [](T& t) {
             t.ailment();
             // Hangs from ailment 1. The delete names the treatment by its own TRTNUMB.
             t.add<ADMED01B>([](ADMTS::Record& r) {
                 r.TRTNUMB = 1;
                 r.AILNUMB = 1;
                 r.TREATDATE = kDay;
             });
         },
         [](T& t, AccessControl& a) {
             health::deleteTreatment(t.ctx(), a, listWithDelete(kMedical, "DeleteTRSBtn"), 1);
         }},
        {"AnUdderExaminationsDelete", listWithDelete(kMedical, "DeleteMASBtn"), "DeleteMASBtn",
         [](T& t) {
             t.ailment();
             // Has no number of its own here: the delete finds it by ailment and date, so MASTDATE
             // must be the same kDay that is passed below.
             t.add<ADMED01C>([](ADMAS::Record& r) {
                 r.AILNUMB = 1;
                 r.MASTDATE = kDay;
             });
         },
         [](T& t, AccessControl& a) {
             health::deleteMastitis(t.ctx(), a, listWithDelete(kMedical, "DeleteMASBtn"), 1, kDay);
         }},
        {"APostPartumExaminationsDelete", listWithDelete(kMedical, "DeletePPEBtn"), "DeletePPEBtn",
         [](T& t) {
             t.ailment();
             t.add<ADMED01F>([](ADPPE::Record& r) {
                 r.PPENUMB = 1;
                 r.AILNUMB = 1;
                 r.EXAMDATE = kDay;
             });
         },
         [](T& t, AccessControl& a) {
             // The kind is passed along with the number, as the function is told which sort of
             // examination it is to delete.
             health::deleteUterusExam(t.ctx(), a, listWithDelete(kMedical, "DeletePPEBtn"),
                                      health::ExamKind::PostPartum, 1);
         }},
        {"AnOvarySubstancesDelete",
         listWithDelete(health::examRights(health::ExamKind::Ovary), health::SubstanceDeleteEntry),
         std::string(health::SubstanceDeleteEntry),
         [](T& t) {
             // Three levels are needed: ailment 1, ovary examination 1 under it, and the substance
             // under that examination. Just the last one is deleted.
             t.ailment();
             t.add<ADMED01D>([](ADOVA::Record& r) {
                 r.OVANUMB = 1;
                 r.AILNUMB = 1;
                 r.EXAMDATE = kDay;
             });
             t.add<ADMED01E>([](ADFOL::Record& r) {
                 r.FOLNUMB = 1;
                 r.OVANUMB = 1;
             });
         },
         [](T& t, AccessControl& a) {
             // The guard here is the examination form's list, not the browse's, since that is
             // where the delete is asked from.
             health::deleteSubstance(
                 t.ctx(), a, listWithDelete(health::examRights(health::ExamKind::Ovary), health::SubstanceDeleteEntry), 1);
         }},
        {"AHoofTrimmingsDelete", listWithDelete(kHoofCare, "Delete Header"), "Delete Header",
         [](T& t) {
             t.add<ADMED11A>([](ADHCH::Record& r) {
                 r.HHNUMB = 1;
                 r.ANIMNUMB = T::kEwe;
                 r.TRIMDATE = kDay;
             });
         },
         [](T& t, AccessControl& a) {
             health::deleteHoofCare(t.ctx(), a, listWithDelete(kHoofCare, "Delete Header"), 1);
         }},
        {"AClawFindingsDelete", listWithDelete(kHoofCare, "Delete Detail"), "Delete Detail",
         [](T& t) {
             // A finding belongs to a trimming, so the header is stored first and the finding
             // carries its HHNUMB.
             t.add<ADMED11A>([](ADHCH::Record& r) {
                 r.HHNUMB = 1;
                 r.ANIMNUMB = T::kEwe;
                 r.TRIMDATE = kDay;
             });
             t.add<ADMED11B>([](ADHCD::Record& r) {
                 r.HHNUMB = 1;
                 r.FOOTID = "RF";
                 r.CLAWID = "O";
             });
         },
         [](T& t, AccessControl& a) {
             // Header number, foot and claw together name the finding, so the three must match the
             // values stored above.
             health::deleteHoofDetail(t.ctx(), a, listWithDelete(kHoofCare, "Delete Detail"), 1, "RF", "O");
         }},

        // The growth records.
        {"AConditionScoresDelete", growth::paneRights(growth::Evaluation::ConditionScore), "CDSDelBtn",
         [](T& t) {
             // Scores are found by animal and day. 30 units at one decimal make a score of 3.0.
             t.add<ADGRW03A>([](ADACS::Record& r) {
                 r.ANIMNUMB = T::kEwe;
                 r.EVALDATE = kDay;
                 r.CONDSCORE = Decimal::fromUnits(30, 1);
             });
         },
         [](T& t, AccessControl& a) {
             growth::deleteEvaluation(t.ctx(), a, growth::Evaluation::ConditionScore, T::kEwe, kDay);
         }},
        // A flushing header's count of transferred embryos, which the embryo
        // records keep: guarded by the header form's own list.
        {"AFlushingHeadersTransferredCountChanged", embryo::headerFormRights(), "NoImplEmbryo",
         [](T& t) {
             t.add<ADREP04A>([](ADFLH::Record& h) {
                 h.FLUSHNUMB = 1;
                 h.BDAMNUMB = T::kEwe;
                 h.SIRENUMB1 = T::kRam;
                 h.FLUSHDATE = kDay;
                 h.FHOPRNUMB = 1;
             });
         },
         [](T& t, AccessControl& a) {
             // The form is opened afresh for each call, so the 2 set below is a change against the
             // stored row every time. Opening must tell nothing, as a refused call may leave just
             // one message.
             embryo::HeaderForm form = embryo::openHeaderForm(t.ctx(), Request::Change, t.lastRowid(ADREP04A::decl()));
             form.rec.NOIMPEMB = 2;
             // The session's rights go in as a pointer. The entry guards one figure of the form,
             // so the count has to differ from what was read for the check to matter.
             embryo::saveHeader(t.ctx(), form, &a, t.port_);
         },
         0},

        // The mating batch's Post.
        {"PostingABatchOfMatings", batch::matingBatchRights(), std::string(batch::PostEntry),
         selectedEwe,
         [](T& t, AccessControl& a) {
             batch::MatingParticulars p;
             p.matingDate = Date::fromYmd(2024, 4, 1);
             p.matingTime = Time::fromHms(8, 0);
             // The heat is proposed from the mating's date and time and then copied into the
             // particulars, so those two must be set first.
             const auto heat = batch::proposeHeat(p.matingDate, p.matingTime);
             p.heatDate = heat.date;
             p.heatTime = heat.time;
             batch::postMatingBatch(t.ctx(), a, p, "CLERK");
         }},

        {"PostingABatchOfPDResultsPlusMatings", batch::pdMatingBatchRights(), std::string(batch::PostEntry),
         selectedEwe,
         [](T& t, AccessControl& a) {
             batch::PDMatingParticulars p;
             // The reset comes before the values are set, or it could clear them again.
             batch::resetPDParticulars(t.ctx(), p);
             p.pdDate = Date::fromYmd(2024, 6, 2);
             p.daysInLamb = 30;
             // Comes last, since the mating is worked out from the diagnosis date and the days in
             // lamb just given.
             batch::deriveMating(p);
             batch::postPDMatingBatch(t.ctx(), a, p, "CLERK");
         }},

        // The breeding groups' buttons.
        {"PostingASubGroupsMatings", groups, std::string(settings::PostEntry), [](T& t) { t.breedingGroup(); },
         [](T& t, AccessControl& a) {
             // The posting asks for its choices through these two functions and not through the
             // port, which is why the row scripts no questions. They take Generate for a sire and
             // name no number.
             const settings::PostingChoices choices{[](std::string_view) { return settings::SireChoice::Generate; },
                                                    [] { return std::optional<std::uint32_t>{}; }};
             settings::postMatingRecords(t.ctx(), a, kSubGroup, choices,
                                         {"CLERK", Date::fromYmd(2024, 3, 20), Time::fromHms(9, 30)});
         },
         0},
        {"UnPostingASubGroupsMatings", groups, std::string(settings::UnPostEntry),
         [](T& t) {
             // Marks the sub-group as posted, so that un-posting has something to take back.
             t.breedingGroup();
             t.change<HDATA04B>(
                 HDSBG::SUBGRPNUMK, [](HDSBG::Record& s) { s.SUBGRPNUM = kSubGroup; },
                 [](HDSBG::Record& s) { s.MATPOST = 1; });
         },
         [](T& t, AccessControl& a) { settings::unPostMatingRecords(t.ctx(), a, kSubGroup); }, 0},
        {"ABatchOfNominatedEwes", groups, std::string(ewes.batch),
         [](T& t) {
             t.breedingGroup();
             t.addSheep(kNewEwe, 1, "DOP", "EWE-31", "001");
         },
         [](T& t, AccessControl& a) {
             // Holds the ewe that is not yet nominated. The list is built for each call, so a
             // refused run cannot use it up.
             std::vector<SelAnimRow> selected{SelAnimRow{kNewEwe}};
             settings::batchNominate(t.ctx(), a, settings::Nominee::Ewe, kSubGroup, selected);
         }},
        {"ANominatedEwe", groups, std::string(ewes.single),
         [](T& t) {
             t.breedingGroup();
             t.addSheep(kNewEwe, 1, "DOP", "EWE-31", "001");
         },
         [](T& t, AccessControl& a) {
             auto form = settings::openNomination(t.ctx(), settings::Nominee::Ewe, kSubGroup, Request::Insert);
             // Opening the form and accepting the identity come before the guarded save, so they
             // must succeed for a refused user as well.
             ASSERT_TRUE(form);
             form->identity = "EWE-31";
             // The last argument is a function that finds nothing; the identity EWE-31 is expected
             // to be accepted without its help.
             ASSERT_TRUE(settings::acceptNominatedIdentity(t.ctx(), *form, [](char) { return std::nullopt; }));
             settings::saveNomination(t.ctx(), a, *form, Date::fromYmd(2024, 2, 20));
         },
         0},
        {"ANominatedEwesDelete", groups, std::string(ewes.remove), [](T& t) { t.breedingGroup(); },
         [](T& t, AccessControl& a) {
             // Names the maiden ewe, as she is the one that breedingGroup() nominated.
             settings::deleteNomination(t.ctx(), a, settings::Nominee::Ewe, kSubGroup, T::kMaiden);
         }},
        {"RemovingTheNominatedEwes", groups, std::string(ewes.remove), [](T& t) { t.breedingGroup(); },
         [](T& t, AccessControl& a) { settings::RemoveNominatedEwes(t.ctx(), a, kSubGroup); }, 0},
        {"UpdatingTheGroupsInbreeding", groups, std::string(settings::UpdateInbreedingEntry),
         [](T& t) {
             // Nominates a single ram, so the 3 sires set below disagree with the rows.
             t.breedingGroup();
             // A count the check puts right from the rows.
             t.change<HDATA04A>(
                 HDBGT::GROUPNUMBK, [](HDBGT::Record& g) { g.GROUPNUMB = 1; }, [](HDBGT::Record& g) { g.NOSIRES = 3; });
         },
         [](T& t, AccessControl& a) { settings::runUpdateInbreeding(t.ctx(), a, 1); }, 0},
        {"UpdatingTheGroupsLambingStatistics", groups, std::string(settings::UpdateLambingStatisticsEntry),
         [](T& t) {
             // No lambings are stored for the group, so the 4 set below is a figure for the update
             // to correct.
             t.breedingGroup();
             t.change<HDATA04A>(
                 HDBGT::GROUPNUMBK, [](HDBGT::Record& g) { g.GROUPNUMB = 1; }, [](HDBGT::Record& g) { g.NOLAMB = 4; });
         },
         [](T& t, AccessControl& a) { settings::UpdateGroupLambingStatistics(t.ctx(), a, 1); }, 0},

        // The examination batches' postings.
        {"PostingPDResults", batch::pdResultsRights(), std::string(batch::PostEntry),
         [](T& t) {
             // The diagnosis is posted to a stored cycle, which the work row names through OESNUMB
             // 1.
             t.cycleRow();
             t.add<WRKTAB02>([](WRK2::Record& r) {
                 r.INTNUMB = r.ANIMNUMB = T::kEwe;
                 r.OESNUMB = 1;
                 r.ATTCODE = "1PD";
                 // Carries the result of the diagnosis here and not a plain tick.
                 r.SELECTED = batch::Pregnant;
             });
         },
         [](T& t, AccessControl& a) {
             batch::PDParticulars p;
             // Later than the diagnosis of 1 May that cycleRow() stored, so the posting has a new
             // date to write.
             p.pdDate = Date::fromYmd(2024, 6, 2);
             p.nextVetDate = Date::fromYmd(2024, 7, 1);
             batch::PostPDResults(t.ctx(), a, p, false, "CLERK");
         }},
        {"PostingPostPartumResults", batch::postPartumRights(), std::string(batch::PostEntry),
         [](T& t) {
             // Activity 50 must exist, as the particulars below name it by that number.
             t.addActivity(50, "PPE", "PPE1");
             t.add<WRKTAB02>([](WRK2::Record& r) {
                 r.INTNUMB = r.ANIMNUMB = T::kEwe;
                 r.SELECTED = 1;
                 r.PPRESULT = "C";
                 r.EXAMTYPE = "S";
             });
         },
         [](T& t, AccessControl& a) {
             batch::PostPartumParticulars p;
             p.activity = 50;
             // The examiner is the vet that the health fixture provides, so the number is a known
             // one.
             p.examiner = T::kVet;
             p.examDate = kDay;
             p.nextVetDate = kDay.addDays(30);
             batch::PostPPEResults(t.ctx(), a, p, false, "CLERK");
         }},

        // The group, flock-number and tag batches' postings: a marked ewe
        // moved to where-is-animal code 001.
        {"AWhereIsBatchPosted", batch::postRights(batch::groupMember(batch::GroupKind::WhereIs).procedure),
         "PostBtn",
         [selectedEwe](T& t) {
             // Stores the code that the posting looks up below; the ewe is marked after it.
             t.addUserCode(1, "WIA", "001");
             selectedEwe(t);
         },
         [](T& t, AccessControl& a) {
             batch::GroupPosting p;
             // Dereferences the found code directly, so the row depends on the code added in its
             // arrangement.
             p.value = *batch::findGroupCode(t.ctx(), batch::GroupKind::WhereIs, "001");
             p.date = kDay;
             batch::postGroupChanges(t.ctx(), a, batch::groupMember(batch::GroupKind::WhereIs), p);
         },
         0},
        {"AProductionGroupBatchPosted",
         batch::postRights(batch::groupMember(batch::GroupKind::Production).procedure), "PostBtn", nothing,
         [](T& t, AccessControl& a) {
             // Posts empty particulars with no ewe marked. A refused user must still be told, so
             // the right has to be looked at before anything that depends on there being rows.
             batch::postGroupChanges(t.ctx(), a, batch::groupMember(batch::GroupKind::Production), {});
         },
         0, std::string(NoRightText), false},
        {"AFeedingGroupBatchPosted", batch::postRights(batch::groupMember(batch::GroupKind::Feeding).procedure),
         "PostBtn", nothing,
         [](T& t, AccessControl& a) {
             batch::postGroupChanges(t.ctx(), a, batch::groupMember(batch::GroupKind::Feeding), {});
         },
         0, std::string(NoRightText), false},
        {"AFlockNumberBatchPosted", batch::postRights(batch::FlockBatchProcedure), "PostBtn", selectedEwe,
         [](T& t, AccessControl& a) { batch::postFlockNumbers(t.ctx(), a, batch::FlockPosting{2, false, Date()}); },
         0, std::string(NoRightText), false},
        {"ATagBatchPosted", batch::postRights(batch::TagBatchProcedure), "PostBtn", nothing,
         [](T& t, AccessControl& a) { batch::postTagNumbers(t.ctx(), a, "L"); }, 0, std::string(NoRightText),
         false},

        // The record batches' postings.
        {"AVeterinaryBatchPosted", batch::postRights(batch::VetProcedure), "PostBtn", nothing,
         [](T& t, AccessControl& a) {
             // An empty header is enough: the row tests who may post, and its allowed run is not
             // expected to write.
             batch::VetHeader h;
             batch::postVeterinary(t.ctx(), a, h, "CLERK");
         },
         0, std::string(NoRightText), false},
        {"ASireRecommendationBatchPosted", batch::postRights(batch::SireRecProcedure), "PostBtn", nothing,
         [](T& t, AccessControl& a) { batch::postSireRecommendations(t.ctx(), a, batch::SireRecHeader{}, "CLERK"); },
         0, std::string(NoRightText), false},
        {"AHistoricalBatchPosted", batch::postRights(batch::HistoricalProcedure), "PostBtn", nothing,
         [](T& t, AccessControl& a) { batch::postHistorical(t.ctx(), a, batch::HistoricalCapture{}, "CLERK"); }, 0,
         std::string(NoRightText), false},

        // The breed society's exchange: the animal information import, the
        // results' posting and the exports.
        {"TheAnimalInformationImported", exchange::animalInformationRights(), std::string(AccessEntry),
         [](T& t) {
             // The pedigrees are arranged beforehand, so those this step adds are in the first
             // snapshot and not counted as the import's work.
             t.everyAnimalsPedigree();
             // The heading and the data line must have equally many columns. Three names with 2
             // commas between them and 51 more give 53 commas, thus 54 columns.
             std::string heading = "\"GENERASIE\",\"Animal_Number\",\"BREED\"" + std::string(51, ',') + "\r\n";
             // Four values with 3 commas between them and 50 more give the same 53 commas and 54
             // columns.
             std::string line = "\"1\",\"555\",\"DOP\",\"F\"" + std::string(50, ',') + "\r\n";
             // Binary mode keeps the line ends exactly as written on any platform. The stream is a
             // temporary, so the file is closed, and its text written out, by the end of this
             // statement.
             std::ofstream(t.dir_.path() / "ANIMALS.CSV", std::ios::binary) << heading << line;
         },
         [](T& t, AccessControl& a) {
             exchange::importAnimalInformation(t.ctx(), a, t.dir_.path() / "ANIMALS.CSV", 1, kDay);
         },
         0},
        {"TheNotificationResultsPosted",
         RightsList{std::string(exchange::kResultCapture), paddedControlList({"Access", "EditBtn", "PostBtn"})},
         "PostBtn", nothing,
         [](T& t, AccessControl& a) { exchange::postNotificationResults(t.ctx(), a, "DOP"); }, 0,
         std::string(NoRightText), false},
        {"TheRegisteredNotificationsExported",
         RightsList{std::string(exchange::kRegisteredExport), paddedControlList({"Access", "ExportBtn"})},
         "ExportBtn", nothing,
         [](T& t, AccessControl& a) {
             // Nothing has been compiled, so the allowed run gets past the check and finds nothing
             // to write.
             exchange::exportNotifications(t.ctx(), a, exchange::CompiledPair{}, exchange::ExportRequest{});
         },
         0, std::string(NoRightText), false},
        {"TheCommercialNotificationsExported",
         RightsList{std::string(exchange::kCommercialExport), paddedControlList({"Access", "ExportBtn"})},
         "ExportBtn", nothing,
         [](T& t, AccessControl& a) {
             exchange::CompiledPair commercial;
             // One export function serves both windows. This flag turns it to the commercial
             // window's list, where the row withholds the entry.
             commercial.commercial = true;
             exchange::exportNotifications(t.ctx(), a, commercial, exchange::ExportRequest{});
         },
         0, std::string(NoRightText), false},
        // The notification register's marking of what its forms printed.
        {"TheNotificationsPrintedMarked", analyses::notificationRegisterRights(analyses::kRegisteredNotifications),
         "PrintBtn",
         [](T& t) {
             // The lambing a printed lamb row marks sent.
             t.add<ADREP01A>([](ADREP::Record& l) {
                 // The number ties this lambing to the work row below, whose INTNUMB holds a
                 // notification's number and not an animal's.
                 l.BNOTNUMB = 1;
                 l.ANIMNUMB = T::kEwe;
                 l.BNOTFLAG = "U";
             });
             t.add<WRKTAB02>([](WRK2::Record& w) {
                 w.INTNUMB = 1;
                 w.PRODGROUP = "LNT";
                 w.IDENNUMB = "L-1";
                 // Together with the printed mark below, this makes the row one that markPrinted()
                 // takes up.
                 w.SELECTED = 1;
                 w.SORTFIELD = 1;   // the form printed it
             });
         },
         [](T& t, AccessControl& a) {
             // The kind passed here is Lamb, matching the work row's group, so the lambing above
             // is the record that gets marked.
             analyses::markPrinted(t.ctx(), a, analyses::kRegisteredNotifications, analyses::NotificationKind::Lamb,
                                   kDay);
         },
         0},

        // The breed composition recalculated from the Utilities menu.
        {"TheBreedCompositionsRecalculated", batch::breedCompositionRights(), std::string(AccessEntry),
         [](T& t) { t.everyAnimalsPedigree(); },
         [](T& t, AccessControl& a) { batch::ReCalculateBreedComposition(t.ctx(), a); }, 0},

        // A scale's imported masses posted as weighings.
        {"TheImportedMassesPosted", readerfiles::importedMassRights(), std::string(AccessEntry),
         [](T& t) {
             // The mass is 452 units at one decimal, thus 45.2. Identity and flock are filled in
             // as well, as an import would leave them.
             t.add<ADGRW01B>([](ADAMS::Record& m) {
                 m.ANIMNUMB = T::kEwe;
                 m.IDENNUMB = "EWE-10";
                 m.HRDNUMB = 1;
                 m.NEWMEASDATE = kDay;
                 m.NEWMASS = Decimal::fromUnits(452, 1);
             });
         },
         [](T& t, AccessControl& a) {
             readerfiles::postImportedMasses(t.ctx(), a, 0, "CLERK", kDay, Time::fromHms(9, 0));
         },
         0},

        // The semen stock's and the ewe families' deletes, by the kit's
        // record operations on the session's rights.
        {"ASemenStockHeaderDeleted", batch::semenStockHeaderMember().rights, "HdrDelete",
         [](T& t) { t.add<ADCSS01A>([](ADSSH::Record& h) { h.ANIMNUMB = T::kRam; }); },
         [](T& t, AccessControl& a) {
             const FormMember m = batch::semenStockHeaderMember();
             // deleteRecord() is the general delete of the kit. What it may do comes from the
             // WindowRights, which pairs the session's user with the member's list, so both must
             // be handed on.
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(ADCSS01A::decl()));
         }},
        {"ASemenStockDetailDeleted", batch::semenStockDetailMember().rights, "DetDelete",
         [](T& t) {
             // Stored without a stock header, as the delete is aimed at the detail's own rowid.
             t.add<ADCSS01B>([](ADSSD::Record& d) {
                 d.STKNUMB = 1;
                 d.ANIMNUMB = T::kRam;
             });
         },
         [](T& t, AccessControl& a) {
             const FormMember m = batch::semenStockDetailMember();
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(ADCSS01B::decl()));
         }},
        // The semen stock's and the suppliers' figures that the forms' own
        // lists guard, whoever saves them.
        {"ASemenStockHeadersStrawsUsedChanged", batch::semenStockHeaderRights(), std::string(batch::SemenUsedEntry),
         [](T& t) { t.add<ADCSS01A>([](ADSSH::Record& h) { h.ANIMNUMB = T::kRam; }); },
         [](T& t, AccessControl& a) {
             const FormMember m = batch::semenStockHeaderMember();
             TableManager& header = t.ctx().manager(ADCSS01A::decl());
             // Reads the row into the table manager's record, which is the one changeRecord() will
             // write from.
             ASSERT_EQ(header.fetchRowid(t.lastRowid(ADCSS01A::decl())), 0);
             // The copy must be made before the edit below. It tells the change what the row held
             // when it was read, and so which figures the user altered.
             const ADSSH::Record asRead = *static_cast<ADSSH::Record*>(header.record());
             // Sets 4.0 straws used. The entry for this figure stands in the form's own list,
             // while the call below passes the member's list.
             static_cast<ADSSH::Record*>(header.record())->SEMUSED = Decimal::fromUnits(40, 1);
             // A second copy, because the call takes a pointer that it may write through, while
             // asRead is constant.
             ADSSH::Record read = asRead;
             changeRecord(t.ctx(), m, WindowRights(&a, m.rights), &read);
         },
         0},
        semenSupplierFigureSet("ASemenSuppliersPurchasesSet", ADSSA::TOTSEMPURCH, "SemPurch"),
        semenSupplierFigureSet("ASemenSuppliersOutstandingSet", ADSSA::TOTSEMOUTSTD, "SemenOut"),
        semenSupplierFigureSet("ASemenSuppliersCostSet", ADSSA::TOTSEMCOST, "SemCost"),
        semenSupplierFigureSet("ASemenSuppliersPriceSet", ADSSA::CURSEMPRICE, "SemPrice"),
        {"ASemenSupplierDeleted", batch::semenSupplierMember().rights, std::string(DeleteEntry),
         [](T& t) { t.add<ADCSS02A>([](ADSSA::Record& s) { s.ANIMNUMB = T::kRam; }); },
         [](T& t, AccessControl& a) {
             const FormMember m = batch::semenSupplierMember();
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(ADCSS02A::decl()));
         }},
        {"ASemenPurchaseDeleted", batch::semenPurchaseRights(), std::string(DeleteEntry),
         [](T& t) { t.add<ADCSS03A>([](ADSPU::Record& p) { p.ANIMNUMB = T::kRam; }); },
         [](T& t, AccessControl& a) {
             // The member is built without the object it can be given; the delete goes by the
             // rowid and the rights alone.
             const FormMember m = batch::semenPurchaseMember(nullptr);
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(ADCSS03A::decl()));
         }},
        {"ALateSemenDeliveryBooked", batch::semenPurchaseRights(), std::string(AccessEntry), nothing,
         [](T& t, AccessControl& a) {
             // The braces set the remaining fields to their empty values. One straw for no known
             // purchase gets past the check when allowed, and no change is expected from it.
             batch::LateDelivery d{};
             d.straws = 1;
             batch::bookLateDelivery(t.ctx(), a, d);
         },
         0, std::string(NoRightText), false},
        {"AnEweFamilyDeleted", batch::eweFamilyMember().rights, std::string(DeleteEntry),
         [](T& t) {
             t.add<ADATA01C>([](ADFAM::Record& f) {
                 f.CFAMNUMB = 1;
                 f.HRDNUMB = 1;
                 f.FAMILY = "ROSE";
             });
         },
         [](T& t, AccessControl& a) {
             const FormMember m = batch::eweFamilyMember();
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(ADATA01C::decl()));
         }},

        // The feeding material's and the dispensary's postings and deletes.
        {"AFeedingMaterialPurchasePosted", settings::feedMaterialPurchaseMember().rights, "InsertPurBtn",
         [](T& t) { t.feedingMaterial(); },
         [](T& t, AccessControl& a) {
             // A local copy, because the posting takes the record itself and may fill in fields.
             // Built at each call, it starts from the same figures.
             GUFMP::Record p = t.feedPurchase();
             settings::postFeedMaterialPurchase(t.ctx(), a, p);
         },
         0},
        {"AFeedingMaterialPurchasesDelete", settings::feedMaterialPurchaseMember().rights, "DeletePurBtn",
         [](T& t) {
             t.feedingMaterial();
             // The feeding material is stored above, so this purchase has the material and the
             // supplier that its numbers name.
             t.add<GUSER16C>([&t](GUFMP::Record& p) { p = t.feedPurchase(); });
         },
         [](T& t, AccessControl& a) {
             const FormMember m = settings::feedMaterialPurchaseMember();
             // The member's list names the delete entry itself, so nothing has to be added to it
             // here, unlike the health deletes.
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(GUSER16C::decl()));
         }},
        {"ADispensaryPurchasePosted", masterdata::dispensaryPurchaseMember().rights, "DipInsBtn",
         [](T& t) { t.addItem(1, "OXY", Decimal::fromInt(5)); },
         [](T& t, AccessControl& a) {
             // The item added in the arrangement is number 1, the same as DPENNUMB in this record.
             GUDIP::Record p = t.dispensaryPurchase();
             masterdata::postDispensaryPurchase(t.ctx(), a, p);
         },
         0},
        {"ADispensaryPurchasesDelete", masterdata::dispensaryPurchaseMember().rights, "DipDelBtn",
         [](T& t) {
             // The purchase is put straight into the table, without the posting, so the delete
             // starts from a known row whichever way the posting behaves.
             t.addItem(1, "OXY", Decimal::fromInt(5));
             t.add<GUSER02C>([&t](GUDIP::Record& p) { p = t.dispensaryPurchase(); });
         },
         [](T& t, AccessControl& a) {
             const FormMember m = masterdata::dispensaryPurchaseMember();
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(GUSER02C::decl()));
         }},
        {"ADispensaryItemsDelete", masterdata::dispensaryItemMember().rights, "DidDelBtn",
         [](T& t) { t.addItem(1, "OXY", Decimal::fromInt(5)); },
         [](T& t, AccessControl& a) {
             const FormMember m = masterdata::dispensaryItemMember();
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(GUSER02B::decl()));
         }},
        {"TheResponsibilitiesAddedToAnOperator", operators, std::string(masterdata::InsRspEntry), primeResponsibilities,
         postResponsibilities, 0},
        {"TheResponsibilitiesTakenFromAnOperator", operators, std::string(masterdata::DelRspEntry),
         primeResponsibilities, postResponsibilities, 0},
        {"AUserCodesDelete", masterdata::userCodeMember().rights, std::string(DeleteEntry),
         [](T& t) { t.addUserCode(1, "WIA", "001"); },
         [](T& t, AccessControl& a) { masterdata::deleteUserCode(t.ctx(), a, t.lastRowid(GUSER01A::decl())); }},

        // The user-defined reports' layouts and selections.
        {"AUserDefinedLayoutSaved", udr::layoutRights(), "InsHdrBtn", nothing,
         [](T& t, AccessControl& a) {
             // Opening and filling the form is open to the refused user as well; the refusal has
             // to come from the save.
             udr::LayoutForm form = udr::openLayoutForm(t.ctx(), Request::Insert);
             form.header.REPIDEN = "WEIGHTS";
             form.header.REPDESC = "The weights";
             // The category is accepted through the form's own step before saving, as a user would
             // enter it. If it is not accepted, the save is not tried.
             ASSERT_EQ(udr::acceptLayoutCategory(t.ctx(), form, "001"), udr::CategoryStep::Accepted);
             udr::saveLayout(t.ctx(), form, &a);
         },
         0},
        {"AUserDefinedLayoutDeleted", udr::layoutRights(), "DelHdrBtn",
         [](T& t) {
             t.add<GUSER07A>([&t](GUSRH::Record& h) {
                 h.REPNUMB = 1;
                 h.REPIDEN = "WEIGHTS";
                 // The category's number is looked up by its code, since the test cannot know
                 // which number the code was given.
                 h.REPCATEG = t.codeNumber("UDRC", "001");
             });
         },
         [](T& t, AccessControl& a) {
             // Unlike most members used here, this one is built with the session's rights as well
             // as being called with them.
             const FormMember m = udr::layoutMember(&a);
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(GUSER07A::decl()));
         }},
        {"AUserDefinedSelectionDeleted", udr::selectionRights(), "DelHdrBtn", selectionHeader,
         [](T& t, AccessControl& a) {
             const FormMember m = udr::selectionMember();
             deleteRecord(t.ctx(), m, WindowRights(&a, m.rights), t.lastRowid(GUSER08A::decl()));
         }},
        {"AUserDefinedConditionSaved", udr::conditionRights(), "InsDtlBtn", selectionHeader,
         [](T& t, AccessControl& a) {
             // The form is opened for selection 1 before the fields are read below, so that they
             // are there to choose from.
             auto form = udr::openConditionForm(t.ctx(), Request::Insert, 1);
             ASSERT_TRUE(form);
             auto field = t.ctx().access<WRKTAB06>();
             field->clear();
             field->setPhysicalOrder();
             // An empty loop that stops on the wanted field or at the end of the table, so
             // afterwards the record has to be checked.
             while (field->next() == 0 && clip(field.rec().FLDNAME) != "IDENNUMB") {
             }
             // Tells the two ways out of the loop apart: had the field not been found, another one
             // would be chosen and the condition would test the wrong thing.
             ASSERT_EQ(clip(field.rec().FLDNAME), std::string_view("IDENNUMB"));
             // The field is chosen before the value is typed, in the order in which the form
             // works.
             udr::chooseConditionField(*form, field.rec());
             form->row.STRVALUE = "EWE-10";
             udr::saveCondition(t.ctx(), *form, &a);
         },
         0},

        // The parameters, the data sets, the restore and the users.
        {"TheSystemParametersWritten", masterdata::systemParametersMember().rights, "Ok Button",
         [](T& t) { masterdata::openSystemParameters(t.ctx(), t.dir_.path()); },
         [](T& t, AccessControl& a) {
             auto p = t.ctx().access<GDATA03A>();
             ASSERT_EQ(p->fetchRowid(t.lastRowid(GDATA03A::decl())), 0);
             auto asRead = makeRecord(GDATA03A::decl());
             // Copies the row through the table's declaration before it is edited, so the change
             // can be set against what was read.
             GDATA03A::decl().copyRecord(asRead.get(), p->record());
             p.rec().LINESPPP = 50;
             const FormMember m = masterdata::systemParametersMember();
             changeRecord(t.ctx(), m, WindowRights(&a, m.rights), asRead.get());
         },
         0},
        {"ADataSetAdded", kDataSets, "InsertBtn", nothing,
         [](T& t, AccessControl& a) {
             // The folder lies under the test's own directory, so the new data set does not touch
             // anything outside it.
             session::addDataSet(t.ctx(), a, "Second flock", (t.dir_.path() / "second").string());
         },
         0},
        {"ADataSetRenamed", kDataSets, "EditBtn",
         [](T& t) { session::recordFirstDataSet(t.ctx(), "First flock", (t.dir_.path() / "data").string()); },
         [](T& t, AccessControl& a) {
             // The sets are listed anew at each call, and the rename works on the first, which the
             // arrangement recorded.
             auto sets = session::listDataSets(t.ctx());
             ASSERT_FALSE(sets.empty());
             session::renameDataSet(t.ctx(), a, sets.front(), "Home flock");
         },
         0},
        {"ARestore",
         kSupervisor,
         {},
         nothing,
         [](T& t, AccessControl& a) {
             maintenance::RestoreRequest request;
             // No archive of this name is made by the row, so the allowed restore cannot go
             // through. This keeps the test's own data from being replaced, and the row expects no
             // change.
             request.archive = t.dir_.path() / "SF-VLK-none.ZIP";
             request.dataFolder = t.dir_.path() / "data";
             request.programFolder = t.dir_.path();
             // The rights travel inside the request, which is why the call itself takes no user.
             request.access = &a;
             // The restore returns its messages and does not show them. Binding the loop to a
             // member of the returned result keeps that result alive until the loop ends.
             for (const auto& m : maintenance::restoreFromArchive(request).messages)
                 if (m.text.find(maintenance::SupervisorOnlyText) != std::string::npos)
                     t.port_.message(maintenance::SupervisorOnlyText, "Warning", Icon::Exclamation, Button::Ok);
         },
         0,
         std::string(maintenance::SupervisorOnlyText),
         false},
        // The project plans' Insert, Edit and Delete, guarded by the plan browse's entries.
        {"AProjectPlanMadeFromItsTemplate", plans::projectPlanRights(), "Insert PPH Button", [](T& t) { t.plan(false); },
         [](T& t, AccessControl& a) {
             // The state goes to the member by shared pointer, since the member's steps read from
             // it the template the new plan is made from.
             auto state = std::make_shared<plans::PlanHeaderState>();
             state->templateNumber = 1;
             auto h = t.ctx().access<GUSER20A>();
             h->clear();
             // A code other than the AUT23 of the stored plan; number 1 belongs to the template
             // chosen above.
             h.rec().PROJCODE = "AUT24";
             h.rec().PLANTYPE = 2;
             h.rec().FUP_RAMS = 1;
             h.rec().BGRPNUMB = 1;
             h.rec().STRDATE = kDay;
             const FormMember m = plans::planHeaderMember(state);
             // The right is checked against the plan browse's Insert entry, which the member's
             // list has to carry, although the form is what saves.
             insertRecord(t.ctx(), m, WindowRights(&a, m.rights));
         },
         0},
        {"AProjectPlanChanged", plans::projectPlanRights(), "Edit PPH Button", [](T& t) { t.plan(true); },
         [](T& t, AccessControl& a) {
             auto h = t.ctx().access<GUSER20A>();
             ASSERT_EQ(h->fetchRowid(t.lastRowid(GUSER20A::decl())), 0);
             auto asRead = makeRecord(GUSER20A::decl());
             // Keeps the row as read before the name below is altered.
             GUSER20A::decl().copyRecord(asRead.get(), h->record());
             h.rec().PROJNAME = "Renamed";
             const FormMember m = plans::planHeaderMember(std::make_shared<plans::PlanHeaderState>());
             changeRecord(t.ctx(), m, WindowRights(&a, m.rights), asRead.get());
         },
         0},
        {"AProjectPlanDeleted", plans::projectPlanRights(), "Delete PPH Button", [](T& t) { t.plan(true); },
         [](T& t, AccessControl& a) { plans::deleteProjectPlan(t.ctx(), &a, 1); }},
        {"AUserAdded",
         kSupervisor,
         {},
         nothing,
         [](T& t, AccessControl& a) {
             // A refused call is known by any result other than Ok. When allowed, the new user is
             // itself the change that the snapshots must show.
             t.tellRefused(a.createUser("SHEPHERD", "Shepherd", 1, "shepherd password") != AccessResult::Ok);
         },
         0},
        {"AUsersRightsSet",
         kSupervisor,
         {},
         nothing,
         [](T& t, AccessControl& a) {
             // Withholds the second entry from the clerk. The row is guarded by level, so the test
             // sets no rights of its own that this could upset.
             t.tellRefused(a.setRights("BrwBreedingGroups", "CLERK", "10") != AccessResult::Ok);
         },
         0},
        {"AUserDeleted",
         kSupervisor,
         {},
         [](T& t) {
             // Done before the test logs anyone in, so it depends on users() leaving a session
             // that may create users.
             ASSERT_EQ(t.users().createUser("SHEPHERD", "Shepherd", 1, "shepherd password"), AccessResult::Ok);
         },
         [](T& t, AccessControl& a) { t.tellRefused(a.deleteUser("SHEPHERD") != AccessResult::Ok); },
         0},
    };
}

TEST_P(ProtectedOperations, RefusesWhomItsGuardRefusesAndChangesNothing)
{
    const Operation& op = GetParam();
    // Called for its effect: the users are set up before the arrangement, which may need them, and
    // before the first snapshot.
    users();
    op.arrange(*this);
    // A fatal assertion inside the arranging lambda ends just that lambda. Without this check the
    // test would go on with half the data.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const bool byLevel = !op.rights.protects();
    if (!byLevel) {
        // A misspelt entry is caught here, before clerkRights() dereferences its position.
        ASSERT_TRUE(op.rights.position(op.entry)) << op.entry << " is not in the list";
    }

    // Refused: told once, asked nothing (an unscripted question fails the
    // test), nothing written.
    const auto refused = [&](const char* who) {
        // Names the user in any failure below, as the same checks run twice.
        SCOPED_TRACE(who);
        // Messages of the arrangement or of the run before would spoil the count of one.
        port_.clear();
        // Taken after the rights are set and the user is logged in, because the rights are
        // themselves stored in the tables compared.
        const Tables before = tables();
        op.run(*this, users());
        EXPECT_EQ(tables(), before);
        // Must hold before the last message is read below. No message at all would mean that the
        // user was turned away in silence.
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().text, op.refusal);
    };
    // Leaves the owner logged in when the row has a list, so the clerk's login has to follow.
    clerkRights(op, true);
    logIn("CLERK");
    refused("a clerk without the right");
    // The withheld right is still stored, but with nobody logged in there is no user to look it up
    // for, and the call must refuse all the same.
    users().logOut();
    refused("nobody logged in");

    // Allowed: the same call does its work.
    clerkRights(op, false);
    // Where the level is the guard, no entry could let the clerk in, so the owner makes the
    // allowed run.
    logIn(byLevel ? "BOSS" : "CLERK");
    port_.clear();
    // Scripted after the refused runs, so that a question asked there would have met no answer and
    // failed the test.
    for (int i = 0; i < op.questions; ++i) port_.answer(Button::Yes);
    // A fresh snapshot, as granting the right has changed the stored rights since the refused
    // runs.
    const Tables before = tables();
    op.run(*this, users());
    // Catches a call that asked less than it should, for example a delete that went ahead without
    // its confirmation.
    EXPECT_EQ(port_.unusedAnswers(), 0u);
    // Other messages may be told by an allowed run; just the refusal must not be among them.
    for (const auto& m : port_.messages()) EXPECT_NE(m.text, op.refusal);
    // Rows without data to work on stop here. For them it is enough that the refusal was not told.
    if (op.changes) {
        EXPECT_NE(tables(), before);
    }
}

// The last argument names the cases after their rows in place of numbers, so a single operation
// can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Rights, ProtectedOperations, ::testing::ValuesIn(operations()),
                         [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

// A delete of a record several windows list checks the list it is asked
// from: one that names no delete entry, or another window's entry than the
// one set up, guards nothing the operation could trust.
TEST_F(HealthTest, AHealthRecordsDeleteChecksTheListItIsAskedFrom)
{
    addActivity(1, "GEN", "VAC01");
    addAilment(1, 1, Date::fromYmd(2024, 3, 9));
    AccessControl& access = users();
    // The count is compared after each refused delete, as a Cancelled response alone would not
    // prove that the row is still there.
    const std::int64_t before = rowsOf<ADMED01A>();
    // The empty list guards by level in the table above, but for a health delete it must not open
    // the way: with no window and no entry there is nothing to check.
    EXPECT_EQ(health::deleteAilment(ctx(), access, RightsList{}, 1), Response::Cancelled);
    // The browse's list as it comes names no delete entry until the caller sets one, so this too
    // must be cancelled, and told.
    EXPECT_EQ(health::deleteAilment(ctx(), access, health::medicalBrowseRights(), 1), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, NoRightText);
    EXPECT_EQ(rowsOf<ADMED01A>(), before);

    // The clerk may delete from the veterinary browse, not from the heat form's list.
    RightsList heat{"UpdOestrusRecord", paddedControlList({"Access", "DeleteAHABtn"})};
    // Names the entry the delete is asked under. Its place in the list is the second, which the
    // rights set below withhold.
    heat.entries.remove = "DeleteAHABtn";
    RightsList vet = health::medicalBrowseRights();
    vet.entries.remove = "DeleteAHSBtn";
    // The 10 grants Access and withholds the delete. It is set for the heat form's window alone;
    // the clerk's rights in the veterinary browse are not touched.
    ASSERT_EQ(access.setRights("UpdOestrusRecord", "CLERK", "10"), AccessResult::Ok);
    ASSERT_EQ(access.logIn("CLERK", ClerkPassword), AccessResult::Ok);
    // The same clerk, the same ailment and the same function as the call that succeeds below; just
    // the list differs.
    EXPECT_EQ(health::deleteAilment(ctx(), access, heat, 1), Response::Cancelled);
    EXPECT_EQ(rowsOf<ADMED01A>(), before);
    // Scripted after the refused call, so the confirmation can be used up only by the delete that
    // may go.
    port_.answer(Button::Yes);
    EXPECT_EQ(health::deleteAilment(ctx(), access, vet, 1), Response::Completed);
    // Exactly one ailment is gone, which also shows that the earlier calls had left it in place.
    EXPECT_EQ(rowsOf<ADMED01A>(), before - 1);
}

}  // namespace
}  // namespace vlk::test
