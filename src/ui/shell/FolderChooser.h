#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QModelIndex;
class QTreeView;
class QWidget;

// A place to look for a folder in: its name in the list and its root folder.
struct FolderPlace {
    QString name;
    QString path;
};

// The places of this computer: the home folder, the mounted volumes that
// have a medium (a USB stick), and the root.
QList<FolderPlace> systemPlaces();

// The place list and the folder tree of the picture picker and the folder
// dialog: a combo box of places over a tree of the chosen place's folders,
// which follow each other. The chooser keeps its own current folder; the
// process's working directory is left alone, as other threads resolve paths
// against it.
class TFolderChooser : public QObject {
    Q_OBJECT
public:
    struct Colours {
        QColor text;
        QColor background;
    };

    // Makes the place list and the tree on `parent` in Arial 17 px, with the
    // places listed and no folder shown yet.
    TFolderChooser(QWidget* parent, const QRect& placesArea, const QRect& treeArea, Colours colours);

    QComboBox* placesBox() const { return _placesBox; }
    QTreeView* tree() const { return _tree; }
    QFileSystemModel* model() const { return _model; }

    QString folder() const { return _folder; }
    // Makes `path` the current folder, its place the chosen one, and shows it in the tree.
    void setFolder(const QString& path);

    // The root folders of the places, as listed.
    QStringList places() const;
    // Lists the places again. A place that is gone takes the chooser home:
    // then it returns true.
    bool refreshPlaces();

    // Where every chooser takes its places from when it lists them; an empty
    // source means `systemPlaces` (tests give places of their own).
    using PlaceSource = std::function<QList<FolderPlace>()>;
    static void setPlaceSource(PlaceSource source);

signals:
    // The user chose a folder: a place in the list (its root folder) or a
    // folder in the tree. A place is reported even when chosen again.
    void folderChosen(const QString& path);

private:
    void placeChosen(int index);
    void treeMoved(const QModelIndex& current);
    void showPlace(const QString& place);
    void showFolderInTree(const QString& path);

    QComboBox* _placesBox;
    QTreeView* _tree;
    QFileSystemModel* _model;
    QString _folder;
    // Set while the chooser itself moves the tree's current folder.
    bool _followingFolder = false;
    bool _treeLosingRows = false; // the folder model is taking rows away
};
