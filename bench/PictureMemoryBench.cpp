// The memory `zolvoctl serve` takes for pictures whose header states a size
// their few bytes do not hold: a JPEG of a few hundred bytes stating
// 7000 x 7000 (baseline and progressive), and a whole progressive picture of
// 3200 x 3200, sent with setImage by 1 client and by 32 clients at once.
// Each case runs a fresh service and reports its idle RSS (started, one call
// answered), its peak RSS (VmHWM) after the calls, and the peak as a
// multiple of the idle figure. ZOLVOCTL names another zolvoctl to measure
// (a build from before a change).
#include "CustomPicture.h"
#include "HttpTestClient.h"
#include "ItemPictures.h"
#include "JpegEncoding.h"
#include "LoadSave.h"
#include "Picture.h"
#include "ProcessStatus.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A flat grey JPEG of side x side.
QByteArray greyJpeg(int side, bool progressive)
{
    const std::vector<unsigned char> row(static_cast<std::size_t>(side), 128);
    return encodeJpegRows(side, side, 1, JCS_GRAYSCALE, progressive, [&](int) { return row.data(); });
}

// A grey JPEG of 8 x 8 whose frame header states 7000 x 7000.
QByteArray statedHugeJpeg(bool progressive)
{
    return restatedJpegSize(greyJpeg(8, progressive), 7000, 7000).value();
}

// A house with one appliance that has a listed picture, so setImage decodes.
void prepareHouse(const QString& dir)
{
    TLoadSave house(dir);
    house.Ruimtes[0].Omschrijving = "Room";
    house.Ruimtes[0].Apparaten[0].Omschrijving = "Lamp";
    giveApparaatPicture(house, 0, 0, Picture(pictureListWidth, pictureListHeight, 24, rgb(0, 0, 255)));
    house.SaveCfg();
}

double statusMegabytes(qint64 pid, const char* field)
{
    return static_cast<double>(processStatusBytes(pid, field)) / (1024 * 1024);
}

std::string setImageCall(const QByteArray& jpeg)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><NS1:setImage xmlns:NS1=\"urn:vantloIntf-Ivantlo\">"
           "<aRoom>0</aRoom><aApp>0</aApp><aImage>" +
        jpeg.toBase64().toStdString() + "</aImage></NS1:setImage></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// One setImage from the local address `source`; true when it was answered
// (200 with an error text or NOERROR).
bool post(std::uint16_t port, const std::string& source, const std::string& body)
{
    try {
        RawClient client(port, "127.0.0.1", source);
        client.send("POST /soap/Ivantlo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                    "SOAPAction: \"urn:vantloIntf-Ivantlo#setImage\"\r\nContent-Type: text/xml; charset=utf-8\r\n"
                    "Content-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body);
        const std::optional<std::string> answer = client.readUntilClosed(std::chrono::seconds(120));
        return answer && answer->starts_with("HTTP/1.1 200") && answer->find("<error") != std::string::npos;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picture_memory_bench: %s\n", e.what());
        return false;
    }
}

// The service lets one client address hold 8 connections: the clients come
// from 127.0.1.1, 127.0.1.2 ... in eights, as machines of their own, apart
// from the first call's 127.0.0.1, whose connection may not be let go yet.
std::string sourceOf(int client)
{
    return "127.0.1." + std::to_string(1 + client / 8);
}

void pictures(benchmark::State& state, const QByteArray& jpeg)
{
    const int clients = static_cast<int>(state.range(0));
    const std::string body = setImageCall(jpeg);
    double idle = 0, peak = 0;
    int unanswered = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        prepareHouse(folder.path());
        QProcess service;
        const char* other = std::getenv("ZOLVOCTL");
        service.start(other ? QString::fromLocal8Bit(other) : QStringLiteral(ZOLVOCTL_PATH),
            {"serve", "--dir", folder.path(), "--port", "0"});
        QByteArray out;
        while (!out.contains('\n') && service.waitForReadyRead(30000))
            out += service.readAllStandardOutput();
        const std::uint16_t port = static_cast<std::uint16_t>(out.trimmed().split(' ').back().toUInt());
        if (port == 0) {
            state.SkipWithError("zolvoctl serve did not start");
            return;
        }
        // Idle: started and one small call answered.
        post(port, "127.0.0.1", setImageCall(QByteArray()));
        idle = statusMegabytes(service.processId(), "VmRSS:");

        std::atomic<int> failed {0};
        std::barrier start(clients);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                start.arrive_and_wait();
                if (!post(port, sourceOf(c), body))
                    ++failed;
            });
        for (std::thread& thread : threads)
            thread.join();
        peak = statusMegabytes(service.processId(), "VmHWM:");
        unanswered += failed.load();
        if (service.state() != QProcess::Running)
            ++unanswered;
        service.terminate();
        service.waitForFinished(20000);
    }
    state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
    state.counters["idle_rss_MB"] = idle;
    state.counters["peak_rss_MB"] = peak;
    state.counters["peak_over_idle"] = idle > 0 ? peak / idle : 0;
    state.counters["unanswered"] = unanswered;
}

void BM_SetImage_Baseline7000x7000(benchmark::State& state)
{
    pictures(state, statedHugeJpeg(false));
}

void BM_SetImage_Progressive7000x7000(benchmark::State& state)
{
    pictures(state, statedHugeJpeg(true));
}

// A whole progressive picture: 20 MB of coefficients while it is decoded.
void BM_SetImage_Progressive3200x3200Whole(benchmark::State& state)
{
    pictures(state, greyJpeg(3200, true));
}

BENCHMARK(BM_SetImage_Baseline7000x7000)->Arg(1)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetImage_Progressive7000x7000)->Arg(1)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetImage_Progressive3200x3200Whole)->Arg(1)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
