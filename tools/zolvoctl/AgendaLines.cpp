/*
 * Turns each timer firing into an AgendaLine and turns a list of those lines into a JSON array.
 * agendaLines pairs each firing with the program action that aktieOfEntry finds for its entry. It
 * then builds the line's text from the helpers above it: the weekday and date, the clock time or
 * span, the target and the command. agendaJson reads only the firing, the action and the finished
 * text held in each line, so it takes lines that agendaLines made.
 */
#include "AgendaLines.h"

#include "Cp1252.h"
#include "Language.h"
#include "LoadSave.h"

namespace {

// Minutes since midnight as HH:MM with zero padding; for example 545 gives 9 and 5, shown as
// 09:05.
QString clockText(int minute)
{
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// A Wednesday has dayOfWeek 3, so it reads the row txtMaandag + 2.
QString weekdayText(QDate date, int language)
{
    // The catalogue runs Monday .. Sunday, as Qt counts.
    return gettext(static_cast<TextRow>(txtMaandag + date.dayOfWeek() - 1), language);
}

QString timeText(const AgendaFiring& firing, const ProgAktie& aktie, int language)
{
    QString text = clockText(firing.at.minute);
    // A firing with an end time is worded as txtTussen1, start, txtTussen2, end, with both times
    // as HH:MM.
    if (firing.until)
        text = gettext(txtTussen1, language) + text + gettext(txtTussen2, language) + clockText(firing.until->minute);
    // Sun-dependent firings add, in parentheses, the action's own wording of its time.
    if (firing.value.sun)
        text += QStringLiteral(" (") + aktie.tijdStr(language) + ')';
    // The hour that repeats when summer time ends: say which time it is.
    if (firing.at.twice)
        text += QStringLiteral(" (") + gettext(firing.at.summer ? txtZomertijd : txtWintertijd, language) + ')';
    return text;
}

QString targetText(const ProgAktie& aktie, const ProgEntry& entry, const TLoadSave& store)
{
    if (aktie.IsCombinatie()) {
        // Scene numbers are shown from 1, so scene 0 reads "#1". A number outside the scene table
        // gets no name, and trimmed() drops the space that would be left.
        const int scene = aktie.getCombiNr();
        const QString name = scene < nrofScenes ? toQString(store.Scenes[scene].Omschrijving) : QString();
        return QStringLiteral("#%1 %2").arg(scene + 1).arg(name).trimmed();
    }
    // A room or appliance index outside the tables cannot name anything, so the entry's raw code
    // is shown instead.
    if (aktie.Ruimte < 0 || aktie.Ruimte >= nrofRuimtes || aktie.Apparaat < 0 || aktie.Apparaat >= nrofApparaten)
        return QStringLiteral("code %1").arg(entry.code);
    const Ruimte& ruimte = store.Ruimtes[aktie.Ruimte];
    return toQString(ruimte.Omschrijving) + QStringLiteral(" / ") +
        toQString(ruimte.Apparaten[aktie.Apparaat].Omschrijving);
}

QString commandText(const ProgAktie& aktie, const ProgEntry& entry, int language)
{
    // Without a wake-up interval, or for a scene, the action's own wording is the whole command.
    if (aktie.WakeUpInterval() == 0 || aktie.IsCombinatie())
        return aktie.OnOffDimStr(language);
    // A step of a wake-up ramp: the action, and the level of this step.
    ProgAktie step = aktie;
    // The copy takes this entry's level, so the same wording function names the level of this step
    // of the ramp.
    step.OnOffDim = static_cast<std::uint8_t>(entry.onOffDim);
    return aktie.OnOffDimStr(language) + QStringLiteral(": ") + step.OnOffDimStr(language);
}

} // namespace

std::vector<AgendaLine> agendaLines(
    const std::vector<AgendaFiring>& firings, const ConfiguredTables& configured, const TLoadSave& store, int language)
{
    std::vector<AgendaLine> lines;
    lines.reserve(firings.size());
    for (const AgendaFiring& firing : firings) {
        // The text is filled in below, once the action is known, because the target and command
        // wording both read line.aktie.
        AgendaLine line {firing, aktieOfEntry(firing.value, firing.entry, configured, store), {}};
        // Names come from the store inside read(), using the store that read() passes to the
        // callback.
        const QString target = store.read([&](const TLoadSave& s) { return targetText(line.aktie, firing.value, s); });
        line.text = weekdayText(firing.at.date, language) + ' ' +
            firing.at.date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ") +
            timeText(firing, line.aktie, language) + QStringLiteral("  ") + target + QStringLiteral("  ") +
            commandText(line.aktie, firing.value, language);
        lines.push_back(std::move(line));
    }
    return lines;
}

Json agendaJson(const std::vector<AgendaLine>& lines)
{
    Json array = Json::array();
    for (const AgendaLine& line : lines) {
        const AgendaFiring& firing = line.firing;
        Json object = Json::object();
        object.add("time", firing.at.isoText());
        if (firing.until)
            object.add("until", firing.until->isoText());
        object.add("summerTime", firing.at.summer);
        // Room and appliance are written only when Ruimte is not negative.
        if (line.aktie.Ruimte >= 0) {
            object.add("Ruimte", line.aktie.Ruimte);
            object.add("Apparaat", line.aktie.Apparaat);
        }
        // The code is left out for scene firings.
        if (!firing.value.scene)
            object.add("code", firing.value.code);
        object.add("OnOffDim", firing.value.onOffDim);
        object.add("entry", firing.entry);
        object.add("text", line.text);
        array.push(std::move(object));
    }
    return array;
}
