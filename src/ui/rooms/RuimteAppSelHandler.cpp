/*
 * Runs the editor shared by rooms and appliances (`_IsRuimte`). `show` loads an item's values into
 * the editor. The user then picks a catalogue picture and sets the name, dimmer, code-wheel choice
 * and code, and OK hands these to the callback given to `show`. The form is built on first use
 * through `form()`, and the catalogue pictures are read from the store page by page.
 * Double-clicking a picture opens the picker, whose result is written into the store's catalogue
 * at once. For appliances, the learn button runs the timer, which sends a learn command on
 * alternate ticks. `show` resets `_selectedImage`, `_newSelected`, `_Dimbaar`, `_OudModel` and
 * `_Code`, the clicks change them, and `ButExitClick` reports them.
 */
#include "RuimteAppSelHandler.h"

#include "BuiltInPictures.h"
#include "Controls.h"
#include "ErrorBox.h"
#include "Guarded.h"
#include "ImageFetcher.h"
#include "ImagePickerHandler.h"
#include "ItemPictures.h"
#include "Language.h"
#include "LoadSave.h"
#include "PictureError.h"
#include "PictureImage.h"
#include "RuimteAppSel.h"
#include "RuimteAppSelButHandler.h"
#include "StorePictureLists.h"
#include "Switching.h"
#include "Utilities.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace {

std::shared_ptr<TLoadSave> store()
{
    return TLoadSave::instance();
}

int firstFreeCode()
{
    // This is used to give a code wherever `_Code` is still -1.
    return store()->read([](const TLoadSave& s) { return s.getfirstfreecode(); });
}

// The picker's cancel and OK: a column of its own on the same host.
PickerButtons pickerButtons(QWidget* aButParent)
{
    // Ownership of the picker's button column moves into the returned value, while the lambda
    // keeps a plain pointer to the same column.
    auto column = std::make_unique<TRuimteAppSelButHandler>();
    column->create(aButParent);
    TRuimteAppSelButHandler* buttons = column.get();
    return {std::move(column), [buttons](const ClickHandler& cancel, const ClickHandler& ok) {
                buttons->TerugCommand(cancel);
                buttons->OKCommand(ok);
            }};
}

void setBaseColour(QLineEdit* field, const QColor& colour)
{
    // Only the base colour changes: red marks an empty name, and `_orgOmschrijvingColor` undoes
    // it.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

} // namespace

TRuimteAppSelHandler::TRuimteAppSelHandler(bool anIsRuimte, QWidget* aButParent, QWidget* aMainParent)
    : _IsRuimte(anIsRuimte)
    , _parent(aMainParent)
    , btnHandler(std::make_unique<TRuimteAppSelButHandler>())
    , imageHandler(std::make_unique<TImagePickerHandler>())
{
    btnHandler->create(aButParent);
    btnHandler->TerugCommand([this](QObject*) { ButTerugClick(); });
    btnHandler->OKCommand([this](QObject*) { ButExitClick(); });
    btnHandler->WissenCommand([this](QObject*) { ButWissenClick(); });
    // The editor's buttons stay hidden until `show`.
    btnHandler->hide();
    indicatorHandler.create(picturesPerPage, [this](QObject* sender) { clickPageIndicator(sender); });
    imageHandler->create(aMainParent, pickerButtons(aButParent));
    // Empty catalogues get the built-in pictures as soon as the editor is made, before anything is
    // shown.
    fillEmptyCatalogues(*store());
}

TfrmRuimteAppSel& TRuimteAppSelHandler::form()
{
    if (!_frm)
        buildForm();
    return *_frm;
}

