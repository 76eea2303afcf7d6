// The web service end to end over HTTP: the module behind the host in one
// process, and `zolvoctl serve` with a stand-in Zolvo as a remote app meets
// it, through the suds SOAP client.
#include "CustomPicture.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "ProcessStatus.h"
#include "ServedStandInTest.h"
#include "TestFolder.h"
#include "TestPictures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Namespace URIs of WSDL 1.1 and of its SOAP binding; elements are looked up by namespace and
// local name, so whichever prefix the WSDL uses does not matter.
const QString wsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString wsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

// The SOAP address of the service port in a WSDL document ("" when none).
QString soapAddress(const std::string& wsdl)
{
    // Walks service, then port, then soap:address, taking the first child of each kind that
    // child() finds. Text that does not parse, or any missing step, gives an empty string, so the
    // callers' comparison with an expected URL fails visibly instead of crashing.
    const std::optional<XmlNode> root = parseXml(wsdl);
    if (!root)
        return {};
    const XmlNode* service = root->child(wsdlNs, QStringLiteral("service"));
    const XmlNode* port = service ? service->child(wsdlNs, QStringLiteral("port")) : nullptr;
    const XmlNode* address = port ? port->child(wsdlSoapNs, QStringLiteral("address")) : nullptr;
    // The location attribute is looked up with an empty namespace because an unprefixed attribute
    // belongs to no namespace.
    return address ? address->attribute(QString(), QStringLiteral("location")).value_or(QString()) : QString();
}

using SoapOverHttp = ServedStandInTest;

// Each case is one request with its expected status, content-type prefix and a substring of the
// body. Together they cover the info page at / and /soap/Ivantlo, a POST to /soap routed only by
// its SOAPAction, a POST with no SOAPAction or with an empty quoted one, a SOAPAction naming
// another interface (status 500) and the WSDL.
TEST_F(SoapOverHttp, RoutesByMethodPathAndSoapAction)
{
    struct Case {
        HttpCall call;
        int status;
        std::string contentType;
        std::string bodyHas;
    };
    // Sent in double quotes as the SOAPAction header; only its interface part differs from the
    // action in the case that gets status 500.
    const std::string action = "urn:vantloIntf-Ivantlo#getscenecount";
    const std::vector<Case> cases = {
        {{"GET", "/"}, 200, "text/html", "Service Info Page"},
        {{"GET", "/soap/Ivantlo"}, 200, "text/html", "Service Info Page"},
        {{"POST", "/soap", {{"SOAPAction", "\"" + action + "\""}}, callEnvelope("getscenecount")}, 200, "text/xml",
            "getscenecountResponse"},
        {{"POST", "/soap/Ivantlo", {}, callEnvelope("getroomcount")}, 200, "text/xml", "getroomcountResponse"},
        {{"POST", "/soap/Ivantlo", {{"SOAPAction", "\"\""}}, callEnvelope("getroomcount")}, 200, "text/xml",
            "getroomcountResponse"},
        {{"POST", "/soap/Ivantlo", {{"SOAPAction", "urn:other-Ivantlo#getroomcount"}}, callEnvelope("getroomcount")},
            500, "text/xml", "No interface  registered for soap action 'urn:other-Ivantlo#getroomcount'"},
        {{"GET", "/wsdl/Ivantlo"}, 200, "text/xml", "Ivantlobinding"},
    };
    // Every case and the final call go over this one session, one after another.
    Poco::Net::HTTPClientSession session("127.0.0.1", host->port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.method + " " + c.call.path);
        const HttpReply reply = exchange(session, c.call);
        EXPECT_EQ(reply.status, c.status);
        // rfind with start position 0 is a prefix test, so a reply of "text/xml; charset=utf-8"
        // passes against "text/xml".
        EXPECT_EQ(reply.contentType.rfind(c.contentType, 0), 0u) << reply.contentType;
        // Only the first 400 bytes of the body are printed on failure, to keep the test output
        // short.
        EXPECT_NE(reply.body.find(c.bodyHas), std::string::npos) << reply.body.substr(0, 400);
    }
    // Reading operations answer with an empty error field, unlike switching calls, which answer
    // "NOERROR"; no rooms are written in this test, so the count is "0".
    const SoapAnswer count = soapCall(session, "getroomcount");
    EXPECT_FALSE(count.fault);
    EXPECT_EQ(count.response, "0");
    EXPECT_EQ(count.error, "");
}

