// Which libraries vantiro loads for each subcommand: a conversion none of the gateway
// commands' own, which come with their module, and that module only from a folder no other
// user can write.

#include "tests/cli/CliFixtures.h"
#include "tests/cli/VantiroProgram.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The libraries the gateway commands use and a conversion does not.
const QStringList kGatewayLibraries = {QStringLiteral("libQt6Network"), QStringLiteral("libQt6Sql"),
                                       QStringLiteral("libQt6Xml"), QStringLiteral("libsodium"),
                                       QStringLiteral("libsqlite3")};

// The shared objects the dynamic loader loaded for a run of program, by file name.
QStringList loadedLibraries(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().right(500).toStdString();
    QStringList loaded;
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        const qsizetype at = line.indexOf("file=");
        if (at >= 0 && line.contains("generating link map"))
            loaded.append(QFileInfo(QString::fromUtf8(line.mid(at + 5).split(' ').first())).fileName());
    }
    return loaded;
}

// The gateway libraries among loaded, joined by spaces.
std::string gatewayLibrariesIn(const QStringList &loaded)
{
    QStringList found;
    for (const QString &library : kGatewayLibraries)
        for (const QString &file : loaded)
            if (file.startsWith(library + QLatin1Char('.')))
                found.append(file);
    return found.join(QLatin1Char(' ')).toStdString();
}

TEST(GatewayCommandsTest, ConversionsLoadNoneOfTheGatewayLibraries)
{
    const QString folder = TestEnvironment::makeTempDir(QStringLiteral("loads"));
    const QString picture = CliFixtures::halfBlackPicture(folder, QStringLiteral("photo.jpg"));
    const QString logo = CliFixtures::patternFile(folder, ImageKind::Logo);
    const QList<QStringList> runs = {
        {QStringLiteral("convert"), picture, QStringLiteral("-o"), folder + QStringLiteral("/photo.vtl")},
        {QStringLiteral("convert"), picture, logo, QStringLiteral("-o"), folder + QStringLiteral("/out/")},
        {QStringLiteral("show"), logo},
        {QStringLiteral("--help")},
    };
    for (const QStringList &arguments : runs) {
        const QStringList loaded = loadedLibraries(VantiroProgram::path(), arguments);
        EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Core.so.6"))) << arguments.join(' ').toStdString();
        EXPECT_EQ(gatewayLibrariesIn(loaded), "") << arguments.join(' ').toStdString();
    }
}

TEST(GatewayCommandsTest, EachGatewayCommandLoadsTheModule)
{
    for (const char *command : {"send", "account", "outbox"}) {
        const QStringList loaded = loadedLibraries(VantiroProgram::path(), {QString::fromLatin1(command), QStringLiteral("--help")});
        for (const QString &library : kGatewayLibraries)
            EXPECT_NE(gatewayLibrariesIn(loaded).find(library.toStdString()), std::string::npos) << command;
    }
}

// The program and its module copied into a tree of their own, as an installation holds them.
QString copyOfProgram(const QString &root)
{
    const QString module = QFileInfo(VantiroProgram::path()).dir().filePath(QStringLiteral("../lib/libvantiro_gateway_commands.so"));
    EXPECT_TRUE(QDir().mkpath(root + QStringLiteral("/bin")) && QDir().mkpath(root + QStringLiteral("/lib")));
    EXPECT_TRUE(QFile::copy(VantiroProgram::path(), root + QStringLiteral("/bin/vantiro")));
    EXPECT_TRUE(QFile::copy(module, root + QStringLiteral("/lib/libvantiro_gateway_commands.so")));
    return root + QStringLiteral("/bin/vantiro");
}

TEST(GatewayCommandsTest, AModuleOthersCouldHavePlantedIsRefused)
{
    const QString root = TestEnvironment::makeTempDir(QStringLiteral("tree"));
    const QString program = copyOfProgram(root);
    const auto run = [&](const QString &command) {
        QProcess process;
        process.start(program, {command, QStringLiteral("--help")});
        process.waitForFinished(60000);
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    };
    EXPECT_EQ(run(QStringLiteral("send")).first, 0);

    QFile::setPermissions(root + QStringLiteral("/lib"), QFile::permissions(root + QStringLiteral("/lib")) | QFile::WriteOther);
    const auto [status, error] = run(QStringLiteral("send"));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(error.contains(QStringLiteral("libvantiro_gateway_commands.so is not used: of its folder"))) << error.toStdString();
    EXPECT_EQ(run(QStringLiteral("show")).first, 0) << "the conversion needs no module";

    QFile::remove(root + QStringLiteral("/lib/libvantiro_gateway_commands.so"));
    QFile::setPermissions(root + QStringLiteral("/lib"), QFile::permissions(root + QStringLiteral("/lib")) & ~QFile::WriteOther);
    const auto [missingStatus, missingError] = run(QStringLiteral("account"));
    EXPECT_EQ(missingStatus, 1);
    EXPECT_TRUE(missingError.contains(QStringLiteral("libvantiro_gateway_commands.so"))) << missingError.toStdString();
}

} // namespace
