// Module state lives in the program state: one object of each module class,
// made on first use, gone with ResetApp.
#include "base/AppState.h"
#include "base/Clock.h"
#include "support/TestSupport.h"

namespace {

struct Tally {
    int value = 0;
    static inline int destroyed = 0;
    ~Tally() { ++destroyed; }
};

// Touches another module on its way out, as a form that resets a flag does.
struct Reaching {
    ~Reaching() { mv::Module<Tally>().value = 99; }
};

using ModuleSetTest = mvtest::AppFixture;

TEST_F(ModuleSetTest, OneObjectPerProgramStateMadeOnFirstUse) {
    Tally& first = mv::Module<Tally>();
    first.value = 7;
    EXPECT_EQ(&mv::Module<Tally>(), &first);
    EXPECT_EQ(mv::Module<Tally>().value, 7);

    const int before = Tally::destroyed;
    mv::ResetApp(std::make_unique<mv::FakeClock>());
    EXPECT_EQ(Tally::destroyed, before + 1);
    EXPECT_EQ(mv::Module<Tally>().value, 0);
}

TEST_F(ModuleSetTest, WhatAModuleDoesOnItsWayOutReachesTheFreshState) {
    mv::Module<Reaching>();
    mv::Module<Tally>().value = 7;
    mv::ResetApp(std::make_unique<mv::FakeClock>());
    EXPECT_EQ(mv::Module<Tally>().value, 99);
}

}  // namespace
