/*
 * Drives the timer program screen: it copies the state of a TTimerProgram into a TfrmTimer's ten
 * line panels, counters, target panel and buttons, and turns clicks, double clicks and arrow keys
 * into calls on that program. Show must come first: it takes the shared TLoadSave, opens the
 * working list from the global action list and installs the main window's key handler, and Hide
 * and the destructor let go of them. Changes to actions go through edit, which runs them under the
 * store's write lock and then calls refresh to redraw everything. OK writes the working list back
 * into the global list and, when a device is connected, sends scenes and program to it.
 */
#include "TimerHandler.h"

#include "BaseForm.h"
#include "Communicatie.h"
#include "Cp1252.h"
#include "FormDagDatum.h"
#include "FormMaand.h"
#include "Guarded.h"
#include "ImageFetcher.h"
#include "ItemPictures.h"
#include "Language.h"
#include "LoadSave.h"
#include "Melding.h"
#include "MyDevFunctions.h"
#include "PictureImage.h"
#include "ProgSelAktie.h"
#include "ProgSetTime.h"
#include "RuimteApparaat.h"
#include "SceneRuimteUIHandler.h"
#include "ScenesOverzicht.h"
#include "ScenesOverzichtHandler.h"
#include "Timer.h"
#include "TimerButHandler.h"
#include "TransferCheck.h"
#include "Utilities.h"

