/*
 * Parses the date field as a trimmed number in 1..31; `storeDatum` takes it only then. Empty or
 * non-numeric text gives no date and leaves the value unchanged.
 */
#include "DagDatumKeuze.h"

std::optional<int> datumFromText(const QString& text)
{
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (!isNumber || number < TDagDatumKeuze::eersteDatum || number > TDagDatumKeuze::laatsteDatum)
        return std::nullopt;
    return number;
}

bool TDagDatumKeuze::storeDatum(const QString& text)
{
    const std::optional<int> datum = datumFromText(text);
    if (datum)
        _value = *datum;
    return datum.has_value();
}
