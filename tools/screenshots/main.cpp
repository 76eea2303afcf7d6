// Renders the program's windows, screens and dialogs to PNG files,
// offscreen, so anyone can look at the program without running it:
//   zolvo-screenshots [FOLDER]   (default: docs/screenshots of the working folder)
// The main window gets a stand-in Zolvo of its own and a small furnished
// configuration in a temporary folder; nothing of the user's is touched.
// Besides the dialogs: the rooms screen, both editors, the picture picker,
// the scene editor, the scene composer, the four timer entry dialogs and
// the folder dialog of export and import.
#include "AppUIHandler.h"
#include "BaseForm.h"
#include "BuiltInPictures.h"
#include "Clock.h"
#include "Cp1252.h"
#include "ExtraHandler.h"
#include "FirmwareImage.h"
#include "FolderChooser.h"
#include "FormDagDatum.h"
#include "FormMaand.h"
#include "FormMigratie.h"
#include "GradBtn.h"
#include "ImagePicker.h"
#include "ImagePickerHandler.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "Melding.h"
#include "PictureImage.h"
#include "ProgSelAktie.h"
#include "ProgSetTime.h"
#include "RuimteAppHandler.h"
#include "RuimteAppSel.h"
#include "RuimteAppSelHandler.h"
#include "SceneInhoudHandler.h"
#include "SceneRuimteUIHandler.h"
#include "ScenesOverzicht.h"
#include "ScenesOverzichtHandler.h"
#include "StorePictureLists.h"
#include "TimerHandler.h"
#include "UpdateDialog.h"
#include "VirtualTransport.h"
#include "VirtualZolvo.h"
#include "VirtualZolvoServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

QString outputFolder;

// The widget as the user sees it: outside its outline (the window mask) it
// is transparent. Grabbed without being shown, so no dialog starts its work.
void save(QWidget& widget, const QString& name)
{
    QApplication::processEvents();
    QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!widget.mask().isEmpty()) {
        const QRegion outline = widget.mask();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!outline.contains(QPoint(x, y)))
                    picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    const QString path = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    if (!picture.save(path))
        std::fprintf(stderr, "zolvo-screenshots: cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// A small house: six rooms, the living room with five appliances, each
// with a picture of the built-in catalogues.
void furnish(TLoadSave& store)
{
    fillEmptyCatalogues(store);
    const StorePictureLists& lists = *store.pictures();
    const std::pair<const char*, int> rooms[] = {
        {"Living room", 0}, {"Kitchen", 1}, {"Bedroom", 2}, {"Bathroom", 4}, {"Hall", 6}, {"Garden", 13}};
    int r = 0;
    for (const auto& [name, picture] : rooms) {
        setShortString(store.Ruimtes[r].Omschrijving, QString::fromLatin1(name));
        giveRuimtePicture(store, r++, lists.ruimteimages.at(picture));
    }
    const std::pair<const char*, int> appliances[] = {
        {"Ceiling lamp", 0}, {"Reading lamp", 2}, {"TV", 6}, {"Radio", 7}, {"Fan", 9}};
    int a = 0;
    for (const auto& [name, picture] : appliances) {
        Apparaat& apparaat = store.Ruimtes[0].Apparaten[a];
        setShortString(apparaat.Omschrijving, QString::fromLatin1(name));
        apparaat.Code = a;
        apparaat.Dimmer = a < 2;
        giveApparaatPicture(store, 0, a++, lists.appimages.at(picture));
    }
    // Scenes of the living room's appliances: on, off, dim levels.
    const std::pair<const char*, std::vector<Aktie>> scenes[] = {
        {"Evening", {{0, 0, 9}, {0, 1, 17}, {0, 2, 0}}},
        {"Movie night", {{0, 0, 3}, {0, 2, 17}}},
        {"All off", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}}},
        {"Wake up", {{0, 1, 17}, {0, 3, 17}}},
        {"Reading", {{0, 1, 17}}},
    };
    int s = 0;
    for (const auto& [name, items] : scenes) {
        setShortString(store.Scenes[s].Omschrijving, QString::fromLatin1(name));
        for (std::size_t i = 0; i < items.size(); ++i)
            store.Scenes[s].Akties[i] = items[i];
        ++s;
    }
}

