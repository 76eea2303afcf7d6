/*
 * Holds the state of the location section without any widgets: the country and city lists from
 * TLoadSave, the current Locat and the four coordinate texts as typed. start finds the stored
 * location's row, then chooseCountry fills the cities and chooseCity shows the row's coordinates
 * through showLocation. showLocation rewrites both _location and _texts. setField keeps each text
 * even when it is invalid but writes only checked values into _location, so valid() is judged from
 * the texts. sunTimesFor separately turns a location, day and time zone into hh:mm sunrise and
 * sunset.
 */
#include "LocationChoice.h"

#include "Cp1252.h"
#include "LoadSave.h"
#include "PcTimeZone.h"
#include "Sunrise.h"

namespace {

// Upper bounds in Field order: 90 for latitude degrees, 180 for longitude degrees and 59 for both
// minute fields.
constexpr int fieldMaximum[TLocationChoice::fieldCount] = {90, 59, 180, 59};

// LonMinutes falls out of the switch to the final return, so longM is also what any other value
// reaches.
std::uint8_t& fieldOf(Locat& location, TLocationChoice::Field field)
{
    switch (field) {
    case TLocationChoice::LatDegrees: return location.latG;
    case TLocationChoice::LatMinutes: return location.latM;
    case TLocationChoice::LonDegrees: return location.longG;
    case TLocationChoice::LonMinutes: break;
    }
    return location.longM;
}

// A whole number in 0..maximum, as typed (digits only).
int wholeNumber(const QString& text, int maximum)
{
    // More than three characters is rejected before toInt, so "0090" gives -1 although it means
    // 90; an empty text also gives -1.
    if (text.isEmpty() || text.size() > 3)
        return -1;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int value = text.toInt();
    return value <= maximum ? value : -1;
}

} // namespace

void TLocationChoice::start(const Locat& stored)
{
    _countries = TLoadSave::getLanden();
    _stored = stored;
    _storedRow = TLoadSave::getLocatieIndex(toQString(stored.Land), toQString(stored.PlaatsNaam));
    // Row 0 holds the user's own coordinates under the first country, and a stored country missing
    // from the list gives -1, which the next line clamps to 0.
    const int country = _storedRow == 0 ? 0 : static_cast<int>(_countries.indexOf(toQString(stored.Land)));
    chooseCountry(std::max(country, 0));
    const int city = static_cast<int>(_cities.indexOf(toQString(stored.PlaatsNaam)));
    // chooseCountry has already chosen city 0, so only a later match needs chooseCity; a missing
    // city (-1) keeps the first.
    if (city > 0)
        chooseCity(city);
}

Locat TLocationChoice::rowLocation(int row) const
{
    // The stored row yields the stored values rather than the table's, so the user's own
    // coordinates come back whenever that row is chosen again.
    return row == _storedRow ? _stored : DefLocations[row];
}

void TLocationChoice::chooseCountry(int index)
{
    _country = index >= 0 && index < _countries.size() ? index : 0;
    _cities = _country == 0 ? QStringList() : TLoadSave::getPlaatsen(_countries[_country]);
    chooseCity(0);
}

void TLocationChoice::chooseCity(int index)
{
    _city = index >= 0 && index < _cities.size() ? index : 0;
    // Row 0 is used for the first country or a country without cities; otherwise the table row of
    // the chosen country and city is used.
    const int row =
        _country == 0 || _cities.isEmpty() ? 0 : TLoadSave::getLocatieIndex(_countries[_country], _cities[_city]);
    showLocation(rowLocation(row));
}

void TLocationChoice::showLocation(const Locat& location)
{
    _location = location;
    // The texts are rebuilt from the new location, so anything half-typed in the fields is
    // dropped.
    for (int f = 0; f < fieldCount; ++f)
        _texts[f] = QString::number(fieldOf(_location, static_cast<Field>(f)));
}

bool TLocationChoice::fieldValid(Field field) const
{
    return wholeNumber(_texts[field], fieldMaximum[field]) >= 0;
}

bool TLocationChoice::setField(Field field, const QString& text)
{
    _texts[field] = text;
    const int value = wholeNumber(text, fieldMaximum[field]);
    if (value < 0)
        return false;
    // This is reached only for a value in 0..maximum, so the uint8_t cast cannot wrap; an invalid
    // text leaves the previous number in _location.
    fieldOf(_location, field) = static_cast<std::uint8_t>(value);
    return true;
}

void TLocationChoice::setLatNS(int index)
{
    // Any index other than 1 gives 0.
    _location.latNS = index == 1 ? 1 : 0;
}

void TLocationChoice::setLonEW(int index)
{
    _location.longEW = index == 1 ? 1 : 0;
}

bool TLocationChoice::valid() const
{
    for (int f = 0; f < fieldCount; ++f)
        if (!fieldValid(static_cast<Field>(f)))
            return false;
    return true;
}

SunTimes sunTimesFor(const Locat& location, const QDate& day, const PcTimeZoneInfo& zone)
{
    const SunLocation at = sunLocation(location, gmtOffsetHours(zone));
    QTime rise = tsunrise::GetSunRiseSet(
        at.latitude, at.longitude, at.gmtOffset, tsunrise::sunRise, day.year(), day.month(), day.day());
    QTime set = tsunrise::GetSunRiseSet(
        at.latitude, at.longitude, at.gmtOffset, tsunrise::sunSet, day.year(), day.month(), day.day());
    SunTimes times;
    times.daylightTime = zone.daylightInEffect;
    if (zone.daylightInEffect) {
        // The bias counts minutes, as the factor 60 shows: a bias of -60 gives +3600 s, moving
        // both times one hour later.
        const int shift = -zone.DaylightBias * 60;
        rise = rise.addSecs(shift);
        set = set.addSecs(shift);
    }
    times.rise = rise.toString(QStringLiteral("hh:mm"));
    times.set = set.toString(QStringLiteral("hh:mm"));
    return times;
}
