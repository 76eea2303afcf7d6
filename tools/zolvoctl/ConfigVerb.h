#pragma once

#include <QString>
#include <QStringList>

// zolvoctl config list | save NAME | load NAME | delete NAME | export FOLDER |
// import FOLDER: the named configurations of the data folder `dir`
// (NamedConfigurations). Save, load and delete hold the folder lock and
// refuse while another Zolvo program holds it. Returns the exit code;
// BackupError is left to the caller to print.
int configVerb(const QString& dir, const QStringList& args);
