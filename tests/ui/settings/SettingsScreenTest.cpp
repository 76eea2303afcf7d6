/*
 * UI tests for the settings screen opened over the rooms screen. They cover choosing own
 * coordinates or a listed place, checking typed coordinates, and sunrise and sunset times with
 * summer time. They also cover Cancel against OK, a language change, and sending tables to the
 * connected device. openSettings opens the rooms screen when it is not open yet, then clicks the
 * settings button. It also swaps the screen's restart callback for a counter, so a restart is
 * counted rather than carried out. Stored values are read back through the store's read(), and
 * device traffic through the fixture's device trace.
 */
#include "RoomsTest.h"

#include "Clock.h"
#include "Extra.h"
#include "ExtraButHandler.h"
#include "ExtraHandler.h"
#include "ImageFetcher.h"
#include "PcTimeZone.h"
#include "Sunrise.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

// Starts from the first default location and overwrites degrees and minutes only; each value is
// cast to uint8_t, so it must lie in 0..255.
Locat ownLocation(int latG, int latM, int lonG, int lonM)
{
    Locat own = DefLocations[0];
    own.latG = static_cast<std::uint8_t>(latG);
    own.latM = static_cast<std::uint8_t>(latM);
    own.longG = static_cast<std::uint8_t>(lonG);
    own.longM = static_cast<std::uint8_t>(lonM);
    return own;
}

// The settings screen over the rooms screen, with a stand-in Zolvo.
class SettingsScreen : public RoomsTest {
protected:
    TExtraHandler& openSettings()
    {
        // No form yet means the rooms screen has not been opened.
        if (!form)
            openRooms();
        click(column().ButExtra);
        TExtraHandler* settings = rooms().settings();
        EXPECT_NE(settings, nullptr);
        EXPECT_TRUE(settings->isShown());
        // Set again on each opening and counted in restarts.
        settings->restart = [this] { ++restarts; };
        return *settings;
    }

    TfrmExtra& f() { return rooms().settings()->form(); }
    TfrmExtraBut& settingsColumn() { return *rooms().settings()->buttons().userInterface(); }

