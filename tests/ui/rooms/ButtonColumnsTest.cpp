/*
 * Checks five button-column handlers against a table of expected captions, geometry, fonts,
 * colours and masks, then checks how each binds click commands and enables its buttons. StoreTest
 * points the configuration store at a temporary folder with defaultLanguage before each test and
 * destroys it afterwards. ButtonColumnsTest then builds a fresh Columns window on that store, so
 * every handler is created after the language is set, and destroys it before the store goes. The
 * table-driven tests find buttons by object name inside a column's MainBtnContainer, and
 * SCOPED_TRACE tags each failure with the column and button name.
 */
#include "Controls.h"
#include "ExtraButHandler.h"
#include "GradBtn.h"
#include "Language.h"
#include "LoadSave.h"
#include "RuimteAppButHandler.h"
#include "RuimteAppSelButHandler.h"
#include "ScenesOverzichtButHandler.h"
#include "TestFolder.h"
#include "TimerButHandler.h"
#include "UiTestApp.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Column values index hosts, columnNames and the array in Columns::column(), so the order here
// must match all three and stay within 0..4.
enum Column { Rooms, Editor, Timer, Settings, Scenes };
const char* const columnNames[] = {"rooms", "editor", "timer", "settings", "scenes"};

// A configuration store on a temporary folder, so the captions come from its language.
class StoreTest : public ::testing::Test {
protected:
    // Runs once per suite, so a UI application exists before any widget is built.
    static void SetUpTestSuite() { ensureUiApp(); }

    void SetUp() override
    {
        // The store reads from the temporary folder, and its language is set before any handler
        // exists, which is why the tests can compare captions with gettext(…, defaultLanguage).
        TLoadSave::setDataFolder(folder.path());
        TLoadSave::instance()->SetLanguage(defaultLanguage);
    }

    void TearDown() override
    {
        // The instance is destroyed first and the folder cleared after, the reverse of SetUp, so
        // the next test starts with a new instance.
        TLoadSave::destroyInstance();
        TLoadSave::setDataFolder(QString());
    }

    // Temporary folder whose path the store uses for the whole test.
    TestFolder folder;
};

// The five columns, each shown on a button host of its own in one window.
struct Columns {
    Columns()
    {
        // One 160-pixel slot per column gives a width of 5 × 160 = 800; the height of 510 fits the
        // 501-pixel hosts.
        window.resize(5 * 160, 510);
        // Each host is a child of window, so Qt's parent ownership deletes them with the window.
        for (int c = 0; c < 5; ++c)
            hosts[c] = place(new QWidget(&window), 160 * c, 0, 150, 501);
        // Each handler builds its form inside the host for its column.
        rooms.create(hosts[Rooms]);
        editor.create(hosts[Editor]);
        timer.create(hosts[Timer]);
        extra.create(hosts[Settings]);
        scenes.create(hosts[Scenes]);
        // Columns are shown before the window, so they are visible as soon as the window appears.
        for (int c = 0; c < 5; ++c)
            column(Column(c)).show();
        window.show();
    }

    TButtonColumn& column(Column c)
    {
        // The array order must match the Column enum; c is not range-checked.
        TButtonColumn* all[] = {&rooms, &editor, &timer, &extra, &scenes};
        return *all[c];
    }

    TGradBtn* button(Column c, const char* name)
    {
        // findChild searches all descendants by object name and returns nullptr when there is no
        // match, which the tests assert against.
        return column(c).form()->MainBtnContainer->findChild<TGradBtn*>(QLatin1String(name));
    }

    QWidget window;
    // Filled by the constructor and indexed by Column.
    QWidget* hosts[5] {};
    TRuimteAppButHandler rooms;
    TRuimteAppSelButHandler editor;
    TTimerButHandler timer;
    TExtraButHandler extra;
    TScenesOverzichtButHandler scenes;
};

