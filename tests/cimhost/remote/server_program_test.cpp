// Commands that ask many CIM servers, as people start them: what they print, what they keep to themselves, how they
// end.
#include "../protocol/certificate.h"
#include "../protocol/program.h"
#include "../protocol/temporary_file.h"
#include "scripted_server.h"

#include "tests/becomes_true.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace cimhost {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::answering;
using testing_support::cimhost;
using testing_support::cimhostAtTerminal;
using testing_support::Ended;
using testing_support::httpAnswer;
using testing_support::lineCount;
using testing_support::makeCertificate;
using testing_support::Process;
using testing_support::readRequest;
using testing_support::run;
using testing_support::ScriptedServer;
using testing_support::sendAll;
using testing_support::TemporaryFile;
using testing_support::urlOf;

const std::string question = "Merolt_Adapter_ComputerSystem";

void silent(int socket) {
    while (!readRequest(socket).empty()) {
    }
}

/// One server behind as many addresses of this machine as one likes, with a user.
class ManyServers : public testing::Test {
protected:
    ManyServers() {
        run({"/bin/sh", "-c", "printf 'verysecret\\n' | \"$0\" user add \"$1\" anna", PROGRAM, users.path.string()});
        server = std::make_unique<Process>(std::vector<std::string>{PROGRAM, "--fleet", FLEET, "serve", "--listen",
                                                                    "0.0.0.0:0", "--state", "", "--credentials",
                                                                    users.path.string()});
        const std::string url = urlOf(*server);
        port = url.substr(url.rfind(':') + 1);
    }

    [[nodiscard]] std::string url(int number) const { return "http://127.0.1." + std::to_string(number) + ":" + port; }

    /// As anna, without her password on the command line.
    static Ended asAnna(std::vector<std::string> words) {
        words.insert(words.begin(), {"env", "CIMHOST_USER=anna:verysecret", PROGRAM});
        return run(words);
    }

    const TemporaryFile users;
    std::unique_ptr<Process> server;
    std::string port;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ManyServers, AHundredAnswerThoughFiveFail) {
    const ScriptedServer hanging(silent);
    const ScriptedServer page(answering(httpAnswer("200 OK", "text/html", "<html/>")));
    const ScriptedServer busy(answering(httpAnswer("503 Service Unavailable", "text/plain", "x")));
    const ScriptedServer cut([](int socket) {
        readRequest(socket);
        sendAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 900\r\n\r\n<CIM");
    });
    const TemporaryFile list;
    {
        std::ofstream file(list.path);
        file << "# five that fail\nhttp://127.0.0.1:1\n" << hanging.url() << "\n" << page.url() << "\n";
        file << busy.url() << "  # for a while\n" << cut.url() << "\n\n";
        for (int number = 1; number <= 95; ++number)
            file << url(number) << "\n";
    }
    const std::vector<std::string> words = {"names", question, "--servers", list.path.string(), "--timeout", "10"};
    const Ended ended = asAnna(words);
    EXPECT_EQ(ended.status, 5) << ended.errors;
    for (int number = 1; number <= 95; ++number)
        EXPECT_THAT(ended.output, HasSubstr(url(number) + "\nroot/merolt_cmpi:" + question + ".")) << number;
    EXPECT_EQ(lineCount(ended.output), 95U * 3 - 1); // name, answer, and a blank line between two
    EXPECT_EQ(lineCount(ended.errors), 5U) << ended.errors;
    for (const std::string& line :
         {std::string("cimhost: http://127.0.0.1:1: no connection to port 1 (Connection refused): "),
          "cimhost: " + hanging.url() + ": no whole answer within 10 s: --timeout allows more",
          "cimhost: " + page.url() + ": it answers with text/html and not with CIM-XML",
          "cimhost: " + busy.url() + ": it is too busy or not up yet (HTTP 503)",
          "cimhost: " + cut.url() + ": it closed the connection in the middle of its answer"})
        EXPECT_THAT(ended.errors, HasSubstr(line));
}

/// The tree of a server, without the counters, which run on from question to question.
std::string treeAt(Process& server) {
    const Ended tree = cimhost({"tree", "--server", urlOf(server)});
    EXPECT_EQ(tree.status, 0) << tree.errors;
    std::string still;
    for (const std::string& line : linesOf(tree.output))
        if (line.find("statistics I/O") == std::string::npos) still += line + "\n";
    return still;
}

