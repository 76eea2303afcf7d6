// `zolvoctl agenda` and `zolvoctl program` as a user runs them: real
// processes on real files, and a running zolvo-virtual-device for what the
// Zolvo holds and plays.
#include "Cp1252.h"
#include "LoadSave.h"
#include "TestFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Everything one finished process left behind: its exit code and the whole of its standard output
// and standard error, read only after it ended.
struct Outcome {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Outcome run(const QString& program, const QStringList& args, const QString& socket = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (socket.isEmpty())
        env.remove("ZOLVO_VIRTUAL_DEVICE");
    else
        env.insert("ZOLVO_VIRTUAL_DEVICE", socket);
    process.setProcessEnvironment(env);
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// A parse error fails the test; the array is empty when the text does not parse or is not an
// array, so the size checks that follow fail as well.
QJsonArray jsonArray(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.array();
}

// Empty parts are skipped, so the final newline adds no empty line at the end.
QStringList lines(const QByteArray& text)
{
    return QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
}

std::shared_ptr<ProgAktie> addAktie(
    TLoadSave& store, int ruimte, int apparaat, int dagDatum, int uur, int minuut, int zon, bool random, int onOffDim)
{
    // Static, so it keeps counting across every call in the test program: the first action gets
    // 46000, the next 46001, and so on, and no two share a value.
    static double stamp = 46000;
    auto aktie = std::make_shared<ProgAktie>(stamp++);
    aktie->Ruimte = ruimte;
    aktie->Apparaat = apparaat;
    aktie->Maand = ProgAktie::everyMonth;
    aktie->DagDatum = dagDatum;
    aktie->Uur = uur;
    aktie->Minuut = minuut;
    aktie->ZonOffset = zon;
    aktie->RandomB = random;
    aktie->OnOffDim = static_cast<std::uint8_t>(onOffDim);
    // Only added to the store's list in memory; nothing reaches the folder until SaveCfg.
    store.GlobalAktieListObject->addToMain(aktie);
    return aktie;
}

// A living room with a dimmable lamp (code 0x33) and a standard lamp (code
// 0x34), the evening scene (the third), and five timer actions: the lamp on
// Monday and Friday at 07:30; a wake-up of 20 minutes at 06:00 on Mondays;
// the standard lamp off 10 minutes before sunset and on at a random moment
// from 23:30 every day; the scene at 19:00 every day.
void writeHouse(const QString& folder, int language)
{
    TLoadSave store(folder);
    Ruimte& room = store.Ruimtes[0];
    setShortString(room.Omschrijving, language == 0 ? QStringLiteral("Woonkamer") : QStringLiteral("Living room"));
    setShortString(room.Apparaten[0].Omschrijving, QStringLiteral("Lamp"));
    room.Apparaten[0].Code = 0x33;
    room.Apparaten[0].Dimmer = true;
    setShortString(room.Apparaten[1].Omschrijving,
        language == 0 ? QStringLiteral("Schemerlamp") : QStringLiteral("Standard lamp"));
    room.Apparaten[1].Code = 0x34;
    setShortString(store.Scenes[2].Omschrijving, language == 0 ? QStringLiteral("Avond") : QStringLiteral("Evening"));
    store.Scenes[2].Akties[0] = {0, 1, 17};
    // The expected program lines tie 128 + 2 + 32 to "ma vr" and 128 + 2 to "ma"; 255 is listed
    // with all seven days.
    addAktie(store, 0, 0, 128 + 2 + 32, 7, 30, 0, false, ProgAktie::on);
    // Listed as "wake-up 20", it takes ten program-table entries and shows as ten agenda firings
    // from 06:00 to 06:18.
    addAktie(store, 0, 0, 128 + 2, 6, 0, 0, false, ProgAktie::notChosen + 2);
    // It has no clock time, so the sun offset 170 gives the moment, shown as 10 minutes before
    // sunset; an OnOffDim of 0 is listed as off.
    addAktie(store, 0, 1, 255, ProgAktie::noClockTime, 0, 170, false, 0);
    // With RandomB set, the agenda shows a window from 23:30 to 00:30: "time" holds its start and
    // "until" its end.
    addAktie(store, 0, 1, 255, 23, 30, 0, true, ProgAktie::on);
    // The agenda's JSON reports this target as Ruimte 19, and the command of a scene is listed as
    // "uitvoeren".
    addAktie(store, ProgAktie::firstSceneRuimte + 2, 0, 255, 19, 0, 0, false, ProgAktie::notChosen);
    // Language 0 gives the Dutch texts that the agenda tests expect; language 1 gives the English
    // ones ("Living room / Lamp  on").
    store.SetLanguage(language);
    store.SaveCfg();
}

// The folder is always passed as "--dir" after the verb's own arguments.
Outcome zolvoctl(const QStringList& args, const QString& folder, const QString& socket = {})
{
    return run(QStringLiteral(ZOLVOCTL_PATH), args + QStringList {"--dir", folder}, socket);
}

TEST(ZolvoctlAgenda, ListsTheFiringsInTheInterfaceLanguage)
{
    TestFolder folder;
    writeHouse(folder.path(), 0);
    // 20 July 2026 is a Monday.
    const Outcome text = zolvoctl({"agenda", "--from", "2026-07-20", "--days", "2"}, folder.path());
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QStringList printed = lines(text.out);
    // Monday has 14 firings (ten wake-up steps, 07:30, 19:00, the one before sunset, the random
    // one) and Tuesday 3 (the scene, sunset, random): 17 in all.
    ASSERT_EQ(printed.size(), 17) << text.out.toStdString();
    EXPECT_EQ(printed[0], "maandag 2026-07-20  06:00  Woonkamer / Lamp  wake-up 20: dim 1");
    EXPECT_EQ(printed[9], "maandag 2026-07-20  06:18  Woonkamer / Lamp  wake-up 20: dim 16");
    EXPECT_EQ(printed[10], "maandag 2026-07-20  07:30  Woonkamer / Lamp  aan");
    EXPECT_EQ(printed[11], "maandag 2026-07-20  19:00  #3 Avond  uitvoeren");
    // The time before sunset depends on the sunset computed for that date, so only its hour range
    // is pinned down.
    EXPECT_TRUE(QRegularExpression("^maandag 2026-07-20  2[0-2]:[0-5][0-9] \\(10 min voor zon onder\\)  "
                                   "Woonkamer / Schemerlamp  uit$")
                    .match(printed[12])
                    .hasMatch())
        << printed[12].toStdString();
    EXPECT_EQ(printed[13], "maandag 2026-07-20  tussen 23:30 en 00:30  Woonkamer / Schemerlamp  aan");
    EXPECT_EQ(printed[14], "dinsdag 2026-07-21  19:00  #3 Avond  uitvoeren");

    const Outcome json = zolvoctl({"agenda", "--from", "2026-07-20", "--days", "2", "--json"}, folder.path());
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray firings = jsonArray(json.out);
    ASSERT_EQ(firings.size(), printed.size());
    for (int i = 0; i < firings.size(); ++i)
        EXPECT_EQ(firings[i]["text"].toString(), printed[i]) << "the line as printed";
    // The fourth wake-up step, at 06:06, is entry 4: the 07:30 action holds entry 0 and the
    // wake-up starts at entry 1, so its fourth step is 1 + 3.
    const QJsonObject ramp = firings[3].toObject();
    EXPECT_EQ(ramp["time"].toString(), "2026-07-20T06:06");
    EXPECT_EQ(ramp["OnOffDim"].toInt(), 4) << "the dim level of the step";
    EXPECT_EQ(ramp["entry"].toInt(), 4) << "after the 07:30 action of the same lamp";
    EXPECT_EQ(ramp["Ruimte"].toInt(), 0);
    EXPECT_EQ(ramp["Apparaat"].toInt(), 0);
    EXPECT_EQ(ramp["code"].toInt(), 0x33);
    EXPECT_FALSE(ramp.contains("until"));
    const QJsonObject scene = firings[11].toObject();
    EXPECT_EQ(scene["Ruimte"].toInt(), 19);
    EXPECT_EQ(scene["Apparaat"].toInt(), 0);
    EXPECT_FALSE(scene.contains("code"));
    const QJsonObject random = firings[13].toObject();
    EXPECT_EQ(random["time"].toString(), "2026-07-20T23:30");
    EXPECT_EQ(random["until"].toString(), "2026-07-21T00:30");
    EXPECT_EQ(random["Apparaat"].toInt(), 1);
    EXPECT_EQ(random["OnOffDim"].toInt(), 17);
    // 20 July falls in summer time.
    EXPECT_TRUE(random["summerTime"].toBool());
}

TEST(ZolvoctlAgenda, TodayAndTheNextSixDaysByDefault)
{
    TestFolder folder;
    {
        TLoadSave store(folder.path());
        addAktie(store, 0, 0, 255, 12, 0, 0, false, ProgAktie::on);
        store.SaveCfg();
    }
    // The date is read before the run, so if midnight passes while zolvoctl runs the expected
    // dates would be a day off; the test is then skipped rather than failed.
    const QDate today = QDate::currentDate();
    const Outcome json = zolvoctl({"agenda", "--json"}, folder.path());
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray firings = jsonArray(json.out);
    if (QDate::currentDate() != today)
        GTEST_SKIP() << "midnight passed while zolvoctl ran";
    // One action every day at 12:00 over today and the next six days gives seven firings.
    ASSERT_EQ(firings.size(), 7);
    EXPECT_EQ(firings[0]["time"].toString(), today.toString(Qt::ISODate) + "T12:00");
    EXPECT_EQ(firings[6]["time"].toString(), today.addDays(6).toString(Qt::ISODate) + "T12:00");

    // A folder without data files is an empty program, not an error.
    TestFolder empty;
    const Outcome none = zolvoctl({"agenda", "--json"}, empty.path());
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(jsonArray(none.out).size(), 0) << "an empty program";
}

TEST(ZolvoctlAgenda, ProgramListsTheTimerScreensLines)
{
    TestFolder folder;
    writeHouse(folder.path(), 0);
    const Outcome text = zolvoctl({"program"}, folder.path());
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // 14 entries in use: 1 for the Monday and Friday action, 10 for the wake-up, and 1 each for
    // the other three.
    EXPECT_EQ(lines(text.out),
        (QStringList {"Woonkamer / Lamp  elke maand  ma vr  07:30  aan",
            "Woonkamer / Lamp  elke maand  ma  06:00  wake-up 20",
            // The sun code (3, before sunset) is the hour a sun-relative action sorts by.
            "Woonkamer / Schemerlamp  elke maand  zo ma di wo do vr za  10 min voor zon onder  uit",
            "Woonkamer / Schemerlamp  elke maand  zo ma di wo do vr za  tussen 23:30 en 00:30  aan",
            "#3 Avond  elke maand  zo ma di wo do vr za  19:00  uitvoeren", "14 of 300 program-table entries in use"}));

    const Outcome json = zolvoctl({"program", "--json"}, folder.path());
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject program = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(program["entriesUsed"].toInt(), 14);
    EXPECT_EQ(program["entriesMax"].toInt(), 300);
    const QJsonArray actions = program["program"].toArray();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[1]["entries"].toInt(), 10);
    EXPECT_EQ(actions[1]["firstEntry"].toInt(), 1);
    EXPECT_EQ(actions[4]["Ruimte"].toInt(), 19);
    EXPECT_EQ(actions[2]["tijdStr"].toString(), "10 min voor zon onder");
}

TEST(ZolvoctlAgenda, BadArgumentsAndDamagedFilesAreRefused)
{
    TestFolder folder;
    for (const QStringList& args : {QStringList {"agenda", "--from", "2026-02-30"},
             QStringList {"agenda", "--days", "0"}, QStringList {"agenda", "--days", "many"},
             QStringList {"agenda", "--days", "3661"}, QStringList {"program", "--device"}}) {
        // Bad arguments exit with code 2 and write nothing to standard output.
        const Outcome refused = zolvoctl(args, folder.path());
        EXPECT_EQ(refused.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(refused.err.isEmpty());
        EXPECT_TRUE(refused.out.isEmpty());
    }
    const Outcome missing = zolvoctl({"agenda"}, folder.file("nothing here"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("does not exist")) << missing.err.toStdString();

    // A three-byte zolvo.dat: both verbs refuse it with exit code 1, and the message names the
    // file.
    folder.write("zolvo.dat", QByteArray("\x32\x40\x00", 3));
    for (const char* verb : {"agenda", "program"}) {
        const Outcome damaged = zolvoctl({verb}, folder.path());
        EXPECT_EQ(damaged.exitCode, 1);
        EXPECT_TRUE(damaged.err.contains("zolvo.dat")) << damaged.err.toStdString();
        EXPECT_TRUE(damaged.out.isEmpty());
    }
}

class ZolvoctlAgendaDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        socket = folder.file("zolvo.sock");
        device.start(QStringLiteral(VIRTUAL_DEVICE_PATH), {"serve", "--socket", socket});
        ASSERT_TRUE(device.waitForStarted());
        for (int i = 0; i < 100 && !QFile::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(QFile::exists(socket));
        writeHouse(folder.path(), 1);
    }

    void TearDown() override
    {
        device.terminate();
        device.waitForFinished(5000);
    }

    Outcome ctl(const QStringList& args)
    {
        return run(QStringLiteral(VIRTUAL_DEVICE_PATH), QStringList {"ctl", "--socket", socket} + args);
    }
    Outcome zolvoctl(const QStringList& args) { return ::zolvoctl(args, folder.path(), socket); }

    TestFolder folder;
    QString socket;
    QProcess device;
};

TEST_F(ZolvoctlAgendaDevice, TheZolvoHoldsTheConfigurationsAgendaAfterSendAndADifferenceIsReported)
{
    const QStringList week {"agenda", "--from", "2026-07-20", "--days", "7"};
    // The free function passes no socket, so "--device" finds no Zolvo and is refused with code 2.
    const Outcome absent = ::zolvoctl(week + QStringList {"--device"}, folder.path());
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_TRUE(absent.err.contains("no Zolvo is connected")) << absent.err.toStdString();

    const Outcome fresh = zolvoctl(week + QStringList {"--device"});
    EXPECT_EQ(fresh.exitCode, 1) << "a fresh Zolvo holds no program";
    EXPECT_TRUE(fresh.err.contains("the program table")) << fresh.err.toStdString();

    ASSERT_EQ(zolvoctl({"send"}).exitCode, 0);
    // After "send", the Zolvo's agenda matches the configuration's byte for byte, in both text and
    // JSON forms, with nothing on standard error.
    for (const QStringList& form : {week, week + QStringList {"--json"}}) {
        const Outcome configured = zolvoctl(form);
        const Outcome held = zolvoctl(form + QStringList {"--device"});
        ASSERT_EQ(held.exitCode, 0) << held.err.toStdString();
        EXPECT_TRUE(held.err.isEmpty()) << held.err.toStdString();
        EXPECT_FALSE(held.out.isEmpty());
        EXPECT_EQ(held.out, configured.out);
    }
    const Outcome before = zolvoctl(week + QStringList {"--device"});

    {
        // A daily 12:34 action changes only the files, so the Zolvo still holds the old table.
        TLoadSave store(folder.path());
        addAktie(store, 0, 0, 255, 12, 34, 0, false, ProgAktie::on);
        store.SaveCfg();
    }
    const Outcome changed = zolvoctl(week + QStringList {"--device"});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_EQ(changed.out, before.out) << "the Zolvo's own agenda";
    EXPECT_TRUE(changed.err.contains("differs from the configuration in the program table"))
        << changed.err.toStdString();
    const QStringList reported = lines(changed.err);
    // One extra firing on each of the seven days, and none the Zolvo has alone.
    EXPECT_EQ(reported.filter("only in the configuration:").size(), 7) << changed.err.toStdString();
    EXPECT_EQ(reported.filter("12:34  Living room / Lamp  on").size(), 7);
    EXPECT_TRUE(reported.filter("only on the Zolvo:").isEmpty());
}

TEST_F(ZolvoctlAgendaDevice, TheStandInPlaysTheDayTheAgendaLists)
{
    ASSERT_EQ(zolvoctl({"send"}).exitCode, 0);
    ASSERT_EQ(ctl({"clock", "2026-07-19", "23:59:30"}).exitCode, 0);
    ASSERT_EQ(ctl({"clear-trace"}).exitCode, 0);
    ASSERT_EQ(ctl({"advance", "1d1h"}).exitCode, 0);
    const Outcome played = ctl({"firings"});
    ASSERT_EQ(played.exitCode, 0) << played.err.toStdString();
    const Outcome agenda = zolvoctl({"agenda", "--from", "2026-07-20", "--days", "1", "--json"});
    ASSERT_EQ(agenda.exitCode, 0) << agenda.err.toStdString();

    // What is comparable: a random entry's hour, for the others the time,
    // then the entry, the target the table tells and the command.
    auto key = [](const QJsonValue& f, bool chosenMoment) {
        const QString when = f["until"].isString() ? "until " + f["until"].toString() : f["time"].toString();
        const QString target = f.toObject().contains("code") ? QString("code %1").arg(f["code"].toInt())
                                                             : QString("scene %1").arg(f["Ruimte"].toInt());
        if (chosenMoment && f["until"].isString()) {
            const QDateTime end = QDateTime::fromString(f["until"].toString(), Qt::ISODate);
            const QDateTime at = QDateTime::fromString(f["time"].toString(), Qt::ISODate);
            EXPECT_TRUE(at < end && at >= end.addSecs(-3600)) << f["time"].toString().toStdString();
        }
        return QString("%1 #%2 %3 %4").arg(when).arg(f["entry"].toInt()).arg(target).arg(f["OnOffDim"].toInt());
    };
    QStringList fromStandIn, fromAgenda;
    for (const QJsonValue f : jsonArray(played.out))
        fromStandIn << key(f, true);
    for (const QJsonValue f : jsonArray(agenda.out))
        fromAgenda << key(f, false);
    fromStandIn.sort();
    fromAgenda.sort();
    EXPECT_EQ(fromStandIn, fromAgenda);
    // Monday's 14 firings, as in the first agenda test.
    EXPECT_EQ(fromAgenda.size(), 14);

    const Outcome trace = ctl({"trace"});
    // Entry 0 is the 07:30 action; entry 13, the last of the 14, is the scene's item.
    EXPECT_TRUE(trace.out.contains("* 2026-07-20T07:30 entry 0 switch 33 23")) << trace.out.toStdString();
    EXPECT_TRUE(trace.out.contains("* 2026-07-20T19:00 entry 13 switch 34 23")) << "the scene's item";
}

} // namespace