// Adds a fresh Columns window to each test on top of the store fixture.
class ButtonColumnsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // emplace builds Columns only after StoreTest::SetUp has set the language; an ordinary
        // member would be built in the constructor, before SetUp runs.
        columns.emplace();
        // Click, grab and childAt checks need the window on screen; ASSERT ends the test if it
        // never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&columns->window));
    }

    void TearDown() override
    {
        // Columns are destroyed before the store instance they were built against.
        columns.reset();
        StoreTest::TearDown();
    }

    // std::optional lets construction wait until SetUp and destruction happen in TearDown.
    std::optional<Columns> columns;
};

// One expected button: its column, object name, caption, position, width and whether it starts
// visible; every height is 40.
struct ButtonRow {
    Column column;
    const char* button;
    // Used only when literal is null.
    TextRow caption;
    const char* literal; // a caption not in the catalogue
    int left;
    int top;
    int width;
    bool visible;
};

// Rows with visible false are buttons the column creates hidden; ButDimDn and ButDimUp carry
// literal captions, so their txtOK entry is never read.
const ButtonRow buttonRows[] = {
    {Rooms, "ButExit", txtAfsluiten, nullptr, 12, 0, 130, true},
    {Rooms, "ButOK", txtOK, nullptr, 12, 45, 130, false},
    {Rooms, "ButExtra", txtExtra, nullptr, 12, 123, 130, true},
    {Rooms, "ButScene", txtScenes, nullptr, 12, 169, 130, true},
    {Rooms, "ButTimer", txtTimer, nullptr, 12, 215, 130, true},
    {Rooms, "ButOn", txtAan, nullptr, 12, 293, 130, true},
    {Rooms, "ButDimmer", txtDimstand, nullptr, 12, 339, 129, true},
    {Rooms, "ButDimDn", txtOK, "--", 11, 385, 50, true},
    {Rooms, "ButDimUp", txtOK, "+", 92, 385, 50, true},
    {Rooms, "ButOff", txtUit, nullptr, 12, 431, 130, true},
    {Editor, "ButExit", txtAnnuleren, nullptr, 12, 0, 130, false},
    {Editor, "ButOK", txtOK, nullptr, 12, 45, 130, false},
    {Editor, "butLeren", txtCodeLeren, nullptr, 12, 381, 130, false},
    {Editor, "ButWissen", txtWissen, nullptr, 12, 431, 130, false},
    {Timer, "ButExit", txtTerug, nullptr, 12, 0, 130, true},
    {Timer, "ButOK", txtOK, nullptr, 12, 47, 130, true},
    {Timer, "butToevoegen", txtToevoegen, nullptr, 12, 103, 130, true},
    {Timer, "ButKopie", txtKopie, nullptr, 12, 151, 130, true},
    {Timer, "ButWissen", txtWissen, nullptr, 12, 199, 130, true},
    {Settings, "ButExit", txtAnnuleren, nullptr, 12, 0, 130, true},
    {Settings, "ButOK", txtOK, nullptr, 12, 45, 130, true},
    {Settings, "butNaarZolvo", txtNaarZolvo, nullptr, 4, 445, 130, true},
    {Scenes, "ButTerug", txtTerug, nullptr, 12, 0, 130, true},
    {Scenes, "ButOK", txtOK, nullptr, 12, 48, 130, false},
    {Scenes, "ButTimer", txtTimer, nullptr, 12, 215, 130, false},
    {Scenes, "ButUitvoeren", txtUitvoeren, nullptr, 12, 293, 130, true},
};

