// Servers as people write them.
#include "../protocol/temporary_file.h"

#include "cimhost/remote/identity.h"
#include "cimhost/remote/server_url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace cimhost::remote {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::TemporaryFile;

void write(const TemporaryFile& file, const std::string& text) { std::ofstream(file.path) << text; }

template <typename Work>
std::string refusalOf(Work work) {
    try {
        work();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "nothing is refused";
}

TEST(ServerUrl, PortAndPathAreThoseOfCimUnlessTheTextNamesOthers) {
    EXPECT_EQ(parseServer("http://san1").url.authority(), "san1:5988");
    EXPECT_EQ(parseServer("https://san1/").url.authority(), "san1:5989");
    EXPECT_EQ(parseServer("https://[::1]").url.authority(), "[::1]:5989");
    EXPECT_EQ(parseServer("http://[::1]:80").url.authority(), "[::1]:80");
    EXPECT_EQ(parseServer("http://san1:80").url.path, "/cimom");
    EXPECT_EQ(parseServer("https://san1:443/wbem").url.path, "/wbem");
    EXPECT_EQ(parseServer("https://san1:443").url.port, "443");
}

TEST(ServerUrl, BadUrlsAreRefused) {
    for (const char* text :
         {"", "san1", "san1:5989", "ftp://san1", "http://", "http://san1:0", "http://san1:99999", "http://a b"})
        EXPECT_THAT(refusalOf([&] { parseServer(text); }),
                    HasSubstr("is no URL of a CIM server, such as https://san1:5989"));
}

TEST(ServerUrl, AUserInTheUrlIsRefusedAndNotPrinted) {
    const std::string refusal = refusalOf([] { parseServer("https://anna:verysecret@san1"); });
    EXPECT_THAT(refusal, HasSubstr("names no user"));
    EXPECT_THAT(refusal, Not(HasSubstr("verysecret")));
}

TEST(ServerList, HoldsOneUrlALineWithComments) {
    const TemporaryFile file;
    write(file, "# the cellar\n\n  https://san1:5989  # first\r\nhttp://san2\n");
    const std::vector<Server> servers = readServers(file.path);
    ASSERT_EQ(servers.size(), 2U);
    EXPECT_EQ(servers[0].name, "https://san1:5989");
    EXPECT_EQ(servers[1].name, "http://san2");
}

TEST(ServerList, ABadLineIsReportedWithItsNumber) {
    const TemporaryFile file;
    write(file, "https://san1\nsan2\n");
    EXPECT_THAT(refusalOf([&] { readServers(file.path); }), HasSubstr(":2: \"san2\" is no URL"));
    write(file, "# nobody\n");
    EXPECT_THAT(refusalOf([&] { readServers(file.path); }), HasSubstr("names no server"));
    EXPECT_THAT(refusalOf([&] { readServers("/nonexistent/servers"); }),
                HasSubstr("/nonexistent/servers: cannot be read"));
}

TEST(Identity, ASecretThatOthersCanReadIsRefused) {
    const TemporaryFile file;
    write(file, "machine san1 login anna password secret\n");
    std::filesystem::permissions(file.path, std::filesystem::perms(0640));
    Identity identity;
    identity.logins = file.path;
    EXPECT_THAT(refusalOf([&] { requireUsable(identity); }), HasSubstr("others than its owner can read or change it"));
    std::filesystem::permissions(file.path, std::filesystem::perms(0600));
    EXPECT_NO_THROW(requireUsable(identity));
}

TEST(Identity, AFileWithoutCertificatesIsRefused) {
    const TemporaryFile file;
    write(file, "no certificate\n");
    Identity identity;
    identity.authorities = file.path;
    EXPECT_THAT(refusalOf([&] { requireUsable(identity); }), HasSubstr(file.path));
}

} // namespace
} // namespace cimhost::remote
