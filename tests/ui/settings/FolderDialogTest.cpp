/*
 * UI tests for the folder dialog used to export and import backups. They cover its layout and
 * styling for each purpose, when its export and import buttons are enabled, and what each button
 * makes exec return. They also check that places from the chooser's place source reach both the
 * dialog and the picker form. The fixture makes a temporary tree holding a correctly named backup
 * folder with a subfolder, a folder whose name differs only in letter case, and an unrelated
 * folder. Modal runs are driven by TModalDialog::setNextAnswer callbacks that act on the dialog
 * while exec runs.
 */
#include "FormMigratie.h"

#include "Controls.h"
#include "FolderChooser.h"
#include "GradBtn.h"
#include "ImagePicker.h"
#include "Outline.h"
#include "UiTestApp.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Upper bound, in milliseconds, for waiting until a tree row is laid out.
constexpr int waitMs = 10000;
// The background colour both folder lists are expected to use.
const QColor listGreen(66, 85, 21);

// A folder tree on disk: a back-up folder with a folder in it, one that
// differs only in case, and an unrelated one. No answer or place source is
// left over from one test to the next.
class FolderDialogTest : public ::testing::Test {
protected:
    // The application is made once for the whole suite.
    static void SetUpTestSuite() { ensureUiApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(top.isValid());
        // mkpath makes missing parents, so the back-up folder is created with 2024 inside it.
        for (const char* folder : {"Zolvo back up/2024", "zolvo back up", "Other"})
            ASSERT_TRUE(QDir(top.path()).mkpath(QLatin1String(folder)));
        TModalDialog::clearAnswers();
    }

    void TearDown() override
    {
        TModalDialog::clearAnswers();
        TFolderChooser::setPlaceSource(nullptr);
    }

    QString path(const char* name) const { return QDir(top.path()).filePath(QLatin1String(name)); }

    // A click on the folder's row in the dialog's tree, its folders above opened as a person would.
    static void clickFolder(TFormMigratie& dialog, const QString& folder)
    {
        QTreeView* tree = dialog.DirectoryListBox1;
        // The row comes from the chooser's model by path; an invalid index fails the test and
        // names the path.
        const QModelIndex row = dialog.chooser().model()->index(folder);
        ASSERT_TRUE(row.isValid()) << folder.toStdString();
        // Every ancestor is expanded, nearest first, so the row can become visible.
        for (QModelIndex above = row.parent(); above.isValid(); above = above.parent())
            tree->expand(above);
        tree->scrollTo(row);
        // The file system model loads folders asynchronously, so the row's rectangle stays empty
        // until it is loaded and laid out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->visualRect(row).isEmpty(); }, waitMs));
        // Clicks the centre of the row in viewport coordinates, the way a mouse would.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
    }

    QTemporaryDir top;
};

