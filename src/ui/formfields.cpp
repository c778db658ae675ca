// A field's text as a form shows and stores it, and the builders of the
// shapes forms repeat (history fields, code fields, remarks memos).
#include "ui/updateform.h"

#include <algorithm>
#include <variant>

#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/textlinefile.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/formparts.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/memobox.h"
#include "ui/rowlist.h"
#include "ui/windowlooks.h"

namespace vlk::ui {

std::string threeDigitCode(std::string_view text)
{
    const std::string_view clipped = clip(text);
    if (clipped.empty() || clipped.size() >= 3) return std::string(clipped);
    if (!std::all_of(clipped.begin(), clipped.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(clipped);
    return std::string(3 - clipped.size(), '0') + std::string(clipped);
}

QString fieldText(const TableDecl& decl, const void* record, FieldId field)
{
    if (const int memo = memoNamed(field.index); memo >= 0)
        return memoOnOneLine(QString::fromStdString(memoOf(decl, record, MemoId{memo})));
    const SqlValue value = elementSqlValue(decl, record, field.index, 0);
    if (const auto* text = std::get_if<std::string>(&value)) return onOneLine(QString::fromStdString(std::string(clip(*text))));
    return QString::fromStdString(shownValue(value, declOf(decl, field), nullptr));
}

bool setFieldText(const TableDecl& decl, void* record, FieldId field, const QString& text)
{
    if (const int memo = memoNamed(field.index); memo >= 0) {
        std::string& stored = memoOf(decl, record, MemoId{memo});
        const QString whole = memoFromOneLine(text, QString::fromStdString(stored));
        if (memoLength(whole) > decl.memos[static_cast<std::size_t>(memo)].size) return false;
        stored = whole.toStdString();
        return true;
    }
    // A one-line entry holds no line break: a pasted one is taken as one blank.
    const std::string typed = oneLine(text.trimmed().toStdString());
    if (isText(declOf(decl, field))) return setFieldValue(decl, record, field.index, 0, FieldValue(typed));
    if (typed.empty()) return setFieldValue(decl, record, field.index, 0, FieldValue(std::int64_t{0}));
    bool ok = false;
    const qlonglong whole = text.trimmed().toLongLong(&ok);
    if (ok) return setFieldValue(decl, record, field.index, 0, FieldValue(std::int64_t{whole}));
    const double real = text.trimmed().toDouble(&ok);
    return ok && setFieldValue(decl, record, field.index, 0, FieldValue(real));
}

QString fieldText(const TableDecl& decl, const void* record, FieldId field, const Picture* picture)
{
    if (!picture || memoNamed(field.index) >= 0) return fieldText(decl, record, field);
    const SqlValue value = elementSqlValue(decl, record, field.index, 0);
    const std::string shown = shownWhole(value, declOf(decl, field), picture);
    // A text is shown without the blanks its picture pads it with, so that an
    // entry as long as the picture still takes what is typed after the text.
    if (std::holds_alternative<std::string>(value)) return onOneLine(QString::fromStdString(std::string(clip(shown))));
    return QString::fromStdString(shown);
}

bool setFieldText(const TableDecl& decl, void* record, FieldId field, const QString& text, const Picture* picture)
{
    if (!picture || memoNamed(field.index) >= 0) return setFieldText(decl, record, field, text);
    const auto value = picture->deformat(oneLine(text.trimmed().toStdString()));
    if (!value) return false;
    FieldValue stored;
    if (const auto* t = std::get_if<std::string>(&*value)) stored = *t;
    else if (const auto* d = std::get_if<Decimal>(&*value)) stored = *d;
    else if (const auto* day = std::get_if<Date>(&*value)) stored = std::int64_t{day->count()};
    else stored = std::int64_t{std::get<Time>(*value).count()};
    return setFieldValue(decl, record, field.index, 0, stored);
}

bool enabledBy(const EnabledWhile& rule, const QString& text)
{
    const QString held = text.trimmed();
    const bool among = std::any_of(rule.values.begin(), rule.values.end(),
                                   [&](const QString& value) { return value.trimmed() == held; });
    return among == rule.holds;
}

LookupField lookupThrough(LookupDefinition lookup, LookupContext context)
{
    LookupField field;
    field.lookup = std::move(lookup);
    field.context = [context = std::move(context)](UpdateForm&) { return context; };
    return field;
}

FormField historyField(FieldId field, QString label, QString tip)
{
    FormField f{field, std::move(label), std::move(tip)};
    f.history = true;
    return f;
}

FormField codeField(FieldId field, QString label, QString tip, LookupField lookup)
{
    FormField f{field, std::move(label), std::move(tip)};
    f.lookup = std::move(lookup);
    return f;
}

MemoField remarksMemo(MemoId memo, QString tip, bool history, QString tab)
{
    return MemoField{memo, QStringLiteral("Remarks .:"), std::move(tip), std::move(tab), history};
}

}  // namespace vlk::ui