/// What each command that asks a server is told by one that lacks the adapters: in one line, and nothing else.
void expectOneLineFromEveryCommand(const std::string& url, const std::vector<std::string>& more,
                                   const std::string& reason) {
    const std::string path = question + ".CreationClassName=\"a\",Name=\"b\"";
    const std::vector<std::vector<std::string>> commands = {{"enumerate", question},
                                                            {"names", question},
                                                            {"get", path},
                                                            {"associators", path},
                                                            {"references", path},
                                                            {"tree"},
                                                            {"optics"},
                                                            {"doctor"},
                                                            {"metrics"},
                                                            {"enumerate", "CIM_Port"}};
    for (std::vector<std::string> words : commands) {
        words.insert(words.end(), {"--server", url});
        words.insert(words.end(), more.begin(), more.end());
        const Ended ended = cimhost(words);
        EXPECT_EQ(ended.status, 1) << words.front();
        EXPECT_EQ(ended.output, "") << words.front();
        EXPECT_EQ(lineCount(ended.errors), 1U) << words.front() << "\n" << ended.errors;
        EXPECT_THAT(ended.errors, StartsWith("cimhost: " + url + ": " + reason)) << words.front();
        EXPECT_THAT(ended.errors, HasSubstr("--namespace says where")) << words.front();
    }
}

TEST(ServerWithoutTheProvider, ThatLacksTheNamespaceIsReportedWithAdvice) {
    Process server({PROGRAM, "--fleet", FLEET, "serve", "--listen", "127.0.0.1:0", "--state", ""});
    expectOneLineFromEveryCommand(urlOf(server), {"--namespace", "root/elsewhere"}, "CIM_ERR_INVALID_NAMESPACE (3): ");
}

/// Class definitions of a server that never heard of the adapters.
class OtherClasses {
public:
    OtherClasses() {
        std::string name = (std::filesystem::temp_directory_path() / "cimhost_other_classes.XXXXXX").string();
        folder = ::mkdtemp(name.data());
        std::ofstream(folder / "merolt.mof")
            << "Qualifier Key : boolean = false, Scope(property, reference), Flavor(DisableOverride, ToSubclass);\n"
               "class X_Lamp { [Key] string Name; };\n";
    }
    ~OtherClasses() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    OtherClasses(const OtherClasses&) = delete;
    OtherClasses& operator=(const OtherClasses&) = delete;

    std::filesystem::path folder;
};

TEST(ServerWithoutTheProvider, ThatLacksTheClassesIsReportedWithAdvice) {
    const OtherClasses classes;
    Process server({PROGRAM, "--fleet", FLEET, "--mof", classes.folder.string(), "serve", "--listen", "127.0.0.1:0",
                    "--state", ""});
    const std::string url = urlOf(server);
    ASSERT_NE(url, "") << server.errors();
    expectOneLineFromEveryCommand(url, {}, "CIM_ERR_INVALID_CLASS (5): ");
}

/// A server that has classes and namespace, and nobody who answers for them.
void answerNothing(int socket) {
    for (std::string request = readRequest(socket); !request.empty(); request = readRequest(socket)) {
        const auto between = [&](const std::string& front) {
            const std::size_t begin = request.find(front) + front.size();
            return request.substr(begin, request.find('"', begin) - begin);
        };
        sendAll(socket,
                httpAnswer("200 OK", "application/xml; charset=utf-8",
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?><CIM CIMVERSION=\"2.0\" DTDVERSION=\"2.0\">"
                           "<MESSAGE ID=\"" +
                               between("MESSAGE ID=\"") +
                               "\" PROTOCOLVERSION=\"1.0\"><SIMPLERSP><IMETHODRESPONSE NAME=\"" +
                               between("<IMETHODCALL NAME=\"") +
                               "\"><IRETURNVALUE/></IMETHODRESPONSE></SIMPLERSP></MESSAGE></CIM>"));
    }
}

TEST(ServerWithoutTheProvider, ThatAnswersWithNothingHasNoInstances) {
    const ScriptedServer server(answerNothing);
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"tree", "--server", server.url()}, {"enumerate", question, "--server", server.url()}}) {
        const Ended ended = cimhost(words);
        EXPECT_EQ(ended.status, 0) << ended.errors;
        EXPECT_EQ(ended.output, "no instances\n");
    }
    const Ended doctor = cimhost({"doctor", "--server", server.url()});
    EXPECT_EQ(doctor.status, 2);
    EXPECT_THAT(doctor.output, StartsWith("fault no-adapters: "));
}

