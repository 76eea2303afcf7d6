/*
 * Implements the timer screen's rules on a ProgAktieList working copy: which action is current,
 * which ten actions the lines show, their colours, what the buttons and keys may do, and the
 * program-table count. open must run first, because nearly every other method dereferences the
 * list and most of them its current action. Each change to the list ends in showLines, which sorts
 * the list and picks a first visible position that keeps the current action on screen.
 */
#include "TimerProgram.h"

#include "CommandRules.h"
#include "Utilities.h"

#include <algorithm>

namespace {

constexpr std::uint16_t keyUp = 38;
constexpr std::uint16_t keyDown = 40;

bool sameTarget(const ProgAktie& a, const ProgAktie& b)
{
    // Scene actions differ only by room, because moveTo gives every scene appliance 0.
    return a.Ruimte == b.Ruimte && a.Apparaat == b.Apparaat;
}

bool isDimOrWakeUp(int onOffDim)
{
    // These are the commands that moveTo drops for an appliance that is not a dimmer.
    return (onOffDim >= 1 && onOffDim <= 16) || onOffDim > ProgAktie::notChosen;
}

} // namespace

int progTableEntriesOf(const ProgAktie& aktie)
{
    // A wake-up (nonzero interval) takes its own entry plus extraWakeUpEntries; any other action
    // takes one.
    return aktie.WakeUpInterval() != 0 ? 1 + extraWakeUpEntries : 1;
}

void TTimerProgram::open(KeyedAktieList allActions, int ruimte, int apparaat)
{
    _list = std::make_unique<ProgAktieList>(ruimte, apparaat, std::move(allActions));
    // Lines, view, cancel flag and target selection all start fresh for each opening.
    _lines.fill(nullptr);
    _firstVisible = 0;
    _clickCanceled = false;
    _targetSelected = false;
    _list->sorteer();
    const KeyedAktieList& sorted = _list->list();
    // The first action in sorted order whose room and appliance both match becomes current. If
    // none matches, -1 is passed to setCurrentViaIndex.
    const auto first = std::find_if(sorted.begin(), sorted.end(),
        [&](const KeyedAktie& entry) { return entry.second->Ruimte == ruimte && entry.second->Apparaat == apparaat; });
    if (first != sorted.end())
        _list->setCurrentObject(first->second);
    else
        _list->setCurrentViaIndex(-1);
    _list->sorteer();
    showLines(currentPosition());
}

int TTimerProgram::positionOf(const ProgAktiePtr& aktie) const
{
    // Returns -1 for a null action or one that is not in the list; the search is linear.
    if (!aktie)
        return -1;
    const KeyedAktieList& entries = _list->list();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const KeyedAktie& entry) { return entry.second == aktie; });
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

int TTimerProgram::currentPosition() const
{
    // Clamped to 0, so the counters and scroll arithmetic never see -1.
    return std::max(positionOf(current()), 0);
}

ProgAktiePtr TTimerProgram::lineAktie(int line) const
{
    return line >= 0 && line < lineCount ? _lines[static_cast<std::size_t>(line)] : nullptr;
}

void TTimerProgram::showLines(int firstWish)
{
    _targetSelected = false;
    int v = firstWish;
    // With -1, the view stays on the first line's action if it is still in the list. If that
    // action was deleted, _firstVisible is kept; if the first line was empty, the view starts at
    // 0.
    if (v == -1) {
        // An action deleted from the first line leaves the view where it was.
        const int firstPosition = positionOf(_lines[0]);
        v = _lines[0] ? (firstPosition >= 0 ? firstPosition : _firstVisible) : 0;
    }
    const int before = positionOf(current());
    _list->sorteer();
    const int after = currentPosition();
    const int moved = before - after;
    // The view follows a current action that moved down, or up by more than nine lines.
    if (before >= 0 && (moved > lineCount - 1 || moved < 0))
        v -= moved;
    v = std::min(v, after);
    if (v >= count() - (lineCount - 1))
        v = count() - lineCount;
    v = std::max(v, 0);
    _firstVisible = v;
    for (int i = 0; i < lineCount; ++i)
        _lines[static_cast<std::size_t>(i)] = _list->getProgAktie(v + i);
}

