/*
 * Forwards progress, file and folder choosers and messages unchanged to the port held in
 * original_, handing back its answers. The reference is not owned, so that port must outlive this
 * one. A derived port overrides just the calls it answers otherwise.
 */
#include "runtime/standinport.h"

namespace vlk {

void StandInPort::progressStart(std::string_view caption, std::int64_t total)
{
    original_.progressStart(caption, total);
}

bool StandInPort::progressStep(std::int64_t done, std::string_view text)
{
    return original_.progressStep(done, text);
}

void StandInPort::progressFinish()
{
    original_.progressFinish();
}

void StandInPort::progressWithoutCancel()
{
    original_.progressWithoutCancel();
}

std::optional<std::filesystem::path> StandInPort::chooseFile(std::string_view caption,
                                                             const std::filesystem::path& startFolder,
                                                             std::string_view filter, bool forSaving)
{
    return original_.chooseFile(caption, startFolder, filter, forSaving);
}

std::optional<std::filesystem::path> StandInPort::chooseFolder(std::string_view caption,
                                                               const std::filesystem::path& startFolder)
{
    return original_.chooseFolder(caption, startFolder);
}

unsigned StandInPort::showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                                  unsigned defaultButton)
{
    // A protected showMessage() cannot be called on original_ from here, as C++ allows that only
    // through an object of this class, so showOn() makes the call.
    return showOn(original_, text, caption, icon, buttons, defaultButton);
}

}  // namespace vlk
