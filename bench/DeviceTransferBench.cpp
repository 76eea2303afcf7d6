// The program's own cost per report when it uploads all three tables and
// compares them with the device, against the stand-in Zolvo with no device
// delay. The baseline is one bare report exchange over the same socket.
#include "Clock.h"
#include "Communicatie.h"
#include "FirmwareImage.h"
#include "LoadSave.h"
#include "MyDevFunctions.h"
#include "VirtualTransport.h"
#include "VirtualZolvo.h"
#include "VirtualZolvoServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The built-in firmware image, padded or cut to flashSize bytes.
std::vector<std::uint8_t> builtInFlash()
{
    std::vector<std::uint8_t> flash = readbuf(builtInHexLines()).progbuf;
    flash.resize(flashSize);
    return flash;
}

// A stand-in Zolvo, a connected link and a store with 300 table entries.
struct Bench {
    Bench()
    {
        // The data folder must be set before instance(), so the store lives in the temporary
        // folder.
        TLoadSave::setDataFolder(folder.path());
        store = TLoadSave::instance();
        // Appliance codes run from 0 to 255: room 3, appliance 5 gets 3 * 16 + 5 = 53.
        for (int r = 0; r < 16; ++r)
            for (int a = 0; a < 16; ++a)
                store->Ruimtes[r].Apparaten[a].Code = r * 16 + a;
        for (int s = 0; s < 16; ++s)
            for (int i = 0; i < 16; ++i)
                store->Scenes[s].Akties[i] = {s, i, (s + i) % 18};
        // The 300 entries spread over rooms by i % 16 and appliances by i / 16 % 16: entry 17 goes
        // to room 1, appliance 1.
        for (int i = 0; i < 300; ++i) {
            auto a = std::make_shared<ProgAktie>();
            a->Ruimte = i % 16;
            a->Apparaat = i / 16 % 16;
            a->Maand = 13;
            a->DagDatum = 1 + i % 28;
            a->Uur = i % 24;
            a->Minuut = i % 60;
            a->OnOffDim = 17;
            store->GlobalAktieListObject->addToMain(a);
        }
        // The server must run before enumerate() can find it; the opened link is held globally,
        // and ZolvoConnected is set so the communication calls use that link.
        server.start();
        const auto devices = transport.enumerate();
        holdDevice(transport.open(devices.at(0)).device);
        ZolvoConnected = true;
    }
    ~Bench()
    {
        // Teardown runs in reverse order: the link is released before the server stops, and the
        // store goes last.
        releaseDevice();
        ZolvoConnected = false;
        server.stop();
        TLoadSave::destroyInstance();
    }

    // Members are built in declaration order: the folder comes first, because the server and the
    // transport use its path, and the device comes before the server that takes a reference to it.
    QTemporaryDir folder;
    std::shared_ptr<TLoadSave> store;
    VirtualZolvo device {builtInFlash()};
    VirtualZolvoServer server {device, folder.filePath("bench.sock").toStdString()};
    VirtualTransport transport {folder.filePath("bench.sock").toStdString()};
};

void reportCost(benchmark::State& state, double cpuSeconds, std::size_t reports)
{
    state.counters["reports"] = static_cast<double>(reports);
    // Microseconds per report: for example, 0.002 s of CPU over 1000 reports gives 2 µs; with no
    // reports the counter is 0.
    state.counters["program_us_per_report"] = reports ? cpuSeconds * 1e6 / static_cast<double>(reports) : 0;
}

void BM_BareExchange(benchmark::State& state)
{
    Bench bench;
    double cpu = 0;
    std::size_t reports = 0;
    for (auto _ : state) {
        bench.device.clearTrace();
        const double start = threadCpuSeconds();
        Report answer {};
        requestFromDev(makeCommand(Cmd::ReadDeviceCode), answer);
        cpu += threadCpuSeconds() - start;
        // One exchange counts as two reports: the request and its answer.
        reports += 2;
    }
    reportCost(state, cpu, reports);
}

void BM_UploadAndCompareAllTables(benchmark::State& state)
{
    Bench bench;
    double cpu = 0;
    std::size_t reports = 0;
    for (auto _ : state) {
        bench.device.clearTrace();
        const double start = threadCpuSeconds();
        TCommunicatie upload(*bench.store);
        upload.SendScenes();
        upload.SendSun();
        upload.SendProg();
        // A fresh TCommunicatie does the comparison; DoNotOptimize keeps the result from being
        // discarded.
        const bool same = TCommunicatie(*bench.store).ZolvoIsSameAsPc();
        cpu += threadCpuSeconds() - start;
        benchmark::DoNotOptimize(same);
        reports += bench.device.trace().size();
    }
    reportCost(state, cpu, reports);
}

BENCHMARK(BM_BareExchange)->Iterations(2000);
BENCHMARK(BM_UploadAndCompareAllTables)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
