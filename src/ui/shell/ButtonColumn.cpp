/*
 * TButtonForm builds a fixed-width column panel with its background image and makes its buttons.
 * TButtonColumn adopts such a form and shows it by moving the form's container onto a host widget.
 * The container starts as a child of the form and is reparented to the host on first show. Click
 * handlers are kept per button in _bindings, so binding a button again replaces its old
 * connection, and the destructor disconnects all of them.
 */
#include "ButtonColumn.h"

#include "Artwork.h"
#include "Controls.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "Utilities.h"

#include <QFont>

#include <utility>

TButtonForm::TButtonForm(int height)
{
    resize(columnWidth, height);
    MainBtnContainer = place(new TPanel(this), 0, 0, columnWidth, height);
    MainBtnContainer->setObjectName(QStringLiteral("MainBtnContainer"));
    Image1 = place(new TImage(MainBtnContainer), 0, 0, columnWidth, height);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->setPicture(artwork(QStringLiteral("shell/button-column")));
}

TButtonForm::~TButtonForm()
{
    // Once shown, the container lives on the host; take it back down with the form.
    delete MainBtnContainer.data();
}

TGradBtn* TButtonForm::makeButton(const char* name, const QString& caption, int top, int left, int width)
{
    TGradBtn* button = makeStandardButton(MainBtnContainer, left, top, width, buttonHeight, caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

TButtonColumn::~TButtonColumn()
{
    for (const auto& connection : std::as_const(_bindings))
        QObject::disconnect(connection);
}

void TButtonColumn::adopt(QWidget* aParent, std::unique_ptr<TButtonForm> form)
{
    _userInterface = std::move(form);
    _parent = aParent;
    init();
}

void TButtonColumn::show()
{
    TPanel* container = _userInterface ? _userInterface->MainBtnContainer : nullptr;
    if (!container)
        return;
    // Rounded while the container still belongs to the form, so it is rounded too.
    if (container->parentWidget() == _userInterface.get())
        TUtilities::RoundButtons(_userInterface.get());
    // The container is reparented only when needed; after that the host keeps it as a child.
    if (container->parentWidget() != _parent)
        container->setParent(_parent);
    container->move(0, 0);
    container->setVisible(true);
    container->raise();
}

void TButtonColumn::hide()
{
    if (TPanel* container = _userInterface ? _userInterface->MainBtnContainer : nullptr)
        container->setVisible(false);
}

void TButtonColumn::command(TGradBtn* button, const ClickHandler& aClick)
{
    bind(button, aClick);
    button->setVisible(true);
}

void TButtonColumn::bind(TGradBtn* button, const ClickHandler& aClick)
{
    // take removes the button's earlier connection; when there is none, it yields an empty
    // connection, which disconnect ignores.
    QObject::disconnect(_bindings.take(button));
    // An empty handler only clears the binding.
    if (aClick)
        _bindings.insert(button, connectGuarded(button, &TGradBtn::clicked, button, [button, aClick] { aClick(button); }));
}

bool TButtonColumn::isShown(const QWidget* control) const
{
    // Visibility is judged relative to the container, so a button counts as shown even while the
    // whole column is hidden.
    return control->isVisibleTo(_userInterface->MainBtnContainer);
}

void TButtonColumn::state(QWidget* control, bool enabled) const
{
    // A control that is not shown keeps its enabled state unchanged.
    if (isShown(control))
        control->setEnabled(enabled);
}
