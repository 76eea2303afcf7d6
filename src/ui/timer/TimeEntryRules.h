#pragma once

#include <QString>

#include <optional>

// The rules of the time dialog, apart from its widgets.

// A time field's text, trimmed, as a decimal number; none when it is not one.
std::optional<int> timeFieldNumber(const QString& text);

// Hour 0..23, minute 0..59, minutes from sunrise or sunset 0..59.
bool isValidUur(const QString& text);
bool isValidMinuut(const QString& text);
bool isValidOffset(const QString& text);

// A ZonOffset from minutes before or after sunrise or sunset. 0 minutes
// gives the sun event itself (60 or 180).
int encodeZonOffset(int minutes, bool voor, bool zonOp);

// What the daylight panel shows for a ZonOffset.
struct DaylightFilling {
    int minutes = 0;
    bool voor = true;
    bool zonOp = true;

    bool operator==(const DaylightFilling&) const = default;
};

// None for a value that is neither clock time (0) nor an offset from the
// sun (1..119 except nothing, 121..239): the panel keeps what it shows.
std::optional<DaylightFilling> daylightFilling(int zonOffset);
