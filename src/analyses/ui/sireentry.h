// The sire row of an option window (the tabular pedigrees' sire, the service
// register's service sire): an identity typed or picked from the males'
// lookup, the sire's number and name taken with it, and a sire that is not
// male refused. The options hold `sireNumber`, `sireIdentity` and `sireName`.
#pragma once

#include <string>
#include <string_view>

#include "analyses/tabularpedigreeoptions.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

template <class Options>
void takeSire(Options& o, const dict::ADAMD::Record& sire)
{
    o.sireNumber = sire.ANIMNUMB;
    o.sireIdentity = std::string(clip(sire.IDENNUMB));
    o.sireName = std::string(clip(sire.NAME));
}

template <class Options>
void clearSire(Options& o)
{
    o.sireNumber = 0;
    o.sireIdentity.clear();
    o.sireName.clear();
}

// The animal lookup of the males; false when it was cancelled.
template <class Options>
bool sireLookup(ui::FilterWindow& w, DataContext& ctx, Options& o)
{
    dict::GBL.FILTYPE = "M";
    if (!common::SelAnimals(ctx, optionWindow(w).port(), &w)) return false;
    takeSire(o, ctx.access<dict::ZADATA01AZ>().rec());
    return true;
}

// The identity left: the animal of that identity, else the lookup; a
// cancelled lookup or a sire that is not male keeps the focus on the entry.
template <class Options>
void sireLeft(ui::FilterWindow& w, DataContext& ctx, Options& o, int identityEntry)
{
    dict::GBL.FILTYPE = "M";
    o.sireIdentity = upperAscii(clip(trimmed(w.text(identityEntry).toStdString())));
    auto animals = ctx.access<dict::ZADATA01AZ>();
    animals->clear();
    animals.rec().IDENNUMB = o.sireIdentity;
    if (!o.sireIdentity.empty() && animals->fetch(dict::ADAMD::IDENNUMBK) == 0) {
        takeSire(o, animals.rec());
    } else if (!sireLookup(w, ctx, o)) {
        o.sireNumber = 0;
        o.sireName.clear();
        w.redisplay();
        w.focus(identityEntry);
        return;
    }
    if (const auto refusal = o.sireNumber != 0 ? sireRefusal(ctx, ctx.access<dict::ZADATA01AZ>().rec().GENDER)
                                               : std::nullopt) {
        optionWindow(w).warn(*refusal);
        clearSire(o);
        w.redisplay();
        w.focus(identityEntry);
        return;
    }
    w.redisplay();
}

// Compile with the sire row ticked and no sire chosen: told what the identity
// wants, the focus on it; true when refused.
template <class Options>
bool sireUnchosen(ui::FilterWindow& w, const Options& o, int identityEntry, std::string_view prompt)
{
    const auto refusal =
        unchosenSireRefusal(o.sire, o.sireNumber, fieldName(prompt), w.text(identityEntry).toStdString());
    if (!refusal) return false;
    optionWindow(w).warn(*refusal);
    w.focus(identityEntry);
    return true;
}

}  // namespace vlk::analyses
