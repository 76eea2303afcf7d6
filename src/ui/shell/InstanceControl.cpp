/*
 * Limits how many copies of one executable run at once, using per-user lock files taken with
 * `flock`, and lets a refused start bring a running copy forward over a local socket. `Loaded`
 * derives a key from the executable's path, makes and checks a private folder and tries each slot.
 * A copy that takes a slot keeps its lock file open, serves activation requests on that slot's
 * socket and records its slot number in a shared "last" file. When every slot is held, the starter
 * asks the last copy to activate; with no answer it retries the slots for up to five seconds.
 * `release` closes the server and the lock descriptor, which frees the slot.
 */
#include "InstanceControl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Allows one control per process: the constructor throws on a second and the destructor clears it.
TadpInstanceControl* ThisOnce = nullptr;

const QByteArray activateRequest = "activate\n";
const QByteArray activatedAnswer = "activated\n";
constexpr int answerWaitMs = 2000;
// A copy that is ending may still hold its slot for a moment.
constexpr int endingCopyWaitMs = 5000;

// The slot folder must be this user's alone: in a shared /tmp another user
// could make it first, then hold our slots or answer for our copies.
void checkOwnFolder(const QByteArray& folder)
{
    // `lstat` does not follow a symbolic link, so a link put in the folder's place fails the
    // directory test.
    struct stat status { };
    if (::lstat(folder.constData(), &status) != 0)
        throw EInstanceControl("cannot use the folder " + folder.toStdString() + ": " + std::strerror(errno));
    // Any group or other permission bit fails the check: mode 0755 is refused and 0700 passes.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 077) != 0)
        throw EInstanceControl("the folder " + folder.toStdString() +
            " is not this user's own folder (only its owner may use it); remove it and start again");
}

} // namespace

TadpInstanceControl::TadpInstanceControl(QObject* parent)
    : QObject(parent)
{
    if (ThisOnce)
        throw EInstanceControl("Only one copy of this component can be dropped on a form!");
    ThisOnce = this;
}

TadpInstanceControl::~TadpInstanceControl()
{
    release();
    ThisOnce = nullptr;
}

QString TadpInstanceControl::slotFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Without a usable runtime folder it falls back to a temp folder named with the user id, e.g.
    // uid 1000 gets a name ending in -1000.
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isDir())
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/zolvo");
    return QDir::tempPath() + QStringLiteral("/zolvo-%1").arg(::getuid());
}