// A folder of picture files for the picker: catalogue pictures as bitmaps and JPEG files.
QString samplePictures(const QString& folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < 9; ++i) {
        const QImage picture = toQImage(builtInAppliancePicture(3 * i + 1)).scaled(390, 240);
        picture.save(QDir(folder).filePath(QStringLiteral("photo-%1.%2").arg(i).arg(i % 2 ? "jpg" : "bmp")));
    }
    return folder;
}

// Appliances for the kitchen and the bedroom, and an evening scene of ten
// items over three rooms, so the scene editor has a second page.
void furnishScenes(TLoadSave& store)
{
    const StorePictureLists& lists = *store.pictures();
    // Room, name, catalogue picture, dimmable.
    const std::tuple<int, const char*, int, bool> appliances[] = {{1, "Worktop light", 3, true},
        {1, "Coffee maker", 11, false}, {1, "Kettle", 12, false}, {2, "Bedside lamp", 2, true},
        {2, "Heater", 8, false}};
    int next[nrofRuimtes] = {};
    for (const auto& [room, name, picture, dimmable] : appliances) {
        const int a = next[room]++;
        Apparaat& apparaat = store.Ruimtes[room].Apparaten[a];
        setShortString(apparaat.Omschrijving, QString::fromLatin1(name));
        apparaat.Code = 16 * room + a;
        apparaat.Dimmer = dimmable;
        giveApparaatPicture(store, room, a, lists.appimages.at(picture));
    }
    Scene& evening = store.Scenes[0];
    setShortString(evening.Omschrijving, QStringLiteral("Evening"));
    const Aktie items[] = {{0, 0, 9}, {0, 1, 17}, {0, 2, 17}, {0, 3, 0}, {0, 4, 0}, {1, 0, 12}, {1, 1, 0}, {1, 2, 0},
        {2, 0, 4}, {2, 1, 17}};
    std::copy(std::begin(items), std::end(items), evening.Akties);
}

void sceneScreens(TMainForm& form)
{
    TLoadSave::instance()->write(furnishScenes);
    TSceneInhoudHandler editor(form.mainPanel(), form.buttonPanel());
    editor.show(0, {});
    editor.fillClicked(editor.tile(5).bgImage);
    save(form, QStringLiteral("scene-editor"));

    editor.fillDblClicked(editor.tile(5).bgImage);
    save(form, QStringLiteral("scene-composer"));
    editor.composer().ButExitClick();
    editor.ButExitClick();
}

// A timer program that fills the Zolvo's 300 table entries: a morning
// wake-up, lamps by the sun, an evening scene, and a holiday program of
// lamps switched at random in the bedroom.
void furnishProgram(TLoadSave& store)
{
    double stamp = 0;
    const auto add = [&](int ruimte, int apparaat, int maand, int dag, int uur, int minuut, int zon, bool random,
                         int onOffDim) {
        auto aktie = std::make_shared<ProgAktie>(++stamp);
        aktie->Ruimte = ruimte;
        aktie->Apparaat = apparaat;
        aktie->Maand = maand;
        aktie->DagDatum = dag;
        aktie->Uur = uur;
        aktie->Minuut = minuut;
        aktie->ZonOffset = zon;
        aktie->RandomB = random;
        aktie->OnOffDim = static_cast<std::uint8_t>(onOffDim);
        store.GlobalAktieListObject->addToMain(aktie);
    };
    constexpr int every = ProgAktie::everyMonth;
    constexpr int weekdays = ProgAktie::weekdaysFlag + 0x3E;
    constexpr int allDays = ProgAktie::weekdaysFlag + 0x7F;
    add(0, 0, every, weekdays, 6, 30, 0, false, ProgAktie::notChosen + 2); // wake-up over 20 minutes
    add(0, 0, every, allDays, 24, 0, 150, false, 12); // dim 12, 30 minutes before sunset
    add(0, 0, every, allDays, 23, 15, 0, true, 0);
    add(0, 1, every, allDays, 24, 0, ProgAktie::zonOnder, false, 8);
    add(0, 1, every, allDays, 22, 30, 0, false, 0);
    add(0, 2, every, allDays, 1, 0, 0, false, 0);
    add(1, 0, every, weekdays, 7, 0, 0, false, ProgAktie::on);
    add(1, 0, every, weekdays, 8, 15, 0, false, 0);
    add(1, 1, every, weekdays, 6, 50, 0, false, ProgAktie::on);
    add(ProgAktie::firstSceneRuimte, 0, every, allDays, 24, 0, ProgAktie::zonOnder + 15, false, ProgAktie::on);
    add(ProgAktie::firstSceneRuimte + 2, 0, 12, 31, 23, 59, 0, false, ProgAktie::on);
    // 280 entries of holiday program fill the table.
    for (int i = 0; i < 140; ++i) {
        const int maand = 1 + i % 12;
        const int dag = 1 + (i / 12) * 2;
        add(2, 0, maand, dag, 19, 0, 0, i % 3 == 0, 10);
        add(2, 0, maand, dag, 22, 45, 0, false, 0);
    }
}

