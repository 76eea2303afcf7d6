/*
 * Builds the picture picker and pages through one folder's pictures. TPickerForm lays out the
 * folder chooser, the preview, fifteen thumbnail images and two page buttons, then hands the
 * images and buttons to TImagePanel. A folder, whether chosen in the chooser, set by setFolder or
 * shown again by refreshPlaces, goes through showFolder into the panel. The panel lists the files,
 * fills a page and asks TPictureThumbnails to read them. Its loaded and finished signals fill the
 * slots and lift the busy cursor, and clicking a thumbnail shows that file in the preview and the
 * name label.
 */
#include "ImagePicker.h"

#include "Artwork.h"
#include "CustomPicture.h"
#include "FolderChooser.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "ImageFetcher.h"
#include "PictureThumbnails.h"
#include "Utilities.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

// Red 66, green 85, blue 21 in the TColor packing; used for the folder list text and the selected
// file's name.
constexpr TColor listTextColour = 66 + 256 * 85 + 65536 * 21;

// Slot i sits in column i % 3 and row i / 3, so slot 7 is at left 141, top 174.
constexpr int thumbnailColumns[] = {4, 141, 278};
constexpr int thumbnailRows[] = {2, 88, 174, 260, 346};

// Reads the parent's current size, so the parent must already have its final size.
TImage* background(QWidget* parent, const char* name)
{
    auto* image = place(new TImage(parent), 0, 0, parent->width(), parent->height());
    image->setStretch(true);
    image->setPicture(artwork(QLatin1String(name)));
    return image;
}

