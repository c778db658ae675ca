/*
 * Sets up the shared credentials dialog under its own name, with a title mentioning the restore.
 */
#include "maintenance/ui/supervisorlogin.h"

namespace vlk::maintenance {

SupervisorLogInDialog::SupervisorLogInDialog(AccessControl& access, QWidget* parent)
    : ui::CredentialsDialog("SupervisorLogIn", access, parent)
{
    setWindowTitle(QStringLiteral("Restore: a Supervisor's Log-in"));
}

}  // namespace vlk::maintenance
