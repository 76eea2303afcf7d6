// zolvoctl: the command-line companion of the Zolvo program, for support,
// scripting and checks.
#include "AgendaVerbs.h"
#include "ConfigJson.h"
#include "ConfigVerb.h"
#include "DataFolder.h"
#include "DeviceVerbs.h"
#include "LoadSave.h"
#include "ServeVerb.h"
#include "StoreWarnings.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The parsed options of one verb; dir stays empty when --dir is not given.
struct Options {
    QString dir;
    QStringList positional;
    std::map<QString, QString> values; // "--name VALUE" options other than --dir
    QStringList flags; // "--name" options without a value
};

// Parses the options after the verb; false on anything unknown.
bool parseOptions(const QStringList& args, bool takesDir, bool takesPositional, const QStringList& valueOptions,
    const QStringList& flagOptions, Options& options)
{
    // Each argument is tried in this order: "--", a flag, --dir, a value option, a positional,
    // otherwise an error.
    for (int i = 0; i < args.size(); ++i) {
        // "--" ends option parsing only for verbs that take positionals, so a NAME starting with
        // "--" can follow it.
        if (takesPositional && args[i] == QLatin1String("--")) {
            options.positional.append(args.mid(i + 1));
            break;
        }
        if (flagOptions.contains(args[i])) {
            options.flags.append(args[i]);
            continue;
        }
        // A trailing "--dir" with no value matches no branch and is reported as unknown.
        if (takesDir && args[i] == QLatin1String("--dir") && i + 1 < args.size()) {
            options.dir = args[++i];
        } else if (takesDir && args[i].startsWith(QLatin1String("--dir="))) {
            // mid(6) drops the six characters of "--dir=".
            options.dir = args[i].mid(6);
        } else if (valueOptions.contains(args[i]) && i + 1 < args.size()) {
            // A value option given twice keeps its last value; one with no value after it is
            // reported as unknown.
            options.values[args[i]] = args[i + 1];
            ++i;
        } else if (takesPositional && !args[i].startsWith(QLatin1String("--"))) {
            options.positional.append(args[i]);
        } else {
            std::fprintf(stderr, "zolvoctl: unknown argument \"%s\"\n", qPrintable(args[i]));
            return false;
        }
    }
    return true;
}

void print(const Json& json)
{
    std::puts(json.dump(2).c_str());
}

bool folderExists(const QString& dir)
{
    if (QDir(dir).exists())
        return true;
    std::fprintf(stderr, "zolvoctl: the folder \"%s\" does not exist\n", qPrintable(dir));
    return false;
}

int show(const Options& options)
{
    if (!folderExists(options.dir))
        return 1;
    // The store is only read, so the configuration files are left as they are.
    const TLoadSave store(options.dir);
    printWarnings(store);
    print(configurationJson(store));
    return 0;
}

int resave(const Options& options)
{
    if (!folderExists(options.dir))
        return 1;
    TLoadSave store(options.dir);
    printWarnings(store);
    // Loading and saving again writes every file, creating any that were missing.
    store.SaveCfg();
    return 0;
}

int locations(const Options&)
{
    print(locationsJson());
    return 0;
}

int texts(const Options&)
{
    print(textsJson());
    return 0;
}

int serve(const Options& options)
{
    // Without --port an empty text is passed, which serveVerb turns into its default port.
    const auto port = options.values.find(QStringLiteral("--port"));
    return serveVerb(options.dir, port == options.values.end() ? QString() : port->second);
}

int agenda(const Options& options)
{
    // Looks up a value option, giving an empty text when it is absent.
    auto value = [&options](const char* name) {
        const auto found = options.values.find(QLatin1String(name));
        return found == options.values.end() ? QString() : found->second;
    };
    // The fields follow AgendaRequest's order: dir, from, days, json, device.
    return agendaVerb({options.dir, value("--from"), value("--days"), options.flags.contains("--json"),
        options.flags.contains("--device")});
}

// A verb, how its options are read, and its lines of the usage text, which is
// made from this table so the two never disagree.
struct Verb {
    const char* name;
    const char* help;
    bool takesDir;
    bool takesPositional;
    std::function<int(const Options&)> run;
    // Verbs without value or flag options leave these empty, so parseOptions rejects any such
    // option for them.
    QStringList valueOptions = {};
    QStringList flagOptions = {};
};