QString TadpInstanceControl::instanceKey(const QString& executablePath)
{
    // A canonical path makes starts through a symbolic link share one key. It is empty for a
    // missing file, hence the absolute-path fallback. The key is the first 32 hex digits of the
    // path's SHA-256.
    const QString canonical = QFileInfo(executablePath).canonicalFilePath();
    const QString path = canonical.isEmpty() ? QFileInfo(executablePath).absoluteFilePath() : canonical;
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

QString TadpInstanceControl::socketPath(const QString& executablePath, std::uint32_t slot)
{
    // Gives the same name as `slotPath(slot, "socket")` once `Loaded` has set `fMappingName` from
    // the same path.
    return QStringLiteral("%1/%2-%3.socket").arg(slotFolder(), instanceKey(executablePath)).arg(slot);
}

QString TadpInstanceControl::slotPath(std::uint32_t slot, const char* suffix) const
{
    return QStringLiteral("%1/%2-%3.%4").arg(slotFolder(), fMappingName).arg(slot).arg(QLatin1String(suffix));
}

bool TadpInstanceControl::Loaded(const QString& executablePath)
{
    // Disabled, or a limit of zero, admits every copy without touching any file.
    if (!Enabled || MaxInstances == 0)
        return true;
    fMappingName = instanceKey(executablePath);

    const QByteArray folder = QFile::encodeName(slotFolder());
    // An existing folder is accepted here; the next check decides whether it may be used.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        throw EInstanceControl("cannot create the folder " + folder.toStdString() + ": " + std::strerror(errno));
    checkOwnFolder(folder);

    // The lowest free slot is taken: with `MaxInstances` 2 and slot 0 held, this copy gets slot 1.
    for (std::uint32_t slot = 0; slot < MaxInstances; ++slot)
        if (takeSlot(slot))
            return true;

    if (OnMaxInstancesReached)
        OnMaxInstancesReached(this);
    // True means a running copy accepted the request, so this start is refused.
    if (askRunningCopy())
        return false;
    // No answer: the copy holding the slot is ending (a restart) or has just
    // ended. Wait for its slot rather than refuse the start.
    QElapsedTimer waited;
    waited.start();
    // Polls about every 50 ms, so roughly 100 rounds fit in the wait.
    while (waited.elapsed() < endingCopyWaitMs) {
        for (std::uint32_t slot = 0; slot < MaxInstances; ++slot)
            if (takeSlot(slot))
                return true;
        QThread::msleep(50);
    }
    return false;
}

bool TadpInstanceControl::takeSlot(std::uint32_t slot)
{
    const QByteArray lockPath = QFile::encodeName(slotPath(slot, "lock"));
    // The held lock, not the file's existence, marks a taken slot, so a crashed copy's file is
    // free again once its lock is gone. O_CLOEXEC keeps the descriptor from being inherited by
    // started processes.
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EInstanceControl("cannot open " + lockPath.toStdString() + ": " + std::strerror(errno));
    // LOCK_NB makes a held slot fail at once instead of blocking.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fMappingHandle = fd;
    fRemoveMe = true;
    _slot = slot;
    serveActivations();
    // The copy that registered last is the one a later start brings forward.
    QSaveFile last(slotPath(0, "last"));
    if (last.open(QIODevice::WriteOnly)) {
        last.write(QByteArray::number(slot));
        last.commit();
    }
    return true;
}

void TadpInstanceControl::serveActivations()
{
    const QString name = slotPath(_slot, "socket");
    // A socket file left behind would otherwise make `listen` fail with the address in use.
    QLocalServer::removeServer(name); // left behind by a copy that crashed; we hold the slot now
    _server = std::make_unique<QLocalServer>();
    // Restricts connections to the same user.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server->listen(name))
        return; // the slot still admits this copy; later copies just cannot bring it forward
    connect(_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A partial line stays buffered until a later readyRead completes it.
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == activateRequest) {
                    socket->write(activatedAnswer);
                    socket->flush();
                    emit activationRequested();
                }
                // Any line, matching or not, ends the connection; `disconnected` then deletes the
                // socket.
                socket->disconnectFromServer();
            });
        }
    });
}

bool TadpInstanceControl::askRunningCopy()
{
    std::uint32_t slot = 0;
    QFile last(slotPath(0, "last"));
    if (last.open(QIODevice::ReadOnly))
        slot = last.readAll().toUInt();
    // A number left over from a larger limit falls back to slot 0.
    if (slot >= MaxInstances)
        slot = 0;
    QLocalSocket socket;
    socket.connectToServer(slotPath(slot, "socket"));
    if (!socket.waitForConnected(answerWaitMs))
        return false;
    socket.write(activateRequest);
    socket.flush();
    QElapsedTimer waited;
    waited.start();
    // Data may arrive in pieces, so it waits again with the time that is left. The answer wait is
    // at most 2000 ms, after up to 2000 ms spent connecting.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && waited.elapsed() < answerWaitMs)
        socket.waitForReadyRead(answerWaitMs - int(waited.elapsed()));
    return socket.canReadLine() && socket.readLine() == activatedAnswer;
}

void TadpInstanceControl::release()
{
    if (_server) {
        // The server goes first, so no request is answered once another copy can hold the slot.
        _server->close();
        _server.reset();
    }
    // Closing the descriptor drops the `flock` and frees the slot; the lock file stays. A second
    // call does nothing, since the handle is reset to -1.
    if (fMappingHandle >= 0)
        ::close(fMappingHandle);
    fMappingHandle = -1;
    fRemoveMe = false;
}