TEST_F(FolderDialogTest, LayoutAndCaptionsForEachPurpose)
{
    struct Case {
        TFormMigratie::Purpose purpose;
        const char* instruction;
        bool exportShown;
    };
    // Each purpose with the instruction it shows and whether the export button is the visible one.
    const Case cases[] = {
        {TFormMigratie::Export, "select the location for the Zolvo back up", true},
        {TFormMigratie::Import, "select the folder Zolvo back up", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instruction);
        TFormMigratie dialog(c.purpose);
        EXPECT_EQ(dialog.size(), QSize(418, 352));
        EXPECT_EQ(dialog.mask(), roundedOutline(QSize(418, 352), 40));
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(dialog.background().size(), QSize(418, 352));
        EXPECT_EQ(dialog.imgBestand->picture().size(), QSize(406, 33));

        struct Control {
            QWidget* widget;
            QRect geometry;
            QString caption;
        };
        // Export and import share one geometry; which one is visible is checked after the loop.
        const Control controls[] = {
            {dialog.imgBestand, {6, 24, 406, 33}, {}},
            {dialog.lblAanwijzing, {16, 28, 385, 25}, QString::fromLatin1(c.instruction)},
            {dialog.ButExit, {270, 80, 130, 40}, QStringLiteral("back")},
            {dialog.DriveComboBox1, {26, 85, 191, 25}, {}},
            {dialog.DirectoryListBox1, {26, 120, 192, 208}, {}},
            {dialog.butExport, {270, 128, 130, 40}, QStringLiteral("export")},
            {dialog.butImport, {270, 128, 130, 40}, QStringLiteral("import")},
        };
        for (const Control& control : controls) {
            SCOPED_TRACE(control.widget->objectName().toStdString());
            EXPECT_EQ(control.widget->parentWidget(), &dialog);
            EXPECT_EQ(control.widget->geometry(), control.geometry);
            // Captions are compared only for buttons and labels; the other controls have no
            // caption to check.
            if (auto* button = qobject_cast<TGradBtn*>(control.widget)) {
                EXPECT_EQ(button->caption(), control.caption);
            } else if (auto* label = qobject_cast<TLabel*>(control.widget)) {
                EXPECT_EQ(label->text(), control.caption);
            }
        }
        // Exactly one of the two action buttons is shown, depending on the purpose.
        EXPECT_EQ(dialog.butExport->isHidden(), !c.exportShown);
        EXPECT_EQ(dialog.butImport->isHidden(), c.exportShown);

        EXPECT_EQ(dialog.lblAanwijzing->font().pixelSize(), 19);
        EXPECT_EQ(dialog.lblAanwijzing->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(dialog.lblAanwijzing->alignment(), Qt::AlignCenter);
        for (QWidget* list :
            {static_cast<QWidget*>(dialog.DriveComboBox1), static_cast<QWidget*>(dialog.DirectoryListBox1)}) {
            SCOPED_TRACE(list->objectName().toStdString());
            EXPECT_EQ(list->font().family(), QStringLiteral("Arial"));
            EXPECT_EQ(list->font().pixelSize(), 17);
            EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::white));
            EXPECT_EQ(list->palette().color(QPalette::Base), listGreen);
        }
    }
}

TEST_F(FolderDialogTest, ImportIsOfferedOnlyWithinABackUpFolderClickedInTheTree)
{
    TFormMigratie dialog(TFormMigratie::Import);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Before any choice, nothing is selected and import is off.
    EXPECT_TRUE(dialog.SelectedDir.isEmpty());
    EXPECT_FALSE(dialog.butImport->isEnabled());

    // Selecting the top folder, which is not a back-up folder, sets SelectedDir but leaves import
    // disabled.
    dialog.selectFolder(top.path());
    EXPECT_EQ(dialog.SelectedDir, top.path());
    EXPECT_FALSE(dialog.butImport->isEnabled());

    struct Click {
        const char* folder;
        bool importable;
    };
    const Click clicks[] = {
        {"Zolvo back up", true}, {"Other", false}, {"Zolvo back up/2024", true}, // the name further up the path counts
        {"zolvo back up", false}, // the name is case-sensitive
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.folder);
        // Each click replaces the selection, and the button's state follows the folder just
        // clicked.
        clickFolder(dialog, path(click.folder));
        EXPECT_EQ(dialog.SelectedDir, path(click.folder));
        EXPECT_EQ(dialog.butImport->isEnabled(), click.importable);
    }
}

TEST_F(FolderDialogTest, ExportWaitsForAFolderChosenInTheTree)
{
    TFormMigratie dialog(TFormMigratie::Export);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.chooser().setFolder(top.path()); // shown, not chosen
    EXPECT_TRUE(dialog.SelectedDir.isEmpty());
    EXPECT_FALSE(dialog.butExport->isEnabled());

    clickFolder(dialog, path("Other"));
    EXPECT_EQ(dialog.SelectedDir, path("Other"));
    EXPECT_TRUE(dialog.butExport->isEnabled());
}

