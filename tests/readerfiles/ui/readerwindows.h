// What the reader files' window tests share: the window a procedure opened,
// the data set's folder paths set as Comms > Folder Paths keeps them, and a
// tagged, in-flock animal of flock 1.
#pragma once

#include <QApplication>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/cancelonworker.h"
#include "support/qtprocedurehost.h"
#include "ui/filterwindow.h"

namespace vlk::test {

// The filter window `procedure` opened from the host, as its menu item does.
inline ui::FilterWindow* openReaderWindow(QtProcedureHost& host, const QString& procedure)
{
    if (!host.startProcedure(procedure)) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<ui::FilterWindow*>(w); f && f->isVisible()) return f;
    return nullptr;
}

inline bool setFolderPaths(DataContext& ctx, const std::function<void(dict::SDDIR::Record&)>& change)
{
    auto paths = ctx.access<dict::SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    const bool stored = paths->next() == 0;
    change(paths.rec());
    return (stored ? paths->update() : paths->insert()) == 0;
}

// The hand-held import and archive folders made and kept in the folder
// paths, with the data set's folder as the data folder.
inline bool useHandHeldFolders(QtDataSet& set, const std::filesystem::path& import,
                               const std::filesystem::path& archive)
{
    std::filesystem::create_directories(import);
    std::filesystem::create_directories(archive);
    dict::GAR.FOLDERS[1] = set.dir.path().string();
    return setFolderPaths(*set.ctx, [&](dict::SDDIR::Record& r) {
        r.HHEDIRIMP = import.string();
        r.HHEDIRARC = archive.string();
    });
}

inline bool addTaggedAnimal(DataContext& ctx, std::uint32_t number, const std::string& identity, const std::string& tag)
{
    auto a = ctx.access<dict::ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    a.rec().HRDNUMB = 1;
    a.rec().IDENNUMB = identity;
    a.rec().STRUCTIDNO = "F";
    a.rec().BRDCODE = "DOP";
    a.rec().INHRDSTATUS = common::GetIntSystemCodeData(ctx, "CANC", "000", "001");
    a.rec().ELTNUMB = tag;
    return a->insert() == 0;
}

}  // namespace vlk::test
