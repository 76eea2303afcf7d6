/*
 * UI tests for saving, loading, deleting, exporting and importing named configurations through the
 * settings screen, on real files in the fixture's temporary folder. SetUp builds on RoomsTest with
 * one room named Kitchen, then opens the rooms screen and the settings screen. Each action puts a
 * name in the combo box and clicks a button. Message box answers are queued with
 * TfrmMeld::setNextAnswer, and the folder dialog is answered by a callback queued in TModalDialog.
 * A load puts a new store instance in place, so room names are read through TLoadSave::instance()
 * each time rather than through the fixture's store pointer.
 */
#include "RoomsTest.h"

#include "DataFile.h"
#include "Extra.h"
#include "ExtraButHandler.h"
#include "ExtraHandler.h"
#include "FormMigratie.h"
#include "ModalDialog.h"
#include "NamedConfigurations.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>

namespace {

// The files each saved configuration folder must hold; language.dat is not among them, and the
// first test checks that it is not copied.
const QStringList configurationFiles = {QStringLiteral("AppImageList.dat"), QStringLiteral("RuimteImageList.dat"),
    QStringLiteral("CustomAppImageList.dat"), QStringLiteral("CustomRuimteImageList.dat"), QStringLiteral("zolvo.dat"),
    QStringLiteral("environment.dat")};

// The named configurations of the settings screen, on real files, with the
// message and folder dialogs answered through their seams.
class Backup : public RoomsTest {
protected:
    void SetUp() override
    {
        RoomsTest::SetUp();
        // Drops answers left from an earlier test so none is consumed here.
        TModalDialog::clearAnswers();
        furnish(1);
        setShortString(store->Ruimtes[0].Omschrijving, QStringLiteral("Kitchen"));
        openRooms();
        openSettings();
    }
    void TearDown() override
    {
        // Zero turns off the injected write failure, so a test that stops early does not leave
        // later writes failing.
        DataFile::failNthWriteForTesting(0);
        TModalDialog::clearAnswers();
        RoomsTest::TearDown();
    }

    TExtraHandler& openSettings()
    {
        click(column().ButExtra);
        return *rooms().settings();
    }
    TfrmExtra& f() { return rooms().settings()->form(); }

    void act(TGradBtn* button, const QString& name)
    {
        // The name goes in as the combo box's current text, so a name not yet in the list can be
        // used.
        f().cmbxLaden->setCurrentText(name);
        click(button);
    }

    QStringList listed()
    {
        QStringList names;
        // Names in the order the combo box lists them; empty when nothing is saved.
        for (int i = 0; i < rooms().settings()->form().cmbxLaden->count(); ++i)
            names << rooms().settings()->form().cmbxLaden->itemText(i);
        return names;
    }

    // Saved configurations live in the config folder inside the data folder.
    QString config(const QString& name) const { return folder.filePath(QStringLiteral("config/") + name); }
    // The store in use (a load puts a new one in place).
    static QString roomName()
    {
        return TLoadSave::instance()->read([](const TLoadSave& s) { return toQString(s.Ruimtes[0].Omschrijving); });
    }
    static void renameRoom(const QString& name)
    {
        TLoadSave::instance()->write([&](TLoadSave& s) { setShortString(s.Ruimtes[0].Omschrijving, name); });
    }

    // The folder dialog answers: `path` chosen, then the dialog's own button.
    static void chooseFolder(const QString& path)
    {
        // The callback runs while the dialog is shown modally; it selects path and then clicks
        // whichever of butExport and butImport is visible, so one helper answers both purposes.
        TModalDialog::setNextAnswer([path](TModalDialog& shown) {
            // A reference dynamic_cast throws std::bad_cast if the dialog shown is of another
            // type.
            auto& dialog = dynamic_cast<TFormMigratie&>(shown);
            dialog.selectFolder(path);
            (dialog.butExport->isVisibleTo(&dialog) ? dialog.butExport : dialog.butImport)->click();
        });
    }

