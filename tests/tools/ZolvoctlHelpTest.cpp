// zolvoctl --help and its manual page: every verb the usage names is one that
// zolvoctl takes, and the manual page describes the same verbs.
#include "ZolvoctlProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

// "config" is known by its second word: "config save", "config export"...
QString verbOf(const QStringList& words)
{
    if (words.size() > 1 && words[0] == QLatin1String("config"))
        return words[0] + ' ' + words[1];
    return words.value(0);
}

// The verbs of the usage text: lines of two spaces and a word.
QSet<QString> verbsOfUsage(const QByteArray& usage)
{
    QSet<QString> verbs;
    const QRegularExpression line(QStringLiteral("^  ([a-z].*)$"), QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(QString::fromUtf8(usage)); match.hasNext();)
        verbs.insert(verbOf(match.next().captured(1).split(' ', Qt::SkipEmptyParts)));
    return verbs;
}

// The verbs of the manual page: the tags (the line after .TP) of its VERBS section.
QSet<QString> verbsOfManualPage(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QLatin1String("\n.SH VERBS\n"));
    const qsizetype end = text.indexOf(QLatin1String("\n.SH "), start + 1);
    EXPECT_GE(start, 0);
    const QStringList lines = text.mid(start, end - start).split('\n');
    QSet<QString> verbs;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != QLatin1String(".TP"))
            continue;
        QString tag = lines[i + 1];
        tag.remove(QRegularExpression(QStringLiteral(R"(^\.[A-Z]+ |\\f[A-Z]|")")));
        tag.replace(QLatin1String("\\-"), QLatin1String("-"));
        verbs.insert(verbOf(tag.split(' ', Qt::SkipEmptyParts)));
    }
    return verbs;
}

std::string listOf(const QSet<QString>& verbs)
{
    QStringList sorted(verbs.begin(), verbs.end());
    sorted.sort();
    return sorted.join(QLatin1String(", ")).toStdString();
}

TEST(ZolvoctlHelp, HelpListsEveryVerbThatZolvoctlTakes)
{
    for (const char* option : {"--help", "-h"}) {
        const ProcessResult help = zolvoctl({option});
        EXPECT_EQ(help.exitCode, 0) << option;
        EXPECT_TRUE(help.err.isEmpty()) << option;
        EXPECT_TRUE(help.out.startsWith("usage: zolvoctl")) << option;
    }
    const QSet<QString> verbs = verbsOfUsage(zolvoctl({"--help"}).out);
    EXPECT_GE(verbs.size(), 18) << "twelve verbs and six of config";
    for (const QString& verb : verbs) {
        // A verb zolvoctl takes gets as far as its options; an unknown one does not.
        QStringList args = verb.split(' ');
        args << QStringLiteral("--no-such-option");
        const ProcessResult run = zolvoctl(args);
        EXPECT_EQ(run.exitCode, 2) << verb.toStdString();
        EXPECT_TRUE(run.err.contains("unknown argument")) << verb.toStdString() << ": " << run.err.toStdString();
    }
}

TEST(ZolvoctlHelp, ManualPageDescribesTheVerbsOfTheHelp)
{
    const QSet<QString> usage = verbsOfUsage(zolvoctl({"--help"}).out);
    const QSet<QString> manual = verbsOfManualPage(QStringLiteral(ZOLVOCTL_MANUAL_PAGE));
    EXPECT_EQ(listOf(QSet<QString>(manual).subtract(usage)), "") << "in the manual page only";
    EXPECT_EQ(listOf(QSet<QString>(usage).subtract(manual)), "") << "in the help only";
}

} // namespace