TTimerProgram::LineLook TTimerProgram::look(int line) const
{
    LineLook look;
    const ProgAktiePtr aktie = lineAktie(line);
    // An empty line keeps the defaults: cream background and zero text colours.
    if (!aktie)
        return look;
    look.empty = false;
    if (!_list->isCurrent(aktie)) {
        // Other actions of the current target show black, and all remaining actions grey.
        look.text.fill(current() && sameTarget(*aktie, *current()) ? black : grey);
        return look;
    }
    look.current = true;
    look.background = dark;
    look.text.fill(white);
    if (aktie->valid())
        return look;
    // Only the current, incomplete action marks its missing fields red. An invalid date marks both
    // month and day.
    if (aktie->Maand == 0)
        look.text[MonthColumn] = red;
    if (aktie->DagDatum == 0)
        look.text[DayColumn] = red;
    if (aktie->Uur == ProgAktie::noClockTime && aktie->ZonOffset == 0)
        look.text[TimeColumn] = red;
    if (aktie->OnOffDim == ProgAktie::notChosen && !aktie->IsCombinatie())
        look.text[CommandColumn] = red;
    if (!aktie->validDate())
        look.text[MonthColumn] = look.text[DayColumn] = red;
    return look;
}

bool TTimerProgram::clickLine(int line)
{
    _targetSelected = false;
    const ProgAktiePtr aktie = lineAktie(line);
    if (!aktie)
        return false;
    _clickCanceled = false;
    // The current action may be left only if it is complete, unless the clicked line is the
    // current one itself.
    if (_list->isCurrent(aktie) || current()->valid()) {
        _list->setCurrentObject(aktie);
        return true;
    }
    // Recording the refusal makes the double click that follows open no dialog.
    _clickCanceled = true;
    return false;
}

bool TTimerProgram::opensDialog(int line, Column column) const
{
    const ProgAktiePtr aktie = lineAktie(line);
    if (_clickCanceled || !aktie || !_list->isCurrent(aktie))
        return false;
    // Dialogs open only on the current line, and a scene action has no command dialog.
    return column != CommandColumn || !aktie->IsCombinatie();
}

void TTimerProgram::add()
{
    const int p = currentPosition();
    const int v = _firstVisible;
    const int a = _list->Insert(std::make_shared<ProgAktie>());
    // When the current action was on the last visible line, the view scrolls down one line.
    // Otherwise it jumps to a, the returned position, if that lies above the view, and stays where
    // it is if not.
    if (p == v + lineCount - 1)
        showLines(v + 1);
    else
        showLines(a < v ? a : v);
}

void TTimerProgram::copy()
{
    const int p = currentPosition();
    const int v = _firstVisible;
    _list->Clone(current());
    // A copy would add one more random action, so it loses its random flag once no more are
    // allowed.
    if (!randomPossible())
        current()->RandomB = false;
    showLines(p == v + lineCount - 1 ? v + 1 : v);
}

void TTimerProgram::remove()
{
    _list->Delete(current());
    // Uses -1 so the view keeps its first action where it can after the deletion.
    showLines(-1);
}

void TTimerProgram::makeCurrent(int position)
{
    _list->setCurrentViaIndex(position);
}

void TTimerProgram::linesUp()
{
    const int p = currentPosition();
    int v = _firstVisible;
    // The view scrolls only when the current action was on its first line: with v 5 and p 5,
    // position 4 becomes current and v becomes 4.
    if (p > 0) {
        makeCurrent(p - 1);
        if (p == v)
            --v;
    }
    showLines(v);
}

void TTimerProgram::linesDown()
{
    const int p = currentPosition();
    int v = _firstVisible;
    if (p < count() - 1) {
        makeCurrent(p + 1);
        if (p == v + lineCount - 1)
            ++v;
    }
    showLines(v);
}

void TTimerProgram::arrowKey(std::uint16_t virtualKey)
{
    // Arrow keys do nothing without a current action, while it is incomplete, or for any key other
    // than up and down.
    if (!current() || !current()->valid() || (virtualKey != keyUp && virtualKey != keyDown))
        return;
    if (_targetSelected)
        jumpTarget(virtualKey == keyDown);
    else if (virtualKey == keyDown)
        linesDown();
    else
        linesUp();
}