    // A choice in a list, as the user makes it.
    static void choose(QComboBox* list, int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to reach the handlers that react to a choice.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    static void typeInto(QLineEdit* field, const QString& text)
    {
        // Selecting everything first makes the typed keys replace the old text; keyClicks sends
        // one key per character, so the field reacts to each keystroke.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    Locat storedLocation() const
    {
        return store->read([](const TLoadSave& s) { return s.Environment.Locatie; });
    }

    int restarts = 0;
};

TEST_F(SettingsScreen, OwnLocationTakesCoordinatesAnotherCountryLocksThem)
{
    // Set before opening, so the screen starts from these coordinates.
    store->Environment.Locatie = ownLocation(52, 1, 4, 20);
    TExtraHandler& settings = openSettings();
    EXPECT_EQ(f().pnlExtra->geometry(), QRect(0, 0, 598, 504));
    EXPECT_EQ(f().lblVersie->text(), "Version 3.1");
    EXPECT_EQ(f().cmbxTaal->count(), 11);
    // Eleven languages, the last starting with P.
    EXPECT_EQ(f().cmbxTaal->itemText(10).at(0), QLatin1Char('P'));
    // Index 0 of the country list is the own location.
    EXPECT_EQ(f().cmbxLand->currentIndex(), 0);
    EXPECT_TRUE(f().edLatEB->isEnabled());
    EXPECT_FALSE(f().cmbxPlaats->isVisible());
    EXPECT_EQ(f().edLatEB->text(), "52");
    EXPECT_EQ(f().edLonEBmin->text(), "20");

    const int nederland = static_cast<int>(f().cmbxLand->findText(QStringLiteral("Nederland")));
    // findText gives -1 when the text is missing; greater than 0 also rules out the own location.
    ASSERT_GT(nederland, 0);
    choose(f().cmbxLand, nederland);
    EXPECT_FALSE(f().edLatEB->isEnabled());
    EXPECT_FALSE(f().cmbxLatNS->isEnabled());
    EXPECT_TRUE(f().cmbxPlaats->isVisible());
    // The country's first place is chosen, its coordinates fill the locked fields, and the place
    // list appears.
    EXPECT_EQ(f().cmbxPlaats->currentText(), "Alkmaar");
    EXPECT_EQ(f().edLatEB->text(), "52");
    EXPECT_EQ(f().edLatEBmin->text(), "38");
    EXPECT_EQ(f().edLonEBmin->text(), "45");
    choose(f().cmbxPlaats, 1);
    EXPECT_EQ(f().edLonEB->text(), "6") << "Almelo";

    // Back to the own location: the stored coordinates return.
    choose(f().cmbxLand, 0);
    EXPECT_EQ(f().edLatEBmin->text(), "1");
    EXPECT_TRUE(settings.location().ownLocation());
}

TEST_F(SettingsScreen, CoordinatesAreCheckedAsTypedAndMoveTheSunTimes)
{
    store->Environment.Locatie = ownLocation(52, 1, 4, 20);
    openSettings();
    const QString riseBefore = f().lblZonOp->text();
    // Latitude 60 instead of 52 moves the sunrise shown.
    typeInto(f().edLatEB, QStringLiteral("60"));
    EXPECT_NE(f().lblZonOp->text(), riseBefore) << "the sun rises earlier further north in July";

    // Fields keep the text of earlier cases, and each field's last case is valid. So at every step
    // only the field just typed decides validity: after 90 in latitude, 60 in minutes is the only
    // fault.
    const struct {
        QLineEdit* TfrmExtra::*field;
        const char* text;
        bool valid;
    } cases[] = {
        {&TfrmExtra::edLatEB, "91", false},
        {&TfrmExtra::edLatEB, "", false},
        {&TfrmExtra::edLatEB, "9x", false},
        {&TfrmExtra::edLatEB, "90", true},
        {&TfrmExtra::edLatEBmin, "60", false},
        {&TfrmExtra::edLatEBmin, "59", true},
        {&TfrmExtra::edLonEB, "181", false},
        {&TfrmExtra::edLonEB, "180", true},
        {&TfrmExtra::edLonEBmin, "-1", false},
        {&TfrmExtra::edLonEBmin, "0", true},
    };
    for (const auto& c : cases) {
        QLineEdit* field = f().*c.field;
        typeInto(field, QString::fromLatin1(c.text));
        EXPECT_EQ(settingsColumn().ButOK->isEnabled(), c.valid) << c.text;
        // An invalid field gets a red background; a valid one loses it.
        EXPECT_EQ(field->palette().color(QPalette::Base) == QColor(Qt::red), !c.valid) << c.text;
    }
    // 99 minutes is out of range, so OK has to leave the screen open and the store unchanged.
    typeInto(f().edLatEBmin, QStringLiteral("99"));
    click(settingsColumn().ButOK);
    EXPECT_TRUE(rooms().settings()->isShown()) << "OK waits for a valid location";
    EXPECT_EQ(storedLocation().latG, 52) << "nothing was half taken over";
    EXPECT_TRUE(TfrmMeld::askedQuestions().isEmpty());
}

TEST_F(SettingsScreen, SummerTimeShowsTheSunTimesMovedByTheDaylightBias)
{
    // The tests run in Europe/Amsterdam; the clock stands on 1 July 2026.
    store->Environment.Locatie = ownLocation(52, 1, 4, 20);
    openSettings();
    EXPECT_EQ(f().lblDaylight->text(), "daylight saving time");
    EXPECT_EQ(f().lblTimeZone->text(), "Europe/Amsterdam (CEST)");
    // Decimal degrees: 52 + 1/60 ≈ 52.017 and 4 + 20/60 ≈ 4.333.
    const double lat = 52 + 1 / 60.0;
    const double lon = 4 + 20 / 60.0;
    const QTime rise = tsunrise::GetSunRiseSet(lat, lon, 1.0, tsunrise::sunRise, 2026, 7, 1);
    const QTime set = tsunrise::GetSunRiseSet(lat, lon, 1.0, tsunrise::sunSet, 2026, 7, 1);
    // With summer time on, the labels show the computed times plus 3600 seconds.
    EXPECT_EQ(f().lblZonOp->text(), rise.addSecs(3600).toString("hh:mm"));
    EXPECT_EQ(f().lblZonOnder->text(), set.addSecs(3600).toString("hh:mm"));

    click(settingsColumn().ButExit);
    // In January there is no daylight bias, so sunrise is shown as computed.
    Clock::setFixed(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
    openSettings();
    EXPECT_EQ(f().lblDaylight->text(), "standard time");
    EXPECT_EQ(f().lblZonOp->text(), tsunrise::GetSunRiseSet(lat, lon, 1.0, 1, 2026, 1, 15).toString("hh:mm"));
}

TEST_F(SettingsScreen, CancelKeepsTheChoicesOkTakesThemOver)
{
    store->Environment.showHints = false;
    store->Environment.hasCodeWheels = false;
    openSettings();
    // These clicks change only what the screen shows until OK is pressed.
    click(f().imgHintsJa);
    click(f().imgOudModelJa);
    EXPECT_EQ(f().imgHintsJa->picture(), TImageFetcher::instance().imgPIsel);
    EXPECT_EQ(f().imgHintsNee->picture(), TImageFetcher::instance().imgPIDisabled);
    // Exit closes the screen and drops the choices, so showHints stays false.
    click(settingsColumn().ButExit);
    EXPECT_FALSE(rooms().settings()->isShown());
    EXPECT_FALSE(store->read([](const TLoadSave& s) { return s.Environment.showHints; }));

    openSettings();
    EXPECT_EQ(f().imgHintsNee->picture(), TImageFetcher::instance().imgPIsel) << "a new screen shows what is stored";
    click(f().imgHintsJa);
    click(f().imgOudModelJa);
    click(settingsColumn().ButOK);
    const EnvironmentRecord environment = store->read([](const TLoadSave& s) { return s.Environment; });
    EXPECT_TRUE(environment.showHints);
    EXPECT_TRUE(environment.hasCodeWheels);
    // With hints on, the rooms screen gets its tooltip.
    EXPECT_EQ(layout().pnlRuimteApparaat->toolTip(), "Double click to edit") << "the rooms screen follows the hints";
    EXPECT_EQ(restarts, 0);
    // OK without a language change writes no zolvo.dat.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("zolvo.dat"))) << "only a language change saves at once";
}

TEST_F(SettingsScreen, ANewLanguageSavesAndRestarts)
{
    openSettings();
    // Language index 0; OK then saves at once and calls restart exactly once.
    choose(f().cmbxTaal, 0);
    click(settingsColumn().ButOK);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(store->GetLanguage(), 0);
    // A new TLoadSave on the folder reads what was written to disk.
    TLoadSave saved(folder.path());
    EXPECT_EQ(saved.GetLanguage(), 0) << "language.dat holds the new language";
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("zolvo.dat")));
}

TEST_F(SettingsScreen, TheConfigFolderIsMadeWhenTheScreenIsFirstOpened)
{
    // Nothing has opened the settings screen yet, so the config folder does not exist.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("config")));
    openSettings();
    EXPECT_TRUE(QFileInfo(folder.filePath("config")).isDir());
}

TEST_F(SettingsScreen, OkAndSendToZolvoUploadScenesSunAndProgram)
{
    // The example location of the sun table, in 2014.
    Clock::setFixed(QDateTime(QDate(2014, 7, 1), QTime(12, 0)));
    store->Environment.Locatie = DefLocations[339]; // London, first shown
    // An appliance code and a scene action give the uploaded tables some content.
    store->Ruimtes[0].Apparaten[0].Code = 3;
    store->Scenes[0].Akties[0] = {0, 0, ProgAktie::on};
    openRooms();
    ASSERT_TRUE(ZolvoConnected);
    openSettings();
    // Own location, then coordinates typed field by field, with the first choice of each
    // hemisphere list.
    choose(f().cmbxLand, 0);
    typeInto(f().edLatEB, QStringLiteral("52"));
    typeInto(f().edLatEBmin, QStringLiteral("1"));
    typeInto(f().edLonEB, QStringLiteral("4"));
    typeInto(f().edLonEBmin, QStringLiteral("20"));
    choose(f().cmbxLatNS, 0);
    choose(f().cmbxLonEW, 0);
    // Clearing the trace leaves only the traffic caused by OK.
    device.clearTrace();
    click(settingsColumn().ButOK);

    const std::vector<std::string> sent = commands();
    // Each table command must appear as an exact line among those sent.
    for (const char* table : {"> C", "> E", "> P"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), table), sent.end()) << table;
    const std::vector<std::uint8_t> sun = device.sunTable();
    // The offsets below read the table as two 72-byte blocks of 6 bytes per month, sunrise first;
    // 144 bytes covers both.
    ASSERT_GE(sun.size(), 144u);
    EXPECT_EQ(std::vector<std::uint8_t>(sun.begin(), sun.begin() + 6),
        (std::vector<std::uint8_t> {0x88, 0x33, 0x1E, 0x88, 0x2B, 0x4B}))
        << "January, sunrise";
    // Second block starts at 72; June is month index 5, so bytes 102 to 107.
    EXPECT_EQ(std::vector<std::uint8_t>(sun.begin() + 72 + 5 * 6, sun.begin() + 72 + 6 * 6),
        (std::vector<std::uint8_t> {0x14, 0x35, 0x2D, 0x15, 0x05, 0x04}))
        << "June, sunset";

    openSettings();
    device.clearTrace();
    click(settingsColumn().butNaarZolvo);
    const std::vector<std::string> again = commands();
    // Send to device repeats E and P; C is not checked here.
    for (const char* table : {"> E", "> P"})
        EXPECT_NE(std::find(again.begin(), again.end(), table), again.end()) << table;
    EXPECT_FALSE(settingsColumn().butNaarZolvo->isEnabled()) << "a moment's pause after sending";
    // Waits up to 3000 ms for the button to come back.
    processEventsUntil([this] { return settingsColumn().butNaarZolvo->isEnabled(); }, 3000);
    EXPECT_TRUE(settingsColumn().butNaarZolvo->isEnabled());
}

} // namespace
