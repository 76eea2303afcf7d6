/*
 * Runs the agenda and program verbs. agendaVerb checks --from and --days, then lists the firings
 * of the configured tables for that span. With --device it connects through withCurrentZolvo,
 * reads the Zolvo's own tables and lists their firings instead. It then compares those tables and
 * firings with the configuration's and reports any difference on standard error. programVerb
 * builds the program table the way the timer screen sorts it. For each program action it lists the
 * wording and how many table entries the action takes.
 */
#include "AgendaVerbs.h"

#include "AgendaLines.h"
#include "Clock.h"
#include "Communicatie.h"
#include "Cp1252.h"
#include "DeviceVerbs.h"
#include "Language.h"
#include "LoadSave.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

constexpr int defaultDays = 7;
// Upper bound for --days.
constexpr int mostDays = 3660; // ten years

bool folderExists(const QString& dir)
{
    if (QDir(dir).exists())
        return true;
    std::fprintf(stderr, "zolvoctl: the folder \"%s\" does not exist\n", qPrintable(dir));
    return false;
}

// With json, the whole list goes out as one indented array; otherwise each line's text goes on a
// line of its own.
void printLines(const std::vector<AgendaLine>& lines, bool json)
{
    if (json) {
        std::puts(agendaJson(lines).dump(2).c_str());
        return;
    }
    for (const AgendaLine& line : lines)
        std::printf("%s\n", qPrintable(line.text));
}

// What makes two firings the same for the user, whichever table row they
// come from.
auto firingKey(const AgendaFiring& f)
{
    // A firing with no end time uses -1 in place of the end, so it never matches a span. The entry
    // row is not in the key, so equal firings from different rows compare equal.
    return std::make_tuple(f.at.moment, f.until ? f.until->moment : -1, f.value.scene, f.value.code, f.value.onOffDim,
        f.value.currentReceiver);
}

// Returns the lines of `these` whose key is missing from `others`. Both pointer lists are sorted
// by key, then set_difference subtracts with counts: a key found twice here and once there leaves
// one line. The pointers point into `these`, so they stay valid only while that vector does.
std::vector<const AgendaLine*> onlyIn(const std::vector<AgendaLine>& these, const std::vector<AgendaLine>& others)
{
    auto before = [](const AgendaLine* a, const AgendaLine* b) { return firingKey(a->firing) < firingKey(b->firing); };
    std::vector<const AgendaLine*> mine, theirs, result;
    for (const AgendaLine& line : these)
        mine.push_back(&line);
    for (const AgendaLine& line : others)
        theirs.push_back(&line);
    std::sort(mine.begin(), mine.end(), before);
    std::sort(theirs.begin(), theirs.end(), before);
    std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(result), before);
    return result;
}

// Compares the entries' bytes in order; lists of different length are never equal.
bool sameEntries(const ProgTableBytes& a, const ProgTableBytes& b)
{
    const std::vector<ProgEntry> left = progEntries(a);
    const std::vector<ProgEntry> right = progEntries(b);
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
        [](const ProgEntry& x, const ProgEntry& y) { return x.bytes == y.bytes; });
}

// Says on standard error how the Zolvo's tables and firings differ from the
// configuration's; true when they do.
bool reportDifference(const DeviceTables& device, const ConfiguredTables& configured,
    const std::vector<AgendaLine>& onDevice, const std::vector<AgendaLine>& inConfiguration)
{
    QStringList tables;
    if (!sameEntries(device.prog, configured.tables.prog))
        tables << QStringLiteral("the program table");
    if (device.sun != configured.tables.sun)
        tables << QStringLiteral("the sun table");
    if (device.scenes != configured.tables.scenes)
        tables << QStringLiteral("the scene table");
    if (device.dst != configured.tables.dst)
        tables << QStringLiteral("the summer-time rules");
    // When all four tables match, firings are not compared and nothing is printed.
    if (tables.isEmpty())
        return false;
    std::fprintf(stderr,
        "zolvoctl: the Zolvo differs from the configuration in %s; \"zolvoctl send\" brings it up to date\n",
        qPrintable(tables.join(QStringLiteral(", "))));
    const auto deviceOnly = onlyIn(onDevice, inConfiguration);
    const auto configurationOnly = onlyIn(inConfiguration, onDevice);
    for (const AgendaLine* line : deviceOnly)
        std::fprintf(stderr, "  only on the Zolvo:          %s\n", qPrintable(line->text));
    for (const AgendaLine* line : configurationOnly)
        std::fprintf(stderr, "  only in the configuration:  %s\n", qPrintable(line->text));
    // The tables can differ while the firings of the days asked for are still identical; this line
    // says so.
    if (deviceOnly.empty() && configurationOnly.empty())
        std::fprintf(stderr, "  the firings of these days are the same\n");
    return true;
}

} // namespace

