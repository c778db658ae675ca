// A user port that stands in for another: messages, questions, choosers and
// progress pass on to the port it stands for, but where the port built on it
// says otherwise (keeps an answer, shows on another thread).
#pragma once

#include "runtime/userport.h"

namespace vlk {

class StandInPort : public UserPort {
public:
    explicit StandInPort(UserPort& original) : original_(original) {}

    // The port this one stands in for.
    UserPort& original() const { return original_; }

    void progressStart(std::string_view caption, std::int64_t total) override;
    bool progressStep(std::int64_t done, std::string_view text) override;
    void progressFinish() override;
    void progressWithoutCancel() override;
    std::optional<std::filesystem::path> chooseFile(std::string_view caption, const std::filesystem::path& startFolder,
                                                    std::string_view filter, bool forSaving) override;
    std::optional<std::filesystem::path> chooseFolder(std::string_view caption,
                                                      const std::filesystem::path& startFolder) override;

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override;

private:
    UserPort& original_;
};

}  // namespace vlk
