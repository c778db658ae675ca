// The supervisor's log-in the restore asks for; the backup program has no
// other log-in.
#pragma once

#include "ui/credentialsdialog.h"

namespace vlk::maintenance {

class SupervisorLogInDialog : public ui::CredentialsDialog {
public:
    explicit SupervisorLogInDialog(AccessControl& access, QWidget* parent = nullptr);
};

}  // namespace vlk::maintenance
