/*
 * Builds the export or import folder dialog: a heading, a hint text chosen by purpose, a folder
 * chooser with places and a tree, and a back button plus export and import buttons, of which only
 * the one for the purpose is visible. Every folder choice goes through folderChosen, whether it
 * comes from the chooser's signal or from selectFolder. folderChosen stores SelectedDir and has
 * updateButtons recompute which buttons are enabled. The buttons close the dialog with Rejected,
 * ExportResult or ImportResult, and FormShow forgets SelectedDir when the places changed.
 */
#include "FormMigratie.h"

#include "NamedConfigurations.h"

#include "Artwork.h"
#include "Controls.h"
#include "FolderChooser.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "Language.h"

#include <QDir>

namespace {

constexpr int dialogWidth = 418;
constexpr int dialogHeight = 352;
constexpr int dialogCorner = 40;
constexpr TColor listColour = 66 + 256 * 85 + 65536 * 21;

// Each dialog button sits in the right column at x 270, 130 wide and 40 high; only its top and
// caption vary, and the object name lets it be found by name.
TGradBtn* dialogButton(QWidget* parent, const char* name, int top, const QString& caption)
{
    TGradBtn* button = makeStandardButton(parent, 270, top, 130, 40, caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TFormMigratie::TFormMigratie(Purpose purpose, QWidget* mainWindow)
    : TModalDialog(mainWindow, dialogWidth, dialogHeight, dialogCorner)
{
    setObjectName(QStringLiteral("FormMigratie"));
    setBackground(artwork(QStringLiteral("settings/folder-dialog")));

    imgBestand = place(new TImage(this), 6, 24, 406, 33);
    imgBestand->setObjectName(QStringLiteral("imgBestand"));
    imgBestand->setStretch(true);
    imgBestand->setPicture(artwork(QStringLiteral("settings/folder-heading")));
    lblAanwijzing = place(new TLabel(this), 16, 28, 385, 25);
    lblAanwijzing->setObjectName(QStringLiteral("lblAanwijzing"));
    lblAanwijzing->setFont(arialFont(19));
    lblAanwijzing->setFontColor(clWhite);
    lblAanwijzing->setAlignment(Qt::AlignCenter);
    lblAanwijzing->setTextFormat(Qt::PlainText);
    lblAanwijzing->setText(gettext(purpose == Export ? txtExpAanwijzing : txtImpAanwijzing));

    ButExit = dialogButton(this, "ButExit", 80, gettext(txtTerug));
    _chooser =
        new TFolderChooser(this, QRect(26, 85, 191, 25), QRect(26, 120, 192, 208), {Qt::white, toQColor(listColour)});
    DriveComboBox1 = _chooser->placesBox();
    DirectoryListBox1 = _chooser->tree();
    // This runs before the folderChosen connection below, so the home folder is shown but does not
    // set SelectedDir, and both buttons start disabled.
    _chooser->setFolder(QDir::homePath());
    butExport = dialogButton(this, "butExport", 128, gettext(txtExport));
    butImport = dialogButton(this, "butImport", 128, gettext(txtImport));
    // Both buttons share the slot at top 128, and only the one for the purpose is shown;
    // updateButtons still enables or disables the hidden one.
    butExport->setVisible(purpose == Export);
    butImport->setVisible(purpose == Import);
    updateButtons();

    bindButton(ButExit, [this](QObject*) { done(Rejected); });
    // Disabled without a fitting folder; click() from code would pass that, so it is checked again.
    bindButton(butExport, [this](QObject*) {
        if (butExport->isEnabled())
            done(ExportResult);
    });
    bindButton(butImport, [this](QObject*) {
        if (butImport->isEnabled())
            done(ImportResult);
    });
    connectGuarded(_chooser, &TFolderChooser::folderChosen, this, [this](const QString& path) { folderChosen(path); });
}

void TFormMigratie::FormShow()
{
    // A stick pulled out since the dialog was made takes its folder with it.
    if (_chooser->refreshPlaces())
        SelectedDir.clear();
    updateButtons();
}

void TFormMigratie::selectFolder(const QString& path)
{
    _chooser->setFolder(path);
    // SelectedDir takes the chooser's own folder() after setFolder rather than path itself.
    folderChosen(_chooser->folder());
}

void TFormMigratie::folderChosen(const QString& path)
{
    SelectedDir = path;
    updateButtons();
}

void TFormMigratie::updateButtons()
{
    // Any non-empty folder allows export; once FormShow clears SelectedDir, both buttons go
    // disabled again.
    butExport->setEnabled(!SelectedDir.isEmpty());
    // An import is offered only from a path that holds the backup folder's name (case-sensitive).
    butImport->setEnabled(SelectedDir.contains(QLatin1String(backupFolderName), Qt::CaseSensitive));
}
