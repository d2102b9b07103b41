// Where the report receiver listens, from the report address Kannel is given and the
// address the user names.

#include "outbox/status/ReportAddress.h"

#include <gtest/gtest.h>

// Runs a table of report URLs and listen addresses through ReportAddress::fromUrl and compares the
// host, port and path that come back. Rows with a null host must yield no address and a filled-in
// error instead.
TEST(ReportAddressTest, PortAndPathAreTheReportAddresssAndTheHostLoopbackUnlessNamed)
{
    const struct {
        const char *url;
        const char *listen;
        const char *host; // nullptr: refused
        quint16 port;
        const char *path;
    } cases[] = {
        {"http://127.0.0.1:13080/dlr", "", "127.0.0.1", 13080, "/dlr"},
        {"http://gateway.example:8080/kannel/dlr", "", "127.0.0.1", 8080, "/kannel/dlr"},
        {"http://192.0.2.7/dlr", "", "192.0.2.7", 80, "/dlr"},
        {"http://gateway.example:8080/dlr", "0.0.0.0", "0.0.0.0", 8080, "/dlr"},
        {"http://[::1]:13080/dlr", "", "::1", 13080, "/dlr"},
        {"https://127.0.0.1:13080/dlr", "", nullptr, 0, ""},
        {"http://127.0.0.1:13080", "", nullptr, 0, ""},
        {"not an address", "", nullptr, 0, ""},
        {"http://127.0.0.1:13080/dlr", "gateway.example", nullptr, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.listen);
        QString error;
        const std::optional<ReportAddress> address =
            ReportAddress::fromUrl(QString::fromLatin1(c.url), QString::fromLatin1(c.listen), &error);
        if (!c.host) {
            EXPECT_FALSE(address);
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        // Leaves the test on an empty result, since the lines below dereference it.
        ASSERT_TRUE(address) << error.toStdString();
        EXPECT_EQ(address->host.toString(), QString::fromLatin1(c.host));
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->path, QString::fromLatin1(c.path));
    }
}
