// The web service reads the store and converts names on its own threads.
#include "Cp1252.h"
#include "Language.h"
#include "LoadSave.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Eight threads ask for the store and convert text at the same time, so a store built twice shows
// up as a second pointer, and a conversion that breaks under threads shows up as a miscount.
TEST(StoreConcurrency, OneInstanceAndSafeConversionsAcrossThreads)
{
    TestFolder folder;
    TLoadSave::setDataFolder(folder.path());
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so the vector needs no lock, and the joins make the
    // writes visible before the checks.
    std::vector<std::shared_ptr<TLoadSave>> seen(8);
    std::atomic<int> wrong {0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            seen[static_cast<std::size_t>(t)] = TLoadSave::instance();
            for (int i = 0; i < 200; ++i) {
                // The e acute and the euro sign both exist in Windows-1252, so a correct round
                // trip gives back the same string.
                if (fromCp1252(toCp1252(QString::fromUtf8("Caf\u00e9 \u20ac"))) !=
                    QString::fromUtf8("Caf\u00e9 \u20ac"))
                    ++wrong;
                if (gettext(txtAfsluiten).isEmpty())
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    for (const auto& store : seen)
        EXPECT_EQ(store, seen[0]);
    // Clearing the singleton and the data folder keeps later tests from finding this store.
    TLoadSave::destroyInstance();
    TLoadSave::setDataFolder(QString());
}

} // namespace
