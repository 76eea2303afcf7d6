// The timer program screen with a full program (300 table entries over
// every appliance of 16 rooms and every scene), offscreen: the time to open
// the screen and the time of one step down the list (lines recoloured,
// counters, target panel), each painted. The baseline, measured in the same
// run, repaints the screen's ten lines with fixed texts.
//
//   timer_screen_bench [ROUNDS]
#include "BaseForm.h"
#include "Controls.h"
#include "Cp1252.h"
#include "FirmwareImage.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "ProgAktieList.h"
#include "RuimteAppHandler.h"
#include "StorePictureLists.h"
#include "Timer.h"
#include "TimerHandler.h"
#include "VirtualTransport.h"
#include "VirtualZolvo.h"
#include "VirtualZolvoServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

Picture patterned(int seed)
{
    Picture picture(130, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 130; ++x)
            picture.setPixel(x, y, rgb(x * 2 + seed, y * 3 + seed * 7, (x ^ y) + seed * 13));
    return picture;
}

// 16 rooms of 16 appliances with pictures, 16 scenes, and 300 timer actions:
// one for every appliance and scene, the rest on the first appliances.
void furnish(TLoadSave& store)
{
    for (int room = 0; room < 16; ++room) {
        setShortString(store.Ruimtes[room].Omschrijving, QStringLiteral("Room %1").arg(room + 1));
        giveRuimtePicture(store, room, patterned(room));
        for (int app = 0; app < 16; ++app) {
            Apparaat& a = store.Ruimtes[room].Apparaten[app];
            setShortString(a.Omschrijving, QStringLiteral("Appliance %1").arg(app + 1));
            a.Code = room * 16 + app;
            giveApparaatPicture(store, room, app, patterned(room * 16 + app));
        }
    }
    for (int s = 0; s < 16; ++s) {
        setShortString(store.Scenes[s].Omschrijving, QStringLiteral("Scene %1").arg(s + 1));
        store.Scenes[s].Akties[0] = {s, 0, ProgAktie::on};
    }
    for (int i = 0; i < 300; ++i) {
        auto action = std::make_shared<ProgAktie>(1.0 + i);
        const int target = i % 272;
        action->Ruimte = target < 256 ? target / 16 : ProgAktie::firstSceneRuimte + target - 256;
        action->Apparaat = target < 256 ? target % 16 : 0;
        action->Maand = 1 + i % 13;
        action->DagDatum = i % 2 ? 1 + i % 28 : ProgAktie::weekdaysFlag + 1 + i % 127;
        action->Uur = i % 24;
        action->Minuut = i % 60;
        action->RandomB = i % 5 == 0;
        action->OnOffDim = static_cast<std::uint8_t>(i % 18);
        store.GlobalAktieListObject->addToMain(action);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double maximum(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Milliseconds `work` takes, with the window painted at once afterwards.
template <typename Work> double timed(QWidget& window, Work&& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    window.repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;
    TLoadSave::setDataFolder(folder.path());
    TLoadSave::instance()->write(furnish);

    // A stand-in Zolvo is attached, as on a user's desk.
    std::vector<std::uint8_t> flash = readbuf(builtInHexLines()).progbuf;
    flash.resize(flashSize);
    VirtualZolvo device(flash);
    const std::string socket = folder.filePath(QStringLiteral("zolvo.sock")).toStdString();
    VirtualZolvoServer server(device, socket);
    if (!server.start()) {
        std::fprintf(stderr, "timer_screen_bench: cannot start the stand-in Zolvo\n");
        return 1;
    }
    MainFormSettings settings;
    settings.port = 0;
    settings.transport = [socket] { return std::make_unique<VirtualTransport>(socket); };
    settings.homeScreen = [](TMainForm& form) { return std::make_unique<TRuimteUIHandler>(form); };
    TMainForm form(std::move(settings));
    form.show();
    QApplication::processEvents();
    auto& rooms = static_cast<TRuimteUIHandler&>(*form.homeScreen());

    std::vector<double> openMs, stepMs, baselineMs;
    for (int round = 0; round < rounds; ++round) {
        openMs.push_back(timed(form, [&] { rooms.ButTimerClick(); }));
        TTimerHandler& timer = *rooms.timer();
        const int steps = timer.program().count() - 1 - timer.program().currentPosition();
        for (int i = 0; i < steps; ++i)
            stepMs.push_back(timed(form, [&] { timer.LinesDnClick(); }));
        // The same ten lines, repainted with fixed texts in turn.
        TfrmTimer& layout = timer.form();
        for (int i = 0; i < steps; ++i)
            baselineMs.push_back(timed(form, [&] {
                for (const TPlineWidgets& line : layout.plines)
                    for (TLabel* label : line.labels())
                        label->setText(i % 2 ? QStringLiteral("every month") : QStringLiteral("22:45"));
            }));
        timer.ButExitClick();
    }

    const double base = median(baselineMs);
    std::printf("%-44s %10s %10s %8s\n", "timer screen, 300 entries, offscreen", "median", "max", "ratio");
    std::printf(
        "%-44s %7.2f ms %7.2f ms %8s\n", "baseline: ten lines with fixed texts", base, maximum(baselineMs), "1.00");
    std::printf("%-44s %7.2f ms %7.2f ms %8.2f\n", "one step down (target 16 ms)", median(stepMs), maximum(stepMs),
        base > 0 ? median(stepMs) / base : 0.0);
    std::printf("%-44s %7.2f ms %7.2f ms %8.2f\n", "opening the screen (target 50 ms)", median(openMs), maximum(openMs),
        base > 0 ? median(openMs) / base : 0.0);
    std::printf("(%d rounds, %zu steps)\n", rounds, stepMs.size());
    server.stop();
    TLoadSave::destroyInstance();
    return 0;
}
