// The agenda of a full timer program (300 table entries, a third of them
// tied to the sun, with wake-ups, random hours and scenes) over a whole
// year, and the stand-in Zolvo playing a week of it minute by minute. The
// baseline, measured in the same run, builds the program table from the
// same configuration.
//
//   agenda_bench [ROUNDS]
#include "AgendaSource.h"
#include "Communicatie.h"
#include "FirmwareImage.h"
#include "FullProgram.h"
#include "LoadSave.h"
#include "TableTransfer.h"
#include "VirtualZolvo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Sorts its own copy and takes the element at size/2: for the default 21 rounds that is index 10,
// the true middle; for an even count it is the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds of each of `rounds` runs of `work`.
std::vector<double> timed(int rounds, const std::function<void()>& work)
{
    std::vector<double> ms;
    // Each round gets a fresh timer, so anything the work builds inside the lambda is counted too.
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

void load(VirtualZolvo& device, std::uint8_t code, const std::uint8_t* table, std::size_t size)
{
    for (const Report& report : tableUploadReports(code, table, size))
        device.handle(report);
}

} // namespace

int main(int argc, char* argv[])
{
    setenv("TZ", "Europe/Amsterdam", 1);
    tzset();
    QCoreApplication application(argc, argv);
    // At least one round: a non-numeric argument gives atoi 0, which max raises to 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    QTemporaryDir folder;
    TLoadSave store(folder.path());
    fillFullProgram(store);
    // The tables are built once, outside the timing, so the year's agenda is measured without the
    // cost of building them.
    const ConfiguredTables configured = configuredTables(store);
    // The year runs from 1 January of the current year, over 365 or 366 days.
    const QDate newYear(QDate::currentDate().year(), 1, 1);

    std::size_t firings = 0;
    const std::vector<double> baselineMs = timed(rounds, [&] { TCommunicatie(store).ProgtoTable(); });
    const std::vector<double> yearMs =
        timed(rounds, [&] { firings = agendaOf(configured.tables, newYear, newYear.daysInYear()).size(); });

    std::vector<std::uint8_t> flash = readbuf(builtInHexLines()).progbuf;
    flash.resize(flashSize);
    VirtualZolvo device(flash);
    const auto frozen = std::chrono::steady_clock::now();
    device.setRealTime([frozen] { return frozen; });
    // The tables are loaded once, before the timed rounds; each round then only resets the clock.
    load(device, Cmd::WriteProgTable, configured.tables.prog.data(), configured.tables.prog.size());
    load(device, Cmd::WriteSceneTable, configured.tables.scenes.data(), configured.tables.scenes.size());
    load(device, Cmd::WriteSunTable, configured.tables.sun.data(), configured.tables.sun.size());
    Report rules = makeCommand(Cmd::WriteDstRules);
    // The DST rules fit in one command report; they are copied in from byte 2, after the first two
    // bytes that makeCommand fills.
    std::copy(configured.tables.dst.begin(), configured.tables.dst.end(), rules.begin() + 2);
    device.handle(rules);
    std::size_t played = 0;
    const std::vector<double> weekMs = timed(rounds, [&] {
        std::string error;
        // Each round restarts at 00:00:30 on 1 January and empties the trace, so `played` counts
        // only that round's week.
        device.setClock(newYear, QTime(0, 0, 30), error);
        device.clearTrace();
        device.advance(std::chrono::hours(24 * 7), error);
        played = device.firings().size();
    });

    // Ratios divide by the baseline median; a median of zero prints ratio 0 instead of dividing.
    const double base = median(baselineMs);
    std::printf("%-52s %10s %10s %8s\n", "full program, 300 entries, 100 tied to the sun", "median", "min", "ratio");
    std::printf("%-52s %7.3f ms %7.3f ms %8.2f\n", "baseline: building the program table", base,
        *std::min_element(baselineMs.begin(), baselineMs.end()), 1.0);
    std::printf("%-52s %7.3f ms %7.3f ms %8.2f\n", "agenda of a year (target 50 ms)", median(yearMs),
        *std::min_element(yearMs.begin(), yearMs.end()), base > 0 ? median(yearMs) / base : 0.0);
    std::printf("%-52s %7.3f ms %7.3f ms %8.2f\n", "the stand-in plays a week (target well under 1 s)", median(weekMs),
        *std::min_element(weekMs.begin(), weekMs.end()), base > 0 ? median(weekMs) / base : 0.0);
    std::printf("(%d rounds; %zu firings in the year, %zu in the week played)\n", rounds, firings, played);
    return 0;
}
