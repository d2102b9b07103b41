/*
 * Passes the parent to QWidget, so the parent owns the control.
 */
#include "tests/platform/objects/library/TestControl.h"

TestControl::TestControl(QWidget *parent)
    : QWidget(parent)
{
}