int agendaVerb(const AgendaRequest& request)
{
    // An empty --from means today by Clock. A text that is not YYYY-MM-DD gives an invalid date,
    // which is caught below.
    const QDate from = request.from.isEmpty() ? Clock::currentDateTime().date()
                                              : QDate::fromString(request.from, QStringLiteral("yyyy-MM-dd"));
    if (!from.isValid()) {
        std::fprintf(stderr, "zolvoctl: --from takes a date as YYYY-MM-DD, not \"%s\"\n", qPrintable(request.from));
        return 2;
    }
    // ok starts true only when --days is empty, so the default is taken. Otherwise toInt sets ok;
    // "0" parses but fails the range check.
    bool ok = request.days.isEmpty();
    const int days = ok ? defaultDays : request.days.toInt(&ok);
    if (!ok || days < 1 || days > mostDays) {
        std::fprintf(stderr, "zolvoctl: --days takes a number 1..%d, not \"%s\"\n", mostDays, qPrintable(request.days));
        return 2;
    }
    if (!folderExists(request.dir))
        return 1;

    // Without --device no connection is made: only the configuration's tables are listed, and the
    // exit code is 0.
    if (!request.device) {
        TLoadSave store(request.dir);
        const ConfiguredTables configured = configuredTables(store);
        printLines(
            agendaLines(agendaOf(configured.tables, from, days), configured, store, store.GetLanguage()), request.json);
        return 0;
    }
    // As compare: 0 the same, 1 different, 2 without an answering Zolvo.
    return withCurrentZolvo(request.dir, 2, [&](TLoadSave& store) {
        const ConfiguredTables configured = configuredTables(store);
        const std::optional<DeviceTables> device = readDeviceTables(store);
        if (!device) {
            std::fprintf(stderr, "zolvoctl: the Zolvo does not answer\n");
            return 2;
        }
        const int language = store.GetLanguage();
        // Both lists take their names and actions from the same configuration and store, so they
        // differ only in the firings.
        const auto onDevice = agendaLines(agendaOf(*device, from, days), configured, store, language);
        const auto inConfiguration = agendaLines(agendaOf(configured.tables, from, days), configured, store, language);
        printLines(onDevice, request.json);
        return reportDifference(*device, configured, onDevice, inConfiguration) ? 1 : 0;
    });
}

int programVerb(const QString& dir, bool json)
{
    if (!folderExists(dir))
        return 1;
    TLoadSave store(dir);
    // The table's order is the timer screen's: the sorted program.
    TCommunicatie communicatie(store);
    // ProgtoTable fills EntryAktie, which gives, for each table entry, the position of the program
    // action it came from.
    communicatie.ProgtoTable();
    const int language = store.GetLanguage();
    const int used = communicatie.NrOfItemsInProgTable() / 5;
    Json array = Json::array();
    store.read([&](const TLoadSave& s) {
        const KeyedAktieList& program = s.GlobalAktieListObject->mainList();
        for (std::size_t position = 0; position < program.size(); ++position) {
            const ProgAktie& aktie = *program[position].second;
            const auto& entries = communicatie.EntryAktie;
            // The first matching entry gives firstEntry. A count of 0 means the action got no
            // entry, which the text output reports as a full table.
            const auto first = std::find(entries.begin(), entries.end(), static_cast<int>(position));
            const int count = static_cast<int>(std::count(entries.begin(), entries.end(), static_cast<int>(position)));
            QString target;
            // The same target wording as in the agenda, except that an out-of-range room or
            // appliance leaves the target empty instead of showing a code.
            if (aktie.IsCombinatie()) {
                target = QStringLiteral("#%1 %2")
                             .arg(aktie.getCombiNr() + 1)
                             .arg(aktie.getCombiNr() < nrofScenes ? toQString(s.Scenes[aktie.getCombiNr()].Omschrijving)
                                                                  : QString())
                             .trimmed();
            } else if (aktie.Ruimte >= 0 && aktie.Ruimte < nrofRuimtes && aktie.Apparaat >= 0 &&
                aktie.Apparaat < nrofApparaten) {
                const Ruimte& ruimte = s.Ruimtes[aktie.Ruimte];
                target = toQString(ruimte.Omschrijving) + QStringLiteral(" / ") +
                    toQString(ruimte.Apparaten[aktie.Apparaat].Omschrijving);
            }
            const QStringList columns {aktie.maandStr(language), aktie.dagDatumStr(language).trimmed(),
                aktie.tijdStr(language), aktie.OnOffDimStr(language)};
            const QString text = target + QStringLiteral("  ") + columns.join(QStringLiteral("  "));
            if (!json) {
                // In text output each action is printed at once, and the JSON object is never
                // built.
                std::printf("%s%s\n", qPrintable(text), count == 0 ? "  (not in the table: it is full)" : "");
                continue;
            }
            Json object = Json::object()
                              .add("Ruimte", aktie.Ruimte)
                              .add("Apparaat", aktie.Apparaat)
                              .add("target", target)
                              .add("maandStr", columns[0])
                              .add("dagDatumStr", columns[1])
                              .add("tijdStr", columns[2])
                              .add("OnOffDimStr", columns[3])
                              .add("entries", count);
            if (count > 0)
                object.add("firstEntry", static_cast<int>(first - entries.begin()));
            object.add("text", text);
            array.push(std::move(object));
        }
    });
    // The program array and the entry usage go out as one object, while text output ends with a
    // summary line.
    if (json)
        std::puts(Json::object()
                      .add("program", std::move(array))
                      .add("entriesUsed", used)
                      .add("entriesMax", TCommunicatie::maxProgEntries)
                      .dump(2)
                      .c_str());
    else
        std::printf("%d of %d program-table entries in use\n", used, TCommunicatie::maxProgEntries);
    return 0;
}