TEST_F(SoapOverHttp, TheBodysElementSelectsTheOperationWhateverItsNamespace)
{
    // Room 1's name and its appliance 2's name are stored, so getappname for room 1, appliance 2
    // must answer "Lamp".
    store->write([](TLoadSave& s) {
        s.Ruimtes[1].Omschrijving = "Hall";
        s.Ruimtes[1].Apparaten[2].Omschrijving = "Lamp";
    });
    // Builds an envelope with the operation as the body's only element. The extra namespace
    // declaration goes on the Envelope, and an empty declaration leaves the operation element
    // unqualified.
    const auto callIn = [](const std::string& operationTag, const std::string& declaration) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" " +
            declaration + "><soap:Body><" + operationTag + "><aRoom>1</aRoom><aApp>2</aApp></" + operationTag +
            "></soap:Body></soap:Envelope>";
    };
    // As a client sends it that takes the WSDL's target namespace, as one
    // that declares none, and as the interface's own namespace.
    const std::vector<std::string> bodies = {
        callIn("tns:getappname", "xmlns:tns=\"http://tempuri.org/\""),
        callIn("getappname", ""),
        callIn("m:getappname", "xmlns:m=\"urn:vantloIntf-Ivantlo\""),
    };
    // Holds the first reply; every later reply must equal it byte for byte, so the request's
    // namespace never leaks into the answer.
    std::string firstAnswer;
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const HttpReply reply = httpCall(
            host->port(), {"POST", "/soap/Ivantlo", {{"SOAPAction", "\"urn:vantloIntf-Ivantlo#getappname\""}}, body});
        EXPECT_EQ(reply.status, 200);
        // The reply is parsed so that the response element's namespace is checked by URI, whatever
        // prefix the service writes.
        const std::optional<XmlNode> root = parseXml(reply.body);
        ASSERT_TRUE(root) << reply.body;
        const XmlNode* soapBody =
            root->child(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Body"));
        ASSERT_TRUE(soapBody);
        EXPECT_TRUE(soapBody->child(QStringLiteral("urn:vantloIntf-Ivantlo"), QStringLiteral("getappnameResponse")))
            << "the answer keeps its own namespace: " << reply.body;
        EXPECT_NE(reply.body.find("<response xsi:type=\"xsd:string\">Lamp</response>"), std::string::npos)
            << reply.body;
        // Only on the first pass is the body recorded, so the comparison below trivially holds
        // there and is meaningful from the second body on.
        if (firstAnswer.empty())
            firstAnswer = reply.body;
        EXPECT_EQ(reply.body, firstAnswer) << "the same answer, byte for byte";
    }
}

TEST_F(SoapOverHttp, WsdlAddressIsTheHostTheClientUsed)
{
    // Each Host header must come back as the authority of the soap:address; an IPv6 literal keeps
    // its brackets.
    const std::vector<std::pair<std::string, QString>> cases = {
        {"zolvo.local:8080", "http://zolvo.local:8080/soap/Ivantlo"},
        {"[fd00::2]:8080", "http://[fd00::2]:8080/soap/Ivantlo"},
    };
    for (const auto& [hostHeader, address] : cases) {
        const HttpReply reply = httpCall(host->port(), {"GET", "/wsdl/Ivantlo", {{"Host", hostHeader}}});
        EXPECT_EQ(soapAddress(reply.body), address);
    }
    // With no Host entry in the call, the address must equal ownAddress() followed by the service
    // path.
    EXPECT_EQ(soapAddress(httpCall(host->port(), {"GET", "/wsdl/Ivantlo"}).body),
        QString::fromStdString(ownAddress() + "/soap/Ivantlo"));
    // Tried only when the host listens on IPv6. Over ::1 the address must be the bracketed
    // loopback with the real port, and a Poco exception from the connection means the machine has
    // no IPv6 loopback.
    if (host->listensOnIpv6()) {
        try {
            const HttpReply overIpv6 = httpCall(host->port(), {"GET", "/wsdl/Ivantlo"}, "::1");
            EXPECT_EQ(soapAddress(overIpv6.body), QStringLiteral("http://[::1]:%1/soap/Ivantlo").arg(host->port()));
        } catch (const Poco::Exception&) {
            // No IPv6 loopback on this machine.
        }
    }
}

