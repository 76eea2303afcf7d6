#pragma once

#include <QMetaObject>
#include <QObject>

#include <concepts>
#include <functional>
#include <utility>

class QTimer;

// The error boundary between the user interface and the handler code it
// calls: button clicks, tile and indicator clicks, timer ticks and dialog
// buttons. Qt lets no exception cross its event loop, so every place where
// the user interface enters handler code goes through here: an exception
// thrown below is shown in the standard error box (ErrorBox.h, answered by
// `answerErrorBoxesAtOnce` in tests) and goes no further; the program runs on.

// Runs `handler`; whatever it throws ends in the error box.
void runGuarded(const std::function<void()>& handler) noexcept;

// A handler behind the boundary: called with what `handler` takes (Qt
// hands a slot the leading arguments of its signal that it accepts).
template <typename Handler> class Guarded {
public:
    explicit Guarded(Handler handler)
        : _handler(std::move(handler))
    {
    }

    template <typename... Arguments>
        requires std::invocable<Handler&, Arguments...>
    void operator()(Arguments&&... arguments)
    {
        runGuarded([&] { std::invoke(_handler, std::forward<Arguments>(arguments)...); });
    }

private:
    Handler _handler;
};

template <typename Handler> Guarded<Handler> guarded(Handler handler)
{
    return Guarded<Handler>(std::move(handler));
}

// Connects `signal` of `sender` to `handler` behind the boundary; the
// connection ends with `context`.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, guarded(std::move(handler)));
}

// Every tick of `timer` runs `handler` behind the boundary.
QMetaObject::Connection connectTimeout(QTimer* timer, const QObject* context, std::function<void()> handler);
// Runs `handler` once after `ms` milliseconds behind the boundary, unless `context` ended first.
void singleShotGuarded(int ms, const QObject* context, std::function<void()> handler);
