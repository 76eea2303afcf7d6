/*
 * Drives a combo box of places over a folder tree backed by a QFileSystemModel. Places come from a
 * process-wide source or from the mounted volumes, are de-duplicated by cleaned path, and keep
 * their root path as item data. setFolder picks the place with the longest root containing the
 * folder, roots the tree there and selects the folder. A user's move in either control emits
 * folderChosen. Two flags keep the tree's own current-row changes, made by setFolder or by rows
 * vanishing, from counting as user choices.
 */
#include "FolderChooser.h"

#include "Controls.h"
#include "Guarded.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSet>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>

namespace {

// Shared by every chooser; while empty, refreshPlaces falls back to systemPlaces.
TFolderChooser::PlaceSource placeSource;

// File systems that hold no user files: never offered as a place.
bool isPseudoFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> pseudo = {"proc", "sysfs", "tmpfs", "devtmpfs", "overlay", "squashfs", "devpts",
        "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs",
        "binfmt_misc", "nsfs", "ramfs", "efivarfs", "rpc_pipefs", "selinuxfs", "nfsd"};
    // Exact type names, plus any type beginning with cgroup, which covers both cgroup and cgroup2.
    return pseudo.contains(type) || type.startsWith("cgroup");
}

// The places with clean paths, each folder once (the first name wins).
QList<FolderPlace> distinct(const QList<FolderPlace>& given)
{
    QList<FolderPlace> places;
    QSet<QString> seen;
    for (const FolderPlace& place : given) {
        // Cleaning makes '/media/usb/' and '/media/usb' the same key, so the later one is dropped;
        // a path that cleans to empty is dropped too.
        const QString clean = QDir::cleanPath(place.path);
        if (!clean.isEmpty() && !seen.contains(clean)) {
            seen.insert(clean);
            places.append({place.name, clean});
        }
    }
    return places;
}

// Whether `path` is `folder` or lies below it.
bool isWithin(const QString& path, const QString& folder)
{
    if (path == folder)
        return true;
    // The added slash keeps '/home/ab' from counting as inside '/home/a'; a folder already ending
    // in '/' (the root) is used as it is, so every absolute path lies within '/'.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

void styleAsList(QWidget* list, const TFolderChooser::Colours& colours)
{
    list->setFont(arialFont(17));
    QPalette palette = list->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, colours.text);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        palette.setColor(role, colours.background);
    list->setPalette(palette);
}

} // namespace

QList<FolderPlace> systemPlaces()
{
    // Home comes first, named by its own path, so distinct keeps it over a volume mounted at the
    // same folder.
    QList<FolderPlace> places {{QDir::homePath(), QDir::homePath()}};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Containers also mount single files (as /etc/hosts); only folders are places.
        if (!volume.isValid() || !volume.isReady() || isPseudoFileSystem(volume.fileSystemType()) || volume.isRoot() ||
            !QFileInfo(volume.rootPath()).isDir())
            continue;
        places.append({volume.displayName(), volume.rootPath()});
    }
    // The loop skips the root volume, so the root is added here and always ends the list.
    places.append({QStringLiteral("/"), QStringLiteral("/")});
    return places;
}

void TFolderChooser::setPlaceSource(PlaceSource source)
{
    placeSource = std::move(source);
}

TFolderChooser::TFolderChooser(QWidget* parent, const QRect& placesArea, const QRect& treeArea, Colours colours)
    : QObject(parent)
{
    _placesBox = place(new QComboBox(parent), placesArea.x(), placesArea.y(), placesArea.width(), placesArea.height());
    _placesBox->setObjectName(QStringLiteral("DriveComboBox1"));
    styleAsList(_placesBox, colours);

    _model = new QFileSystemModel(this);
    // Only folders are listed, without the '.' and '..' entries.
    _model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    _tree = place(new QTreeView(parent), treeArea.x(), treeArea.y(), treeArea.width(), treeArea.height());
    _tree->setObjectName(QStringLiteral("DirectoryListBox1"));
    styleAsList(_tree, colours);
    // A folder that vanishes from the disk takes its row with it, and the tree
    // moves its current row to a neighbour: that is no choice of the user's.
    // Connected before the view's own handling, so the flag is up first.
    connect(_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { _treeLosingRows = true; });
    _tree->setModel(_model);
    // Lowered once the removal is over, so later moves of the current row count as the user's
    // again.
    connect(_model, &QAbstractItemModel::rowsRemoved, this, [this] { _treeLosingRows = false; });
    _tree->setHeaderHidden(true);
    // Column 0 holds the name; the size, type and date columns are hidden so the tree reads as a
    // plain folder list.
    for (int column = 1; column < _model->columnCount(); ++column)
        _tree->hideColumn(column);

    // activated comes only from the user and also fires when the item was already current, which
    // is how a place chosen again is still reported.
    connectGuarded(_placesBox, &QComboBox::activated, this, [this](int index) { placeChosen(index); });
    connectGuarded(_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) { treeMoved(current); });
    // Nothing is current yet, so refreshPlaces finds no place to restore and does not move home.
    refreshPlaces();
}