TEST_F(SoapOverHttp, SwitchingCallsReachTheZolvo)
{
    // Appliance 2 of room 1 gets a code and is marked OudModel, so apparaatAan has something to
    // send.
    store->write([](TLoadSave& s) {
        s.Ruimtes[1].Apparaten[2].Code = 0x44;
        s.Ruimtes[1].Apparaten[2].OudModel = true;
    });
    Poco::Net::HTTPClientSession session("127.0.0.1", host->port());
    // The trace is cleared first, so written() returns only the reports of the two calls below.
    device.clearTrace();
    EXPECT_EQ(soapCall(session, "apparaatAan", roomApp(1, 2)).error, "NOERROR");
    EXPECT_EQ(soapCall(session, "sceneActivate", {{"aScene", "3"}}).error, "NOERROR");
    // Asserted, so the test stops instead of inspecting a trace that has fewer than two reports.
    ASSERT_TRUE(waitForTrace(2));
    const std::vector<Report> reports = written();
    ASSERT_EQ(reports.size(), 2u);
    // Only prefixes are compared: 10 hex digits are the first five bytes of the first report and 6
    // are the first three of the second.
    EXPECT_EQ(reportToHex(reports[0]).substr(0, 10), "005a442205");
    EXPECT_EQ(reportToHex(reports[1]).substr(0, 6), "005303");
}

// `zolvoctl serve` as a program, the stand-in Zolvo as another.
class ZolvoctlServe : public ::testing::Test {
protected:
    // Starts the device program on a socket in the test folder. A started process need not have
    // made its socket yet, so the file is polled up to 100 times at 50 ms, about 5 s.
    void SetUp() override
    {
        socket = folder.file("zolvo.sock");
        device.start(QStringLiteral(VIRTUAL_DEVICE_PATH), {"serve", "--socket", socket});
        ASSERT_TRUE(device.waitForStarted());
        for (int i = 0; i < 100 && !QFile::exists(socket); ++i)
            std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(QFile::exists(socket));
    }

    void TearDown() override
    {
        // The service comes first in the list, so it is stopped while the device it was given is
        // still running; processes already ended are skipped, and each gets up to 10 s.
        for (QProcess* process : {&service, &device}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            process->waitForFinished(10000);
        }
    }

    QProcessEnvironment withDevice() const
    {
        // A copy of the system environment with ZOLVO_VIRTUAL_DEVICE set to the fixture's socket;
        // every program the fixture starts gets it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZOLVO_VIRTUAL_DEVICE", socket);
        return env;
    }

    // Starts the service on a free port and returns the port (0 when it
    // does not come up).
    std::uint16_t serve(QProcess& process, const QString& dir)
    {
        process.setProcessEnvironment(withDevice());
        // Port 0 lets the service pick a free port, which it reports on its first line of standard
        // output.
        process.start(QStringLiteral(ZOLVOCTL_PATH), {"serve", "--dir", dir, "--port", "0"});
        if (!process.waitForStarted())
            return 0;
        QByteArray out;
        // Reads standard output until a newline arrives, waiting up to 30 s for each chunk; if the
        // process stays silent or exits, the loop ends with whatever has arrived.
        while (!out.contains('\n') && process.waitForReadyRead(30000))
            out += process.readAllStandardOutput();
        const QList<QByteArray> words = out.trimmed().split(' ');
        // Only a line of exactly four space-separated words that begins with "serving" counts, and
        // its fourth word is the port. Any other line gives 0, and so does a fourth word that is
        // not a number, since toUInt returns 0 then.
        return words.size() == 4 && words[0] == "serving" ? static_cast<std::uint16_t>(words[3].toUInt()) : 0;
    }

    struct Outcome {
        int exitCode;
        QByteArray out;
        QByteArray err;
    };

    // Runs a program to completion with the device environment and returns its exit code and both
    // outputs.
    Outcome run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.setProcessEnvironment(withDevice());
        process.start(program, args);
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; on a timeout the outputs read so far are still returned.
        EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    TestFolder folder;
    QString socket;
    QProcess device;
    QProcess service;
};

// 3000 bytes following (i * 7) & 0xFF (0, 7, 14, …, wrapping at 256). The pattern is fixed, so the
// uploaded bytes can be compared with the stored file exactly.
QByteArray pictureBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.append(static_cast<char>((i * 7) & 0xFF));
    return bytes;
}

