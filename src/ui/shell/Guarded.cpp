#include "Guarded.h"

#include "BaseForm.h"
#include "ErrorBox.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

// The box lies over the dialog being shown, else over the main window.
QWidget* errorBoxParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return TMainForm::instance();
}

void report(const QString& text) noexcept
{
    try {
        showErrorBox(errorBoxParent(), text);
    } catch (...) {
        // Not even the box could be shown (memory); standard error is all that is left.
        std::fprintf(stderr, "zolvo: %s\n", qPrintable(text));
    }
}

} // namespace

void runGuarded(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("An unexpected error occurred."));
    }
}

QMetaObject::Connection connectTimeout(QTimer* timer, const QObject* context, std::function<void()> handler)
{
    return QObject::connect(timer, &QTimer::timeout, context, guarded(std::move(handler)));
}

void singleShotGuarded(int ms, const QObject* context, std::function<void()> handler)
{
    QTimer::singleShot(ms, context, guarded(std::move(handler)));
}