const std::vector<Verb>& verbTable()
{
    // Built once, on first use; main and usage() both read this same table.
    static const std::vector<Verb> verbs = {
        {"show", "  show [--dir DIR]     print the configuration as JSON\n", true, false, show},
        {"resave", "  resave [--dir DIR]   load and save the configuration (creates missing files)\n", true, false,
            resave},
        {"locations", "  locations            print the built-in location table as JSON\n", false, false, locations},
        {"texts", "  texts                print the text catalogue as JSON\n", false, false, texts},
        {"send", "  send [--dir DIR]     send scenes, sun table and timer program to the Zolvo\n", true, false,
            [](const Options& o) { return sendVerb(o.dir); }},
        {"compare",
            "  compare [--dir DIR]  whether the Zolvo holds the tables of the configuration (exit 0 same, 1 "
            "different)\n",
            true, false, [](const Options& o) { return compareVerb(o.dir); }},
        {"switch",
            "  switch ROOM APPLIANCE on|off|dim N [--dir DIR]\n"
            "                       switch one appliance (ROOM and APPLIANCE 0..15, N 1..16)\n",
            true, true, [](const Options& o) { return switchVerb(o.dir, o.positional); }},
        {"scene", "  scene N [--dir DIR]  run scene N (0..15) on the Zolvo\n", true, true,
            [](const Options& o) { return sceneVerb(o.dir, o.positional); }},
        {"update-firmware",
            "  update-firmware [--dir DIR]\n"
            "                       update an outdated Zolvo to the built-in firmware\n",
            true, false, [](const Options& o) { return updateFirmwareVerb(o.dir); }},
        {"agenda",
            "  agenda [--from YYYY-MM-DD] [--days N] [--json] [--device] [--dir DIR]\n"
            "                       what the timer program does, firing by firing (default: today and the next six "
            "days);\n"
            "                       --device: from the Zolvo's own tables, saying how they differ (exit 1; 2 without "
            "a Zolvo)\n",
            true, false, agenda, {QStringLiteral("--from"), QStringLiteral("--days")},
            {QStringLiteral("--json"), QStringLiteral("--device")}},
        {"program",
            "  program [--json] [--dir DIR]\n"
            "                       the timer program as the timer screen lists it, with the table entries in use\n",
            true, false, [](const Options& o) { return programVerb(o.dir, o.flags.contains("--json")); }, {},
            {QStringLiteral("--json")}},
        {"serve",
            "  serve [--dir DIR] [--port N]\n"
            "                       run the web service (default port 8080, 0 = any free port) until SIGINT or "
            "SIGTERM;\n"
            "                       holds DIR/.zolvo.lock, so it never runs on a folder the desktop program has "
            "open\n",
            true, false, serve, {QStringLiteral("--port")}},
        {"config",
            "  config list [--dir DIR]\n"
            "                       print the names of the saved configurations, one a line\n"
            "  config save NAME [--dir DIR]\n"
            "                       save the configuration in use as NAME (replacing a configuration of that name)\n"
            "  config load NAME [--dir DIR]\n"
            "                       put configuration NAME in place of the one in use (language.dat stays)\n"
            "  config delete NAME [--dir DIR]\n"
            "                       remove configuration NAME\n"
            "  config export FOLDER [--dir DIR]\n"
            "                       copy every saved configuration into FOLDER/Zolvo back up/NAME/\n"
            "  config import FOLDER [--dir DIR]\n"
            "                       copy the configurations of a \"Zolvo back up\" folder FOLDER into DIR/config/\n"
            "                       save, load and delete refuse while the desktop program or serve holds "
            "DIR/.zolvo.lock\n",
            true, true, [](const Options& o) { return configVerb(o.dir, o.positional); }},
    };
    return verbs;
}

std::string usage()
{
    // The help texts are joined in table order, followed by the notes that apply to every verb.
    std::string text = "usage: zolvoctl <verb> [options]\n";
    for (const Verb& verb : verbTable())
        text += verb.help;
    text += "DIR is the folder of the data files; by default the folder of this program, or for an installed\n"
            "program $XDG_DATA_HOME/zolvo (~/.local/share/zolvo), made when missing.\n"
            "After \"--\" every argument is taken as it is (a NAME that starts with \"--\").\n";
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's own path.
    QStringList args = app.arguments().mid(1);
    // No arguments prints the usage to standard error with exit 2, while --help or -h prints it to
    // standard output with exit 0.
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        std::fputs(usage().c_str(), args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString verb = args.takeFirst();
    const auto& verbs = verbTable();
    // The verb has to match a table name exactly.
    const auto found = std::find_if(
        verbs.begin(), verbs.end(), [&verb](const Verb& candidate) { return verb == QLatin1String(candidate.name); });
    if (found == verbs.end()) {
        std::fprintf(stderr, "zolvoctl: unknown verb \"%s\"\n%s", qPrintable(verb), usage().c_str());
        return 2;
    }
    Options options;
    if (!parseOptions(args, found->takesDir, found->takesPositional, found->valueOptions, found->flagOptions, options))
        return 2;
    // The default data folder is only looked up and prepared for verbs that take --dir and got
    // none. If it cannot be prepared, the verb does not run.
    if (found->takesDir && options.dir.isEmpty()) {
        options.dir = defaultDataFolder();
        QString problem;
        if (!prepareDataFolder(options.dir, problem)) {
            std::fprintf(stderr, "zolvoctl: %s\n", qPrintable(problem));
            return 1;
        }
    }
    // Any std::exception a verb throws is printed and ends the program with exit 1.
    try {
        return found->run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zolvoctl: %s\n", error.what());
        return 1;
    }
}
