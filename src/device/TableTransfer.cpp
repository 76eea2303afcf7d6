/*
 * Splits a table into upload reports, each carrying its offset and byte count, and reads a table
 * back one block per request.
 */
#include "TableTransfer.h"

#include "MyDevFunctions.h"

#include <algorithm>

namespace {

std::uint8_t low(std::size_t offset)
{
    return static_cast<std::uint8_t>(offset & 0xFF);
}

std::uint8_t high(std::size_t offset)
{
    return static_cast<std::uint8_t>((offset >> 8) & 0xFF);
}

} // namespace

std::vector<Report> tableUploadReports(std::uint8_t code, const std::uint8_t* table, std::size_t size)
{
    std::vector<Report> reports;
    for (std::size_t offset = 0; offset < size; offset += tableChunkSize) {
        // The last chunk carries only the rest: 150 bytes go as offsets 0, 60 and 120 with counts
        // 60, 60 and 30.
        const std::size_t count = std::min(tableChunkSize, size - offset);
        Report report = makeCommand(code, {low(offset), high(offset), static_cast<std::uint8_t>(count)});
        std::copy_n(table + offset, count, report.begin() + 5);
        reports.push_back(report);
    }
    return reports;
}

void uploadTable(std::uint8_t code, const std::uint8_t* table, std::size_t size)
{
    for (const Report& report : tableUploadReports(code, table, size))
        SendtoDev(report);
}

void readTable(std::uint8_t code, std::uint8_t* table, std::size_t size)
{
    DeviceExchange hold;
    for (std::size_t offset = 0; offset < size; offset += tableBlockSize) {
        // A failed request skips its block, leaving those table bytes unchanged.
        if (!requestFromDev(makeCommand(code, {low(offset), high(offset)}), Data))
            continue;
        // The answer's data starts at byte 1; the last block copies only what is left of `size`.
        std::copy_n(Data.begin() + 1, std::min(tableBlockSize, size - offset), table + offset);
    }
}
