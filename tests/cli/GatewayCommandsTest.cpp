// Which libraries vantiro loads for each subcommand: a conversion none of the gateway
// commands' own, which come with their module, a photo's conversion none of Qt Gui, and each
// module only from a folder no other user can write.

#include "tests/cli/CliFixtures.h"
#include "tests/cli/VantiroProgram.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The libraries the gateway commands use and a conversion does not.
const QStringList kGatewayLibraries = {QStringLiteral("libQt6Network"), QStringLiteral("libQt6Sql"),
                                       QStringLiteral("libQt6Xml"), QStringLiteral("libsodium"),
                                       QStringLiteral("libsqlite3")};

// The shared objects the dynamic loader loaded for a run of the program, by file name.
QStringList loadedLibraries(const QStringList &arguments)
{
    // EXPECT is used here because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns a list. After a failed run the list is still handed back,
    // and the caller's own checks go on with it.
    const VantiroRun run = VantiroProgram::runLoading(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err.right(500).toStdString();
    return run.loaded;
}

// The gateway libraries among loaded, joined by spaces.
std::string gatewayLibrariesIn(const QStringList &loaded)
{
    // The result follows the order of kGatewayLibraries, and is an empty string when nothing
    // matched, which is what the conversion test compares with.
    QStringList found;
    // The dot after the name makes this a match of the whole library name: libQt6Sql.so.6 counts
    // for libQt6Sql, while a file whose name merely begins with libQt6Sql and goes on with other
    // letters does not.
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
    // A conversion to a named file, one of two inputs into a folder, a display and the general
    // help. Each must end with 0, since loadedLibraries checks the exit code too.
    const QList<QStringList> runs = {
        {QStringLiteral("convert"), picture, QStringLiteral("-o"), folder + QStringLiteral("/photo.vtl")},
        {QStringLiteral("convert"), picture, logo, QStringLiteral("-o"), folder + QStringLiteral("/out/")},
        {QStringLiteral("show"), logo},
        {QStringLiteral("--help")},
    };
    for (const QStringList &arguments : runs) {
        const QStringList loaded = loadedLibraries(arguments);
        // Qt Core has to be in the list so that the next check means something: an empty list
        // would hold no gateway library either and would pass.
        EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Core.so.6"))) << arguments.join(' ').toStdString();
        EXPECT_EQ(gatewayLibrariesIn(loaded), "") << arguments.join(' ').toStdString();
    }
}

bool loads(const QStringList &loaded, const QString &library)
{
    // A plain prefix match with no dot added, so callers may give libQt6Gui, which finds
    // libQt6Gui.so.6, or a file name up to .so. An empty list gives false.
    return std::any_of(loaded.cbegin(), loaded.cend(), [&](const QString &file) { return file.startsWith(library); });
}

TEST(GatewayCommandsTest, APhotosConversionLoadsNoQtGuiAndAnyOtherLoadsTheConversionModule)
{
    const QString folder = TestEnvironment::makeTempDir(QStringLiteral("loads"));
    const QString photo = CliFixtures::halfBlackPicture(folder, QStringLiteral("photo.jpg"));
    const QString png = CliFixtures::halfBlackPicture(folder, QStringLiteral("photo.png"));
    const QString second = CliFixtures::halfBlackPicture(folder, QStringLiteral("second.jpeg"));
    const QString out = folder + QStringLiteral("/out");
    // photoOnly is true where the photo module is enough: every input is a JPEG and the output is
    // .vtl or .vtp, even with --kind, --move or --invert. A threshold, OTB output or a single PNG
    // among the inputs makes it false, as in the last row, where second.jpeg comes with photo.png.
    const struct { QStringList arguments; bool photoOnly; } runs[] = {
        {{photo, QStringLiteral("-o"), out + QStringLiteral(".vtl")}, true},
        {{photo, QStringLiteral("--kind"), QStringLiteral("picture"), QStringLiteral("-o"), out + QStringLiteral(".vtp"),
          QStringLiteral("--move"), QStringLiteral("up"), QStringLiteral("--invert")}, true},
        {{photo, QStringLiteral("--threshold"), QStringLiteral("100"), QStringLiteral("-o"), out + QStringLiteral(".vtl")}, false},
        {{photo, QStringLiteral("-o"), out + QStringLiteral(".otb")}, false},
        {{png, QStringLiteral("-o"), out + QStringLiteral(".vtl")}, false},
        {{photo, second, QStringLiteral("-o"), out + QStringLiteral("-photos/")}, true},
        {{photo, second, QStringLiteral("--kind"), QStringLiteral("picture"), QStringLiteral("-o"), out + QStringLiteral("-pictures/")},
         true},
        {{photo, second, QStringLiteral("--format"), QStringLiteral("otb"), QStringLiteral("-o"), out + QStringLiteral("-otb/")}, false},
        {{second, png, QStringLiteral("-o"), out + QStringLiteral("-mixed/")}, false},
    };
    for (const auto &r : runs) {
        const QStringList loaded = loadedLibraries(QStringList{QStringLiteral("convert")} + r.arguments);
        const std::string what = r.arguments.join(' ').toStdString();
        // The photo module is expected in both kinds of run, so the conversion module comes in
        // addition to it and not in its place.
        EXPECT_TRUE(loads(loaded, QStringLiteral("libvantiro_photo_commands.so"))) << what;
        // Qt Gui and the conversion module must appear together or not at all. Comparing with
        // !photoOnly checks both directions, so a photo run that loads too much fails just as a
        // PNG run that loads too little does.
        EXPECT_EQ(loads(loaded, QStringLiteral("libQt6Gui")), !r.photoOnly) << what;
        EXPECT_EQ(loads(loaded, QStringLiteral("libvantiro_conversion_commands.so")), !r.photoOnly) << what;
    }
}

TEST(GatewayCommandsTest, EachGatewayCommandLoadsTheModule)
{
    // With --help each command ends with 0 and needs no account, recipient or message, yet its
    // module is still loaded.
    for (const char *command : {"send", "account", "outbox"}) {
        const QStringList loaded = loadedLibraries({QString::fromLatin1(command), QStringLiteral("--help")});
        // Each library is looked for on its own in the joined names, so one that is absent fails
        // the test even when the other four are there.
        for (const QString &library : kGatewayLibraries)
            EXPECT_NE(gatewayLibrariesIn(loaded).find(library.toStdString()), std::string::npos) << command;
    }
}

// The program and its modules copied into a tree of their own, as an installation holds them.
QString copyOfProgram(const QString &root)
{
    // The modules are found relative to the program, in the lib folder beside its own. The copy
    // keeps that layout of bin and lib, so the copied program can find the copied modules.
    const QDir staged = QFileInfo(VantiroProgram::path()).dir();
    EXPECT_TRUE(QDir().mkpath(root + QStringLiteral("/bin")) && QDir().mkpath(root + QStringLiteral("/lib")));
    // QFile::copy does not overwrite and returns false if the target exists, so root must be a
    // fresh folder for each call.
    EXPECT_TRUE(QFile::copy(VantiroProgram::path(), root + QStringLiteral("/bin/vantiro")));
    for (const QString &module : {QStringLiteral("libvantiro_gateway_commands.so"), QStringLiteral("libvantiro_conversion_commands.so"),
                                  QStringLiteral("libvantiro_photo_commands.so")})
        EXPECT_TRUE(QFile::copy(staged.filePath(QStringLiteral("../lib/") + module), root + QStringLiteral("/lib/") + module));
    return root + QStringLiteral("/bin/vantiro");
}

TEST(GatewayCommandsTest, AModuleOthersCouldHavePlantedIsRefused)
{
    const QString root = TestEnvironment::makeTempDir(QStringLiteral("tree"));
    const QString program = copyOfProgram(root);
    // Runs the copy, not the program VantiroProgram starts, and gives its exit code and error
    // output. The wait is at most a minute for each command.
    const auto run = [&](const QString &command) {
        QProcess process;
        process.start(program, {command, QStringLiteral("--help")});
        process.waitForFinished(60000);
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    };
    // Both commands work while the folder has its first permissions, so the refusals below come
    // from the one bit changed next.
    EXPECT_EQ(run(QStringLiteral("send")).first, 0);
    EXPECT_EQ(run(QStringLiteral("show")).first, 0);

    // The bit is added to the permissions already there, so a folder of mode 755 becomes 757 and
    // stays readable for the program.
    QFile::setPermissions(root + QStringLiteral("/lib"), QFile::permissions(root + QStringLiteral("/lib")) | QFile::WriteOther);
    // One command for each of the three modules, as the refusal has to hold for every module and
    // the message has to name the one concerned.
    for (const auto &[command, module] : {std::pair{QStringLiteral("send"), QStringLiteral("libvantiro_gateway_commands.so")},
                                          std::pair{QStringLiteral("show"), QStringLiteral("libvantiro_conversion_commands.so")},
                                          std::pair{QStringLiteral("convert"), QStringLiteral("libvantiro_photo_commands.so")}}) {
        const auto [status, error] = run(command);
        EXPECT_EQ(status, 1) << command.toStdString();
        EXPECT_TRUE(error.contains(module + QStringLiteral(" is not used: of its folder"))) << error.toStdString();
    }

    // The bit is taken away again, 757 back to 755, so that the error for account is about the
    // absent file and not about the folder.
    QFile::remove(root + QStringLiteral("/lib/libvantiro_gateway_commands.so"));
    QFile::setPermissions(root + QStringLiteral("/lib"), QFile::permissions(root + QStringLiteral("/lib")) & ~QFile::WriteOther);
    const auto [missingStatus, missingError] = run(QStringLiteral("account"));
    EXPECT_EQ(missingStatus, 1);
    EXPECT_TRUE(missingError.contains(QStringLiteral("libvantiro_gateway_commands.so"))) << missingError.toStdString();
    // Success here also shows that restoring the permissions was enough to make the conversion
    // module usable again.
    EXPECT_EQ(run(QStringLiteral("show")).first, 0) << "a conversion needs no gateway module";
}

} // namespace
