/*
 * Describes two browse windows as plain values; nothing is opened or read until a caller runs a
 * definition. In each, the columns of the format string and the fields of the queue are listed in
 * the same order, so a change to one needs the same change in the other.
 */
#include "devices/ui/rfidreaderlookups.h"

#include "common/ui/lookupcall.h"
#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"

namespace vlk::devices {

using namespace vlk::dict;
using common::LookupDefinition;
using ui::BrowseOrder;
using ui::LocatorKind;

LookupDefinition SelRFIDReaderLocation()
{
    LookupDefinition def;
    def.table = &ZGDATA09A_decl;
    def.procedure = "SelRFIDReaderLocation";
    def.caption = QStringLiteral("Select a RFID Tag Reader Location");
    def.listTip = QStringLiteral("Browsing RFID Tag Reader Location Records");
    def.widthDlu = 300;
    def.heightDlu = 160;
    def.format = "20C|M~Cd~@s2@180L(2)|M~Description~@s45@";
    def.queue = {GDTRLZ::READLOC, GDTRLZ::READDESC};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), GDTRLZ::READLOCK, LocatorKind::Incremental}};
    def.closeButton = true;
    // The same key orders the browse above.
    def.codeKey = GDTRLZ::READLOCK;
    def.description = GDTRLZ::READDESC;
    return def;
}

LookupDefinition SelRFIDReaderNumber()
{
    LookupDefinition def;
    def.table = &ZGDATA09B_decl;
    def.procedure = "SelRFIDReaderNumber";
    def.caption = QStringLiteral("Select a RFID Tag Reader Number....");
    def.listTip = QStringLiteral("Browsing RFID Tag Reader Number Records");
    def.widthDlu = 180;
    def.heightDlu = 160;
    def.format = "20C|M~Loc~@s2@60L(2)|M~Reader Number~@s12@";
    def.queue = {GDTRNZ::READLOC, GDTRNZ::READNUM};
    // The key covers the location and the reader number, so readers of one location stand
    // together. No code key or description is set here, unlike in the location lookup, and both
    // keep their defaults.
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), GDTRNZ::READLOCNUMK, LocatorKind::Incremental}};
    def.closeButton = true;
    return def;
}

}  // namespace vlk::devices
