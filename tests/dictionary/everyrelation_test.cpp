// Every relation of the program's dictionary, driven through its rules: a
// parent with one child holding its linking values, then a delete and a
// change of the parent through the declaration that registers the relation.
// Each case runs in a transaction of its own that is rolled back.
#include <string>
#include <vector>

#include "dictionary/catalogue.h"
#include "enginetest.h"
#include "runtime/relationmanager.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

bool isText(const TableDecl& d, int field)
{
    const FieldType t = d.fields[static_cast<std::size_t>(field)].type;
    return t == FieldType::STRING || t == FieldType::CSTRING;
}

SqlValue linkValue(const TableDecl& d, int field, int i, bool changed)
{
    if (isText(d, field)) return std::string(changed ? "N" : "L") + std::to_string(i);
    return std::int64_t{(changed ? 20 : 10) + i};
}

SqlValue blank(const TableDecl& d, int field)
{
    return isText(d, field) ? SqlValue(std::string()) : SqlValue(std::int64_t{0});
}

class EveryRelation : public EngineTest {
protected:
    struct Case {
        const TableDecl* parent;
        const RelationDecl* relation;
    };

    std::vector<Case> cases()
    {
        std::vector<Case> out;
        for (const TableDecl* d : dict::allTables())
            for (const RelationDecl& r : d->relations) out.push_back({d, &r});
        return out;
    }

    // Inserts a parent and a child linked by the relation; the child is left
    // current in its manager.
    ::testing::AssertionResult setUpPair(const Case& c, TableManager& parent, TableManager& child)
    {
        const RelationDecl& r = *c.relation;
        parent.clear();
        child.clear();
        for (std::size_t i = 0; i < r.links.size(); ++i) {
            const int pf = r.links[i].parentField;
            const int cf = r.links[i].childField;
            setElementFromSql(*c.parent, parent.record(), pf, 0, linkValue(*c.parent, pf, static_cast<int>(i), false));
            setElementFromSql(child.decl(), child.record(), cf, 0, linkValue(*c.parent, pf, static_cast<int>(i), false));
        }
        if (parent.tryInsert() != 0) return ::testing::AssertionFailure() << "parent insert failed";
        if (child.tryInsert() != 0) return ::testing::AssertionFailure() << "child insert failed";
        return ::testing::AssertionSuccess();
    }

    // The child's linking values as stored now; empty when it is gone.
    std::vector<SqlValue> storedChildLinks(const Case& c, TableManager& child, std::int64_t rowid)
    {
        if (child.fetchRowid(rowid) != 0) return {};
        std::vector<SqlValue> v;
        for (const RelationLink& l : c.relation->links)
            v.push_back(elementSqlValue(child.decl(), child.record(), l.childField, 0));
        return v;
    }

    // Runs `body` once per relation between two different tables, with the
    // pair set up inside a transaction that is rolled back afterwards.
    template <class Body>
    int forEachRelation(Body body)
    {
        int tested = 0;
        for (const Case& c : cases()) {
            if (&c.relation->child->main() == &c.parent->main()) continue;   // a table related to itself
            SCOPED_TRACE(std::string(c.parent->label) + " -> " + std::string(c.relation->child->label));
            auto scratch = otherContext();
            TableManager& parent = scratch->manager(*c.parent);
            TableManager& child = scratch->manager(*c.relation->child);
            WriteScope tx(db());
            EXPECT_TRUE(setUpPair(c, parent, child));
            body(c, *scratch, parent, child, child.currentRowid());
            tx.rollback();
            // A refusal is told once the scaffolding's transaction is over.
            if (!refusal_.empty()) {
                EXPECT_EQ(port_.lastMessage().text, refusal_);
            }
            refusal_.clear();
            ++tested;
        }
        return tested;
    }

    std::string refusal_;   // the message a case expects after its rollback

    std::vector<SqlValue> expectedLinks(const Case& c, bool changed, bool cleared)
    {
        std::vector<SqlValue> v;
        for (std::size_t i = 0; i < c.relation->links.size(); ++i) {
            const int pf = c.relation->links[i].parentField;
            v.push_back(cleared ? blank(*c.parent, pf) : linkValue(*c.parent, pf, static_cast<int>(i), changed));
        }
        return v;
    }
};

TEST_F(EveryRelation, DeletesFollowTheirRules)
{
    const int tested = forEachRelation([&](const Case& c, DataContext& scratch, TableManager&, TableManager& child,
                                           std::int64_t childRow) {
        const int rc = scratch.relation(*c.parent).remove();
        switch (c.relation->onDelete) {
        case RelationRule::Restrict:
            EXPECT_EQ(rc, ErrorCode::Restricted);
            refusal_ = "This record is referenced from the file " + std::string(c.relation->child->main().label)
                       + ". This record cannot be deleted while these references exist.";
            EXPECT_EQ(storedChildLinks(c, child, childRow), expectedLinks(c, false, false));
            break;
        case RelationRule::Cascade:
            EXPECT_EQ(rc, 0);
            EXPECT_TRUE(storedChildLinks(c, child, childRow).empty());
            break;
        case RelationRule::Clear:
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(storedChildLinks(c, child, childRow), expectedLinks(c, false, true));
            break;
        case RelationRule::None:
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(storedChildLinks(c, child, childRow), expectedLinks(c, false, false));
            break;
        }
    });
    EXPECT_GT(tested, 200);
}

TEST_F(EveryRelation, ChangesOfTheLinkingFieldsFollowTheirRules)
{
    forEachRelation([&](const Case& c, DataContext& scratch, TableManager& parent, TableManager& child,
                        std::int64_t childRow) {
        for (std::size_t i = 0; i < c.relation->links.size(); ++i) {
            const int pf = c.relation->links[i].parentField;
            setElementFromSql(*c.parent, parent.record(), pf, 0, linkValue(*c.parent, pf, static_cast<int>(i), true));
        }
        const int rc = scratch.relation(*c.parent).update();
        switch (c.relation->onUpdate) {
        case RelationRule::Restrict:
            EXPECT_EQ(rc, ErrorCode::Restricted);
            EXPECT_EQ(storedChildLinks(c, child, childRow), expectedLinks(c, false, false));
            for (std::size_t i = 0; i < c.relation->links.size(); ++i) {   // set back in the buffer
                const int pf = c.relation->links[i].parentField;
                EXPECT_EQ(elementSqlValue(*c.parent, parent.record(), pf, 0),
                          linkValue(*c.parent, pf, static_cast<int>(i), false));
            }
            break;
        case RelationRule::Cascade:
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(storedChildLinks(c, child, childRow), expectedLinks(c, true, false));
            break;
        case RelationRule::Clear:
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(storedChildLinks(c, child, childRow), expectedLinks(c, false, true));
            break;
        case RelationRule::None:
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(storedChildLinks(c, child, childRow), expectedLinks(c, false, false));
            break;
        }
    });
}

}  // namespace
}  // namespace vlk::test
