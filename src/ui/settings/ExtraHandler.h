#pragma once

#include "LocationChoice.h"
#include "NamedConfigurations.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;
class TExtraButHandler;
class TfrmExtra;
class TImage;

// What the settings screen hands its caller when it closes: whether a named
// configuration was loaded meanwhile (the rooms screen then shows the new pictures).
using ExtraCallbackT = std::function<void(bool aReInit)>;

// The settings screen: the interface language, hints, code wheels and the
// location with today's sunrise and sunset, "Send to Zolvo", and the named
// configurations with export and import. Made anew each time the rooms
// screen opens it. The choices live here until OK takes them over (and a
// changed language saves and starts the program again); cancel drops them.
class TExtraHandler {
public:
    static constexpr int naarZolvoPauseMs = 1000;

    TExtraHandler(QWidget* aMainParent, QWidget* aButParent);
    ~TExtraHandler();
    TExtraHandler(const TExtraHandler&) = delete;
    TExtraHandler& operator=(const TExtraHandler&) = delete;

    void show(ExtraCallbackT acallback);
    void hide();
    bool isShown() const;

    void cmbxLandChange();
    void cmbxPlaatsChange();
    void handleLocatieChange();
    void showSunRiseSet();
    void ButCodeSchijfClick(QObject* Sender);
    void ButShowHintsClick(QObject* Sender);

    void ButTerugClick();
    void ButExitClick();
    void ButNaarZolvoClick();

    // The named configurations (ExtraBackup.cpp). The first three act on the
    // name in cmbxLaden: nothing when it is empty, a message when it is refused.
    void fillcombos();
    void laden();
    void opslaan();
    void verwijderen();
    void exporteren();
    void importeren();
    void doLaden(const QString& name);
    void doOpslaan(const QString& name);
    void doVerwijderen(const QString& name);
    // Offers to save the configuration in use as "Zolvo " + date and time first.
    void HuidigOpslaan();

    TfrmExtra& form() const { return *_frm; }
    TExtraButHandler& buttons() const { return *_butHandler; }
    const TLocationChoice& location() const { return _location; }
    bool hasCodeWheels() const { return _hasCodeWheels; }
    bool showHints() const { return _showHints; }
    bool reinit() const { return _reinit; }

    // What a changed language does after the save: start the program again
    // (tests put a recorder here).
    std::function<void()> restart;

private:
    void bindControls();
    void bindBackupButtons();
    // Runs an export or import with Gauge1 advancing per file; a failure is reported as `failure` and why.
    void copyWithGauge(const QString& failure, const std::function<void(const NamedConfigurations::Progress&)>& copy);
    // The name in cmbxLaden when it can be used; otherwise empty, with a message for a refused one.
    QString chosenName();
    void setTexts();
    void showLocationFields();
    void coordinateEdited(TLocationChoice::Field field);
    void drawChoices();
    void uploadEverything();
    void updateOkState();

    QWidget* _parent;
    QWidget* _parentBut;
    std::unique_ptr<TfrmExtra> _frm;
    std::unique_ptr<TExtraButHandler> _butHandler;
    TLocationChoice _location;
    bool _hasCodeWheels = false;
    bool _showHints = false;
    bool _reinit = false;
    ExtraCallbackT _callback;
};