// The form is made when the editor is first opened: its fields and lists are
// the costliest widgets of the program to make, and most starts never edit.
void TRuimteAppSelHandler::buildForm()
{
    _frm = std::make_unique<TfrmRuimteAppSel>();
    TfrmRuimteAppSel& f = *_frm;
    TUtilities::SetPanelCaption(f.pnlAfbeeldingen, gettext(_IsRuimte ? txtAfbRuimte : txtAfbApparaat));
    TUtilities::SetPanelCaption(f.pnlHeeftCodeSchijf, gettext(txtHeeftCodeSch));
    TUtilities::SetPanelCaption(f.pnlCode, gettext(txtCode));
    TUtilities::SetPanelCaption(f.pnlDimBaar, gettext(txtDimbaar));
    TUtilities::SetPanelCaption(f.pnlOmschrijving, gettext(_IsRuimte ? txtOmsRuimte : txtOmsApparaat));
    for (TLabel* yes : {f.lblCodeSchijfJa, f.lblDimJa})
        yes->setText(gettext(txtJa));
    for (TLabel* no : {f.lblCodeSchijfNee, f.lblDimNee})
        no->setText(gettext(txtNee));
    // The field's first base colour is kept so the red warning can be undone.
    _orgOmschrijvingColor = f.edtOmschrijving->palette().color(QPalette::Base);
    f.imgSelBackGr->setPicture(TImageFetcher::instance().imgSelectedValid);
    for (TImage* indicator : f.imgPIR)
        indicatorHandler.addIndicator(indicator);
    // Rooms have no dimmer choice.
    if (_IsRuimte)
        f.pnlDimBaar->hide();

    for (TImage* picture : f.Image) {
        // Each picture's click reaches the handler with that picture as sender, and its tag gives
        // the position on the page.
        connectGuarded(picture, &TImage::clicked, picture, [this](TImage* sender) { clicked(sender); });
        connectGuarded(picture, &TImage::doubleClicked, picture, [this](TImage* sender) { doubleClicked(sender); });
    }
    connectGuarded(f.edtOmschrijving, &QLineEdit::textChanged, f.edtOmschrijving, [this] { omschrijvingChange(); });
    for (TImage* choice : {f.imgDimJa, f.imgDimNee})
        connectGuarded(choice, &TImage::clicked, choice, [this](TImage* sender) { ButDimmerClick(sender); });
    for (TImage* choice : {f.imgCodeSchijfJa, f.imgCodeSchijfNee})
        connectGuarded(choice, &TImage::clicked, choice, [this](TImage* sender) { ButCodeSchijfClick(sender); });
    // Only the user's choices recompute the code, not the lists preset by show.
    for (QComboBox* list : {f.kanaalBox, f.nummerBox})
        connectGuarded(list, &QComboBox::activated, list, [this] { codeChanged(); });
    connectTimeout(f.timerLeren, f.timerLeren, [this] { timerAction(); });
}

TRuimteAppSelHandler::~TRuimteAppSelHandler() = default;

PictureListId TRuimteAppSelHandler::catalogueId() const
{
    return _IsRuimte ? PictureListId::RuimteCatalogue : PictureListId::ApparaatCatalogue;
}

int TRuimteAppSelHandler::catalogueCount() const
{
    // The count decides how many page indicators `setIndicator` offers.
    return store()->read([this](const TLoadSave& s) { return pictureListCount(s, catalogueId()); });
}

QImage TRuimteAppSelHandler::cataloguePicture(int position) const
{
    // `clicked` treats a null image from this as an empty position.
    return toQImage(store()->read([&](const TLoadSave& s) { return pictureListEntry(s, catalogueId(), position); }));
}

void TRuimteAppSelHandler::setPics(int page)
{
    // Page p shows positions p × picturesPerPage up to p × picturesPerPage + picturesPerPage - 1.
    for (int i = 0; i < picturesPerPage; ++i)
        form().Image[i]->setPicture(cataloguePicture(page * picturesPerPage + i));
}

void TRuimteAppSelHandler::show(const QString& anOmschrijving, int anImageIndex, bool aDimbaar, bool aVerwijderbaar,
    bool anOudModel, int aCode, RuimteAppSelCallBack aCallBack)
{
    TfrmRuimteAppSel& f = form();
    // The environment is copied once and supplies both the hints flag and the code-wheel setting.
    const EnvironmentRecord environment = store()->read([](const TLoadSave& s) { return s.Environment; });
    f.pnlAfbeeldingen->setToolTip(environment.showHints ? gettext(txtRAselHint) : QString());

    // Every opening starts on catalogue page 0.
    indicatorHandler.setIndicator(0, catalogueCount());
    setPics(0);

    _callBack = std::move(aCallBack);
    // Without a click, `_newSelected` stays false and the item keeps its own picture.
    _newSelected = false;
    _selectedImage = anImageIndex;
    f.imgSelBackGr->setPicture(TImageFetcher::instance().imgSelectedValid);
    setBaseColour(f.edtOmschrijving, _orgOmschrijvingColor);

    const PictureListId items = _IsRuimte ? PictureListId::RuimteItems : PictureListId::ApparaatItems;
    // The current picture comes from the item list, not the catalogue, indexed by `anImageIndex`.
    // Index -1 shows an empty preview.
    f.imageSelected->setPicture(anImageIndex == -1
            ? QImage()
            : toQImage(store()->read([&](const TLoadSave& s) { return pictureListEntry(s, items, anImageIndex); })));
    f.edtOmschrijving->setText(anOmschrijving);
    f.LR1->setText(anOmschrijving);

    _Dimbaar = aDimbaar;
    _OudModel = anOudModel;
    _Code = aCode;
    showChoice(_Dimbaar, f.imgDimJa, f.imgDimNee);
    f.showOn(_parent);

    // The clear button is enabled only when the caller allows removal.
    btnHandler->WissenState(aVerwijderbaar);

    if (_IsRuimte) {
        f.pnlCode->hide();
        f.pnlHeeftCodeSchijf->hide();
    } else {
        // The learn command is bound again on every appliance opening.
        btnHandler->LerenCommand([this](QObject*) { ButLerenClick(); });
        btnHandler->LerenState(2);
        // The code panels show when the setup has code wheels or the appliance is already an old
        // model.
        if (environment.hasCodeWheels || _OudModel) {
            f.pnlHeeftCodeSchijf->show();
            presetCodeLists();
            applyCodeSchijf(_OudModel);
        } else {
            f.pnlHeeftCodeSchijf->hide();
            f.pnlCode->hide();
            // Without code wheels, `applyCodeSchijf(false)` also clears `_OudModel`.
            applyCodeSchijf(false);
        }
    }

    f.edtOmschrijving->setFocus();
    btnHandler->show();
}