// A house as the desktop saves it, and every operation with the answer it
// has to give there.
QJsonArray prepareHouse(const QString& dir)
{
    // Saved with SaveCfg into dir, where the service started on that folder reads it; the returned
    // JSON lists each operation with its arguments and expected answers.
    TLoadSave house(dir);
    Ruimte& woonkamer = house.Ruimtes[0];
    woonkamer.Omschrijving = "Woonkamer";
    woonkamer.Apparaten[0] = {"Lamp", -1, false, true, 0x21, 8};
    woonkamer.Apparaten[1] = {"Radio", -1, true, false, 0x22, 8};
    woonkamer.Apparaten[2] = {"Ventilator", -1, false, false, -1, 8};
    // The byte 0xE9 is stored in Windows-1252 and must come back as U+00E9 from getroomname.
    house.Ruimtes[1].Omschrijving = "Caf\xe9"; // Windows-1252
    house.Ruimtes[1].Apparaten[0] = {"Schemerlamp", -1, false, false, 0x30, 8};
    house.Ruimtes[3].Omschrijving = "Zolder"; // after a gap: not counted
    house.Scenes[0].Omschrijving = "Avond";
    house.Scenes[1].Omschrijving = "Ochtend";
    house.SetLanguage(0);
    house.SaveCfg();

    // One call for the client script: operation name, arguments, expected response and expected
    // error text.
    auto expect = [](const char* op, QJsonArray args, const QString& response, const QString& error) {
        return QJsonObject {{"op", op}, {"args", args}, {"response", response}, {"error", error}};
    };
    // Base64 is ASCII, so Latin-1 decoding turns it into a QString unchanged.
    const QString picture = QString::fromLatin1(pictureBytes().toBase64());
    QJsonObject pictureBack {
        {"op", "getAppImage"}, {"args", QJsonArray {0, 1}}, {"base64", picture}, {"error", "NOERROR"}};
    // Order matters: getAppImage answers "Image not found" before setImage and returns the
    // uploaded base64 after it (pictureBack). Code 0x21 is 33 in decimal, and Ventilator's code of
    // -1 makes apparaatAan send nothing.
    return {
        expect("getroomcount", {}, "2", ""),
        expect("getappcount", {0}, "3", ""),
        expect("getappcount", {1}, "1", ""),
        expect("getroomname", {1}, QStringLiteral("Caf\u00e9"), ""),
        expect("getappname", {0, 1}, "Radio", ""),
        expect("getappcode", {0, 0}, "33", ""),
        expect("getappcode", {0, 2}, "-1", ""),
        expect("isappdimmable", {0, 0}, "true", ""),
        expect("isappdimmable", {0, 1}, "false", ""),
        expect("isappoudModel", {0, 1}, "true", ""),
        expect("isappoudModel", {0, 0}, "false", ""),
        expect("dimapp", {0, 0, 8}, "", "NOERROR"),
        expect("apparaatAan", {0, 1}, "", "NOERROR"),
        expect("apparaatUit", {0, 0}, "", "NOERROR"),
        expect("apparaatWakeUp", {0, 0}, "", "NOERROR"),
        expect("apparaatAan", {0, 2}, "", "NOERROR"), // no code: nothing sent
        expect("getscenecount", {}, "2", ""),
        expect("getscenename", {1}, "Ochtend", ""),
        expect("sceneActivate", {1}, "", "NOERROR"),
        expect("getwebserverinfo", {}, "Delphi", "NOERROR"),
        expect("getAppImage", {0, 1}, "", "Image not found"),
        expect("setImage", {0, 1, picture}, "", "NOERROR"),
        pictureBack,
        expect("isDutch", {}, "true", ""),
    };
}

TEST_F(ZolvoctlServe, ARemoteAppCallsEveryOperation)
{
    const QJsonArray calls = prepareHouse(folder.path());
    // The call list goes to a file, which is passed to the suds client script together with the
    // service's WSDL URL.
    folder.write("calls.json", QJsonDocument(calls).toJson());
    const std::uint16_t port = serve(service, folder.path());
    ASSERT_NE(port, 0) << service.readAllStandardError().toStdString();

    const Outcome suds = run(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(SUDS_CLIENT_PATH), QStringLiteral("http://127.0.0.1:%1/wsdl/Ivantlo").arg(port),
            folder.file("calls.json")});
    EXPECT_EQ(suds.exitCode, 0) << suds.out.toStdString() << suds.err.toStdString();
    // The upload for room 0, appliance 1 must land unchanged in appImages under that appliance's
    // name, Radio.
    EXPECT_EQ(folder.read("appImages/Radio.jpg"), pictureBytes()) << "stored under the appliance's name";

    // The device's trace lists what it received, one line per report.
    const Outcome trace = run(QStringLiteral(VIRTUAL_DEVICE_PATH), {"ctl", "--socket", socket, "trace"});
    ASSERT_EQ(trace.exitCode, 0);
    for (const char* sent : {"> 005a211105", "> 005a222205", "> 005a210105", "> 005a212305", "> 005301"})
        EXPECT_TRUE(trace.out.contains(sent)) << sent << "\n" << trace.out.toStdString();
    // Four switching calls have a code (dimapp, apparaatAan on appliance 1, apparaatUit,
    // apparaatWakeUp), so exactly four such lines are expected, plus the scene line.
    EXPECT_EQ(trace.out.count("> 005a"), 4) << "one Switch per switching call, none for the appliance without a code";

    // On terminate the service must end within 20 s by its own normal exit with code 0.
    service.terminate();
    ASSERT_TRUE(service.waitForFinished(20000));
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(service.exitCode(), 0) << service.readAllStandardError().toStdString();
}

