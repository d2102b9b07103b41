// The staged component library, loaded as the object services load it.

#include "platform/objects/ObjectFactory.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <gtest/gtest.h>

TEST(SmsPluginTest, StagedLibraryCreatesTheComponentByNameAndClassId)
{
    QPluginLoader loader(QStringLiteral(VANTIRO_STAGE_DIR "/Components/libsms_comapi.so"));
    // Qt reads this metadata from the library file without creating the component, so the names
    // can be checked before instance() loads it.
    const QJsonArray classes = loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Classes")).toArray();
    ASSERT_EQ(classes.size(), 1) << loader.errorString().toStdString();
    const QString progId = classes[0].toObject().value(QStringLiteral("ProgID")).toString();
    const QString classId = classes[0].toObject().value(QStringLiteral("CLSID")).toString();
    EXPECT_EQ(progId, QStringLiteral("SMS_COMAPI.SMS"));

    auto *factory = qobject_cast<ObjectFactory *>(loader.instance());
    ASSERT_NE(factory, nullptr) << loader.errorString().toStdString();
    // A name that the library doesn't provide gives null, not some default object.
    EXPECT_EQ(factory->create(QStringLiteral("Plugins.CKL"), nullptr), nullptr);
    // The class id is passed in lower case here, and the program id further down, so the lookup
    // must ignore case for both.
    std::unique_ptr<QObject> byClassId(factory->create(classId.toLower(), nullptr));
    ASSERT_NE(byClassId, nullptr);

    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    std::unique_ptr<QObject> sms(factory->create(QStringLiteral("sms_comapi.sms"), nullptr));
    ASSERT_NE(sms, nullptr);
    QString result;
    // The call goes by name through Qt's meta-object system, as there is no header for the class
    // here. The assertion covers finding a method with these argument types; the gateway's answer
    // is in result.
    ASSERT_TRUE(QMetaObject::invokeMethod(sms.get(), "Authenticate", Q_RETURN_ARG(QString, result),
                                          Q_ARG(QString, QString::fromLatin1(FakeGateway::kApiId)),
                                          Q_ARG(QString, QString::fromLatin1(FakeGateway::kUser)),
                                          Q_ARG(QString, QString::fromLatin1(FakeGateway::kPassword)), Q_ARG(bool, false)));
    EXPECT_TRUE(result.startsWith(QLatin1String("OK")));
    EXPECT_EQ(sms->property("LastErrorNumber").metaType(), QMetaType::fromType<qint32>());
    // setProperty returns true for a declared property that could be written, and false when it
    // would just add a dynamic one.
    EXPECT_TRUE(sms->setProperty("SmsMsgType", qint32(5)));
    EXPECT_EQ(sms->property("SmsMsgType").toInt(), 5);
}