TEST_F(ButtonColumnsTest, ButtonsAsTheColumnsLayThemOut)
{
    for (const ButtonRow& row : buttonRows) {
        SCOPED_TRACE(testing::Message() << columnNames[row.column] << " " << row.button);
        const TGradBtn* button = columns->button(row.column, row.button);
        ASSERT_NE(button, nullptr);
        // A literal caption takes precedence; otherwise the catalogue text in defaultLanguage, the
        // language SetUp gave the store.
        const QString caption = row.literal ? QString::fromLatin1(row.literal) : gettext(row.caption, defaultLanguage);
        EXPECT_EQ(button->caption(), caption);
        // For example, Rooms ButExit must sit at (12, 0) and span 130 by 40.
        EXPECT_EQ(button->geometry(), QRect(row.left, row.top, row.width, 40));
        EXPECT_EQ(button->isVisible(), row.visible);
        EXPECT_EQ(button->font().family(), "Arial");
        EXPECT_EQ(button->font().pixelSize(), 19);
        EXPECT_EQ(button->fontColor(), clBlack);
        EXPECT_EQ(button->beginColor(), clGray);
        EXPECT_EQ(button->endColor(), clWhite);
        EXPECT_EQ(button->textStyle(), tsNormal);
        EXPECT_FALSE(button->showFocus());
        // Rounded: the outline starts at (1,1) and cuts the corners.
        EXPECT_TRUE(button->mask().contains(QPoint(row.width / 2, 20)));
        EXPECT_FALSE(button->mask().contains(QPoint(1, 1)));
    }
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(columnNames[c]);
        const TButtonForm* form = columns->column(Column(c)).form();
        // Every container is 150 by 500 except the Timer column's, which is 501 tall.
        const QSize size(150, c == Timer ? 501 : 500);
        // Each container's parent is the host that create was given for that column.
        EXPECT_EQ(form->MainBtnContainer->parentWidget(), columns->hosts[c]);
        EXPECT_EQ(form->MainBtnContainer->geometry(), QRect(QPoint(0, 0), size));
        EXPECT_TRUE(form->MainBtnContainer->isVisible());
        EXPECT_EQ(form->Image1->geometry(), QRect(QPoint(0, 0), size));
        EXPECT_TRUE(form->Image1->isVisible());
    }
}

TEST_F(ButtonColumnsTest, CaptionsAreInTheStoresLanguage)
{
    // The language is changed after the fixture columns exist, and a new handler is built, so the
    // caption shows which language create read.
    constexpr int german = 2;
    TLoadSave::instance()->SetLanguage(german);
    TExtraButHandler extra;
    extra.create(columns->hosts[Settings]);
    EXPECT_EQ(extra.userInterface()->ButExit->caption(), gettext(txtAnnuleren, german));
    // Rules out both languages sharing the same text, which would let the previous check pass
    // whatever language was used.
    EXPECT_NE(extra.userInterface()->ButExit->caption(), gettext(txtAnnuleren, defaultLanguage));
}

TEST_F(ButtonColumnsTest, DimLevelLabel)
{
    TfrmRuimteAppButInterface& form = *columns->rooms.userInterface();
    EXPECT_EQ(form.LDimmer->geometry(), QRect(63, 396, 23, 24));
    EXPECT_TRUE(form.LDimmer->font().bold());
    EXPECT_EQ(form.LDimmer->font().pixelSize(), 19);
    EXPECT_EQ(form.LDimmer->alignment(), Qt::AlignCenter);
    // The label starts hidden; binding a dimmer command below is what makes it visible.
    EXPECT_FALSE(form.LDimmer->isVisible());

    columns->rooms.DimmerCommand([](QObject*) {});
    EXPECT_TRUE(form.LDimmer->isVisible());
    columns->rooms.SetDimstand(12);
    EXPECT_EQ(form.LDimmer->text(), "12");
    EXPECT_EQ(columns->rooms.GetDimstand(), 12);
    columns->rooms.SetDimstand(1);
    EXPECT_EQ(columns->rooms.GetDimstand(), 1);

    // The level is drawn black beside enabled dim buttons and grey beside disabled ones.
    const auto drawnInBlack = [&form] {
        // Renders the label and returns true on the first pixel that is exactly black; other
        // shades do not count.
        const QImage shot = form.LDimmer->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == Qt::black)
                    return true;
        return false;
    };
    columns->rooms.DimmerState(true);
    EXPECT_TRUE(drawnInBlack());
    // Disabling the dimmer disables the label as well, and its disabled rendering has no pure
    // black pixel.
    columns->rooms.DimmerState(false);
    EXPECT_FALSE(form.ButDimmer->isEnabled());
    EXPECT_FALSE(form.LDimmer->isEnabled());
    EXPECT_FALSE(drawnInBlack());
}

