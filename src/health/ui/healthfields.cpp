/*
 * Carries a health form's call from request to answer: takeRequest lifts the request out of the
 * globals and clears it, and runStateForm or answered leaves the response there for the caller.
 * The other functions supply shared fields and option lists, the login for a save, and the ways a
 * rule moves the focus or closes the form.
 */
#include "health/ui/healthfields.h"

#include <QTimer>

#include "dictionary/globals.h"

namespace vlk::health {

std::vector<FormField> auditFields(FieldId user, FieldId date, FieldId time)
{
    const std::tuple<FieldId, const char*, const char*> audit[] = {
        {user, "Last Modified by: Name .:", ""}, {date, "on Date .:", "@d06B"}, {time, "at Time:", "@t01B"}};
    std::vector<FormField> fields;
    for (const auto& [field, label, picture] : audit) {
        FormField f{field, q(label), QString()};
        f.picture = picture;
        f.displayOnly = true;
        f.belowSheet = true;
        f.sameRow = !fields.empty();
        fields.push_back(std::move(f));
    }
    return fields;
}

std::vector<std::pair<QString, QString>> followUpTypes()
{
    return {{QStringLiteral("N"), QStringLiteral(" None")},
            {QStringLiteral("E"), QStringLiteral(" Examination")},
            {QStringLiteral("R"), QStringLiteral(" Repeat")}};
}

Response runStateForm(DataContext& ctx, UpdateForm& form, std::int64_t* written)
{
    form.runModal();
    form.procedure().passHaltOn();
    if (written) *written = form.writtenRowid();
    ctx.GLOBALRESPONSE = form.response();
    return form.response();
}

Request takeRequest(DataContext& ctx)
{
    const Request request = ctx.GLOBALREQUEST;
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::None;
    return request;
}

Response answered(DataContext& ctx, Response response)
{
    ctx.GLOBALRESPONSE = response;
    return response;
}

std::string login()
{
    return std::string(clip(dict::GBL.CURRENTLOGIN));
}

void cancelForm(UpdateForm& f)
{
    // Rejecting at once would close the form under the rule still running on it. The zero timer
    // waits for the event loop, and with the form as its context the call is dropped if the form
    // goes first.
    QTimer::singleShot(0, &f, [&f] { f.reject(); });
}

bool focusOn(UpdateForm& f, FieldId field)
{
    f.focusField(field);
    return false;
}

}  // namespace vlk::health
