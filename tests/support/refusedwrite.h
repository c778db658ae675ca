// A write the data set refuses until the test lifts it, as a failing disk or
// another program's lock would refuse it: a trigger of the test's connection
// aborts each INSERT, UPDATE or DELETE of the table for which `when` holds
// (NEW.x and OLD.x name the row's columns). The table is named by its label,
// or by its declaration and the context that writes it: a work table is then
// that context's own (whatever the run calls it), made when it is not there. refuseThenRetry presses a form's
// OK against it and again once it is lifted; refuseMemberThenRetry does so
// for a member of the form kit, whose form is its table's buffer.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/scripteduserport.h"
#include "runtime/storetable.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "support/formdifferences.h"

namespace vlk::test {

class RefusedWrite {
public:
    RefusedWrite(Database& db, std::string_view what, std::string_view table, std::string_view when = "1")
        : db_(db), name_("refused" + std::string(what) + std::string(table))
    {
        if (db_.onServer()) {
            std::string label(table);
            if (label.starts_with("prg.")) label.erase(0, 4);
            const auto schemas = db_.query("SELECT table_schema FROM information_schema.tables WHERE table_name = $1 "
                                           "AND table_schema IN ($2, 'vlk_program') ORDER BY table_schema = 'vlk_program'",
                                           {label, db_.storeChoice().server.schema});
            if (!schemas || schemas->empty()) return;
            const std::string schema = std::get<std::string>(schemas->front().front());
            makeOnServer(what, schema, sqlName(schema) + "." + sqlName(label), when);
            return;
        }
        makeOnFile(what, table, when);
    }
    RefusedWrite(DataContext& ctx, std::string_view what, const TableDecl& decl, std::string_view when = "1")
        : db_(ctx.db()), name_("refused" + std::string(what) + std::string(decl.main().label))
    {
        StoreTable& table = db_.storeTable(decl.main(), ctx.workInstanceFor(decl));
        if (!table.ensureCreated()) return;
        if (db_.onServer())
            makeOnServer(what, db_.storeSchemaName(decl.main().location), table.qualifiedName(), when);
        else
            makeOnFile(what, table.qualifiedName(), when);
    }
    ~RefusedWrite() { lift(); }
    RefusedWrite(const RefusedWrite&) = delete;
    RefusedWrite& operator=(const RefusedWrite&) = delete;

    bool made() const { return made_; }
    void lift()
    {
        if (made_ && db_.onServer()) {
            db_.exec("DROP TRIGGER IF EXISTS " + sqlName(name_) + " ON " + table_);
            db_.exec("DROP FUNCTION IF EXISTS " + function_ + "()");
        } else if (made_) {
            db_.exec("DROP TRIGGER IF EXISTS " + name_);
        }
        made_ = false;
    }

private:
    void makeOnFile(std::string_view what, std::string_view table, std::string_view when)
    {
        made_ = db_.exec("CREATE TEMP TRIGGER " + name_ + " BEFORE " + std::string(what) + " ON " +
                         std::string(table) + " WHEN " + std::string(when) +
                         " BEGIN SELECT RAISE(ABORT, 'refused'); END") == 0;
    }

    // On a server the refusal is a trigger of the table (`qualified`, in
    // `schema`) for every connection (the test's data set is its own): a
    // table named by its label is looked for in the data set's schema and
    // the program's ("prg." before its name), and each NEW.x or OLD.x of
    // `when` names its column as that store does.
    void makeOnServer(std::string_view what, const std::string& schema, const std::string& qualified,
                      std::string_view when)
    {
        table_ = qualified;
        function_ = sqlName(schema) + "." + sqlName(name_);
        std::string condition;
        for (std::size_t i = 0; i < when.size();) {
            if (when.substr(i, 4) == "NEW." || when.substr(i, 4) == "OLD.") {
                std::size_t to = i + 4;
                while (to < when.size() && (std::isalnum(static_cast<unsigned char>(when[to])) || when[to] == '_')) ++to;
                condition += std::string(when.substr(i, 4)) + sqlName(when.substr(i + 4, to - i - 4));
                i = to;
            } else {
                condition += when[i++];
            }
        }
        if (condition == "1") condition = "true";
        made_ = db_.exec("CREATE FUNCTION " + function_ + "() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN IF "
                         + condition + " THEN RAISE EXCEPTION 'refused'; END IF; IF TG_OP = 'DELETE' THEN RETURN "
                         "OLD; END IF; RETURN NEW; END $body$") == 0
                && db_.exec("CREATE TRIGGER " + sqlName(name_) + " BEFORE " + std::string(what) + " ON " + table_
                            + " FOR EACH ROW EXECUTE FUNCTION " + function_ + "()") == 0;
    }

