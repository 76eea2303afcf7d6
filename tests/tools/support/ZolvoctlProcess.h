#pragma once

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// zolvoctl run as scripts run it: a real process, its exit code and output.
struct ProcessResult {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

inline ProcessResult zolvoctl(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ZOLVOCTL_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