bool TTimerProgram::jumpTarget(bool down)
{
    const int p = currentPosition();
    const ProgAktie& from = *current();
    int found = -1;
    if (down) {
        // Looks for the nearest action in the chosen direction with another target. Going up, that
        // is the last action of the target above.
        for (int i = p + 1; i < count() && found < 0; ++i)
            if (!sameTarget(*_list->getProgAktie(i), from))
                found = i;
    } else {
        for (int i = p - 1; i >= 0 && found < 0; --i)
            if (!sameTarget(*_list->getProgAktie(i), from))
                found = i;
    }
    if (found < 0)
        return false;
    makeCurrent(found);
    _list->sorteer();
    showLines(currentPosition());
    // This is set after showLines, because showLines clears it.
    _targetSelected = true;
    return true;
}

void TTimerProgram::moveTo(int ruimte, int apparaat, bool isDimmer)
{
    const ProgAktiePtr aktie = current();
    aktie->Ruimte = ruimte;
    aktie->Apparaat = apparaat;
    if (!aktie->IsCombinatie() && !isDimmer && isDimOrWakeUp(aktie->OnOffDim))
        aktie->OnOffDim = ProgAktie::notChosen;
    // The new target changes the action's sort position, so it is made current again before
    // showLines sorts the list.
    _list->setCurrentObject(aktie);
    showLines(-1);
}

void TTimerProgram::setMaand(int maand)
{
    current()->Maand = maand;
    showLines(-1);
}

void TTimerProgram::setDagDatum(int dagDatum)
{
    current()->DagDatum = dagDatum;
    showLines(-1);
}

void TTimerProgram::setTijd(int uur, int minuut, int zonOffset, bool random)
{
    ProgAktie& aktie = *current();
    aktie.Uur = uur;
    aktie.Minuut = minuut;
    aktie.ZonOffset = zonOffset;
    aktie.RandomB = random;
    showLines(-1);
}

void TTimerProgram::setCommand(int wakeUpInterval, int onOffDim)
{
    ProgAktie& aktie = *current();
    aktie.setWakeUpInterval(wakeUpInterval);
    // The command is stored in one byte.
    aktie.OnOffDim = static_cast<std::uint8_t>(onOffDim);
    showLines(-1);
}

int TTimerProgram::entriesUsed() const
{
    return TUtilities::EntriesUsedInProgTable(*_list);
}

bool TTimerProgram::randomPossible() const
{
    const int randoms = randomCount();
    // Allowed below randomLimit, or exactly at it when the current action is already one of the
    // randoms: at 100 randoms a random current action may keep its random time, and a non-random
    // one may not get one.
    return randoms < randomLimit || (randoms <= randomLimit && current() && current()->RandomB);
}

bool TTimerProgram::canCopy() const
{
    // A copy needs as many table entries as the current action itself.
    return current()->valid() && entriesUsed() + progTableEntriesOf(*current()) <= progTableEntries;
}

bool TTimerProgram::canAdd() const
{
    // An empty list may take its first action as long as the table has room.
    return (current()->valid() || count() == 0) && entriesUsed() < progTableEntries;
}

bool TTimerProgram::canOk() const
{
    // A single incomplete action does not block OK.
    return current()->valid() || count() == 1;
}

bool TTimerProgram::canScroll() const
{
    return current()->valid();
}

bool TTimerProgram::currentFits() const
{
    return current()->valid() || entriesUsed() <= progTableEntries;
}

QString TTimerProgram::limitNote() const
{
    const int used = entriesUsed();
    // Reports the first reason that applies, from most to least pressing: the current action
    // cannot fit, the whole program is over the limit, the table is full, or a copy would not fit.
    if (!currentFits())
        return QStringLiteral("The Zolvo's program table is full (%1 entries). Delete another action to make room "
                              "for this one.")
            .arg(progTableEntries);
    if (used > progTableEntries)
        return QStringLiteral("The program needs %1 entries; the Zolvo holds %2. Delete actions until it fits.")
            .arg(used)
            .arg(progTableEntries);
    if (!current()->valid())
        return {};
    if (used >= progTableEntries)
        return QStringLiteral("The Zolvo's program table is full (%1 entries): nothing more can be added.")
            .arg(progTableEntries);
    if (!canCopy())
        return QStringLiteral("A copy of this wake-up needs %1 entries; %2 of the Zolvo's %3 are free.")
            .arg(progTableEntriesOf(*current()))
            .arg(progTableEntries - used)
            .arg(progTableEntries);
    return {};
}

void TTimerProgram::handOver(GlobalProgAktieList& global) const
{
    // Passes both the working actions and the ones deleted on this screen.
    global.saveProgAktieList(_list->list(), _list->deletedList());
}