    Database& db_;
    std::string name_;
    std::string table_;
    std::string function_;
    bool made_ = false;
};

// Refusals a fixture keeps for the rest of its test; its TearDown lifts
// them before the data set closes (a refusal lifted on a closed server
// connection would speak on nothing).
class Refusals {
public:
    // Whether the refusal was made.
    bool add(Database& db, std::string_view what, std::string_view table, std::string_view when = "1")
    {
        kept_.push_back(std::make_unique<RefusedWrite>(db, what, table, when));
        return kept_.back()->made();
    }
    void lift() { kept_.clear(); }

private:
    std::vector<std::unique_ptr<RefusedWrite>> kept_;
};

// OK refused by the data set inside its write scope: the refusal is told
// (after the scope), the form stays as OK found it (`changed` names what
// differs; `expected` adjusts the form as OK found it for what a refusal
// rightly resets), and OK pressed again once the write is taken stores it.
template <class Form>
void refuseThenRetry(Database& db, ScriptedUserPort& port, std::string_view what, std::string_view table, Form& form,
                     const std::function<int(Form&)>& save,
                     const std::function<std::string(const Form&, const Form&)>& changed,
                     const std::function<void(Form&)>& expected = {})
{
    Form typed = form;
    if (expected) expected(typed);
    RefusedWrite refused(db, what, table);
    ASSERT_TRUE(refused.made());
    const std::size_t told = port.messages().size();
    EXPECT_NE(save(form), 0);
    EXPECT_GT(port.messages().size(), told) << "the refusal was not told";
    EXPECT_EQ(changed(typed, form), "");
    refused.lift();
    EXPECT_EQ(save(form), 0) << (port.messages().empty() ? std::string() : port.lastMessage().text);
    for (const auto& m : port.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
}

// The member's insert (a change over `asRead`, when given) of the record in
// its table's buffer of `ctx`, refused by the data set and then taken: the
// buffer stands as typed after the refusal, and is stored by the retry.
inline void refuseMemberThenRetry(DataContext& ctx, ScriptedUserPort& port, const FormMember& member,
                                  void* asRead = nullptr)
{
    const TableDecl& decl = *member.table;
    TableManager& table = ctx.manager(decl);
    const RecordPtr typed = makeRecord(decl);
    decl.copyRecord(typed.get(), table.record());
    const WindowRights rights(nullptr, member.rights);
    const auto write = [&] {
        return asRead ? changeRecord(ctx, member, rights, asRead) : insertRecord(ctx, member, rights);
    };
    RefusedWrite refused(ctx.db(), asRead ? "UPDATE" : "INSERT", decl.main().label);
    ASSERT_TRUE(refused.made());
    const std::size_t told = port.messages().size();
    EXPECT_NE(write(), 0);
    EXPECT_GT(port.messages().size(), told) << "the refusal was not told";
    EXPECT_EQ(FormDifferences().record("buffer", decl, typed.get(), table.record()).text(), "");
    refused.lift();
    EXPECT_EQ(write(), 0) << (port.messages().empty() ? std::string() : port.lastMessage().text);
    for (const auto& m : port.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
}

// A form's OK refused at its last check, without its window: the checks pass,
// the write is refused inside its write scope (another user's change meanwhile,
// a key or number taken meanwhile, a failure injected), the form must then
// hold exactly what it held when the write began, and once the cause is
// cleared OK again stores what was typed.
template <class Form>
struct RefusedOk {
    std::function<bool(Form&)> ok;        // OK's checks; true when they pass
    std::function<void()> meanwhile;      // what another user does once they passed
    std::function<int(Form&)> save;       // OK's write; 0 when stored
    int refusal;                          // the code the first write is refused with
    // Expects the form (`now`) to hold what it held as the write began.
    std::function<void(const Form& typed, const Form& now)> asTyped;
    std::function<void()> clearCause;
};

template <class Form>
void expectRefusedThenStored(Form& form, const RefusedOk<Form>& w)
{
    ASSERT_TRUE(w.ok(form));
    if (w.meanwhile) w.meanwhile();
    const Form typed = form;
    ASSERT_EQ(w.save(form), w.refusal);
    w.asTyped(typed, form);
    if (w.clearCause) w.clearCause();
    ASSERT_TRUE(w.ok(form));
    ASSERT_EQ(w.save(form), 0);
}

}  // namespace vlk::test
