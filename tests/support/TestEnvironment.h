#pragma once

#include <QString>

// Every test process runs in a private sandbox: HOME, the XDG configuration directories
// (machine-wide and per-user) and the runtime directory all point below one temporary
// folder that is removed when the process ends. Nothing a test writes reaches the real
// user's files, and tests run in parallel never see each other's settings.
class TestEnvironment
{
public:
    // Creates the sandbox and points the environment at it. Called once by the test main
    // before the application object exists.
    static void setUp();
    // Removes the sandbox.
    static void tearDown();

    static QString root();
    static QString home();
    // The first XDG_CONFIG_DIRS entry: where machine-wide settings live.
    static QString machineConfigDir();
    // XDG_CONFIG_HOME: where per-user settings live.
    static QString userConfigDir();
    static QString runtimeDir();
    // A fresh, empty directory below the sandbox, unique per call.
    static QString makeTempDir(const QString &hint = QStringLiteral("dir"));
};
