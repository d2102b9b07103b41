/*
 * Checks that HoverReset::settle brings the hover state of a window's buttons in line with the
 * pointer. Each test gives a button the hover by a simulated mouse move, sets the cursor and calls
 * settle: a stale hover must go, a true one must stay.
 */
#include "widgets/HoverReset.h"

#include <QCursor>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

TEST(HoverResetTest, AButtonThePointerLeftUnseenIsNoLongerHovered)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new QToolButton(&window);
    button->setAutoRaise(true);
    button->setGeometry(10, 10, 40, 30);
    auto *elsewhere = new QToolButton(&window);
    elsewhere->setGeometry(120, 50, 40, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(button, QPoint(20, 15));
    ASSERT_TRUE(button->underMouse());

    // The pointer moves on without the window hearing of it, as while a modal dialog ran.
    QCursor::setPos(window.mapToGlobal(QPoint(180, 90)));
    // Confirms that the hover is stale before settle runs; otherwise the checks after it would
    // prove nothing.
    ASSERT_TRUE(button->underMouse());

    HoverReset::settle(&window);
    EXPECT_FALSE(button->underMouse());
    EXPECT_FALSE(elsewhere->underMouse());
}

TEST(HoverResetTest, AButtonStillUnderThePointerKeepsItsHover)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new QToolButton(&window);
    button->setGeometry(10, 10, 40, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(button, QPoint(20, 15));
    // Puts the cursor where the simulated move went, so both agree.
    QCursor::setPos(button->mapToGlobal(QPoint(20, 15)));
    ASSERT_TRUE(button->underMouse());
    HoverReset::settle(&window);
    EXPECT_TRUE(button->underMouse());
}
