/*
 * Runs the settings screen. The constructor makes the form and its button bar, connects the
 * controls and fills the texts and the configuration list. show copies the environment record into
 * working fields (_hasCodeWheels, _showHints, _location); clicks and edits change only these and
 * the form, and each location change ends in handleLocatieChange, which recomputes sunrise, sunset
 * and whether OK is allowed. ButExitClick writes the working fields into the store, tells the
 * caller, uploads when the Zolvo is connected and, for a new language, saves and restarts;
 * ButTerugClick drops them.
 */
#include "ExtraHandler.h"

#include "BaseForm.h"
#include "Clock.h"
#include "Communicatie.h"
#include "Extra.h"
#include "ExtraButHandler.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "HidCtrl.h"
#include "ImageFetcher.h"
#include "Language.h"
#include "LoadSave.h"
#include "MyDevFunctions.h"
#include "NamedConfigurations.h"
#include "PcTimeZone.h"
#include "Restart.h"
#include "TransferCheck.h"
#include "Utilities.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTimeZone>

namespace {

// The hourglass while the screen works, restored however it ends.
class WaitCursor {
public:
    // Sets the override cursor on construction and restores it on destruction; copying is refused
    // so each set is restored once.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Fills a list without reporting the change as the user's.
void fillList(QComboBox* list, const QStringList& items, int current)
{
    // clear, addItems and setCurrentIndex change the index; the blocker stops those signals for
    // the refill.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(current);
}

// The coordinate fields with what they hold.
std::array<std::pair<QLineEdit*, TLocationChoice::Field>, TLocationChoice::fieldCount> coordinateFields(
    const TfrmExtra& f)
{
    // coordinateEdited looks an edit up with coordinateFields(f)[field], so the entries must stand
    // in the order of the Field values.
    return {{{f.edLatEB, TLocationChoice::LatDegrees}, {f.edLatEBmin, TLocationChoice::LatMinutes},
        {f.edLonEB, TLocationChoice::LonDegrees}, {f.edLonEBmin, TLocationChoice::LonMinutes}}};
}

} // namespace

TExtraHandler::TExtraHandler(QWidget* aMainParent, QWidget* aButParent)
    : _parent(aMainParent)
    , _parentBut(aButParent)
    , _frm(std::make_unique<TfrmExtra>())
    , _butHandler(std::make_unique<TExtraButHandler>())
{
    // By default restart runs restartProgram on the main form; the public member can be replaced
    // before use.
    restart = [] { restartProgram(TMainForm::instance()); };
    // Named configurations are kept here.
    NamedConfigurations(TLoadSave::dataFolder()).ensureConfigFolder();
    _butHandler->create(aButParent);
    _butHandler->TerugCommand([this](QObject*) { ButTerugClick(); });
    _butHandler->OKCommand([this](QObject*) { ButExitClick(); });
    _butHandler->NaarZolvoCommand([this](QObject*) { ButNaarZolvoClick(); });
    _butHandler->hide();
    bindControls();
    bindBackupButtons();
    setTexts();
    fillcombos();
}

TExtraHandler::~TExtraHandler() = default;

void TExtraHandler::bindControls()
{
    TfrmExtra& f = *_frm;
    for (TImage* picture : {f.imgOudModelJa, f.imgOudModelNee})
        connectGuarded(picture, &TImage::clicked, picture, [this](TImage* sender) { ButCodeSchijfClick(sender); });
    for (TImage* picture : {f.imgHintsJa, f.imgHintsNee})
        connectGuarded(picture, &TImage::clicked, picture, [this](TImage* sender) { ButShowHintsClick(sender); });
    // activated and textEdited fire only on the user's own choice or typing, so the refills and
    // setText calls of showLocationFields start no second round.
    connectGuarded(f.cmbxLand, &QComboBox::activated, f.cmbxLand, [this] { cmbxLandChange(); });
    connectGuarded(f.cmbxPlaats, &QComboBox::activated, f.cmbxPlaats, [this] { cmbxPlaatsChange(); });
    connectGuarded(f.cmbxLatNS, &QComboBox::activated, f.cmbxLatNS, [this](int index) {
        // The hemisphere is stored without refilling the fields; only the sun times and OK state
        // follow.
        _location.setLatNS(index);
        handleLocatieChange();
    });
    connectGuarded(f.cmbxLonEW, &QComboBox::activated, f.cmbxLonEW, [this](int index) {
        _location.setLonEW(index);
        handleLocatieChange();
    });
    for (const auto& [edit, field] : coordinateFields(f))
        connectGuarded(edit, &QLineEdit::textEdited, edit, [this, field] { coordinateEdited(field); });
}

void TExtraHandler::setTexts()
{
    TfrmExtra& f = *_frm;
    TUtilities::SetPanelCaption(f.pnlExtra, gettext(txtExtra));
    f.lblLanguage->setText(gettext(txtIntTaal));
    f.lblBestand->setText(gettext(txtBestand));
    f.ButLaden->setCaption(gettext(txtLaden));
    f.ButOpslaan->setCaption(gettext(txtOpslaan));
    f.butVerwijderen->setCaption(gettext(txtVerwijderen));
    f.butImport->setCaption(gettext(txtImport));
    f.butExport->setCaption(gettext(txtExport));
    f.lblHints->setText(gettext(txtHints));
    f.lblOudModel->setText(gettext(txtOudModel));
    for (TLabel* yes : {f.lblHintsJa, f.lblOudModelJa})
        yes->setText(gettext(txtJa));
    for (TLabel* no : {f.lblHintsNee, f.lblOudModelNee})
        no->setText(gettext(txtNee));
    f.lblLocatie->setText(gettext(txtLocatie));
    f.lblLand->setText(gettext(txtLand));
    f.lblPlaats->setText(gettext(txtPlaats));
    fillList(f.cmbxLonEW, {gettext(txtOL), gettext(txtWL)}, 0);
    fillList(f.cmbxLatNS, {gettext(txtNB), gettext(txtZB)}, 0);
    f.lblSunRise->setText(gettext(txtZonOp));
    f.lblSunSet->setText(gettext(txtZonOnder));
    QStringList languages;
    // Filled in language-number order, so a list index is the language number ButExitClick
    // compares with currentLanguage().
    for (int language = 0; language < nrofLanguages; ++language)
        languages << languageName(language);
    fillList(f.cmbxTaal, languages, currentLanguage());
}

void TExtraHandler::show(ExtraCallbackT acallback)
{
    _callback = std::move(acallback);
    TfrmExtra& f = *_frm;
    const auto store = TLoadSave::instance();
    // The record is read once; on this screen only ButExitClick writes the working fields back.
    const EnvironmentRecord environment = store->read([](const TLoadSave& s) { return s.Environment; });
    f.lblVersie->setText(gettext(txtVersie) + softwareversion);
    _hasCodeWheels = environment.hasCodeWheels;
    _showHints = environment.showHints;
    drawChoices();
    f.cmbxPlaats->setToolTip(_showHints ? gettext(txtPlaatsHint) : QString());
    f.showOn(_parent);
    _butHandler->show();
    // Cleared on each show, so only a load made during this visit reaches the callback.
    _reinit = false;
    {
        const QSignalBlocker quiet(f.cmbxTaal);
        f.cmbxTaal->setCurrentIndex(currentLanguage());
    }
    // The lists, then the sun times and OK state, are derived from the stored location in this
    // order.
    _location.start(environment.Locatie);
    showLocationFields();
    handleLocatieChange();
}

void TExtraHandler::hide()
{
    _frm->hideTopPanel();
    _butHandler->hide();
}

bool TExtraHandler::isShown() const
{
    return _frm->isShown();
}

void TExtraHandler::showLocationFields()
{
    TfrmExtra& f = *_frm;
    fillList(f.cmbxLand, _location.countries(), _location.countryIndex());
    fillList(f.cmbxPlaats, _location.cities(), _location.cityIndex());
    const bool own = _location.ownLocation();
    // The coordinates can be edited only for an own location; then the city list and its label are
    // hidden instead.
    for (QWidget* coordinate :
        std::initializer_list<QWidget*> {f.edLatEB, f.edLatEBmin, f.edLonEB, f.edLonEBmin, f.cmbxLatNS, f.cmbxLonEW})
        coordinate->setEnabled(own);
    f.ImgCoords->setToolTip(!own && _showHints ? gettext(txtCoordsHint) : QString());
    f.cmbxPlaats->setVisible(!own);
    f.lblPlaats->setVisible(!own);
    // Each field gets the location's text and the colour of its own validity.
    for (const auto& [edit, field] : coordinateFields(f)) {
        edit->setText(_location.fieldText(field));
        TfrmExtra::showFieldValid(edit, _location.fieldValid(field));
    }
    fillList(f.cmbxLatNS, {gettext(txtNB), gettext(txtZB)}, _location.latNS());
    fillList(f.cmbxLonEW, {gettext(txtOL), gettext(txtWL)}, _location.lonEW());
}

void TExtraHandler::cmbxLandChange()
{
    // showLocationFields refills both lists after the choice.
    _location.chooseCountry(_frm->cmbxLand->currentIndex());
    showLocationFields();
    handleLocatieChange();
}

void TExtraHandler::cmbxPlaatsChange()
{
    _location.chooseCity(_frm->cmbxPlaats->currentIndex());
    showLocationFields();
    handleLocatieChange();
}

void TExtraHandler::coordinateEdited(TLocationChoice::Field field)
{
    QLineEdit* edit = coordinateFields(*_frm)[field].first;
    // setField returns whether the text is valid: red when not, and updateOkState then withholds
    // OK until the whole location is valid.
    TfrmExtra::showFieldValid(edit, _location.setField(field, edit->text()));
    handleLocatieChange();
}

void TExtraHandler::handleLocatieChange()
{
    showSunRiseSet();
    updateOkState();
}

void TExtraHandler::updateOkState()
{
    // A coordinate that is not a whole number in range is never half taken over.
    _butHandler->OKState(_location.valid());
}

void TExtraHandler::showSunRiseSet()
{
    TfrmExtra& f = *_frm;
    const PcTimeZoneInfo zone = pcTimeZone();
    // Today's date on the clock and the PC's zone give the times; daylightTime chooses the summer
    // or winter text.
    const SunTimes times = sunTimesFor(_location.location(), Clock::currentDateTime().date(), zone);
    f.lblDaylight->setText(gettext(times.daylightTime ? txtZomertijd : txtWintertijd));
    // The zone as Linux names it, with its abbreviation of the moment ("Europe/Amsterdam (CET)").
    const QTimeZone system = QTimeZone::systemTimeZone();
    const QString zoneId = QString::fromUtf8(system.id());
    const QString abbreviation = system.abbreviation(Clock::currentDateTime());
    // The abbreviation is added only when it says more: an empty one, or one equal to the id as
    // with "UTC", leaves the id alone.
    f.lblTimeZone->setText(abbreviation.isEmpty() || abbreviation == zoneId
            ? zoneId
            : QStringLiteral("%1 (%2)").arg(zoneId, abbreviation));
    f.lblZonOp->setText(times.rise);
    f.lblZonOnder->setText(times.set);
}

void TExtraHandler::drawChoices()
{
    const TImageFetcher& pictures = TImageFetcher::instance();
    TfrmExtra& f = *_frm;
    // The chosen answer gets imgPIsel and the other imgPIDisabled, for both pairs.
    f.imgHintsJa->setPicture(_showHints ? pictures.imgPIsel : pictures.imgPIDisabled);
    f.imgHintsNee->setPicture(_showHints ? pictures.imgPIDisabled : pictures.imgPIsel);
    f.imgOudModelJa->setPicture(_hasCodeWheels ? pictures.imgPIsel : pictures.imgPIDisabled);
    f.imgOudModelNee->setPicture(_hasCodeWheels ? pictures.imgPIDisabled : pictures.imgPIsel);
}

void TExtraHandler::ButCodeSchijfClick(QObject* Sender)
{
    // Any sender other than the Ja picture counts as no.
    _hasCodeWheels = Sender == _frm->imgOudModelJa;
    drawChoices();
}

void TExtraHandler::ButShowHintsClick(QObject* Sender)
{
    _showHints = Sender == _frm->imgHintsJa;
    drawChoices();
}

void TExtraHandler::ButTerugClick()
{
    // Cancel writes nothing; the caller still hears _reinit, as a load during the visit has
    // already recreated the store.
    const ExtraCallbackT callback = _callback;
    const bool reinit = _reinit;
    hide();
    if (callback)
        callback(reinit);
}

void TExtraHandler::uploadEverything()
{
    const auto store = TLoadSave::instance();
    TCommunicatie communicatie(*store);
    const TransferCheck check;
    // Scenes, then sun, then programs; the check is made before the sends and reports on the whole
    // transfer afterwards.
    communicatie.SendScenes();
    communicatie.SendSun();
    communicatie.SendProg();
    check.reportWhole();
}

void TExtraHandler::ButExitClick()
{
    // Nothing is taken over while the location is invalid.
    if (!_location.valid())
        return;
    const auto store = TLoadSave::instance();
    store->write([this](TLoadSave& s) {
        s.Environment.hasCodeWheels = _hasCodeWheels;
        s.Environment.showHints = _showHints;
        s.Environment.Locatie = _location.location();
    });
    if (_callback)
        _callback(_reinit);
    if (ZolvoConnected)
        uploadEverything();
    hide();
    // currentIndex is -1 only for an empty list; a language equal to the current one changes
    // nothing.
    const int language = _frm->cmbxTaal->currentIndex();
    if (language >= 0 && language != currentLanguage()) {
        // The cursor stays set through SetLanguage, SaveCfg and restart and is restored when the
        // block ends.
        const WaitCursor busy;
        store->SetLanguage(language);
        store->SaveCfg();
        if (restart)
            restart();
    }
}

void TExtraHandler::ButNaarZolvoClick()
{
    // Held in a shared_ptr the timer lambda keeps, so the hourglass lasts until the pause ends
    // rather than until this method returns.
    auto busy = std::make_shared<WaitCursor>();
    if (IsZolvoConnected(false))
        uploadEverything();
    // The pause keeps the hourglass a moment, so a quick second press is not taken for another send.
    _butHandler->userInterface()->butNaarZolvo->setEnabled(false);
    singleShotGuarded(naarZolvoPauseMs, _frm.get(), [this, busy]() mutable {
        busy.reset();
        _butHandler->userInterface()->butNaarZolvo->setEnabled(true);
    });
}
