#pragma once

#include "TimerProgram.h"

#include <array>
#include <cstdint>
#include <memory>

class QWidget;
class TLoadSave;
class TLabel;
class TSceneRuimteUIHandler;
class TScenesOverzichtHandler;
class TTimerButHandler;
class TfrmTimer;
struct TPlineWidgets;

// One program line on the screen: shows an action (or none) in the colours
// the program's rules give it.
class PlineClass {
public:
    explicit PlineClass(const TPlineWidgets& widgets);

    void show(const ProgAktiePtr& anAktie, const TTimerProgram::LineLook& look);

    const ProgAktiePtr& aktie() const { return _aktie; }
    bool isCurrent() const { return _isCurrent; }
    TLabel* label(TTimerProgram::Column column) const;

private:
    const TPlineWidgets& _widgets;
    ProgAktiePtr _aktie;
    bool _isCurrent = false;
};

// The timer program screen: the whole program, ten lines at a time, with
// the target of the current action beside it. The rooms screen opens it for
// an appliance, the scenes overview for a scene (room 17 + scene). The
// rules live in TTimerProgram; this class copies them into the widgets and
// opens the four entry dialogs and the two choosers. OK hands the working
// list to the global list and sends scenes and program to a connected
// Zolvo; back drops what was added or deleted.
class TTimerHandler {
public:
    TTimerHandler(QWidget* aMainParent, QWidget* aButParent);
    ~TTimerHandler();
    TTimerHandler(const TTimerHandler&) = delete;
    TTimerHandler& operator=(const TTimerHandler&) = delete;

    void Show(int aRuimte, int anApparaat);
    void Hide();
    bool isShown() const;
    bool randomPossible() const { return _program.randomPossible(); }

    void lineClicked(int line);
    void lineDoubleClicked(int line, TTimerProgram::Column column);
    void butToevoegenClick();
    void ButKopieClick();
    void ButWissenClick();
    void ButOKClick();
    void ButExitClick();
    void LinesUpClick();
    void LinesDnClick();
    void targetClicked();
    void targetDoubleClicked();
    void keyPressed(std::uint16_t virtualKey);

    TfrmTimer& form() const { return *_frm; }
    TTimerButHandler& buttons() const { return *_butHandler; }
    const TTimerProgram& program() const { return _program; }
    const PlineClass& line(int index) const { return *_lines.at(static_cast<std::size_t>(index)); }
    // The choosers, made when first needed (nullptr before).
    TSceneRuimteUIHandler* appChooser() const { return _appSelHdlr.get(); }
    TScenesOverzichtHandler* sceneChooser() const { return _sceneSelHdlr.get(); }

private:
    void bindWidgets();
    // Runs an edit of the shared actions under the store's write lock, then shows the result.
    template <typename Edit> void edit(Edit&& change);
    void refresh();
    void ShowAction();
    void updateInterface();
    void setKeyHandler(bool active);
    bool chooserShown() const;

    void editMonth();
    void editDayDate();
    void editTime();
    void editCommand();
    void chooseAppliance();
    void chooseScene();

    QWidget* _parent;
    QWidget* _parentBut;
    std::unique_ptr<TfrmTimer> _frm;
    std::unique_ptr<TTimerButHandler> _butHandler;
    std::array<std::unique_ptr<PlineClass>, TTimerProgram::lineCount> _lines;
    std::unique_ptr<TSceneRuimteUIHandler> _appSelHdlr;
    std::unique_ptr<TScenesOverzichtHandler> _sceneSelHdlr;
    // The store the working list was taken from, held while the screen is shown.
    std::shared_ptr<TLoadSave> _store;
    TTimerProgram _program;
    int _currentRuimte = 0;
    int _currentApp = 0;
};
