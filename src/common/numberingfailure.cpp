/*
 * Builds form members whose highest-number read reports its failure through the common error
 * handler. numberedMember fills in the member and attaches the callback that
 * numberingThroughErrorHandler makes.
 */
#include "common/numberingfailure.h"

#include "common/animalparent.h"
#include "common/errorhandler.h"

namespace vlk::common {

NumberingFailure numberingThroughErrorHandler()
{
    // Captures nothing: the table, procedure and message come from the member passed at the time
    // of failure.
    return [](DataContext& ctx, const FormMember& member, int code) {
        const TableDecl& read = member.numberAlias ? *member.numberAlias : *member.table;
        GLOBALERRORHANDLER(ctx, member.procedure, 1, 1, code, read.main().label, readErrorText(ctx, code),
                           member.numberReadMessage);
    };
}

FormMember numberedMember(const TableDecl& table, std::string procedure, const TableDecl& alias, KeyId key,
                          FieldId number, std::string readMessage)
{
    FormMember m;
    // Only addresses are kept, so both declarations must outlive the member.
    m.table = &table;
    m.procedure = std::move(procedure);
    m.numberAlias = &alias;
    m.numberKey = key;
    m.numberField = number;
    m.numberReadMessage = std::move(readMessage);
    m.numberFailure = numberingThroughErrorHandler();
    m.parent = animalParent(table);
    return m;
}

}  // namespace vlk::common