QStringList TFolderChooser::places() const
{
    QStringList paths;
    for (int i = 0; i < _placesBox->count(); ++i)
        paths.append(_placesBox->itemData(i).toString());
    return paths;
}

bool TFolderChooser::refreshPlaces()
{
    // The root of the chosen place, looked up again after the list is rebuilt; empty when none was
    // chosen.
    const QString current = _placesBox->currentData().toString();
    {
        // Blocks the combo box's signals, so clearing and refilling it announces no index changes.
        const QSignalBlocker quiet(_placesBox);
        _placesBox->clear();
        for (const FolderPlace& p : distinct(placeSource ? placeSource() : systemPlaces())) {
            _placesBox->addItem(p.name, p.path);
            _placesBox->setItemData(_placesBox->count() - 1, p.path, Qt::ToolTipRole);
        }
        const int index = _placesBox->findData(current);
        if (index >= 0)
            _placesBox->setCurrentIndex(index);
        // Returns when the old place is listed again or there was none; the blocker is released as
        // the block ends either way.
        if (index >= 0 || current.isEmpty())
            return false;
    }
    // Reached only when a chosen place is gone, for example '/media/stick' after unplugging:
    // findData gave -1, and the move home happens with signals unblocked.
    setFolder(QDir::homePath()); // its volume was taken away
    return true;
}

void TFolderChooser::setFolder(const QString& path)
{
    // A relative path is resolved against the working directory and cleaned, so 'a/../b' compares
    // with the place roots as an absolute '.../b'.
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    int best = -1;
    // Longest containing root wins: for '/media/stick/photos' with places '/' and '/media/stick',
    // the stick (12 characters) beats '/' (1). If no root contains the folder, the chosen place
    // stays as it was.
    for (int i = 0; i < _placesBox->count(); ++i) {
        const QString candidate = _placesBox->itemData(i).toString();
        if (isWithin(folder, candidate) &&
            (best < 0 || candidate.size() > _placesBox->itemData(best).toString().size()))
            best = i;
    }
    if (best >= 0) {
        _placesBox->setCurrentIndex(best);
        showPlace(_placesBox->itemData(best).toString());
    }
    // Stored even when the folder does not exist; showFolderInTree then leaves no row current.
    _folder = folder;
    showFolderInTree(folder);
}

void TFolderChooser::placeChosen(int index)
{
    // setFolder makes the place's root the current folder, and the signal follows even when that
    // equals the previous folder.
    setFolder(_placesBox->itemData(index).toString());
    emit folderChosen(_folder);
}

void TFolderChooser::treeMoved(const QModelIndex& current)
{
    // Ignores changes the chooser makes itself, changes caused by rows vanishing, and a cleared
    // current index.
    if (_followingFolder || _treeLosingRows || !current.isValid())
        return;
    const QString path = _model->filePath(current);
    // Only a real change is reported, so landing on the current folder stays silent.
    if (path != _folder) {
        _folder = path;
        emit folderChosen(path);
    }
}

void TFolderChooser::showPlace(const QString& place)
{
    // An unchanged place leaves the model's root path and the tree's root index untouched.
    if (_model->rootPath() == place)
        return;
    _model->setRootPath(place);
    _tree->setRootIndex(_model->index(place));
}

void TFolderChooser::showFolderInTree(const QString& path)
{
    // Raised for the whole move, so treeMoved ignores the currentChanged signals caused here.
    _followingFolder = true;
    const QModelIndex root = _tree->rootIndex();
    const QModelIndex folder = _model->index(path);
    // A folder unknown to the model, or the place root itself (which is no row in the tree),
    // leaves no row current.
    if (!folder.isValid() || folder == root)
        _tree->setCurrentIndex(QModelIndex());
    else {
        // Opens every ancestor between the root and the folder so its row can be seen: for root
        // '/' and '/a/b/c', '/a/b' and '/a' are expanded.
        for (QModelIndex above = folder.parent(); above.isValid() && above != root; above = above.parent())
            _tree->expand(above);
        _tree->setCurrentIndex(folder);
        _tree->scrollTo(folder);
    }
    _followingFolder = false;
}
