/*
 * Checks where CSmsSettings takes the gateway's base address and time limit from, and which
 * addresses it accepts. Each load() reads the sources anew: environment variables first, then an
 * ini file beside the program, then built-in defaults. commandUrl() builds the address of a
 * command on the base, and addressAllowed() judges that base and gives a reason when it refuses.
 * The tests change the process environment and a real file, so they put both back to unset and
 * absent at the end.
 */
#include "platform/smsapi/SmsSettings.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The settings file the component reads: beside the program it is linked into.
QString iniBesideThisProgram()
{
    // Needs a live QCoreApplication; without one Qt gives an empty path, and the file would be
    // looked for in the root directory.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sms_comapi.ini");
}

} // namespace

TEST(SmsSettingsTest, BaseAddressComesFromTheEnvironmentThenTheIniThenThePublicEndpoint)
{
    const QString ini = iniBesideThisProgram();
    // An ini file or variables left from elsewhere would hide the defaults, so they are cleared
    // before the first load().
    QFile::remove(ini);
    qunsetenv("SMS_COMAPI_BASE_URL");
    qunsetenv("SMS_COMAPI_TIMEOUT_MS");
    EXPECT_EQ(CSmsSettings::load().commandUrl(QStringLiteral("auth")).toString(),
              QStringLiteral("https://api.clickatell.com/http/auth"));
    EXPECT_EQ(CSmsSettings::load().timeoutMs(), 30000);

    {
        // The inner block closes the file, which writes out its buffer, before the next load()
        // reads it.
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The base has a path and a final slash: the path must be kept and the slash not doubled,
        // giving /sandbox/http/sendmsg.
        file.write("BaseUrl=http://127.0.0.1:9000/sandbox/\nTimeoutMs=1500\n");
    }
    EXPECT_EQ(CSmsSettings::load().commandUrl(QStringLiteral("sendmsg")).toString(),
              QStringLiteral("http://127.0.0.1:9000/sandbox/http/sendmsg"));
    EXPECT_EQ(CSmsSettings::load().timeoutMs(), 1500);

    // The ini file still exists here, so these checks show that the environment wins.
    qputenv("SMS_COMAPI_BASE_URL", "https://gateway.example/");
    qputenv("SMS_COMAPI_TIMEOUT_MS", "250");
    EXPECT_EQ(CSmsSettings::load().commandUrl(QStringLiteral("auth")).toString(), QStringLiteral("https://gateway.example/http/auth"));
    EXPECT_EQ(CSmsSettings::load().timeoutMs(), 250);

    // A value that is no number counts as not given. The limit falls back to the ini's 1500, not
    // to the default of 30000.
    qputenv("SMS_COMAPI_TIMEOUT_MS", "soon");
    EXPECT_EQ(CSmsSettings::load().timeoutMs(), 1500);
    QFile::remove(ini);
    qunsetenv("SMS_COMAPI_BASE_URL");
    qunsetenv("SMS_COMAPI_TIMEOUT_MS");
}

TEST(SmsSettingsTest, PlainHttpIsAllowedOnlyToLoopback)
{
    // Plain HTTP needs a host that really is loopback: any 127.x.x.x address, ::1 or the exact
    // name localhost. A name that merely begins with "localhost" is refused. Any address with a
    // user and password in it is refused even over HTTPS.
    const struct
    {
        const char *base;
        bool allowed;
    } cases[] = {
        {"https://api.clickatell.com", true},
        {"https://203.0.113.7:8443/prefix", true},
        {"http://127.0.0.1:8480", true},
        {"http://127.8.9.10", true},
        {"http://[::1]:8480", true},
        {"http://localhost:8480", true},
        {"http://api.clickatell.com", false},
        {"http://192.0.2.1", false},
        {"http://localhost.example.com", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
        {"https://user:pw@api.clickatell.com", false},
        {"not a url at all", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        qputenv("SMS_COMAPI_BASE_URL", c.base);
        QString reason;
        EXPECT_EQ(CSmsSettings::load().addressAllowed(&reason), c.allowed);
        // The reason is filled exactly when the address is refused.
        EXPECT_EQ(reason.isEmpty(), c.allowed);
        // The reason can end up in error texts, so it must not repeat a password given in the
        // address.
        EXPECT_FALSE(reason.contains(QLatin1String("pw@")));
    }
    qunsetenv("SMS_COMAPI_BASE_URL");
}