TEST_F(ZolvoctlServe, RefusesAFolderInUseAndATakenPort)
{
    const std::uint16_t port = serve(service, folder.path());
    ASSERT_NE(port, 0) << service.readAllStandardError().toStdString();

    // A second service on the same folder must refuse with the in-use message while the first one
    // runs.
    const Outcome sameFolder = run(QStringLiteral(ZOLVOCTL_PATH), {"serve", "--dir", folder.path(), "--port", "0"});
    EXPECT_NE(sameFolder.exitCode, 0);
    EXPECT_TRUE(sameFolder.err.contains("is in use by another Zolvo program")) << sameFolder.err.toStdString();

    TestFolder other;
    // A different folder on the port the first service holds must fail at binding, with exactly
    // this message on stderr and nothing on stdout.
    const Outcome takenPort =
        run(QStringLiteral(ZOLVOCTL_PATH), {"serve", "--dir", other.path(), "--port", QString::number(port)});
    EXPECT_NE(takenPort.exitCode, 0);
    EXPECT_EQ(takenPort.err, "zolvoctl: Could not bind socket. Address and port are already in use.\n");
    EXPECT_TRUE(takenPort.out.isEmpty());

    EXPECT_EQ(httpCall(port, {"GET", "/"}).status, 200) << "the running service is untouched";
}

// answered stays false when no reply with a complete header block arrived; soap then holds its
// defaults.
struct RawAnswer {
    bool answered = false;
    SoapAnswer soap;
};

