#pragma once

#include "ModalDialog.h"

#include <QLatin1String>
#include <QString>

class QComboBox;
class QTreeView;
class TFolderChooser;
class TGradBtn;
class TImage;
class TLabel;

// The folder dialog of the settings screen's export and import: the places
// and a folder tree (TFolderChooser, as in the picture picker), back, and
// export or import. The settings screen makes it for one use, calls `exec`
// and, on ExportResult or ImportResult, works in `SelectedDir`.
class TFormMigratie : public TModalDialog {
    Q_OBJECT
public:
    enum Purpose { Export, Import };
    // exec() returns one of these, or QDialog::Rejected for back.
    static constexpr int ExportResult = 2;
    static constexpr int ImportResult = 3;
    TFormMigratie(Purpose purpose, QWidget* mainWindow = nullptr);

    // The folder last chosen in the folder list (empty until one is). Choosing
    // a place counts as choosing its root folder, which the tree does not list.
    QString SelectedDir;
    // As a click on that folder in the list would: shows it, sets SelectedDir and the buttons.
    void selectFolder(const QString& path);

    TFolderChooser& chooser() { return *_chooser; }

    TImage* imgBestand;
    TLabel* lblAanwijzing;
    TGradBtn* ButExit;
    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    TGradBtn* butExport;
    TGradBtn* butImport;

protected:
    void FormShow() override;

private:
    void folderChosen(const QString& path);
    void updateButtons();

    TFolderChooser* _chooser;
};
