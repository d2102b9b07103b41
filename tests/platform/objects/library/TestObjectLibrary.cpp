/*
 * Chooses what to create by comparing the given text, case included, with fixed names; an unknown
 * name gives null. Only the control receives the parent widget, so a CallTarget is left without an
 * owner until the caller takes it.
 */
#include "tests/platform/objects/library/TestObjectLibrary.h"

#include "tests/platform/objects/library/CallTarget.h"
#include "tests/platform/objects/library/TestControl.h"

#include <new>
#include <stdexcept>

QObject *TestObjectLibrary::create(const QString &classIdOrName, QWidget *parentForControls)
{
    if (classIdOrName == QLatin1String("Vantiro.Test.Calls"))
        return new CallTarget;
    if (classIdOrName == QLatin1String("Vantiro.Test.Control"))
        return new TestControl(parentForControls);
    if (classIdOrName == QLatin1String("Vantiro.Test.Throwing"))
        throw std::runtime_error("TestObjectLibrary: refused");
    if (classIdOrName == QLatin1String("Vantiro.Test.Hungry"))
        throw std::bad_alloc();
    return nullptr;
}
