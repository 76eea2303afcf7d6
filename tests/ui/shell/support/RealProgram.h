#pragma once

// The real desktop program in a test: waiting for it and asking its web
// service whether it is up.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

#include <functional>
#include <optional>

inline constexpr quint16 servicePort = 8080;
inline constexpr int startPatienceMs = 60000; // a sanitizer build starts slowly

inline bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The status line of the answer to GET / on the service port, if one came.
inline std::optional<QByteArray> serviceStatus()
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), servicePort);
    if (!socket.waitForConnected(1000))
        return std::nullopt;
    socket.write("GET / HTTP/1.0\r\nHost: localhost\r\n\r\n");
    socket.waitForBytesWritten(1000);
    QByteArray answer;
    QDeadlineTimer deadline(5000);
    while (!answer.contains("\r\n") && !deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForReadyRead(200);
        answer += socket.readAll();
    }
    answer += socket.readAll();
    if (answer.isEmpty())
        return std::nullopt;
    return answer.left(answer.indexOf("\r\n"));
}

inline bool portIsFree()
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), servicePort);
    return !socket.waitForConnected(1000);
}
