/*
 * Binds one handler to several command ids, then checks that dispatch runs it at once and returns
 * false for an unbound id, while a posted command waits for the event loop.
 */
#include "editor/window/CommandRouter.h"

#include "editor/window/CommandIds.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace CommandId;

TEST(CommandRouterTest, RunsBoundHandlersAndPostsLater)
{
    CommandRouter router;
    int opened = 0;
    router.setHandler({OpenImage, FileOpen, MainOpen}, [&] { ++opened; });
    EXPECT_TRUE(router.dispatch(FileOpen));
    EXPECT_TRUE(router.dispatch(MainOpen));
    EXPECT_FALSE(router.dispatch(FileSaveAs));
    EXPECT_FALSE(router.hasHandler(FileSaveAs));
    router.post(OpenImage);
    EXPECT_EQ(opened, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 3);
}
