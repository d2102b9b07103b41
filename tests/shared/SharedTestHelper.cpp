// shared_test_helper: a second process for the shared services' tests.
//   shared_test_helper log <file> <tag> <lines>     writes numbered lines through Logger
//   shared_test_helper count <Config.xml> <cycles>  adds one to the user entry per cycle
//   shared_test_helper rewrite <Config.xml>         one cycle that changes nothing
//   shared_test_helper store <Config.xml> <cycles>  saves an account per cycle, as the wizard

#include "shared/Logger.h"
#include "shared/XmlConfigParser.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("log")) {
        Logger logger(args.at(2));
        for (int i = 0; i < args.at(4).toInt(); ++i)
            logger.WriteLine(QStringLiteral("%1:line %2").arg(args.at(3)).arg(i), i);
        return 0;
    }
    if (args.size() == 4 && args.at(1) == QLatin1String("count")) {
        for (int i = 0; i < args.at(3).toInt(); ++i) {
            XmlConfigParser parser(XmlConfigParser::Variant::MainProgram);
            parser.Init();
            if (!parser.Load(args.at(2)))
                return 1;
            parser.SetUserEntry(QString::number(parser.GetUserEntry().toInt() + 1));
            if (!parser.Close())
                return 1;
        }
        return 0;
    }
    if (args.size() == 4 && args.at(1) == QLatin1String("store")) {
        for (int i = 0; i < args.at(3).toInt(); ++i) {
            XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
            parser.Init();
            if (!parser.Load(args.at(2)) || !parser.EnsurePluginTag(QStringLiteral("CKL")))
                return 1;
            parser.SetPluginValue(QStringLiteral("CKL"), QStringLiteral("UserName"), QStringLiteral("user%1").arg(i));
            parser.SetPluginValue(QStringLiteral("CKL"), QStringLiteral("APIID"), QString::number(i));
            if (!parser.Close())
                return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("rewrite")) {
        XmlConfigParser parser(XmlConfigParser::Variant::MainProgram);
        parser.Init();
        return parser.Load(args.at(2)) && parser.Close() ? 0 : 1;
    }
    return 2;
}