// Some servers ask a provider once for each association class, others once in all.
TEST(TreeOfAServer, IsTheSameInBothAssociationModes) {
    Process forEachClass({PROGRAM, "--fleet", FLEET, "serve", "--listen", "127.0.0.1:0", "--state", ""});
    Process once({PROGRAM, "--fleet", FLEET, "serve", "--listen", "127.0.0.1:0", "--state", "", "--ask-once"});
    const std::string tree = treeAt(forEachClass);
    EXPECT_GT(lineCount(tree), 50U);
    EXPECT_EQ(tree, treeAt(once));
}

TEST_F(ManyServers, JsonHasALineForEach) {
    const Ended ended =
        asAnna({"names", question, "--json", "--server", url(1), "--server", url(2), "--server", "http://127.0.0.1:1"});
    EXPECT_EQ(ended.status, 5) << ended.errors;
    std::set<std::string> names;
    for (const std::string& line : linesOf(ended.output)) {
        const auto document = nlohmann::json::parse(line);
        names.insert(document.at("server"));
        EXPECT_GE(document.at("seconds"), 0.0);
        EXPECT_EQ(document.at("answer").at(0).at("class"), question);
    }
    EXPECT_EQ(names, (std::set<std::string>{url(1), url(2)}));
    const auto error = nlohmann::json::parse(ended.errors);
    EXPECT_EQ(error.at("error").at("server"), "http://127.0.0.1:1");
}

TEST_F(ManyServers, TheExitStatusTellsWhetherAllSomeOrNoneAnswered) {
    EXPECT_EQ(asAnna({"names", question, "--server", url(1), "--server", url(2)}).status, 0);
    EXPECT_EQ(asAnna({"names", question, "--server", url(1), "--server", "http://127.0.0.1:1"}).status, 5);
    EXPECT_EQ(asAnna({"names", "T_None", "--server", url(1), "--server", url(2)}).status, 1);
    EXPECT_EQ(asAnna({"names", "T_None", "--server", url(1), "--server", "http://127.0.0.1:1"}).status, 2);
    const std::vector<std::string> failing = {"invoke",
                                              "Merolt_NIC_SoftwareInstallationService",
                                              "InstallFromURI",
                                              "URI=/nonexistent",
                                              "Target=Merolt_NIC_PortController.DeviceID=\"x\"",
                                              "--server",
                                              url(1),
                                              "--server",
                                              url(2),
                                              "--parallel",
                                              "1"};
    EXPECT_EQ(asAnna(failing).status, 4);
}

TEST_F(ManyServers, AServerNamedTwiceIsAskedOnce) {
    EXPECT_EQ(lineCount(asAnna({"names", question, "--server", url(1), "--server", url(1)}).output), 1U);
}

TEST_F(ManyServers, WithoutAUserOrWithAWrongPasswordTheLineSaysWhatToGive) {
    const Ended nobody = cimhost({"names", question, "--server", url(1)});
    EXPECT_EQ(nobody.status, 2);
    EXPECT_THAT(nobody.errors,
                HasSubstr("it asks for a user (HTTP 401): give --user NAME, CIMHOST_USER or --netrc FILE"));
    const Ended wrong = cimhost({"names", question, "--server", url(1), "--user", "anna:wrongsecret"});
    EXPECT_THAT(wrong.errors, HasSubstr("it does not take this user and password (HTTP 401)"));
    EXPECT_THAT(wrong.errors, Not(HasSubstr("wrongsecret")));
}

TEST_F(ManyServers, APasswordComesFromStandardInputOrAFileOfLogins) {
    const Ended typed =
        run({"/bin/sh", "-c", "printf 'verysecret\\n' | \"$0\" names \"$1\" --server \"$2\" --user anna", PROGRAM,
             question, url(1)});
    EXPECT_EQ(typed.status, 0) << typed.errors;
    const TemporaryFile logins("machine 127.0.1.1 login anna password verysecret\n");
    const std::vector<std::string> words = {"names", question, "--server", url(1), "--netrc", logins.path.string()};
    EXPECT_EQ(cimhost(words).status, 0);
    std::filesystem::permissions(logins.path, std::filesystem::perms(0644));
    const Ended refused = cimhost(words);
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.errors, HasSubstr("others than its owner can read or change it; run: chmod 600"));
}

