/*
 * Opens the folder path record, turns its stored paths into testable folders and offers to create
 * those that are missing. folderFields fixes the order of the tests, and folderToTest gives the
 * form that is both tested and created, while the stored text stays unchanged.
 */
#include "masterdata/folderpaths.h"

#include "common/folderutils.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/seed.h"
#include "masterdata/parameters.h"
#include "runtime/recordio.h"
#include "runtime/userport.h"

namespace vlk::masterdata {

using namespace vlk::dict;

std::int64_t openFolderPaths(DataContext& ctx, const std::filesystem::path& dataFolder)
{
    const SingleRecordSteps steps{FolderPathsProcedure, 1, "Unable to Add Folder Path record", 2,
                                  "Unable to Read Folder Path record"};
    return openSingleRecord(ctx, SDATA02A::decl(), steps,
                            [&](void* record) { primeFolderPaths(record, dataFolder, true); });
}

const std::array<FieldId, 12>& folderFields()
{
    static const std::array<FieldId, 12> fields{
        SDDIR::SOCDIRIMP, SDDIR::SOCDIREXP, SDDIR::SOCDIRARC, SDDIR::CONDIRIMP, SDDIR::CONDIREXP, SDDIR::CONDIRARC,
        SDDIR::GENDIRIMP, SDDIR::GENDIREXP, SDDIR::GENDIRARC, SDDIR::HHEDIRIMP, SDDIR::HHEDIREXP, SDDIR::HHEDIRARC};
    return fields;
}

// For example "  C:/data " becomes "C:/data/", and "C:/data/" gets no second separator. The early
// return for a blank path also guarantees that back() has a character to read.
std::string folderToTest(std::string_view stored)
{
    const auto first = stored.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::string folder(stored.substr(first, stored.find_last_not_of(" \t") - first + 1));
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::optional<FieldId> offerMissingFolders(const SDDIR::Record& r, UserPort& port)
{
    for (const FieldId field : folderFields()) {
        // std::get wants a text value, so folderFields may list only text fields. The path refers
        // into `stored`, which lives until the end of this pass.
        const SqlValue stored = elementSqlValue(SDATA02A::decl(), &r, field.index, 0);
        const std::string& path = std::get<std::string>(stored);
        const std::string folder = folderToTest(path);
        std::error_code ec;
        // A blank path is skipped without a question. With the error code the test does not throw,
        // so a folder that cannot be examined counts as missing.
        if (folder.empty() || std::filesystem::is_directory(folder, ec)) continue;
        const std::string shown = path.substr(0, path.find_last_not_of(' ') + 1);
        // Any answer but Yes ends the loop at this field. Folders created in earlier passes stay.
        if (port.message("The Folder: \r" + shown + "\rDo not Exist... Do you wish to create the Folder?", "Warning!",
                         Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes)
            return field;
        // The folder as tested is the one made.
        if (common::CREATENEWFOLDER(port, folder) == 0) return field;
    }
    return std::nullopt;
}

FormMember folderPathsMember()
{
    return parameterMember(SDATA02A::decl(), FolderPathsProcedure, {"Access", "GenTab", "OkBtn"}, "OkBtn", 3,
                           "Unable to Update Folder Path record");
}

}  // namespace vlk::masterdata