using Command = std::function<void(Columns&, const ClickHandler&)>;
// Binds a click handler to one button through its handler's own command method, so one loop can
// test every command alike.
struct CommandRow {
    Column column;
    const char* button;
    Command bind;
};

const std::vector<CommandRow>& commandRows()
{
    // Built on the first call and kept for the program's lifetime; the lambdas capture nothing, so
    // the static table holds no state from any test.
    static const std::vector<CommandRow> rows = {
        {Rooms, "ButExit", [](Columns& c, const ClickHandler& h) { c.rooms.TerugCommand(h); }},
        {Rooms, "ButOK", [](Columns& c, const ClickHandler& h) { c.rooms.OkCommand(h); }},
        {Rooms, "ButExtra", [](Columns& c, const ClickHandler& h) { c.rooms.ExtraCommand(h); }},
        {Rooms, "ButScene", [](Columns& c, const ClickHandler& h) { c.rooms.SceneCommand(h); }},
        {Rooms, "ButTimer", [](Columns& c, const ClickHandler& h) { c.rooms.TimerCommand(h); }},
        {Rooms, "ButOn", [](Columns& c, const ClickHandler& h) { c.rooms.OnCommand(h); }},
        {Rooms, "ButDimmer", [](Columns& c, const ClickHandler& h) { c.rooms.DimmerCommand(h); }},
        {Rooms, "ButDimDn", [](Columns& c, const ClickHandler& h) { c.rooms.DimDnCommand(h); }},
        {Rooms, "ButDimUp", [](Columns& c, const ClickHandler& h) { c.rooms.DimUpCommand(h); }},
        {Rooms, "ButOff", [](Columns& c, const ClickHandler& h) { c.rooms.OffCommand(h); }},
        {Editor, "ButExit", [](Columns& c, const ClickHandler& h) { c.editor.TerugCommand(h); }},
        {Editor, "ButOK", [](Columns& c, const ClickHandler& h) { c.editor.OKCommand(h); }},
        {Editor, "ButWissen", [](Columns& c, const ClickHandler& h) { c.editor.WissenCommand(h); }},
        {Editor, "butLeren", [](Columns& c, const ClickHandler& h) { c.editor.LerenCommand(h); }},
        {Timer, "ButExit", [](Columns& c, const ClickHandler& h) { c.timer.TerugCommand(h); }},
        {Timer, "ButOK", [](Columns& c, const ClickHandler& h) { c.timer.OkCommand(h); }},
        {Timer, "butToevoegen", [](Columns& c, const ClickHandler& h) { c.timer.ToevoegenCommand(h); }},
        {Timer, "ButKopie", [](Columns& c, const ClickHandler& h) { c.timer.KopierenCommand(h); }},
        {Timer, "ButWissen", [](Columns& c, const ClickHandler& h) { c.timer.WissenCommand(h); }},
        {Settings, "ButExit", [](Columns& c, const ClickHandler& h) { c.extra.TerugCommand(h); }},
        {Settings, "ButOK", [](Columns& c, const ClickHandler& h) { c.extra.OKCommand(h); }},
        {Settings, "butNaarZolvo", [](Columns& c, const ClickHandler& h) { c.extra.NaarZolvoCommand(h); }},
        {Scenes, "ButTerug", [](Columns& c, const ClickHandler& h) { c.scenes.TerugCommand(h); }},
        {Scenes, "ButOK", [](Columns& c, const ClickHandler& h) { c.scenes.OKCommand(h); }},
        {Scenes, "ButTimer", [](Columns& c, const ClickHandler& h) { c.scenes.TimerCommand(h); }},
        {Scenes, "ButUitvoeren", [](Columns& c, const ClickHandler& h) { c.scenes.UitvoerenCommand(h); }},
    };
    return rows;
}

