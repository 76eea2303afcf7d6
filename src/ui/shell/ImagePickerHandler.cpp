/*
 * Lets the user pick a picture file in a picker form and hands the picture read from it to a
 * callback. `create` stores the parent and the button column and binds its two buttons, so it must
 * run before `show`, which uses both. `show` stores the callback, makes the form if needed, shows
 * the current image and the button column and refreshes the places. The exit button hides
 * everything, reads the chosen file and passes the picture on; the back button only hides.
 */
#include "ImagePickerHandler.h"

#include "CustomPicture.h"
#include "ErrorBox.h"
#include "ImagePicker.h"
#include "PictureError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

TImagePickerHandler::TImagePickerHandler() = default;

TImagePickerHandler::~TImagePickerHandler() = default;

void TImagePickerHandler::create(QWidget* aMainParent, PickerButtons buttons)
{
    _parent = aMainParent;
    _buttons = std::move(buttons);
    // The first handler goes to `ButTerugClick` and the second to `ButExitClick`; both capture
    // `this`.
    _buttons.bind([this](QObject*) { ButTerugClick(); }, [this](QObject*) { ButExitClick(); });
}

TPickerForm& TImagePickerHandler::form()
{
    // Made on first use: until then no folder is listed and no reader thread runs.
    if (!_frm)
        _frm = std::make_unique<TPickerForm>(QDir::homePath());
    return *_frm;
}

void TImagePickerHandler::show(const QImage& aBitmap, std::function<void(const Picture&)> aCallBack)
{
    _callBack = std::move(aCallBack);
    // Called for its side effect of making `_frm`, which the next lines dereference directly.
    form();
    _frm->imageSelected->setPicture(aBitmap);
    _frm->LR1->clear();
    _frm->showOn(_parent);
    _buttons.column->show();
    _frm->refreshPlaces();
}

void TImagePickerHandler::hide()
{
    if (_frm)
        _frm->hideTopPanel();
    _buttons.column->hide();
}

void TImagePickerHandler::ButExitClick()
{
    hide();
    // The screen beneath is drawn before a big file is read.
    QCoreApplication::processEvents();
    const QString file = form().fileName();
    // Nothing chosen, or a file removed since it was listed, ends the pick quietly without calling
    // back.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    std::optional<Picture> picture;
    try {
        picture = ReadCustomPicture(file);
    } catch (const PictureError& e) {
        showErrorBox(nullptr, QString::fromUtf8(e.what()));
        return;
    }
    if (_callBack)
        _callBack(*picture);
}

void TImagePickerHandler::ButTerugClick()
{
    hide();
}

void TImagePickerHandler::setFolder(const QString& path)
{
    form().setFolder(path);
}
