// kalvero-consulta: the public status page of the office's protocols.
#include "StatusService.h"

#include "data/ProgramPaths.h"
#include "data/session/ProgramIdentity.h"
#include "data/session/ServerAddress.h"
#include "desk/PublicStatusStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <csignal>
#include <thread>

#include <pthread.h>

using namespace kalvero;

int main(int argc, char *argv[]) {
    // SIGTERM (systemctl stop) and SIGINT end the service through a thread
    // of its own: the handlers' threads must not be interrupted in a read.
    sigset_t ending;
    // The mask is set before QCoreApplication and before any thread exists, so every thread made
    // later, the server's pool and the ender included, inherits it and the two signals stay
    // pending until sigwait() takes them.
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvero-consulta"));
    QCoreApplication::setApplicationVersion(ProgramIdentity::Version);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The public status page of the office's protocols: citizens look a protocol up by its number and the "
        "verification code printed on its receipt. It only reads the unit databases."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                    QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8080)."),
                                  QStringLiteral("port"), QStringLiteral("8080"));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("The program folder whose units are shown (default: the tool's)."),
                                    QStringLiteral("path"));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Database server address (default: Config/ipServidor.ini)."),
                                    QStringLiteral("address"));
    const QCommandLineOption behindProxy(
        QStringLiteral("behind-proxy"),
        QStringLiteral("Take the client's address from X-Forwarded-For set by a web server on this machine."));
    const QCommandLineOption perMinute(QStringLiteral("requests-per-minute"),
                                       QStringLiteral("Requests an address may make in a minute (default 120)."),
                                       QStringLiteral("n"), QStringLiteral("120"));
    const QCommandLineOption tries(QStringLiteral("tries"),
                                   QStringLiteral("Lookups that find nothing before an address waits 15 minutes "
                                                  "(default 5)."),
                                   QStringLiteral("n"), QStringLiteral("5"));
    parser.addOptions({listen, port, folder, server, behindProxy, perMinute, tries});
    // Exits by itself on --help, --version or an unknown option.
    parser.process(app);

    bool portRead = false;
    // The ok flag rejects text that is not a whole number, such as "80a"; a number outside 1 to
    // 65535 is refused too. Argument errors exit with 2, runtime failures with 1.
    const int portNumber = parser.value(port).toInt(&portRead);
    if (!portRead || portNumber < 1 || portNumber > 65535) {
        err << "kalvero-consulta: --port takes a number from 1 to 65535\n";
        return 2;
    }
    QString programFolder = parser.isSet(folder) ? parser.value(folder) : ProgramPaths::programFolder();
    // Absolute, and with a trailing slash, so that paths built by appending to it read correctly.
    programFolder = QDir(programFolder).absolutePath() + QLatin1Char('/');
    QString serverAddress;
    try {
        // Reading the server address from the program folder's configuration can throw Failure,
        // whose text is printed before exiting with 1.
        serverAddress = parser.isSet(server) ? parser.value(server) : ReadServerAddress(programFolder);
    } catch (const Failure &e) {
        err << "kalvero-consulta: " << e.text() << "\n";
        return 1;
    }

    PublicStatusStore store(serverAddress, programFolder);
    StatusService::Options options;
    options.behindProxy = parser.isSet(behindProxy);
    bool perMinuteRead = false, triesRead = false;
    options.limits.requestsPerMinute = parser.value(perMinute).toInt(&perMinuteRead);
    options.limits.failuresAllowed = parser.value(tries).toInt(&triesRead);
    // Zero or a negative value for either limit is refused, as is text that is not a number.
    if (!perMinuteRead || !triesRead || options.limits.requestsPerMinute < 1 || options.limits.failuresAllowed < 1) {
        err << "kalvero-consulta: --requests-per-minute and --tries take a number of at least 1\n";
        return 2;
    }
    StatusService service(store, options);
    // Binding comes before the ender thread starts, so a failure here returns without a thread
    // left to join.
    if (service.bind(parser.value(listen), portNumber) < 0) {
        err << "kalvero-consulta: cannot listen on " << parser.value(listen) << ":" << portNumber << "\n";
        return 1;
    }
    // The set is captured by copy; the thread sleeps in sigwait() until SIGTERM or SIGINT arrives,
    // then stops the service, which makes run() return.
    std::thread ender([&service, ending] {
        int signal = 0;
        sigwait(&ending, &signal);
        service.stop();
    });
    err << "kalvero-consulta: listening on " << parser.value(listen) << ":" << portNumber << " for the units of "
        << programFolder << "\n"
        << Qt::flush;
    // Blocks until stop() or until listening fails.
    service.run();
    // If run() ended without a signal, the ender is still in sigwait(); sending SIGTERM to that
    // thread, where it is blocked, leaves it pending so sigwait() returns and join() does not
    // hang.
    pthread_kill(ender.native_handle(), SIGTERM);
    ender.join();
    return 0;
}
