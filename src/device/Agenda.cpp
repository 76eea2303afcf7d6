#include "Agenda.h"

#include <algorithm>

namespace {

constexpr int randomWindowMinutes = 60;

} // namespace

std::vector<AgendaFiring> agendaOf(const DeviceTables& tables, QDate from, int days)
{
    const std::vector<ProgEntry> entries = progEntries(tables.prog);
    const DeviceSummerTime summerTime(tables.dst);
    std::vector<AgendaFiring> firings;
    auto earlier = [](const AgendaFiring& a, const AgendaFiring& b) {
        return a.at.moment != b.at.moment ? a.at.moment < b.at.moment : a.entry < b.entry;
    };
    for (int d = 0; d < days; ++d) {
        const QDate date = from.addDays(d);
        const std::size_t dayStart = firings.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ProgEntry& entry = entries[i];
            if (!firesOn(entry, date))
                continue;
            // The clock reaches a minute once with each summer flag at most:
            // none in the hour skipped in spring, both in the repeated hour.
            for (const bool summer : {true, false}) {
                const std::optional<int> minute = wallMinuteOf(entry, tables.sun, date, summer);
                const std::optional<StandardMinute> moment =
                    minute ? summerTime.momentOf(date, *minute, summer) : std::nullopt;
                if (!moment)
                    continue;
                AgendaFiring firing;
                firing.at = summerTime.wallTime(*moment);
                if (entry.random)
                    firing.until = summerTime.wallTime(*moment + randomWindowMinutes);
                firing.entry = static_cast<int>(i);
                firing.value = entry;
                firings.push_back(firing);
            }
        }
        // The clock never goes back past midnight (the hour it repeats is a
        // whole hour of one day), so the days follow each other and only
        // each day needs sorting.
        std::sort(firings.begin() + static_cast<std::ptrdiff_t>(dayStart), firings.end(), earlier);
    }
    return firings;
}