namespace {

QColor rgbColour(std::uint32_t rgb)
{
    // QColor::fromRgb ignores the alpha byte of a QRgb, so a plain 0xRRGGBB value gives an opaque
    // colour.
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// The labels take their colour as red + 256 * green + 65536 * blue.
std::uint32_t labelColour(std::uint32_t rgb)
{
    // Swaps the red and blue bytes: red 0xFF0000 becomes 0x0000FF, which as red + 256 * green +
    // 65536 * blue is again red 255.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

QWidget* mainWindow()
{
    return TMainForm::instance();
}

bool isAppliance(int ruimte, int apparaat)
{
    // Out-of-range values count as no appliance, so callers can pass any action's room and
    // appliance before they index Ruimtes and Apparaten.
    return ruimte >= 0 && ruimte < 16 && apparaat >= 0 && apparaat < 16;
}

bool isDimmer(const TLoadSave& store, int ruimte, int apparaat)
{
    // The range check runs first, so the arrays are never indexed with an out-of-range room or
    // appliance.
    return isAppliance(ruimte, apparaat) && store.Ruimtes[ruimte].Apparaten[apparaat].Dimmer;
}

} // namespace

// Holds a reference to the widget set, so the TfrmTimer that owns it must outlive this line
// object. TTimerHandler declares _frm before _lines, so the lines are destroyed first.
PlineClass::PlineClass(const TPlineWidgets& widgets)
    : _widgets(widgets)
{
}

TLabel* PlineClass::label(TTimerProgram::Column column) const
{
    // Column values 0 to 3 index the labels in the same order as the line's texts and colours.
    return _widgets.labels()[static_cast<std::size_t>(column)];
}

// A null action gives four empty texts but still takes the look's colours, so an empty line is
// repainted rather than keeping the text of an earlier action.
void PlineClass::show(const ProgAktiePtr& anAktie, const TTimerProgram::LineLook& look)
{
    _aktie = anAktie;
    _isCurrent = look.current;
    const std::array<QString, TTimerProgram::columnCount> texts = anAktie
        ? std::array<QString, TTimerProgram::columnCount> {anAktie->maandStr(), anAktie->dagDatumStr(),
              anAktie->tijdStr(), anAktie->OnOffDimStr()}
        : std::array<QString, TTimerProgram::columnCount> {};
    _widgets.PLine->setColor(rgbColour(look.background));
    const auto labels = _widgets.labels();
    // texts, labels and look.text all have columnCount entries in column order: month, day or
    // date, time, command.
    for (std::size_t c = 0; c < labels.size(); ++c) {
        labels[c]->setText(texts[c]);
        labels[c]->setFontColor(labelColour(look.text[c]));
    }
}

TTimerHandler::TTimerHandler(QWidget* aMainParent, QWidget* aButParent)
    : _parent(aMainParent)
    , _parentBut(aButParent)
    , _frm(std::make_unique<TfrmTimer>())
    , _butHandler(std::make_unique<TTimerButHandler>())
{
    // The button column is created on the button parent but stays hidden until Show. Each button
    // forwards to its click method here, and the sender is ignored.
    _butHandler->create(aButParent);
    _butHandler->TerugCommand([this](QObject*) { ButExitClick(); });
    _butHandler->OkCommand([this](QObject*) { ButOKClick(); });
    _butHandler->ToevoegenCommand([this](QObject*) { butToevoegenClick(); });
    _butHandler->KopierenCommand([this](QObject*) { ButKopieClick(); });
    _butHandler->WissenCommand([this](QObject*) { ButWissenClick(); });
    _butHandler->hide();
    TUtilities::SetPanelCaption(_frm->pnlTimer, gettext(txtProgTimer));
    for (std::size_t i = 0; i < _lines.size(); ++i)
        _lines[i] = std::make_unique<PlineClass>(_frm->plines[i]);
    bindWidgets();
}

TTimerHandler::~TTimerHandler()
{
    // The main window's key handler captures this, so it must be cleared before the handler is
    // destroyed.
    setKeyHandler(false);
}

void TTimerHandler::bindWidgets()
{
    TfrmTimer& f = *_frm;
    // A click on a line's panel or on any of its four labels selects that line. Only the labels
    // report double clicks, and each one carries its column so the right dialog opens.
    for (std::size_t i = 0; i < f.plines.size(); ++i) {
        const int line = static_cast<int>(i);
        TPanel* panel = f.plines[i].PLine;
        connectGuarded(panel, &TPanel::clicked, panel, [this, line] { lineClicked(line); });
        const auto labels = f.plines[i].labels();
        for (std::size_t c = 0; c < labels.size(); ++c) {
            const auto column = static_cast<TTimerProgram::Column>(c);
            connectGuarded(labels[c], &TLabel::clicked, labels[c], [this, line] { lineClicked(line); });
            connectGuarded(labels[c], &TLabel::doubleClicked, labels[c],
                [this, line, column] { lineDoubleClicked(line, column); });
        }
    }
    connectGuarded(f.LinesUp, &TImage::clicked, f.LinesUp, [this] { LinesUpClick(); });
    connectGuarded(f.LinesDn, &TImage::clicked, f.LinesDn, [this] { LinesDnClick(); });
    // The app and scene target panels also forward clicks and double clicks from their child
    // pictures and labels, so a click anywhere on a panel counts as a click on the target. Each
    // such connection uses the panel as its context object.
    for (TPanel* target : {f.selectedApp.data(), f.SelectedScene.data()}) {
        connectGuarded(target, &TPanel::clicked, target, [this] { targetClicked(); });
        connectGuarded(target, &TPanel::doubleClicked, target, [this] { targetDoubleClicked(); });
        for (TImage* picture : target->findChildren<TImage*>()) {
            connectGuarded(picture, &TImage::clicked, target, [this] { targetClicked(); });
            connectGuarded(picture, &TImage::doubleClicked, target, [this] { targetDoubleClicked(); });
        }
        for (TLabel* label : target->findChildren<TLabel*>()) {
            connectGuarded(label, &TLabel::clicked, target, [this] { targetClicked(); });
            connectGuarded(label, &TLabel::doubleClicked, target, [this] { targetDoubleClicked(); });
        }
    }
}

template <typename Edit> void TTimerHandler::edit(Edit&& change)
{
    // The working list shares its actions with the global list, which other threads read.
    _store->write([&](TLoadSave&) { change(); });
    // refresh runs only after write returns, because ShowAction reads the store again.
    refresh();
}

void TTimerHandler::Show(int aRuimte, int anApparaat)
{
    setKeyHandler(true);
    // _store must be set before refresh, edits or ButOKClick, because each of them reaches the
    // store through it.
    _store = TLoadSave::instance();
    _currentRuimte = aRuimte;
    _currentApp = anApparaat;
    // The working list and the hint setting come from one read of the store.
    const bool showHints = _store->read([&](const TLoadSave& s) {
        _program.open(s.GlobalAktieListObject->getProgAktieList(), aRuimte, anApparaat);
        return s.Environment.showHints;
    });
    TfrmTimer& f = *_frm;
    f.showOn(_parent);
    _butHandler->show();
    // The target panels are moved onto the button parent at 12, 270, so they appear in the button
    // column's area rather than on the main form.
    for (TPanel* target : {f.selectedApp.data(), f.SelectedScene.data()}) {
        target->setParent(_parentBut);
        target->move(12, 270);
    }
    refresh();
    TUtilities::RoundButtons(_butHandler->form());
    f.pnlTimer->setToolTip(showHints ? gettext(txtTimerHint) : QString());
    f.selectedApp->setToolTip(showHints ? gettext(txtTmrSelAppHint) : QString());
    f.SelectedScene->setToolTip(showHints ? gettext(txtTmrSelScHint) : QString());
}

void TTimerHandler::Hide()
{
    // Hide does not clear the key handler; ButOKClick and ButExitClick do that before they call
    // it. Dropping _store means the handler holds no store while the screen is hidden.
    _frm->hideTopPanel();
    _butHandler->hide();
    _frm->selectedApp->hide();
    _frm->SelectedScene->hide();
    _store.reset();
}

bool TTimerHandler::isShown() const
{
    return _frm->isShown();
}

void TTimerHandler::refresh()
{
    // Draws the lines first, then the counters, then the target and the button states. The
    // counters count around the current position: with 25 actions and the current one at position
    // 12, both show 12.
    for (int i = 0; i < TTimerProgram::lineCount; ++i)
        _lines[static_cast<std::size_t>(i)]->show(_program.lineAktie(i), _program.look(i));
    TfrmTimer::setCounter(_frm->lblUp, _program.above());
    TfrmTimer::setCounter(_frm->lblDown, _program.below());
    ShowAction();
    updateInterface();
}

void TTimerHandler::ShowAction()
{
    // _currentRuimte and _currentApp follow the current action on every redraw.
    const ProgAktie& aktie = *_program.current();
    _currentRuimte = aktie.Ruimte;
    _currentApp = aktie.Apparaat;
    TfrmTimer& f = *_frm;
    const bool selected = _program.targetSelected();
    const TImageFetcher& pictures = TImageFetcher::instance();
    // White text on the selected background, black otherwise.
    const std::uint32_t textColour = selected ? 0xFFFFFF : 0x000000;
    if (aktie.IsCombinatie()) {
        // The scene number is the room minus firstSceneRuimte. It is shown one-based, so scene 0
        // reads "1".
        const int scene = aktie.Ruimte - ProgAktie::firstSceneRuimte;
        const QString name = _store->read([scene](const TLoadSave& s) {
            // A scene index at or past sceneCount gets an empty name instead of indexing Scenes.
            return scene < TScenesOverzichtHandler::sceneCount ? toQString(s.Scenes[scene].Omschrijving) : QString();
        });
        f.selectedApp->hide();
        f.sceneTarget.background->setPicture(selected ? pictures.imgTmrSceneSel : pictures.imgTmrSceneNotSel);
        f.sceneTarget.lblNr->setText(QString::number(scene + 1));
        f.sceneTarget.lblScene->setText(name);
        for (TLabel* label : {f.sceneTarget.lblNr, f.sceneTarget.lblScene})
            label->setFontColor(textColour);
        f.SelectedScene->show();
        f.SelectedScene->raise();
        return;
    }
    struct Target {
        QString room, appliance;
        Picture picture;
    };
    // Names and picture are read under one read lock. A target that is no appliance leaves the
    // texts empty and the picture null, which clears the image.
    const Target target = _store->read([&aktie](const TLoadSave& s) {
        Target t;
        if (!isAppliance(aktie.Ruimte, aktie.Apparaat))
            return t;
        const Ruimte& ruimte = s.Ruimtes[aktie.Ruimte];
        const Apparaat& apparaat = ruimte.Apparaten[aktie.Apparaat];
        t.room = toQString(ruimte.Omschrijving);
        t.appliance = toQString(apparaat.Omschrijving);
        t.picture = pictureListEntry(s, PictureListId::ApparaatItems, apparaat.Afbeelding);
        return t;
    });
    f.SelectedScene->hide();
    f.appTarget.background->setPicture(selected ? pictures.imgTmrAppSel : pictures.imgTmrAppNotSel);
    f.appTarget.lblRuimte->setText(target.room);
    f.appTarget.lblApparaat->setText(target.appliance);
    f.appTarget.imgApparaat->setPicture(target.picture.isNull() ? QImage() : toQImage(target.picture));
    for (TLabel* label : {f.appTarget.lblRuimte, f.appTarget.lblApparaat})
        label->setFontColor(textColour);
    f.selectedApp->show();
    f.selectedApp->raise();
}

void TTimerHandler::updateInterface()
{
    _butHandler->KopierenState(_program.canCopy());
    _butHandler->ToevoegenState(_program.canAdd());
    _butHandler->OkState(_program.canOk());
    _butHandler->WissenState(_program.canDelete());
    // Both scroll arrows follow the same rule. The limit label is visible only while limitNote has
    // text.
    _frm->LinesUp->setEnabled(_program.canScroll());
    _frm->LinesDn->setEnabled(_program.canScroll());
    const QString note = _program.limitNote();
    _frm->lblLimit->setText(note);
    _frm->lblLimit->setVisible(!note.isEmpty());
}

void TTimerHandler::setKeyHandler(bool active)
{
    // With no main window nothing is installed. Otherwise activating replaces whatever key handler
    // the main window held before.
    TMainForm* main = TMainForm::instance();
    if (!main)
        return;
    if (active)
        main->_keyHandler = [this](std::uint16_t key) { keyPressed(key); };
    else
        main->_keyHandler = nullptr;
}

bool TTimerHandler::chooserShown() const
{
    // Either chooser may still be null before it is first used.
    return (_appSelHdlr && _appSelHdlr->isShown()) || (_sceneSelHdlr && _sceneSelHdlr->form().isShown());
}

void TTimerHandler::keyPressed(std::uint16_t virtualKey)
{
    // Keys are ignored while the screen is hidden or a chooser covers it, so arrows then cannot
    // move the current action.
    if (!isShown() || chooserShown())
        return;
    edit([&] { _program.arrowKey(virtualKey); });
}

void TTimerHandler::lineClicked(int line)
{
    // This does not go through edit, because clicking changes only which action is current, not
    // the actions themselves. The result of clickLine is not needed here: a refused click sets the
    // program's cancel flag, so the double click that follows opens nothing.
    _program.clickLine(line);
    refresh();
}

void TTimerHandler::lineDoubleClicked(int line, TTimerProgram::Column column)
{
    if (!_program.opensDialog(line, column))
        return;
    // An incomplete current action with no room left in the table gets the limit note instead of a
    // dialog.
    if (!_program.currentFits()) {
        TfrmMeld::ask(mainWindow(), gettext(txtProgTimer), _program.limitNote(), gettext(txtOK), QString());
        return;
    }
    switch (column) {
    case TTimerProgram::MonthColumn: editMonth(); break;
    case TTimerProgram::DayColumn: editDayDate(); break;
    case TTimerProgram::TimeColumn: editTime(); break;
    case TTimerProgram::CommandColumn: editCommand(); break;
    }
}

void TTimerHandler::editMonth()
{
    TFormMaand dialog(mainWindow());
    // Each dialog starts from the current action's value, and the program changes only when the
    // dialog is accepted.
    dialog.NewMaand = _program.current()->Maand;
    if (dialog.exec() == QDialog::Accepted)
        edit([&] { _program.setMaand(dialog.NewMaand); });
}

void TTimerHandler::editDayDate()
{
    TFormDagDatum dialog(mainWindow());
    dialog.NewDagDatum = _program.current()->DagDatum;
    if (dialog.exec() == QDialog::Accepted)
        edit([&] { _program.setDagDatum(dialog.NewDagDatum); });
}

void TTimerHandler::editTime()
{
    TFormTijd dialog(mainWindow());
    const ProgAktie& aktie = *_program.current();
    dialog.NewUur = aktie.Uur;
    dialog.NewMinuut = aktie.Minuut;
    dialog.NewZonOffset = aktie.ZonOffset;
    dialog.NewRandom = aktie.RandomB;
    // The time dialog can ask at any moment whether a random time is still allowed under
    // randomLimit.
    dialog.randomPossible = [this] { return randomPossible(); };
    if (dialog.exec() == QDialog::Accepted)
        edit([&] { _program.setTijd(dialog.NewUur, dialog.NewMinuut, dialog.NewZonOffset, dialog.NewRandom); });
}

void TTimerHandler::editCommand()
{
    TFormAktie dialog(mainWindow());
    const ProgAktie& aktie = *_program.current();
    dialog.OnOffDim = aktie.OnOffDim;
    dialog.WakeUpInterval = aktie.WakeUpInterval();
    // Whether the target is a dimmer is read under the store's lock. The dialog also gets read
    // access to the working list through theAktieList.
    dialog.HasDimmer = _store->read([&aktie](const TLoadSave& s) { return isDimmer(s, aktie.Ruimte, aktie.Apparaat); });
    dialog.theAktieList = &_program.list();
    if (dialog.exec() == QDialog::Accepted)
        edit([&] { _program.setCommand(dialog.WakeUpInterval, dialog.OnOffDim); });
    else
        ShowAction();
}

void TTimerHandler::butToevoegenClick()
{
    // Each button checks its rule again and does nothing when the rule forbids it, even if the
    // click arrives.
    if (_program.canAdd())
        edit([&] { _program.add(); });
}

void TTimerHandler::ButKopieClick()
{
    if (_program.canCopy())
        edit([&] { _program.copy(); });
}

void TTimerHandler::ButWissenClick()
{
    if (_program.canDelete())
        edit([&] { _program.remove(); });
}

void TTimerHandler::ButOKClick()
{
    if (!_program.canOk())
        return;
    // This local copy keeps the store alive after Hide resets _store, because the sending below
    // still needs it.
    const auto store = _store;
    // The hand-over runs under the write lock because the global list is shared.
    store->write([&](TLoadSave& s) { _program.handOver(*s.GlobalAktieListObject); });
    setKeyHandler(false);
    Hide();
    if (ZolvoConnected) {
        TCommunicatie communicatie(*store);
        // The check is made before both sends and reports after them, so it covers the whole
        // transfer.
        const TransferCheck check;
        communicatie.SendScenes();
        communicatie.SendProg();
        check.reportWhole();
    }
}

void TTimerHandler::ButExitClick()
{
    // Back never calls handOver, so actions added or deleted here never reach the global list.
    // Field edits have already changed the shared actions under edit.
    setKeyHandler(false);
    Hide();
}

void TTimerHandler::LinesUpClick()
{
    // Moves the current action one line up, scrolling only when it was on the first visible line.
    if (_program.canScroll())
        edit([&] { _program.linesUp(); });
}

void TTimerHandler::LinesDnClick()
{
    if (_program.canScroll())
        edit([&] { _program.linesDown(); });
}

void TTimerHandler::targetClicked()
{
    // Selecting the target makes the arrow keys jump between targets instead of lines. No action
    // changes, so only the target panel is redrawn.
    _program.selectTarget();
    ShowAction();
}

void TTimerHandler::targetDoubleClicked()
{
    // Scene actions open the scene chooser, and appliance actions open the room and appliance
    // chooser.
    if (_program.current()->IsCombinatie())
        chooseScene();
    else
        chooseAppliance();
}

void TTimerHandler::chooseAppliance()
{
    if (!_appSelHdlr) {
        // The chooser is made and relabelled once, then reused on later double clicks.
        _appSelHdlr = std::make_unique<TSceneRuimteUIHandler>(_parent, true, _parentBut);
        _appSelHdlr->form().lblRuimtes->setText(gettext(txtTimerRuimte));
        _appSelHdlr->form().lblApparaten->setText(gettext(txtTimerApparaten));
    }
    const ProgAktie& aktie = *_program.current();
    // The chooser starts on the current target. Its callback reads whether the chosen appliance is
    // a dimmer, so moveTo can drop a dim command it cannot keep; the third argument is ignored.
    _appSelHdlr->show(Aktie {aktie.Ruimte, aktie.Apparaat, aktie.OnOffDim}, [this](int ruimte, int apparaat, int) {
        const bool dimmer = _store->read([&](const TLoadSave& s) { return isDimmer(s, ruimte, apparaat); });
        edit([&] { _program.moveTo(ruimte, apparaat, dimmer); });
    });
}

void TTimerHandler::chooseScene()
{
    if (!_sceneSelHdlr) {
        _sceneSelHdlr = std::make_unique<TScenesOverzichtHandler>(_parent, true, _parentBut);
        TUtilities::SetPanelCaption(_sceneSelHdlr->form().pnl16Scenes, gettext(txtTimerScenes));
    }
    // The scene index is the inverse of the firstSceneRuimte + chosen mapping used in the callback
    // below.
    const int scene = _program.current()->Ruimte - ProgAktie::firstSceneRuimte;
    _sceneSelHdlr->show(
        scene, [this](int chosen) { edit([&] { _program.moveTo(ProgAktie::firstSceneRuimte + chosen, 0, false); }); });
}