    QString lastMessage() const
    {
        const QList<MeldQuestion> asked = TfrmMeld::askedQuestions();
        // The last question's two message lines joined by a space; an empty string when nothing
        // was asked.
        return asked.isEmpty() ? QString() : asked.last().M1 + QLatin1Char(' ') + asked.last().M2;
    }
};

TEST_F(Backup, SaveMakesTheNamedFolderAndSavingAgainOverwritesIt)
{
    act(f().ButOpslaan, QStringLiteral("Summer"));
    for (const QString& file : configurationFiles)
        EXPECT_TRUE(QFileInfo::exists(config(QStringLiteral("Summer/")) + file)) << file.toStdString();
    // The language file stays out of a saved configuration.
    EXPECT_FALSE(QFileInfo::exists(config(QStringLiteral("Summer/language.dat"))));
    EXPECT_EQ(listed(), QStringList {QStringLiteral("Summer")});

    // Saving again under the same name overwrites without a question, and a TLoadSave opened on
    // that folder reads the new room name.
    renameRoom(QStringLiteral("Cellar"));
    act(f().ButOpslaan, QStringLiteral("Summer"));
    EXPECT_TRUE(TfrmMeld::askedQuestions().isEmpty()) << "no question, no complaint";
    TLoadSave saved(config(QStringLiteral("Summer")));
    EXPECT_EQ(toQString(saved.Ruimtes[0].Omschrijving), "Cellar");
}

TEST_F(Backup, LoadAnsweredNoReplacesTheConfigurationAndTheRoomsScreenShowsIt)
{
    act(f().ButOpslaan, QStringLiteral("Winter"));
    renameRoom(QStringLiteral("Cellar"));
    // Dutch was chosen meanwhile (and saved, as a language change is).
    store->SetLanguage(0);
    store->SaveCfg();
    TfrmMeld::setNextAnswer(2); // not saved first
    act(f().ButLaden, QStringLiteral("Winter"));
    // The question's second line names the configuration that a yes would save first, as the next
    // test shows.
    EXPECT_EQ(TfrmMeld::askedQuestions().last().M2, "Zolvo 2026-07-01 1200?");
    // A load installs a new store instance, so the fixture's pointer no longer matches.
    EXPECT_NE(TLoadSave::instance(), store) << "a new store";
    EXPECT_EQ(roomName(), "Kitchen");
    // The language chosen after the save survives the load.
    EXPECT_EQ(TLoadSave::instance()->GetLanguage(), 0) << "the language stays";
    // reinit() reports true after a successful load; the rooms screen shows the loaded name once
    // settings is closed.
    EXPECT_TRUE(rooms().settings()->reinit());
    click(rooms().settings()->buttons().userInterface()->ButExit);
    EXPECT_EQ(layout().lblR[0]->text(), "Kitchen");
    EXPECT_EQ(listed(), QStringList {QStringLiteral("Winter")});
}

TEST_F(Backup, LoadAnsweredYesFirstKeepsTheStateBeforeTheLoad)
{
    act(f().ButOpslaan, QStringLiteral("Winter"));
    renameRoom(QStringLiteral("Cellar"));
    // Answering yes saves the current state first, under the name from the question, which then
    // joins the list.
    TfrmMeld::setNextAnswer(1);
    act(f().ButLaden, QStringLiteral("Winter"));
    EXPECT_EQ(listed(), (QStringList {QStringLiteral("Winter"), QStringLiteral("Zolvo 2026-07-01 1200")}));
    TLoadSave before(config(QStringLiteral("Zolvo 2026-07-01 1200")));
    EXPECT_EQ(toQString(before.Ruimtes[0].Omschrijving), "Cellar");
    EXPECT_EQ(roomName(), "Kitchen");
}

TEST_F(Backup, ADamagedConfigurationIsRefusedAndNothingChanges)
{
    act(f().ButOpslaan, QStringLiteral("Broken"));
    QFile damaged(config(QStringLiteral("Broken/zolvo.dat")));
    // The saved zolvo.dat is replaced by bytes that do not form a configuration.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a configuration");
    damaged.close();
    renameRoom(QStringLiteral("Cellar"));
    // Cellar is saved to the files in use, so the check below can tell that the load left them
    // alone.
    TLoadSave::instance()->SaveCfg();
    // No to saving first, then one answer for the refusal message.
    TfrmMeld::setNextAnswer(2);
    TfrmMeld::setNextAnswer(1);
    act(f().ButLaden, QStringLiteral("Broken"));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("zolvo.dat"))) << lastMessage().toStdString();
    EXPECT_EQ(TLoadSave::instance(), store) << "the store in use stays";
    // A fresh TLoadSave on the data folder reads the files in use, not the store instance.
    EXPECT_EQ(TLoadSave(folder.path()).Ruimtes[0].Omschrijving.view(), "Cellar") << "the files in use stay";
    EXPECT_FALSE(rooms().settings()->reinit());
}

