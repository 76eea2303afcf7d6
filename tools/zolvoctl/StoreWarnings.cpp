/*
 * Prints each warning of the store's picture lists to standard error, or nothing when there are
 * none.
 */
#include "StoreWarnings.h"

#include "LoadSave.h"
#include "StorePictureLists.h"

#include <cstdio>

void printWarnings(const TLoadSave& store)
{
    if (const StorePictureLists* pictures = store.pictures())
        for (const QString& warning : pictures->warnings())
            std::fprintf(stderr, "zolvoctl: %s\n", qPrintable(warning));
}
