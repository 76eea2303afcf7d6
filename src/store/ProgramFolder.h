#pragma once

#include <QString>

// The folder of the running executable. Where the data files live is the
// rule of DataFolder.h.
QString programFolder();
