#pragma once

#include "ProgAktieList.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// The rules of the timer program screen, apart from its widgets: the
// working list with its current action, which actions the ten lines show,
// their colours, the counters, what the buttons and keys may do, and the
// program-table count that guards the device's 300 entries. The screen's
// handler copies what this says into the widgets and hands user actions
// back to it.
class TTimerProgram {
public:
    static constexpr int lineCount = 10;
    static constexpr int columnCount = 4;
    enum Column { MonthColumn, DayColumn, TimeColumn, CommandColumn };

    // Line colours, as 0xRRGGBB.
    static constexpr std::uint32_t cream = 0xFFFBF0;
    static constexpr std::uint32_t dark = 0x1A200B;
    static constexpr std::uint32_t black = 0x000000;
    static constexpr std::uint32_t grey = 0xD0D0D0;
    static constexpr std::uint32_t white = 0xFFFFFF;
    static constexpr std::uint32_t red = 0xFF0000;

    // At most this many actions may have a random time.
    static constexpr int randomLimit = 100;

    struct LineLook {
        bool empty = true;
        bool current = false;
        std::uint32_t background = cream;
        std::array<std::uint32_t, columnCount> text {};
    };

    // A new working list over `allActions` (the global list's actions), with
    // the first action of the target current, or a new empty one for it.
    void open(KeyedAktieList allActions, int ruimte, int apparaat);
    bool isOpen() const { return _list != nullptr; }

    const ProgAktieList& list() const { return *_list; }
    const ProgAktiePtr& current() const { return _list->currentObject(); }
    int currentPosition() const;
    int count() const { return _list->count(); }
    int firstVisible() const { return _firstVisible; }

    // The action on visible line `line` (nullptr for an empty line).
    ProgAktiePtr lineAktie(int line) const;
    LineLook look(int line) const;
    // The counters beside the scroll arrows: actions above and below the current one.
    int above() const { return currentPosition(); }
    int below() const { return count() - currentPosition() - 1; }

    // Sorts the list and chooses the lines again, keeping the current action
    // in view; `firstWish` -1 keeps the first visible action where it can.
    void showLines(int firstWish = -1);

    // A click on a line: false when the line is empty or the incomplete
    // current action may not be left (then the double click that follows
    // is ignored).
    bool clickLine(int line);
    // Whether a double click on `column` of `line` opens its dialog.
    bool opensDialog(int line, Column column) const;

    void add();
    void copy();
    void remove();
    void linesUp();
    void linesDown();
    // An arrow key (38 up, 40 down): lines, or targets while the target
    // panel is selected; only while the current action is complete.
    void arrowKey(std::uint16_t virtualKey);
    // Makes current the first action of the next target below (or the last
    // of the target above); false when there is none.
    bool jumpTarget(bool down);

    bool targetSelected() const { return _targetSelected; }
    void selectTarget() { _targetSelected = true; }

    // The current action gets another appliance or scene (ruimte 17 + k). An
    // appliance that is not a dimmer keeps no dim or wake-up command: the
    // command becomes "not chosen".
    void moveTo(int ruimte, int apparaat, bool isDimmer);

    // What the four dialogs hand back for the current action.
    void setMaand(int maand);
    void setDagDatum(int dagDatum);
    void setTijd(int uur, int minuut, int zonOffset, bool random);
    void setCommand(int wakeUpInterval, int onOffDim);

    // Program-table entries of the working list: one per action, ten for a wake-up.
    int entriesUsed() const;
    int randomCount() const { return _list->getRandomCount(); }
    bool randomPossible() const;

    bool canCopy() const;
    bool canAdd() const;
    bool canOk() const;
    bool canScroll() const;
    bool canDelete() const { return count() > 0; }
    // False for an incomplete current action that has no room left in the
    // device's table: its dialogs are not opened.
    bool currentFits() const;
    // Why the table limit stops the user now (empty when it does not).
    QString limitNote() const;

    // OK: valid actions new on this screen join the global list, deleted ones leave it.
    void handOver(GlobalProgAktieList& global) const;

private:
    int positionOf(const ProgAktiePtr& aktie) const;
    void makeCurrent(int position);

    std::unique_ptr<ProgAktieList> _list;
    std::array<ProgAktiePtr, lineCount> _lines {};
    int _firstVisible = 0;
    bool _clickCanceled = false;
    bool _targetSelected = false;
};

// Program-table entries one action takes.
int progTableEntriesOf(const ProgAktie& aktie);