TEST_F(Backup, DeleteAsksWithTheNameInQuotes)
{
    act(f().ButOpslaan, QStringLiteral("Old"));
    TfrmMeld::setNextAnswer(2);
    act(f().butVerwijderen, QStringLiteral("Old"));
    // The name is shown between single quotes.
    EXPECT_EQ(TfrmMeld::askedQuestions().last().M2, "'Old'");
    // Answering no keeps the folder.
    EXPECT_TRUE(QFileInfo::exists(config(QStringLiteral("Old"))));
    TfrmMeld::setNextAnswer(1);
    act(f().butVerwijderen, QStringLiteral("Old"));
    EXPECT_FALSE(QFileInfo::exists(config(QStringLiteral("Old"))));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(Backup, RefusedNamesTouchNothing)
{
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Each name either climbs out with .. or contains a slash, and each is tried with all three
    // buttons.
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a/b")}) {
        for (TGradBtn* button : {f().ButOpslaan, f().ButLaden, f().butVerwijderen}) {
            // Clears recorded questions so the count below covers one attempt only.
            TfrmMeld::clearSeam();
            TfrmMeld::setNextAnswer(1);
            act(button, name);
            EXPECT_EQ(TfrmMeld::askedQuestions().size(), 1) << name.toStdString() << " is refused with a message";
        }
    }
    // Nothing was created or removed in the data folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(roomName(), "Kitchen");
}

TEST_F(Backup, ExportIntoAnExistingBackupThenImportElsewhere)
{
    act(f().ButOpslaan, QStringLiteral("Summer"));
    act(f().ButOpslaan, QStringLiteral("Winter"));
    QTemporaryDir stick;
    // The export is expected to write into this backup folder below the chosen one; it is made
    // beforehand holding Other, so the test can see existing contents kept.
    const QString backup = stick.filePath(QStringLiteral("Zolvo back up"));
    ASSERT_TRUE(QDir().mkpath(backup + QStringLiteral("/Other")));
    QFile other(backup + QStringLiteral("/Other/zolvo.dat"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    TfrmMeld::setNextAnswer(2); // the current configuration is not saved first
    chooseFolder(stick.path());
    click(f().butExport);
    for (const QString& name : {QStringLiteral("Summer"), QStringLiteral("Winter")})
        for (const QString& file : configurationFiles)
            EXPECT_TRUE(QFileInfo::exists(backup + QLatin1Char('/') + name + QLatin1Char('/') + file));
    EXPECT_TRUE(QFileInfo::exists(backup + QStringLiteral("/Other/zolvo.dat"))) << "others are kept";
    EXPECT_FALSE(f().Gauge1->isVisible());
    // 12 steps are 2 configurations times 6 files; the gauge is hidden again after the export.
    EXPECT_EQ(f().Gauge1->value(), 12) << "one step per file";

    // As on another PC: the backup's configurations join the list, none is loaded.
    QDir(folder.filePath(QStringLiteral("config"))).removeRecursively();
    // fillcombos rereads the config folder, now gone, so the list is empty.
    rooms().settings()->fillcombos();
    EXPECT_TRUE(listed().isEmpty());
    renameRoom(QStringLiteral("Cellar"));
    chooseFolder(backup);
    click(f().butImport);
    // Every configuration from the backup is listed, Other included.
    EXPECT_EQ(listed(), (QStringList {QStringLiteral("Other"), QStringLiteral("Summer"), QStringLiteral("Winter")}));
    EXPECT_EQ(roomName(), "Cellar") << "nothing was loaded";
}

TEST_F(Backup, AFullDiskAtAnyWriteOfASaveIsReportedAndTheBackupDidNotHappen)
{
    // The store's own files first, then the copies: each write fails in turn.
    int failures = 0;
    // Pass nth makes the nth write fail. The loop ends at the first pass with no message, meaning
    // nth is past the save's last write. 39 bounds the search.
    for (int nth = 1; nth < 40; ++nth) {
        TfrmMeld::clearSeam();
        TfrmMeld::setNextAnswer(1);
        DataFile::failNthWriteForTesting(nth);
        act(f().ButOpslaan, QStringLiteral("Full"));
        // Turned off straight after the save so the checks and the next pass write normally.
        DataFile::failNthWriteForTesting(0);
        if (TfrmMeld::askedQuestions().isEmpty())
            break;
        ++failures;
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("No space left on device"))) << lastMessage().toStdString();
        // No partly written folder is left under the name.
        EXPECT_FALSE(QFileInfo::exists(config(QStringLiteral("Full")))) << nth;
        EXPECT_TRUE(listed().isEmpty()) << "a backup that did not happen never looks like one";
    }
    // More than six failing positions shows that writes beyond the six copied files were also
    // reached.
    EXPECT_GT(failures, 6) << "every file of the save was written";
    // The loop ended on a pass with no failure, so that save went through.
    EXPECT_TRUE(QFileInfo::exists(config(QStringLiteral("Full/zolvo.dat")))) << "with room on the disk it is saved";
}

} // namespace