TEST_F(ButtonColumnsTest, CommandsShowTheirButtonAndTheLastBindingWins)
{
    for (const CommandRow& row : commandRows()) {
        SCOPED_TRACE(testing::Message() << columnNames[row.column] << " " << row.button);
        TGradBtn* button = columns->button(row.column, row.button);
        std::vector<std::pair<char, QObject*>> calls;
        // Binding twice shows that the second handler replaces the first: after one click only 'b'
        // is recorded, with the button itself as sender.
        row.bind(*columns, [&calls](QObject* sender) { calls.emplace_back('a', sender); });
        row.bind(*columns, [&calls](QObject* sender) { calls.emplace_back('b', sender); });
        // Binding shows the button, including those created hidden such as Editor ButOK.
        EXPECT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(calls, (std::vector<std::pair<char, QObject*>> {{'b', button}}));
        row.bind(*columns, [](QObject*) {}); // calls must not outlive this loop
    }
}

TEST_F(ButtonColumnsTest, LearnButtonShowsOnlyWithAHandler)
{
    // A fresh editor, so no earlier binding has shown butLeren; the null handler must leave it
    // hidden even with the column shown.
    TRuimteAppSelButHandler editor;
    editor.create(columns->hosts[Editor]);
    editor.show();
    editor.LerenCommand(nullptr);
    EXPECT_FALSE(editor.userInterface()->butLeren->isVisible());
}

using StateOperation = std::function<void(Columns&, bool)>;
// Sets one button's enabled state through its handler's own state method.
struct StateRow {
    Column column;
    const char* button;
    StateOperation set;
};

const std::vector<StateRow>& stateRows()
{
    static const std::vector<StateRow> rows = {
        {Rooms, "ButOK", [](Columns& c, bool e) { c.rooms.OkState(e); }},
        {Rooms, "ButDimmer", [](Columns& c, bool e) { c.rooms.DimmerState(e); }},
        {Rooms, "ButDimDn", [](Columns& c, bool e) { c.rooms.DimDnState(e); }},
        {Rooms, "ButDimUp", [](Columns& c, bool e) { c.rooms.DimUpState(e); }},
        {Rooms, "ButOn", [](Columns& c, bool e) { c.rooms.OnState(e); }},
        {Rooms, "ButOff", [](Columns& c, bool e) { c.rooms.OffState(e); }},
        {Rooms, "ButTimer", [](Columns& c, bool e) { c.rooms.TimerState(e); }},
        {Editor, "ButExit", [](Columns& c, bool e) { c.editor.TerugState(e); }},
        {Editor, "ButOK", [](Columns& c, bool e) { c.editor.OKState(e); }},
        {Editor, "ButWissen", [](Columns& c, bool e) { c.editor.WissenState(e); }},
        {Timer, "ButKopie", [](Columns& c, bool e) { c.timer.KopierenState(e); }},
        {Settings, "ButExit", [](Columns& c, bool e) { c.extra.TerugState(e); }},
        {Settings, "ButOK", [](Columns& c, bool e) { c.extra.OKState(e); }},
        {Scenes, "ButTerug", [](Columns& c, bool e) { c.scenes.TerugState(e); }},
        {Scenes, "ButTimer", [](Columns& c, bool e) { c.scenes.TimerState(e); }},
        {Scenes, "ButUitvoeren", [](Columns& c, bool e) { c.scenes.UitvoerenState(e); }},
    };
    return rows;
}