void timerScreen(TMainForm& form, TRuimteUIHandler& rooms)
{
    TLoadSave::instance()->write(furnishProgram);
    rooms.ButTimerClick();
    TTimerHandler& timer = *rooms.timer();
    timer.LinesDnClick();
    save(form, QStringLiteral("timer-screen"));
    timer.ButExitClick();
}

void mainWindowAndScreens(const QString& dataFolder, const QString& socket)
{
    TLoadSave::setDataFolder(dataFolder);
    furnish(*TLoadSave::instance());
    MainFormSettings settings;
    settings.port = 0;
    settings.transport = [socket] { return std::make_unique<VirtualTransport>(socket.toStdString()); };
    settings.homeScreen = [](TMainForm& form) { return std::make_unique<TRuimteUIHandler>(form); };
    TMainForm form(std::move(settings));
    save(form, QStringLiteral("main-window"));

    auto& rooms = static_cast<TRuimteUIHandler&>(*form.homeScreen());
    TAppUIHandler& appliances = rooms.appliances();
    appliances.fillClicked(appliances.tile(1).bgImage);
    save(form, QStringLiteral("rooms-screen"));

    rooms.fillDblClicked(rooms.tile(0).bgImage);
    save(form, QStringLiteral("room-editor"));
    rooms.editor().ButTerugClick();

    appliances.fillDblClicked(appliances.tile(1).bgImage);
    TRuimteAppSelHandler& editor = appliances.editor();
    editor.clicked(editor.form().Image[2]);
    save(form, QStringLiteral("appliance-editor"));

    TImagePickerHandler& picker = editor.imagePicker();
    picker.setFolder(samplePictures(dataFolder + QStringLiteral("/pictures")));
    editor.doubleClicked(editor.form().Image[2]);
    picker.form().imagePanel().waitForThumbnails(10000);
    picker.form().imagePanel().ImageClick(picker.form().Images[4]);
    save(form, QStringLiteral("picture-picker"));
    picker.ButTerugClick();
    editor.ButTerugClick();

    rooms.ButCombiClick();
    TScenesOverzichtHandler& scenes = *rooms.scenes();
    scenes.clicked(scenes.form().imgS[1]);
    save(form, QStringLiteral("scenes-overview"));
    scenes.hide();
    sceneScreens(form);
    timerScreen(form, rooms);
    rooms.ButExtraClick();
    save(form, QStringLiteral("settings-screen"));
    rooms.settings()->ButTerugClick();
    TLoadSave::destroyInstance();
}

// The dialog as Meld shows it: grabbed while it is open, then answered.
void messageDialog(const QString& name, const QString& M1, const QString& M2, const QString& B1, const QString& B2)
{
    TfrmMeld dialog;
    QTimer::singleShot(100, &dialog, [&dialog, name] {
        save(dialog, name);
        dialog.done(1);
    });
    dialog.Meld(M1, M2, B1, B2);
}

void messageDialogs()
{
    messageDialog(QStringLiteral("meld-two-buttons"), QStringLiteral("Changes in effect only"),
        QStringLiteral("after clicking on 'Send to Zolvo'"), QStringLiteral("exit"), QStringLiteral("Send to Zolvo"));
    messageDialog(QStringLiteral("meld-one-button"), QStringLiteral("Attention!"),
        QStringLiteral("The Zolvo is not connected"), QStringLiteral("OK"), QString());
}

// A modal dialog as its screen shows it: grabbed while it is open, then closed.
void modalDialog(TModalDialog& dialog, const QString& name)
{
    QTimer::singleShot(100, &dialog, [&dialog, name] {
        save(dialog, name);
        dialog.done(QDialog::Rejected);
    });
    dialog.exec();
}

