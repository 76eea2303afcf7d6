#pragma once

#include "Environment.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

struct PcTimeZoneInfo;

// The location part of the settings screen apart from its widgets: the
// country and city chosen from the built-in table, or the user's own
// coordinates (the table's first row), and the location that OK takes over.
// The coordinate fields are checked as they are typed: while one is not a
// whole number in its range, the location is not valid and OK waits.
class TLocationChoice {
public:
    enum Field { LatDegrees, LatMinutes, LonDegrees, LonMinutes };
    static constexpr int fieldCount = 4;

    // Shows `stored`: its country and city (the first entries when the table
    // no longer has them), with its own coordinates for its row.
    void start(const Locat& stored);

    const QStringList& countries() const { return _countries; }
    const QStringList& cities() const { return _cities; }
    int countryIndex() const { return _country; }
    int cityIndex() const { return _city; }
    // Only the user's own location (the first country) takes typed coordinates.
    bool ownLocation() const { return _country == 0; }

    // A country fills the cities and chooses the first; a city shows its coordinates.
    void chooseCountry(int index);
    void chooseCity(int index);

    QString fieldText(Field field) const { return _texts[field]; }
    bool fieldValid(Field field) const;
    // What the user typed into a field; false when it is not a whole number in range.
    bool setField(Field field, const QString& text);
    int latNS() const { return _location.latNS; }
    int lonEW() const { return _location.longEW; }
    void setLatNS(int index);
    void setLonEW(int index);

    bool valid() const;
    // The location as shown (valid() tells whether its coordinates are whole).
    const Locat& location() const { return _location; }

private:
    void showLocation(const Locat& location);
    Locat rowLocation(int row) const;

    QStringList _countries;
    QStringList _cities;
    int _country = 0;
    int _city = 0;
    // The stored location's row keeps the stored values (the user's own coordinates).
    int _storedRow = 0;
    Locat _stored;
    Locat _location;
    std::array<QString, fieldCount> _texts;
};

// Today's sunrise and sunset for a location in the PC's time zone, as the
// settings screen shows them: "hh:mm", moved by the summer-time bias while
// summer time is in effect.
struct SunTimes {
    QString rise;
    QString set;
    bool daylightTime = false;
};
SunTimes sunTimesFor(const Locat& location, const QDate& day, const PcTimeZoneInfo& zone);