TEST_F(ButtonColumnsTest, StatesChangeOnlyShownButtons)
{
    for (const StateRow& row : stateRows()) {
        SCOPED_TRACE(testing::Message() << columnNames[row.column] << " " << row.button);
        TGradBtn* button = columns->button(row.column, row.button);
        // While the button is hidden, a false state leaves it enabled: state calls change only
        // shown buttons.
        button->setVisible(false);
        row.set(*columns, false);
        EXPECT_TRUE(button->isEnabled());

        // Once shown, false disables the button and true enables it again.
        button->setVisible(true);
        row.set(*columns, false);
        EXPECT_FALSE(button->isEnabled());
        row.set(*columns, true);
        EXPECT_TRUE(button->isEnabled());
    }
}

TEST_F(ButtonColumnsTest, LearnStatesSetEnabledColoursAndCaption)
{
    TRuimteAppSelButHandler& editor = columns->editor;
    TGradBtn* butLeren = editor.userInterface()->butLeren;
    const QString learn = gettext(txtCodeLeren, defaultLanguage);
    const QString stop = gettext(txtLerenUit, defaultLanguage);

    editor.LerenState(3); // hidden: nothing happens
    EXPECT_EQ(butLeren->beginColor(), clGray);
    EXPECT_EQ(butLeren->caption(), learn);

    bool learning = false;
    // Binding a handler shows butLeren, so from here LerenState takes effect.
    editor.LerenCommand([&learning](QObject*) { learning = true; });
    ASSERT_TRUE(butLeren->isVisible());

    struct LearnStep {
        int n;
        bool enabled;
        TColor begin;
        QString caption;
    };
    // Steps run in order, each on the state the one before left: 3 sets begin colour 255 and the
    // stop caption, 4 keeps stop with gray, 1 disables and restores learn, then 3 changes colour
    // and caption but stays disabled, so 3 keeps the enabled state it finds; 0 and 2 enable with
    // gray and learn.
    const LearnStep steps[] = {
        {3, true, 255, stop},
        {4, true, clGray, stop},
        {3, true, 255, stop},
        {1, false, clGray, learn},
        {3, false, 255, stop},
        {0, true, clGray, learn},
        {2, true, clGray, learn},
    };
    for (const LearnStep& step : steps) {
        SCOPED_TRACE(step.n);
        editor.LerenState(step.n);
        EXPECT_EQ(butLeren->isEnabled(), step.enabled);
        EXPECT_EQ(butLeren->beginColor(), step.begin);
        EXPECT_EQ(butLeren->endColor(), clWhite);
        EXPECT_EQ(butLeren->caption(), step.caption);
    }
    // The last step left the button enabled, so the click reaches the bound handler.
    QTest::mouseClick(butLeren, Qt::LeftButton);
    EXPECT_TRUE(learning);
}

TEST_F(ButtonColumnsTest, LastShownColumnLiesOnTopUntilHidden)
{
    QWidget* host = columns->hosts[Settings];
    TTimerButHandler timer;
    timer.create(host);
    // Both the timer column and the Settings column have ButExit at (12, 0) spanning 130 by 40, so
    // this point lies on the exit button of either.
    const QPoint exitButton(70, 20);
    // childAt gives the button under the point, and its parent is the container of whichever
    // column is on top.
    const auto onTop = [&] { return host->childAt(exitButton)->parentWidget(); };

    // Showing a column raises it above the other column in the same host.
    timer.show();
    EXPECT_EQ(onTop(), timer.form()->MainBtnContainer);
    columns->extra.show();
    EXPECT_EQ(onTop(), columns->extra.form()->MainBtnContainer);

    // Hiding the top column uncovers the timer column without showing it again.
    columns->extra.hide();
    EXPECT_FALSE(columns->extra.form()->MainBtnContainer->isVisible());
    EXPECT_EQ(onTop(), timer.form()->MainBtnContainer);
}

} // namespace
