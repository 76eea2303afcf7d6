#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <cstring>

// A "Vm...:" line of /proc/<pid>/status (for example "VmHWM:", the peak
// resident memory), in bytes; 0 when the process or the line is gone.
inline std::int64_t processStatusBytes(qint64 pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').front().toLongLong() * 1024;
    return 0;
}
