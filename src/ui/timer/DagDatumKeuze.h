#pragma once

#include <QString>

#include <optional>

// The rules of the day-or-date chooser, apart from its widgets: which panel
// and buttons a `DagDatum` value shows, how the buttons change it, whether
// the date field holds a date, and what OK hands back.
// `DagDatum`: 0 = not chosen, 1..31 = a date, 128 + weekday bits = weekdays
// (bit 0 Sunday .. bit 6 Saturday, 255 every day).
class TDagDatumKeuze {
public:
    static constexpr int weekdagen = 128;
    static constexpr int elkeDag = 255;
    static constexpr int eersteDatum = 1;
    static constexpr int laatsteDatum = 31;

    explicit TDagDatumKeuze(int dagDatum = 0)
        : _value(dagDatum)
    {
    }

    int value() const { return _value; }
    // What OK hands back: weekday mode without a day is "not chosen".
    int result() const { return _value == weekdagen ? 0 : _value; }

    // Which panel and buttons the value shows.
    bool showsDatum() const { return _value >= eersteDatum && _value < weekdagen; }
    bool datumSelected() const { return showsDatum(); }
    bool weekdagenSelected() const { return _value >= weekdagen; }
    bool weekdagSelected(int bit) const { return weekdagenSelected() && ((_value - weekdagen) & bit) != 0; }

    void chooseWeekdagen() { _value = weekdagen; }
    void chooseDatum() { _value = eersteDatum; }
    void chooseElkeDag() { _value = elkeDag; }
    // Toggles one weekday, and leaves date mode if it was in it.
    void toggleWeekdag(int bit) { _value = (bit ^ _value) | weekdagen; }
    // Takes the field's date when it holds one; false (nothing changed) otherwise.
    bool storeDatum(const QString& text);

private:
    int _value;
};

// The date a field's text stands for: its trimmed text as a number in 1..31, none otherwise.
std::optional<int> datumFromText(const QString& text);