void TRuimteAppSelHandler::presetCodeLists()
{
    // Signals from both lists are blocked while they are preset.
    const QSignalBlocker blockNumbers(form().nummerBox);
    const QSignalBlocker blockLetters(form().kanaalBox);
    // Integer division truncates, so code -1 presets number 1 and letter A.
    const int number = _Code / 16;
    const int letter = _Code - 16 * number;
    form().nummerBox->setCurrentIndex(number >= 0 && number < 16 ? number : 0);
    form().kanaalBox->setCurrentIndex(letter >= 0 && letter < 16 ? letter : 0);
}

int TRuimteAppSelHandler::codeFromLists() const
{
    // (number - 1) x 16 + letter: A/1 is 0, B/1 is 1, A/2 is 16, P/16 is 255.
    return _frm->nummerBox->currentIndex() * 16 + _frm->kanaalBox->currentIndex();
}

void TRuimteAppSelHandler::showChoice(bool yes, QObject* yesPicture, QObject* noPicture)
{
    const TImageFetcher& pictures = TImageFetcher::instance();
    // Both senders are assumed to be `TImage`. The chosen side gets the selected mark and the
    // other side the disabled one.
    static_cast<TImage*>(yesPicture)->setPicture(yes ? pictures.imgPIsel : pictures.imgPIDisabled);
    static_cast<TImage*>(noPicture)->setPicture(yes ? pictures.imgPIDisabled : pictures.imgPIsel);
}

void TRuimteAppSelHandler::clicked(QObject* Sender)
{
    // An empty position gives a null picture, and the click is ignored.
    const int position = indicatorHandler.selectedIndicator() * picturesPerPage + TUtilities::getTag(Sender);
    const QImage picture = cataloguePicture(position);
    if (picture.isNull())
        return;
    _selectedImage = position;
    form().imageSelected->setPicture(picture);
    form().imgSelBackGr->setPicture(TImageFetcher::instance().imgSelectedValid);
    _newSelected = true;
}

void TRuimteAppSelHandler::doubleClicked(QObject* Sender)
{
    // The first click of the double click selected the picture already.
    if (_selectedImage != indicatorHandler.selectedIndicator() * picturesPerPage + TUtilities::getTag(Sender))
        clicked(Sender);
    // The picker opens only for a picture clicked since `show`.
    if (!_newSelected)
        return;
    imageHandler->show(
        form().imageSelected->picture(), [this](const Picture& picture) { HandleSelectedImage(picture); });
}

void TRuimteAppSelHandler::HandleSelectedImage(const Picture& aBitmap)
{
    try {
        // The custom picture replaces the catalogue entry at `_selectedImage`. On `PictureError`
        // the message is shown and the grid is not redrawn.
        store()->write([&](TLoadSave& s) {
            setCatalogueCustomPicture(s, _IsRuimte ? Catalogue::Ruimte : Catalogue::Apparaat, _selectedImage, aBitmap);
        });
    } catch (const PictureError& error) {
        showErrorBox(nullptr, QString::fromStdString(error.what()));
        return;
    }
    // A page index below 0 falls to page 0.
    setPics(std::max(indicatorHandler.selectedIndicator(), 0));
    form().imageSelected->setPicture(cataloguePicture(_selectedImage));
    form().pnlPanel1->update();
}

void TRuimteAppSelHandler::clickPageIndicator(QObject* Sender)
{
    const int page = TUtilities::getTag(Sender);
    indicatorHandler.setIndicator(page, catalogueCount());
    setPics(page);
}

void TRuimteAppSelHandler::omschrijvingChange()
{
    // Typing mirrors the name into the preview and clears any red warning.
    form().LR1->setText(form().edtOmschrijving->text());
    setBaseColour(form().edtOmschrijving, _orgOmschrijvingColor);
}

