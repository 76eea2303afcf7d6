/*
 * Fixture support for scene editor UI tests. SetUp points the load/save store at a temporary
 * folder and takes its instance. It then lays out a 750x504 window with a content host and a
 * button host beside it. Tests fill rooms, appliances and scenes straight into the store, then
 * call openEditor, which builds one TSceneInhoudHandler on the two hosts and records in confirmed
 * each index passed to its callback. Every accessor goes through editor(), so calling any of them
 * first also creates the editor. TearDown drops the editor first, then calls destroyInstance, then
 * clears the data folder.
 */
#pragma once

#include "Controls.h"
#include "Cp1252.h"
#include "GradBtn.h"
#include "ImageFetcher.h"
#include "LoadSave.h"
#include "RuimteAppButHandler.h"
#include "RuimteAppSelButHandler.h"
#include "RuimteApparaat.h"
#include "SceneAppUIHandler.h"
#include "SceneInhoud.h"
#include "SceneInhoudHandler.h"
#include "SceneRuimteUIHandler.h"
#include "StorePictureLists.h"
#include "UiTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <ostream>
#include <vector>

// Lets gtest print QString values in failure messages, quoted and converted to a std::string.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline bool operator==(const Aktie& a, const Aktie& b)
{
    // Only these three fields take part, which is enough for EXPECT_EQ on single actions and on
    // vectors of them.
    return a.Ruimte == b.Ruimte && a.Apparaat == b.Apparaat && a.OnOffDim == b.OnOffDim;
}

inline void PrintTo(const Aktie& item, std::ostream* out)
{
    *out << "{" << item.Ruimte << ", " << item.Apparaat << ", " << item.OnOffDim << "}";
}

// A slot without an item.
inline constexpr Aktie emptyItem {-1, -1, 0};

// The scene screens on a content host and a button host of their own, with
// a store in a temporary folder that the test furnishes before opening them.
class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureUiApp();
        // The folder is set before instance() is called, so the store taken next works in the
        // temporary folder.
        TLoadSave::setDataFolder(folder.path());
        store = TLoadSave::instance();
        window = std::make_unique<QWidget>();
        window->resize(750, 504);
        // The content host spans x 0..597 and the button host starts at x 600, leaving a two-pixel
        // gap; the button host is 500 high against 504.
        mainHost = place(new QWidget(window.get()), 0, 0, 598, 504);
        buttonHost = place(new QWidget(window.get()), 600, 0, 150, 500);
        window->show();
    }

    void TearDown() override
    {
        // The editor is reset before the store instance is destroyed; clearing the folder
        // afterwards leaves the next test without one.
        sceneEditor.reset();
        TLoadSave::destroyInstance();
        TLoadSave::setDataFolder(QString());
    }

    // Rooms 0..count-1, "room r", each with a picture of its own.
    void addRooms(int count)
    {
        // Room r gets colour rgb(r, 100, 50), so each room's picture differs; the result of append
        // is kept in Afbeelding.
        for (int r = 0; r < count; ++r) {
            setShortString(store->Ruimtes[r].Omschrijving, QStringLiteral("room %1").arg(r));
            store->Ruimtes[r].Afbeelding =
                store->pictures()->usedRuimteimages.append(Picture(130, 80, 24, rgb(r, 100, 50)));
        }
    }

    // Appliances 0..count-1 of room r, "lamp a", dimmable, with a picture.
    void addAppliances(int r, int count)
    {
        for (int a = 0; a < count; ++a) {
            Apparaat& apparaat = store->Ruimtes[r].Apparaten[a];
            setShortString(apparaat.Omschrijving, QStringLiteral("lamp %1").arg(a));
            // Colour rgb(200, a, r) differs for each appliance of each room, and every appliance
            // is made dimmable.
            apparaat.Afbeelding = store->pictures()->usedAppimages.append(Picture(130, 80, 24, rgb(200, a, r)));
            apparaat.Dimmer = true;
        }
    }

    // Copies items into the first items.size() action slots of scene s; later slots keep what they
    // held, so clearing one takes an explicit emptyItem.
    void setScene(int s, const QString& name, const std::vector<Aktie>& items)
    {
        setShortString(store->Scenes[s].Omschrijving, name);
        for (std::size_t i = 0; i < items.size(); ++i)
            store->Scenes[s].Akties[i] = items[i];
    }

    // `count` items: room 0, appliances 0, 1, 2, ... with values 17, 0, 5, ...
    static std::vector<Aktie> items(int count)
    {
        std::vector<Aktie> out;
        for (int i = 0; i < count; ++i)
            out.push_back({0, i, i % 3 == 0 ? 17 : i % 3 == 1 ? 0 : 5});
        return out;
    }

    TSceneInhoudHandler& editor()
    {
        // Created on first use and then reused, so all accessors below act on the same editor.
        if (!sceneEditor)
            sceneEditor = std::make_unique<TSceneInhoudHandler>(mainHost, buttonHost);
        return *sceneEditor;
    }

    TSceneInhoudHandler& openEditor(int s)
    {
        // Each index the editor reports through the callback is appended to confirmed, in the
        // order reported.
        editor().show(s, [this](int index) { confirmed.push_back(index); });
        return editor();
    }

    TfrmSceneInhoudInterface& layout() { return editor().form(); }
    TfrmRuimteAppSelButInterface& column() { return *editor().buttons().userInterface(); }
    TSceneRuimteUIHandler& composer() { return editor().composer(); }
    TRuimteApparaat& composerLayout() { return composer().form(); }
    TfrmRuimteAppButInterface& composerColumn() { return *composer().buttons().userInterface(); }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    static void doubleClick(QWidget* widget)
    {
        // A plain click comes first, so the widget sees a press and release before the
        // double-click event, as with a real double click.
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::mouseDClick(widget, Qt::LeftButton);
    }

    // Types into the name field key by key, as a keyboard would.
    void typeName(const QString& name)
    {
        QLineEdit* field = layout().edtOmschrijving;
        field->clear();
        for (const QChar character : name) {
            // Each character goes out as its own key press with the character as event text and no
            // key code, so the field inserts the text; no release is sent.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(field, &press);
        }
    }

    // Reads the Base role, the field's background colour.
    QColor nameFieldColour() { return layout().edtOmschrijving->palette().color(QPalette::Base); }

    static bool sameImage(const QImage& a, const QImage& b)
    {
        // Both sides are converted to ARGB32 first, so images with the same pixels in different
        // formats compare equal.
        return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir folder;
    std::shared_ptr<TLoadSave> store;
    // Made once the application exists; it outlives the screens on it.
    std::unique_ptr<QWidget> window;
    // Both hosts are children of window and are deleted with it.
    QWidget* mainHost = nullptr;
    QWidget* buttonHost = nullptr;
    std::unique_ptr<TSceneInhoudHandler> sceneEditor;
    // Indices from the editor's callback, oldest first.
    std::vector<int> confirmed;
};
