#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class HidTransport;

// The zolvoctl verbs that talk to the Zolvo. Each connects first (running
// the connect sequence) and refuses when no Zolvo, or an outdated one, is
// attached, or when a Zolvo is plugged in but would not open (saying where,
// why and what to do). They return the process exit code.
int sendVerb(const QString& dir);
int compareVerb(const QString& dir);
int switchVerb(const QString& dir, const QStringList& args);
int sceneVerb(const QString& dir, const QStringList& args);
int updateFirmwareVerb(const QString& dir);

class TLoadSave;
// Connects as the verbs above do and runs `work` on the store of `dir` with
// a current Zolvo attached; returns its exit code, or `withoutZolvo` when
// there is none (said why).
int withCurrentZolvo(const QString& dir, int withoutZolvo, const std::function<int(TLoadSave&)>& work);

// Where the verbs reach HID devices: createHidTransport() unless set (tests
// set a transport of their own; an empty function restores the default).
void setVerbTransport(std::function<std::unique_ptr<HidTransport>()> create);
