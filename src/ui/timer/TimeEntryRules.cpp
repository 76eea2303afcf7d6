/*
 * Checks the time dialog's field texts and converts between its daylight choices and a ZonOffset,
 * so that the dialog itself keeps only the widget work.
 */
#include "TimeEntryRules.h"

#include "ProgAktie.h"

namespace {

bool numberWithin(const QString& text, int highest)
{
    const std::optional<int> number = timeFieldNumber(text);
    // Text that is not a number fails, as does a negative number; "07" passes as 7.
    return number && *number >= 0 && *number <= highest;
}

} // namespace

std::optional<int> timeFieldNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool isValidUur(const QString& text)
{
    return numberWithin(text, 23);
}

bool isValidMinuut(const QString& text)
{
    return numberWithin(text, 59);
}

bool isValidOffset(const QString& text)
{
    return numberWithin(text, 59);
}

int encodeZonOffset(int minutes, bool voor, bool zonOp)
{
    const int base = zonOp ? ProgAktie::zonOp : ProgAktie::zonOnder;
    // With sunrise at 60, as the header gives, 15 minutes before gives 45 and 15 minutes after
    // gives 75.
    return voor ? base - minutes : base + minutes;
}

std::optional<DaylightFilling> daylightFilling(int zonOffset)
{
    const int z = zonOffset;
    // Offset 0 and sunrise itself both fill as 0 minutes before sunrise, but encoding that back
    // gives sunrise, not 0.
    if (z == 0)
        return DaylightFilling {0, true, true};
    if (z >= 1 && z <= 59)
        return DaylightFilling {ProgAktie::zonOp - z, true, true};
    if (z == ProgAktie::zonOp)
        return DaylightFilling {0, true, true};
    if (z >= 61 && z <= 119)
        return DaylightFilling {z - ProgAktie::zonOp, false, true};
    if (z >= 121 && z <= 179)
        return DaylightFilling {ProgAktie::zonOnder - z, true, false};
    if (z == ProgAktie::zonOnder)
        return DaylightFilling {0, true, false};
    if (z >= 181 && z <= 239)
        return DaylightFilling {z - ProgAktie::zonOnder, false, false};
    return std::nullopt;
}
