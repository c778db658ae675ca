// Built only by the LogicLibraryRefusesQt test, which expects this to fail.
#include <QtCore/QString>

int vlkQtProbe() { return QString("x").size(); }