// setImage for the appliance 0, 0 from the local address `source`, on a
// connection of its own.
RawAnswer setImageFrom(std::uint16_t port, const std::string& source, const QByteArray& picture)
{
    // The request is written by hand with its own Content-Length and Connection: close, so the
    // reply is read until the service closes the connection, for up to 60 s, from the chosen local
    // source address.
    const std::string body =
        callEnvelope("setImage", {{"aRoom", "0"}, {"aApp", "0"}, {"aImage", picture.toBase64().toStdString()}});
    RawClient client(port, "127.0.0.1", source);
    client.send("POST /soap/Ivantlo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                "SOAPAction: \"urn:vantloIntf-Ivantlo#setImage\"\r\nContent-Type: text/xml; charset=utf-8\r\n"
                "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::optional<std::string> reply = client.readUntilClosed(std::chrono::seconds(60));
    // Headers end at the first blank line. No reply, or one without a blank line, gives a
    // RawAnswer with answered false.
    const std::size_t bodyStart = reply ? reply->find("\r\n\r\n") : std::string::npos;
    if (bodyStart == std::string::npos)
        return {};
    // Only a status line starting with "HTTP/1.1 200" counts as 200; any other reply goes on as
    // status 0 and its body is still read as a SOAP answer.
    const int status = reply->starts_with("HTTP/1.1 200") ? 200 : 0;
    return {true, readAnswer({status, "text/xml", reply->substr(bodyStart + 4)})};
}

TEST_F(ZolvoctlServe, PicturesOfAnyStatedSizeAreAnsweredWithoutPathsInBoundedMemory)
{
    {
        // Appliance 0, 0 gets a stored picture and a name before the service starts on this
        // folder.
        TLoadSave house(folder.path());
        house.Ruimtes[0].Omschrijving = "Woonkamer";
        house.Ruimtes[0].Apparaten[0].Omschrijving = "Lamp";
        giveApparaatPicture(house, 0, 0, Picture(pictureListWidth, pictureListHeight, 24, rgb(0, 0, 255)));
        house.SaveCfg();
    }
    // ASan keeps freed memory in its quarantine (256 MB unless told), which
    // would count as the service's own here.
    QProcessEnvironment env = withDevice();
    // Appended with a colon to any ASAN_OPTIONS already set; with none set, the value starts with
    // a colon.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + QStringLiteral(":quarantine_size_mb=16"));
    service.setProcessEnvironment(env);
    service.start(QStringLiteral(ZOLVOCTL_PATH), {"serve", "--dir", folder.path(), "--port", "0"});
    ASSERT_TRUE(service.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && service.waitForReadyRead(30000))
        out += service.readAllStandardOutput();
    // The port is taken as the last word of the first line, without serve()'s shape check; an
    // unreadable word gives 0 and stops the test.
    const auto port = static_cast<std::uint16_t>(out.trimmed().split(' ').back().toUInt());
    ASSERT_NE(port, 0) << service.readAllStandardError().toStdString();
    // Idle memory is measured after one small upload succeeds, so the peak is compared with a
    // service that has already handled a picture.
    ASSERT_EQ(setImageFrom(port, "127.0.0.1", jpegFile(Picture(26, 16, 24, rgb(9, 9, 9)))).soap.error, "NOERROR");
    // VmRSS in /proc status is the current resident size; VmHWM, read at the end, is the peak
    // resident size since the process started.
    const std::int64_t idle = processStatusBytes(service.processId(), "VmRSS:");

    // A tiny grey JPEG whose header states 7000 x 7000; it must stay under 400 bytes, so any large
    // allocation could only come from trusting the stated size.
    const QByteArray bomb = withStatedJpegSize(greyJpegFile(8, 8, 128), 7000, 7000);
    ASSERT_LT(bomb.size(), 400);
    struct Case {
        const char* what;
        QByteArray picture;
        int clients;
        QString answer; // or its start
    };
    const Case cases[] = {
        {"damaged", "jpeg?", 1,
            QStringLiteral(
                "Cannot read the picture: Not a readable JPEG file: Not a JPEG file: starts with 0x6a 0x70")},
        {"a few hundred bytes stating 7000 x 7000", bomb, 32,
            QStringLiteral("Cannot read the picture: Not a readable JPEG file: ")},
        // 400 x 400 blocks of 128 bytes, 20 MB of coefficients each while
        // decoded: four at a time take 80 MB, 32 at once would take 650 MB.
        {"progressive 3200 x 3200", greyJpegFile(3200, 3200, 90, true), 32, QStringLiteral("NOERROR")},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.what);
        std::vector<RawAnswer> answers(static_cast<std::size_t>(c.clients));
        // Every client thread waits at the barrier until all c.clients have arrived, so their
        // uploads overlap.
        std::barrier start(c.clients);
        std::vector<std::thread> clients;
        for (int i = 0; i < c.clients; ++i)
            // One client address holds 8 connections: each case's clients
            // come from addresses of their own (the last case's connections
            // may not be let go yet), in eights.
            clients.emplace_back([&, i] {
                start.arrive_and_wait();
                answers[static_cast<std::size_t>(i)] =
                    setImageFrom(port, "127.0." + std::to_string(n + 1) + "." + std::to_string(1 + i / 8), c.picture);
            });
        for (std::thread& client : clients)
            client.join();
        // Every client must get an answer that starts with the expected text and names no
        // temporary path, no test folder and no ".jpg" file.
        for (const RawAnswer& answer : answers) {
            ASSERT_TRUE(answer.answered);
            const QString& error = answer.soap.error;
            EXPECT_TRUE(error.startsWith(c.answer)) << error.toStdString();
            for (const QString& path : {QDir::tempPath(), folder.path(), QStringLiteral(".jpg")})
                EXPECT_FALSE(error.contains(path)) << error.toStdString();
        }
        // The service must still be running after each case, before the next one starts.
        ASSERT_EQ(service.state(), QProcess::Running);
    }
    const std::int64_t peak = processStatusBytes(service.processId(), "VmHWM:");
    // 250 << 20 bytes is 250 MiB; the message prints idle and peak in MiB through >> 20.
    EXPECT_LT(peak - idle, std::int64_t(250) << 20) << "idle " << (idle >> 20) << " MB, peak " << (peak >> 20) << " MB";
    // After all cases the service still serves its info page.
    EXPECT_EQ(httpCall(port, {"GET", "/"}).status, 200);
}

} // namespace