TEST(ServerProgram, APasswordIsNotInTheListOfProcesses) {
    const ScriptedServer hanging(silent);
    Process asking(
        {PROGRAM, "names", question, "--server", hanging.url(), "--user", "anna:verysecret", "--timeout", "60"});
    const std::string file = "/proc/" + std::to_string(asking.pid()) + "/cmdline";
    std::string words;
    EXPECT_TRUE(tests::becomesTrue([&] {
        std::ifstream stream(file, std::ios::binary);
        words.assign(std::istreambuf_iterator<char>(stream), {});
        return words.find("anna:**********") != std::string::npos;
    })) << words;
    EXPECT_THAT(words, Not(HasSubstr("verysecret")));
}

TEST(ServerProgram, ATerminalShowsHowManyHaveAnsweredAndAPipeNothing) {
    const ScriptedServer hanging(silent);
    const std::vector<std::string> words = {"names", question, "--server", hanging.url(), "--timeout", "2.5"};
    EXPECT_THAT(cimhostAtTerminal(words, 120).output, HasSubstr("cimhost: 0 of 1 servers have answered, 1 s"));
    EXPECT_EQ(lineCount(cimhost(words).errors), 1U);
}

TEST(ServerProgram, NoVerifyPrintsAWarning) {
    const TemporaryFile certificate;
    const TemporaryFile key;
    makeCertificate(certificate.path, key.path);
    Process server({PROGRAM, "--fleet", FLEET, "serve", "--listen", "127.0.0.1:0", "--state", "", "--certificate",
                    certificate.path.string(), "--key", key.path.string()});
    std::string port;
    for (std::string line = server.readLine(); !line.empty() && port.empty(); line = server.readLine()) {
        const std::size_t place = line.find("https://127.0.0.1:");
        if (place != std::string::npos)
            port = line.substr(place + 18, line.find_first_not_of("0123456789", place + 18) - place - 18);
        if (!port.empty()) break;
    }
    ASSERT_NE(port, "") << server.errors();
    const std::string url = "https://localhost:" + port;
    const Ended foreign = cimhost({"names", question, "--server", url});
    EXPECT_EQ(foreign.status, 2);
    EXPECT_THAT(foreign.errors, HasSubstr("its certificate is not accepted"));
    const Ended trusted = cimhost({"names", question, "--server", url, "--cacert", certificate.path.string()});
    EXPECT_EQ(trusted.status, 0) << trusted.errors;
    EXPECT_EQ(trusted.errors, "");
    const Ended believed = cimhost({"names", question, "--server", url, "--no-verify"});
    EXPECT_EQ(believed.output, trusted.output);
    EXPECT_THAT(believed.errors, StartsWith("cimhost: --no-verify: certificates are not checked"));
}

struct BadWords {
    const char* name;
    std::vector<std::string> words;
    std::string reason;
};

void PrintTo(const BadWords& bad, std::ostream* out) { *out << bad.name; }

class RefusedServers : public testing::TestWithParam<BadWords> {};

TEST_P(RefusedServers, AreReportedBeforeAnyServerIsAsked) {
    std::vector<std::string> words = {"names", question};
    words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
    const Ended ended = cimhost(words);
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(ended.output, "");
    EXPECT_EQ(lineCount(ended.errors), 1U) << ended.errors;
    EXPECT_THAT(ended.errors, HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(
    Words, RefusedServers,
    testing::Values(
        BadWords{
            "NoUrl", {"--server", "san1"}, "cimhost: \"san1\" is no URL of a CIM server, such as https://san1:5989"},
        BadWords{"AUserInTheUrl", {"--server", "http://anna:secret@san1"}, "names no user"},
        BadWords{"NoList", {"--servers", "/nonexistent/list"}, "cimhost: /nonexistent/list: cannot be read"},
        BadWords{"NoLogins",
                 {"--server", "http://san1", "--netrc", "/nonexistent/netrc"},
                 "/nonexistent/netrc: No such file"},
        BadWords{"NoAuthorities", {"--server", "https://san1", "--cacert", "/nonexistent/ca"}, "/nonexistent/ca"},
        BadWords{"NobodyAtOnce", {"--server", "http://san1", "--parallel", "0"}, "--parallel"},
        BadWords{"NoTime", {"--server", "http://san1", "--timeout", "0"}, "--timeout"},
        BadWords{"AFleet", {"--server", "http://san1", "--fleet", FLEET}, "--server asks elsewhere"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace cimhost
