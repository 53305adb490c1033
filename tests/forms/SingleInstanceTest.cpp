// A second start of the program finds the running one and hands it the
// request to open today's list.
#include <QTest>

#include "forms/FormHooks.h"
#include "forms/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

using SingleInstanceTest = mvtest::AppFixture;

TEST_F(SingleInstanceTest, SecondStartHandsOverToTheRunningProgram) {
    int opened = 0;
    mv::TheFormHooks().OpenTodayList = [&] { ++opened; };
    const QString key = mv::InstanceKey(dataDir());
    EXPECT_FALSE(mv::HandOverToRunningInstance(key, 200)) << "nobody runs yet: this start goes on";

    mv::InstanceServer server;
    ASSERT_TRUE(server.Listen(key));
    EXPECT_TRUE(mv::HandOverToRunningInstance(key));
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, 2000));
    EXPECT_TRUE(mv::HandOverToRunningInstance(key));
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 2; }, 2000));
}

TEST_F(SingleInstanceTest, EachDataFolderHasItsOwnKey) {
    EXPECT_EQ(mv::InstanceKey("/tmp/a/"), mv::InstanceKey("/tmp/a"));
    EXPECT_NE(mv::InstanceKey("/tmp/a"), mv::InstanceKey("/tmp/b"));
}

TEST_F(SingleInstanceTest, WithoutAListReceivingDoesNothingVisible) {
    const QString key = mv::InstanceKey(dataDir() + "x");
    mv::InstanceServer server;
    ASSERT_TRUE(server.Listen(key));
    EXPECT_TRUE(mv::HandOverToRunningInstance(key));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.MessagesReceived() == 1; }, 2000));
}

}  // namespace