TEST_F(FolderDialogTest, EachButtonClosesWithItsResultAndOnlyWhenEnabled)
{
    struct Case {
        const char* name;
        TFormMigratie::Purpose purpose;
        const char* folder; // selected before the click; none when null
        TGradBtn* TFormMigratie::*button;
        bool closes;
        int result;
    };
    // Disabled buttons do not close the dialog, so closedByClick stays false and exec is expected
    // to return Rejected.
    const Case cases[] = {
        {"export", TFormMigratie::Export, "Other", &TFormMigratie::butExport, true, TFormMigratie::ExportResult},
        {"import", TFormMigratie::Import, "Zolvo back up", &TFormMigratie::butImport, true,
            TFormMigratie::ImportResult},
        {"back", TFormMigratie::Import, "Zolvo back up", &TFormMigratie::ButExit, true, QDialog::Rejected},
        {"export without a folder", TFormMigratie::Export, nullptr, &TFormMigratie::butExport, false,
            QDialog::Rejected},
        {"import outside a back-up folder", TFormMigratie::Import, "Other", &TFormMigratie::butImport, false,
            QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMigratie dialog(c.purpose);
        QSignalSpy finished(&dialog, &QDialog::finished);
        bool closedByClick = false;
        // Runs inside exec. It selects the folder first, if any, then clicks. It records whether
        // that click by itself emitted finished exactly once.
        TModalDialog::setNextAnswer([&](TModalDialog&) {
            if (c.folder)
                dialog.selectFolder(path(c.folder));
            // The pointer to member picks which button of this dialog is clicked.
            QTest::mouseClick(dialog.*c.button, Qt::LeftButton);
            closedByClick = finished.count() == 1;
        });
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_EQ(closedByClick, c.closes);
        // The selection is still readable after the dialog has closed.
        EXPECT_EQ(dialog.SelectedDir, c.folder ? path(c.folder) : QString());
    }
}

TEST_F(FolderDialogTest, APlaceGivenToTheChooserShowsInThePickerAndTheDialog)
{
    const QString stick = path("Other");
    // Returns the system places with a STICK entry inserted at index 1, right after the first
    // place.
    TFolderChooser::setPlaceSource([stick] {
        QList<FolderPlace> places = systemPlaces();
        places.insert(1, {QStringLiteral("STICK"), stick});
        return places;
    });
    // Picker and dialog are both built after the source is set, so both read the STICK place.
    TPickerForm picker(top.path());
    TFormMigratie dialog(TFormMigratie::Export);
    EXPECT_TRUE(picker.places().contains(stick));
    EXPECT_EQ(dialog.chooser().places(), picker.places());

    // Choosing the stick in the list chooses its root, which the tree does not list.
    QTest::keyClick(dialog.DriveComboBox1, Qt::Key_Home);
    // Home then Down lands on index 1, the inserted place.
    QTest::keyClick(dialog.DriveComboBox1, Qt::Key_Down);
    EXPECT_EQ(dialog.DriveComboBox1->currentText(), QStringLiteral("STICK"));
    EXPECT_EQ(dialog.SelectedDir, stick);
    // Export accepts any chosen folder, so the stick's root enables it.
    EXPECT_TRUE(dialog.butExport->isEnabled());

    // Pulled out before the dialog is shown: its folder is no longer chosen, and the picker goes home.
    picker.setFolder(stick);
    // With no source set, only the system places remain.
    TFolderChooser::setPlaceSource(nullptr);
    TModalDialog::setNextAnswer([&](TModalDialog&) { QTest::mouseClick(dialog.butExport, Qt::LeftButton); });
    // The dialog no longer has the stick: its selection is cleared and export is off, so the click
    // does not close it and exec returns Rejected.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.chooser().places().contains(stick));
    EXPECT_TRUE(dialog.SelectedDir.isEmpty());
    // The picker updates only on refreshPlaces; its folder has gone from the places, so it falls
    // back to the cleaned home path.
    picker.refreshPlaces();
    EXPECT_FALSE(picker.places().contains(stick));
    EXPECT_EQ(picker.folder(), QDir::cleanPath(QDir::homePath()));
}

} // namespace