TGradBtn* pageButton(QWidget* parent, const char* name, const QString& caption, int left)
{
    TGradBtn* button = makeStandardButton(parent, left, 431, 130, 40, caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TImagePanel::TImagePanel(const std::array<TImage*, thumbnailCount>& images, TImage* selectedImage, TLabel* selectedName,
    TGradBtn* vorige, TGradBtn* volgende)
    : _ImageList(images)
    , _SelectedImage(selectedImage)
    , _SelectedName(selectedName)
    , _Vorige(vorige)
    , _Volgende(volgende)
    , _panelAlive(images[0])
    , _thumbnails(std::make_unique<TPictureThumbnails>())
{
    connect(_thumbnails.get(), &TPictureThumbnails::loaded, this, &TImagePanel::thumbnailLoaded);
    connect(_thumbnails.get(), &TPictureThumbnails::finished, this, &TImagePanel::pageLoaded);
    // Bound once: a new folder starts the panel again without doubling the clicks.
    for (TImage* image : _ImageList)
        connectGuarded(image, &TImage::clicked, this, [this](TImage* sender) { ImageClick(sender); });
    connectGuarded(_Vorige, &TGradBtn::clicked, this, [this] { VorigeClick(); });
    connectGuarded(_Volgende, &TGradBtn::clicked, this, [this] { VolgendeClick(); });
}

// Freeing the reader first stops its signals; pageLoaded then restores the override cursor if a
// page was still loading, so the busy cursor does not outlive the panel.
TImagePanel::~TImagePanel()
{
    _thumbnails.reset();
    pageLoaded();
}

void TImagePanel::initiatePanel()
{
    _Offset = 0;
    getImageFiles();
    fillPanel();
}

void TImagePanel::getImageFiles()
{
    _FileList.clear();
    if (_Folder.isEmpty())
        return; // an empty folder name would list the working directory
    // The patterns run one after another, giving the bmp, jpg, gif order. QDir::CaseSensitive
    // makes each pattern match only lower-case extensions, and Hidden and System include those
    // files too.
    for (const char* pattern : {"*.bmp", "*.jpg", "*.gif"}) {
        const QDir folder(_Folder, QLatin1String(pattern), QDir::Unsorted,
            QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
        _FileList += folder.entryList();
    }
}

void TImagePanel::fillPanel()
{
    const int count = int(_FileList.size());
    _Vorige->setEnabled(_Offset != 0);
    // Next is enabled only when a further page starts inside the list: with 30 files, offset 14
    // gives 28 < 30 (enabled), while offset 28 gives 42 (disabled).
    _Volgende->setEnabled(_Offset + pageStep < count);
    // Every slot is cleared and tagged -1 first, so a slot past the end of the list stays empty
    // and ImageClick ignores it.
    for (TImage* image : _ImageList) {
        image->setPicture(QImage());
        image->setTag(-1);
    }
    _loaded.fill(false);
    const QDir folder(_Folder);
    QStringList paths;
    // The bound is inclusive, so up to pageStep + 1 = 15 files are shown: offset 14 with 20 files
    // fills slots 0..5 with files 14..19.
    for (int i = _Offset; i <= _Offset + pageStep && i < count; ++i) {
        _ImageList[i - _Offset]->setTag(i);
        paths.append(folder.filePath(_FileList[i]));
    }
    // The cursor is overridden only once, even if a new page starts before the last one finished,
    // so the single restore in pageLoaded balances it.
    if (!paths.isEmpty() && !_busyCursor) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        _busyCursor = true;
    }
    _thumbnails->load(paths);
}

void TImagePanel::thumbnailLoaded(int slot, const QImage& thumbnail)
{
    // Once the first thumbnail widget is gone, the panel counts as freed and late results are
    // dropped.
    if (!_panelAlive)
        return;
    _ImageList[slot]->setPicture(thumbnail);
    _loaded[slot] = true;
}

void TImagePanel::pageLoaded()
{
    if (_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        _busyCursor = false;
    }
}

void TImagePanel::ImageClick(QObject* Sender)
{
    // The tag is the file index set by fillPanel; an empty slot carries -1.
    _SelectedIndex = TUtilities::getTag(Sender);
    if (_SelectedIndex < 0 || _SelectedIndex >= _FileList.size())
        return;
    // An unknown sender gives thumbnailCount and so takes the direct-read path.
    const auto slot = std::find(_ImageList.begin(), _ImageList.end(), Sender) - _ImageList.begin();
    QImage preview;
    if (slot < thumbnailCount && _loaded[slot])
        preview = _ImageList[slot]->picture();
    else {
        // Not read yet: read it now rather than show nothing.
        try {
            preview = thumbnailImage(ReadCustomPicture(getSelectedFileName()));
        } catch (const std::exception&) {
            // A damaged file shows no preview; choosing it with OK says why.
        }
    }
    _SelectedImage->setPicture(preview);
    _SelectedName->setText(_FileList[_SelectedIndex]);
}

void TImagePanel::VorigeClick()
{
    // Offsets stay multiples of pageStep, so stepping back from a nonzero offset never goes below
    // 0; at offset 0 the page is only refilled.
    if (_Offset != 0)
        _Offset -= pageStep;
    fillPanel();
}

void TImagePanel::VolgendeClick()
{
    if (_Offset + pageStep < _FileList.size())
        _Offset += pageStep;
    fillPanel();
}

QString TImagePanel::getSelectedFileName() const
{
    if (_SelectedIndex < 0 || _SelectedIndex >= _FileList.size())
        return QString();
    return QDir(_Folder).filePath(_FileList[_SelectedIndex]);
}

bool TImagePanel::waitForThumbnails(int timeoutMs)
{
    if (_thumbnails->pending() == 0)
        return true;
    QEventLoop loop;
    // Whichever comes first, finished or the timeout, ends the local loop. Both connections belong
    // to the loop, so they stop acting once it returns.
    connect(_thumbnails.get(), &TPictureThumbnails::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return _thumbnails->pending() == 0;
}

TPickerForm::TPickerForm(const QString& firstFolder)
    : TContentForm("imagePickPanel", 598, 504)
{
    // Created before the other children, so those are stacked above it.
    imgBackground = background(imagePickPanel, "shell/content-panel");

    _chooser = new TFolderChooser(
        imagePickPanel, QRect(10, 5, 167, 25), QRect(10, 40, 167, 185), {toQColor(listTextColour), Qt::white});
    DriveComboBox1 = _chooser->placesBox();
    DirectoryListBox1 = _chooser->tree();
    folderModel = _chooser->model();

    pnlSelected = place(new TPanel(imagePickPanel), 31, 289, 130, 168);
    pnlSelected->setObjectName(QStringLiteral("pnlSelected"));
    imgSelectedFrame = place(new TImage(pnlSelected), 0, 0, 130, 168);
    imgSelectedFrame->setPicture(TImageFetcher::instance().imgSelectedValid);
    // The preview sits inside the frame at thumbnail size, 30 pixels from its top.
    imageSelected = place(new TImage(pnlSelected), 0, 30, pictureListWidth, pictureListHeight);
    imageSelected->setObjectName(QStringLiteral("imageSelected"));
    imageSelected->setStretch(true);
    LR1 = place(new TLabel(pnlSelected), 0, 118, 130, 36);
    LR1->setObjectName(QStringLiteral("LR1"));
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPixelSize(13);
    LR1->setFont(nameFont);
    LR1->setFontColor(listTextColour);
    LR1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LR1->setTextFormat(Qt::PlainText);
    LR1->setWordWrap(true);

    Panel1 = place(new TPanel(imagePickPanel), 183, 3, 412, 486);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    imgThumbnailsBackground = background(Panel1, "shell/picker-thumbnails");
    for (int i = 0; i < TImagePanel::thumbnailCount; ++i) {
        auto* image = place(
            new TImage(Panel1), thumbnailColumns[i % 3], thumbnailRows[i / 3], pictureListWidth, pictureListHeight);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setStretch(true);
        Images[i] = image;
    }
    BtnVorige = pageButton(Panel1, "BtnVorige", QStringLiteral("<"), 8);
    btnVolgende = pageButton(Panel1, "btnVolgende", QStringLiteral(">"), 279);

    // Made only after the thumbnails and page buttons exist, since the panel keeps pointers to
    // them and connects their clicks.
    _imagePanel = std::make_unique<TImagePanel>(Images, imageSelected, LR1, BtnVorige, btnVolgende);

    connectGuarded(_chooser, &TFolderChooser::folderChosen, this, [this](const QString& path) { showFolder(path); });
    // The chooser may settle on a different folder than asked for; showFolder uses the one it
    // kept.
    setFolder(firstFolder);
}

TPickerForm::~TPickerForm()
{
    _imagePanel.reset();
}

QStringList TPickerForm::places() const
{
    return _chooser->places();
}

void TPickerForm::refreshPlaces()
{
    // The thumbnails are reloaded only when the chooser reports a change.
    if (_chooser->refreshPlaces())
        showFolder(_chooser->folder());
}

void TPickerForm::setFolder(const QString& path)
{
    _chooser->setFolder(path);
    showFolder(_chooser->folder());
}

void TPickerForm::showFolder(const QString& path)
{
    _imagePanel->setFolder(path);
    LoadImages();
}

void TPickerForm::LoadImages()
{
    // This wait cursor covers only listing the folder and starting the page; the busy cursor set
    // by fillPanel stays until the thumbnails have finished.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    _imagePanel->initiatePanel();
    QGuiApplication::restoreOverrideCursor();
}
