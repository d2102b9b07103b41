/*
 * Drives the plug-in from outside, through ObjectServices and calls by member name, and checks
 * what a fake gateway received. One test creates the object under two names, sends the same logo
 * each time and compares the deliveries after the loop. The other asks for a class that does not
 * exist and expects a null object.
 */
#include "platform/objects/ObjectServices.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/gateway/FakeGateway.h"

#include "bitmap/BitString.h"

#include <gtest/gtest.h>

namespace {

QVariantList initProxyArgs()
{
    return {false, QStringLiteral("192.168.0.1"), QStringLiteral("8080"), QString(), QString()};
}

} // namespace

// The main program's way in: the installed plug-in created by name and driven by member
// name with automation values.
TEST(RelportFactoryTest, InstalledPluginIsCreatedByNameAndSendsByMemberName)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    PluginInstallation install;
    install.linkPlugin();
    install.writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                         QString::fromLatin1(FakeGateway::kApiId));

    const ObjectServices services(install.dir());
    // Either name must lead to the plug-in. Each turn makes a fresh object and sends once, which
    // is why two deliveries are expected at the end.
    for (const QString &name : {QStringLiteral("Plugins.CKL"), QStringLiteral("{fb6fc7ac-79d5-48f8-9b5d-afd6e0977340}")}) {
        SCOPED_TRACE(name.toStdString());
        DispatchObject plugin;
        QString error;
        ASSERT_EQ(services.create(name, plugin, nullptr, &error), ObjectStatus::Ok) << error.toStdString();

        QVariant armed;
        ASSERT_EQ(plugin.call(QStringLiteral("InitProxy"), initProxyArgs(), &armed), ObjectStatus::Ok);
        EXPECT_TRUE(armed.toBool());

        QString logo = BitString::header(ImageKind::Logo);
        // Header plus one digit for each pixel gives the full length a logo needs; all the pixels
        // are on.
        logo.append(QString(ImageKinds::cellCount(ImageKind::Logo), QLatin1Char('1')));
        // The casts set the type inside each QVariant: qint16 stays 16 bits wide, where a bare
        // literal would become an int.
        const QVariantList args = {QStringLiteral("447700900001,447700900002"), qint16(1), QStringLiteral("Vantiro"),
                                   qint16(0), qint16(50), logo, qint32(0), qint16(0), QStringLiteral("410"),
                                   QStringLiteral("03"), QStringLiteral(""), QStringLiteral("")};
        QVariant sent;
        ASSERT_EQ(plugin.call(QStringLiteral("SendSMSMessage"), args, &sent), ObjectStatus::Ok);
        EXPECT_TRUE(sent.toBool());

        QVariant lastError;
        ASSERT_EQ(plugin.call(QStringLiteral("GetLastError"), {}, &lastError), ObjectStatus::Ok);
        // After a successful send both sides of the separator are empty.
        EXPECT_EQ(lastError.toString(), QStringLiteral(" - "));
    }
    const QList<GatewayDelivery> deliveries = gateway.deliveries();
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(deliveries.size(), 2);
    EXPECT_EQ(deliveries[0].kind, GatewayDelivery::Kind::Logo);
    EXPECT_EQ(deliveries[0].network, QStringLiteral("410 03"));
    // Both recipients belong to one delivery: the comma-separated list is sent as a single
    // message.
    EXPECT_EQ(deliveries[0].recipients, (QStringList{QStringLiteral("447700900001"), QStringLiteral("447700900002")}));
}

TEST(RelportFactoryTest, OtherClassNamesAreNotServed)
{
    PluginInstallation install;
    // With the plug-in linked, the refusal must come from the class name and not from an absent
    // library.
    install.linkPlugin();
    DispatchObject object;
    EXPECT_EQ(ObjectServices(install.dir()).create(QStringLiteral("Plugins.XYZ"), object), ObjectStatus::ClassNotRegistered);
    EXPECT_TRUE(object.isNull());
}