// The four timer entry dialogs: a month, three weekdays, a random time, a dim level.
void timerDialogs()
{
    TFormMaand month;
    month.NewMaand = 4;
    modalDialog(month, QStringLiteral("timer-month"));
    TFormDagDatum dayDate;
    dayDate.NewDagDatum = 128 + 2 + 8 + 32; // Monday, Wednesday, Friday
    modalDialog(dayDate, QStringLiteral("timer-daydate"));
    TFormTijd time;
    time.NewUur = 7;
    time.NewMinuut = 30;
    time.NewRandom = true;
    modalDialog(time, QStringLiteral("timer-time"));
    TFormAktie command;
    command.HasDimmer = true;
    command.OnOffDim = 12;
    modalDialog(command, QStringLiteral("timer-command"));
}

// The folder dialog of an import with the back-up folder on a stand-in USB stick chosen.
void folderDialog(const QString& temporaryFolder)
{
    const QDir stick(QDir(temporaryFolder).filePath(QStringLiteral("stick")));
    for (const char* folder : {"Documents", "Photos", "Zolvo back up"})
        stick.mkpath(QLatin1String(folder));
    TFolderChooser::setPlaceSource([path = stick.path()] {
        QList<FolderPlace> places = systemPlaces();
        places.insert(1, {QStringLiteral("USB stick"), path});
        return places;
    });
    TFormMigratie dialog(TFormMigratie::Import);
    dialog.selectFolder(stick.filePath(QStringLiteral("Zolvo back up")));
    // The tree lists a folder on a thread of its own.
    const QFileSystemModel* model = dialog.chooser().model();
    QElapsedTimer waited;
    waited.start();
    while (model->rowCount(model->index(stick.path())) < 3 && waited.elapsed() < 5000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    modalDialog(dialog, QStringLiteral("folder-dialog"));
    TFolderChooser::setPlaceSource(nullptr);
}

void updateDialog()
{
    TfrmUpdate dialog;
    dialog.setLabel1(updatingLabel(QStringLiteral("Zolvo")));
    dialog.setLabel2(QStringLiteral("Programming Zolvo"));
    dialog.setGaugeMax(44);
    dialog.setGaugeProgress(29);
    dialog.showGauge(true);
    dialog.enableQuit(false);
    save(dialog, QStringLiteral("update-dialog"));
}

void gradientButtons()
{
    QWidget sheet;
    sheet.setFixedSize(3 * 150 + 10, 60);
    sheet.setAutoFillBackground(true);
    const std::function<void(TGradBtn&)> looks[] = {
        [](TGradBtn&) {},
        [](TGradBtn& b) {
            b.setBeginColor(729114);
            b.setEndColor(729114);
            b.setFontColor(clWhite);
        },
        [](TGradBtn& b) { b.setEnabled(false); },
    };
    int left = 10;
    for (const auto& look : looks) {
        auto* button = new TGradBtn(&sheet);
        button->setGeometry(left, 10, 130, 40);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(19);
        button->setFont(font);
        button->setCaption(QStringLiteral("OK"));
        button->setBeginColor(clGray);
        button->setEndColor(clWhite);
        button->setGradientStyle(gsVertCenter);
        button->setShowFocus(false);
        look(*button);
        left += 150;
    }
    save(sheet, QStringLiteral("gradbtn-states"));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same pictures on every machine: a midsummer noon in one time zone.
    qputenv("TZ", "Europe/Amsterdam");
    tzset();
    Clock::setFixed(QDateTime(QDate(2026, 6, 21), QTime(12, 0)));
    QApplication application(argc, argv);
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(outputFolder);

    QTemporaryDir dataFolder;
    std::vector<std::uint8_t> flash = readbuf(builtInHexLines()).progbuf;
    flash.resize(flashSize);
    VirtualZolvo device(flash);
    const QString socket = dataFolder.filePath(QStringLiteral("zolvo.sock"));
    VirtualZolvoServer server(device, socket.toStdString());
    if (!server.start()) {
        std::fprintf(stderr, "zolvo-screenshots: cannot start the stand-in Zolvo\n");
        return 1;
    }

    mainWindowAndScreens(dataFolder.path(), socket);
    messageDialogs();
    timerDialogs();
    folderDialog(dataFolder.path());
    updateDialog();
    gradientButtons();
    server.stop();
    return 0;
}
