/*
 * Runs `zolvoctl config`: it checks the action and its argument count, then lists, exports,
 * imports, saves, loads or deletes named configurations through NamedConfigurations. list, export
 * and import work without the folder lock. save, load and delete first take the lock and give up
 * with exit 1 when it is held. save validates the name, then loads and resaves the store before
 * copying it under that name.
 */
#include "ConfigVerb.h"

#include "FolderLock.h"
#include "LoadSave.h"
#include "NamedConfigurations.h"
#include "StoreWarnings.h"

#include <QDir>

#include <cstdio>

namespace {

constexpr const char* configUsage =
    "zolvoctl: config takes list, save NAME, load NAME, delete NAME, export FOLDER or import FOLDER\n";

} // namespace

int configVerb(const QString& dir, const QStringList& args)
{
    const QString action = args.value(0);
    const QStringList withArgument = {"save", "load", "delete", "export", "import"};
    const bool known = action == QLatin1String("list") || withArgument.contains(action);
    // list takes no argument and the other actions take exactly one; for example `config save`
    // without a name gets the usage text and exit 2.
    if (!known || args.size() != (withArgument.contains(action) ? 2 : 1)) {
        std::fputs(configUsage, stderr);
        return 2;
    }
    if (!QDir(dir).exists()) {
        std::fprintf(stderr, "zolvoctl: the folder \"%s\" does not exist\n", qPrintable(dir));
        return 1;
    }
    // From here on the arguments are well formed.
    const NamedConfigurations configurations(dir);
    const QString argument = args.value(1);
    if (action == QLatin1String("list")) {
        for (const QString& name : configurations.names())
            std::puts(qPrintable(name));
        return 0;
    }
    if (action == QLatin1String("export")) {
        configurations.exportTo(argument);
        return 0;
    }
    if (action == QLatin1String("import")) {
        configurations.importFrom(argument);
        return 0;
    }

    // The rest changes what a running program works on.
    FolderLock lock;
    // The lock is a local, so it lives until the function returns, covering the whole change.
    QString problem;
    if (!lock.acquire(dir, problem)) {
        std::fprintf(stderr, "zolvoctl: %s\n", qPrintable(problem));
        return 1;
    }
    if (action == QLatin1String("save")) {
        // Checked before the store is saved, so a refused name changes nothing.
        if (const QString nameProblem = NamedConfigurations::nameProblem(argument); !nameProblem.isEmpty())
            throw BackupError(nameProblem.toStdString());
        // Written afresh, so the copies are whole files of this version.
        TLoadSave store(dir);
        // Warnings from loading the store are shown before it is written again.
        printWarnings(store);
        store.SaveCfg();
        configurations.save(argument);
    } else if (action == QLatin1String("load")) {
        configurations.load(argument);
    } else {
        configurations.remove(argument);
    }
    return 0;
}
