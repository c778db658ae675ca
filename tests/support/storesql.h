#pragma once

#include <cctype>
#include <set>
#include <string>

#include "dictionary/catalogue.h"
#include "runtime/datacontext.h"
#include "runtime/database.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"

namespace vlk::test {

// A test's own statement written with the dictionary's names ("UPDATE ADATA01B
// SET SIRENUMB = 3 WHERE ANIMNUMB = 2") as the context's store names them. On
// SQLite it is the statement itself. On a server each word that is a table's
// label becomes that table's qualified name (a work table: the context's own
// instance), and each word that is a column of a table the statement names
// becomes the column as stored there (quoted). Text in quotes is left alone.
inline std::string onStore(DataContext& ctx, const std::string& sql)
{
    Database& db = ctx.db();
    if (!db.onServer()) return sql;
    const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::set<std::string> columns;
    for (std::size_t i = 0; i < sql.size();) {
        if (sql[i] == '\'') {
            const std::size_t close = sql.find('\'', i + 1);
            i = close == std::string::npos ? sql.size() : close + 1;
        } else if (isWordChar(sql[i])) {
            std::size_t to = i;
            while (to < sql.size() && isWordChar(sql[to])) ++to;
            if (const TableDecl* decl = dict::findTable(sql.substr(i, to - i)))
                for (const Column& c : db.storeTable(decl->main(), ctx.workInstanceFor(decl->main())).columns())
                    columns.insert(c.name);
            i = to;
        } else {
            ++i;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < sql.size();) {
        if (sql[i] == '\'') {
            const std::size_t close = sql.find('\'', i + 1);
            const std::size_t to = close == std::string::npos ? sql.size() : close + 1;
            out += sql.substr(i, to - i);
            i = to;
        } else if (isWordChar(sql[i]) && (i == 0 || !isWordChar(sql[i - 1]))) {
            std::size_t to = i;
            while (to < sql.size() && isWordChar(sql[to])) ++to;
            const std::string word = sql.substr(i, to - i);
            if (const TableDecl* decl = dict::findTable(word))
                out += db.storeTable(decl->main(), ctx.workInstanceFor(decl->main())).qualifiedName();
            else if (columns.count(word))
                out += sqlName(word);
            else
                out += word;
            i = to;
        } else {
            out += sql[i++];
        }
    }
    return out;
}

}  // namespace vlk::test