void TRuimteAppSelHandler::ButDimmerClick(QObject* Sender)
{
    // Only a click on the yes picture turns the dimmer on.
    _Dimbaar = Sender == form().imgDimJa;
    showChoice(_Dimbaar, form().imgDimJa, form().imgDimNee);
}

void TRuimteAppSelHandler::ButCodeSchijfClick(QObject* Sender)
{
    applyCodeSchijf(Sender == form().imgCodeSchijfJa);
}

void TRuimteAppSelHandler::applyCodeSchijf(bool yes)
{
    showChoice(yes, form().imgCodeSchijfJa, form().imgCodeSchijfNee);
    // Choosing the code wheel shows the code panel above the dimmer panel. It also forces the
    // dimmer off, marks the item as an old model and takes the code from the lists.
    if (yes) {
        form().pnlCode->show();
        form().pnlCode->raise();
        btnHandler->LerenState(1);
        _Dimbaar = false;
        _OudModel = true;
        _Code = codeFromLists();
    } else {
        form().pnlCode->hide();
        btnHandler->LerenState(0);
        // Turning the code wheel off leaves `_Code` as it was.
        _OudModel = false;
    }
    showChoice(_Dimbaar, form().imgDimJa, form().imgDimNee);
}

void TRuimteAppSelHandler::codeChanged()
{
    _Code = codeFromLists();
}

bool TRuimteAppSelHandler::isLearning() const
{
    // Before the form exists, nothing is learning.
    return _frm && _frm->timerLeren->isActive();
}

void TRuimteAppSelHandler::ButLerenClick()
{
    if (!TUtilities::IsZolvoConnected(false))
        return;
    btnHandler->LerenState(3);
    _learningCount = 0;
    // A second press stops the run.
    if (isLearning())
        form().timerLeren->stop();
    else
        form().timerLeren->start();
    // A learn run needs a code, so an item without one takes the first free code.
    if (_Code == -1)
        _Code = firstFreeCode();
    if (!isLearning())
        btnHandler->LerenState(2);
}

void TRuimteAppSelHandler::timerAction()
{
    ++_learningCount;
    // When the count passes `maxLearnTicks`, the run stops and the button returns to state 2.
    if (_learningCount > maxLearnTicks) {
        zettimeruit();
        return;
    }
    // The flag flips on every tick, so with ticks every 750 ms a learn command goes out every 1500
    // ms.
    if (_colorTimerChanged) {
        btnHandler->LerenState(3);
        SwitchAppliance(_Code, SwitchValue::learn(_Dimbaar));
    } else {
        btnHandler->LerenState(4);
    }
    _colorTimerChanged = !_colorTimerChanged;
}

void TRuimteAppSelHandler::zettimeruit()
{
    form().timerLeren->stop();
    btnHandler->LerenState(2);
}

void TRuimteAppSelHandler::ButWissenClick()
{
    // Clearing sets the picture and code to -1. Once the name is also empty, OK passes image -1,
    // which deletes the item.
    zettimeruit();
    form().imgSelBackGr->setPicture(TImageFetcher::instance().imgSelectedValid);
    form().edtOmschrijving->clear();
    form().LR1->clear();
    form().imageSelected->setPicture(QImage());
    _selectedImage = -1;
    _Code = -1;
}

bool TRuimteAppSelHandler::validInput()
{
    // An empty name is accepted only with no picture, which is the delete case. Otherwise a
    // picture is needed, and appliances also need a valid code.
    if (form().edtOmschrijving->text().isEmpty())
        return _selectedImage == -1;
    return _selectedImage != -1 && (_IsRuimte || TUtilities::IsValidCode(_Code, false));
}

void TRuimteAppSelHandler::ButExitClick()
{
    // The code is filled in before checking, so a new item gets the first free code.
    if (_Code == -1)
        _Code = firstFreeCode();
    if (!validInput()) {
        // The empty name is marked red. Otherwise a missing picture marks the preview invalid, and
        // a bad code alone is not marked here.
        if (form().edtOmschrijving->text().isEmpty()) {
            setBaseColour(form().edtOmschrijving, QColor(255, 0, 0));
            form().edtOmschrijving->setFocus();
        } else if (_selectedImage == -1) {
            form().imgSelBackGr->setPicture(TImageFetcher::instance().imgSelectedInvalid);
        }
        return;
    }
    // The form is closed and learning stopped before the callback runs.
    form().hideTopPanel();
    btnHandler->hide();
    zettimeruit();
    if (_callBack)
        _callBack(form().edtOmschrijving->text(), _selectedImage, _newSelected, _Dimbaar, _OudModel, _Code);
}

void TRuimteAppSelHandler::ButTerugClick()
{
    // Going back calls no callback. Only custom catalogue pictures chosen in this session are
    // already in the store.
    form().hideTopPanel();
    btnHandler->hide();
    zettimeruit();
}
