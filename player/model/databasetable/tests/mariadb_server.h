/*
 * Gives a test suite a database server of its own that needs no settings of the machine. Start
 * creates the data folder with mariadb-install-db, launches mariadbd on it and polls with Admin
 * until a login succeeds. Admin and port() are useful only after Start has returned true. Ordinary
 * clients connect over TCP to port(), while Admin uses the socket file. The destructor ends the
 * process before the folder with its data goes away.
 */
#pragma once
// A MariaDB server for tests: started in a temporary folder on a free loopback port (and its own
// socket for the root login), stopped and removed with the object.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>

#include "player/model/databasetable/tests/table_fixture.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::model::testing {

using kav::testing::TempDir;

// Looks in fixed folders instead of PATH, as the sbin folders are often missing from a user's
// PATH. The first executable hit wins; an empty string means none was found.
inline std::string Which(const char* name) {
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/usr/local/sbin/", "/usr/local/bin/"}) {
        const std::string path = std::string(dir) + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// Binding to port 0 lets the kernel choose a free port, and getsockname reads which one it took.
// The socket is closed before the return, so nothing listens on the port or reserves it
// afterwards.
inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class MariaDbServer {
  public:
    // On failure `why` holds the reason, which the caller can show as its skip message; on success
    // it is left untouched.
    bool Start(std::string& why) {
        const std::string installDb = Which("mariadb-install-db"), server = Which("mariadbd");
        if (installDb.empty() || server.empty() || !QSqlDatabase::isDriverAvailable("QMYSQL")) {
            why = "MariaDB server or the Qt MySQL driver is not installed (scripts/install-deps)";
            return false;
        }
        data_ = dir_.path() / "data";
        socket_ = (dir_.path() / "mysqld.sock").string();
        port_ = FreeLoopbackPort();
        // mariadbd refuses to run as root unless that user is named explicitly, as happens in
        // containers. An empty string means that no option is passed.
        const QString user = ::geteuid() == 0 ? "--user=root" : "";
        QProcess install;
        // MariaDB's programs accept --no-defaults only as the first argument; it keeps the
        // machine's own configuration files out. Socket authentication for root is what lets Admin
        // log in without a password.
        QStringList installArgs{"--no-defaults", "--datadir=" + QString::fromStdString(data_.string()),
                                "--auth-root-authentication-method=socket", "--skip-test-db",
                                "--tmpdir=" + QString::fromStdString(dir_.path().string())};
        if (!user.isEmpty()) installArgs << user;
        install.start(QString::fromStdString(installDb), installArgs);
        if (!install.waitForFinished(120000) || install.exitCode() != 0) {
            why = "mariadb-install-db failed: " + install.readAllStandardError().toStdString();
            return false;
        }
        // Socket, pid file, temporary files and log all lie in the temporary folder, so this
        // server does not collide with another one on the machine, and ErrorLog knows where to
        // read.
        QStringList args{"--no-defaults",
                         "--datadir=" + QString::fromStdString(data_.string()),
                         "--socket=" + QString::fromStdString(socket_),
                         "--port=" + QString::number(port_),
                         "--bind-address=127.0.0.1",
                         "--tmpdir=" + QString::fromStdString(dir_.path().string()),
                         "--pid-file=" + QString::fromStdString((dir_.path() / "mysqld.pid").string()),
                         "--log-error=" + QString::fromStdString((dir_.path() / "error.log").string()),
                         "--skip-log-bin",
                         "--innodb-use-native-aio=0",
                         "--innodb-buffer-pool-size=16M"};
        if (!user.isEmpty()) args << user;
        server_.start(QString::fromStdString(server), args);
        if (!server_.waitForStarted(10000)) {
            why = "mariadbd did not start";
            return false;
        }
        // Ready once the root login over the socket answers; bounded.
        bool answered = false;
        kav::testing::WaitUntil(
            [&] {
                answered = Admin({"SELECT 1"});
                // A server that has exited ends the wait at once instead of using up the full
                // minute; `answered` tells the two endings apart afterwards.
                return answered || server_.state() == QProcess::NotRunning;
            },
            std::chrono::seconds(60), std::chrono::milliseconds(100));
        if (answered) return true;
        why = "mariadbd did not answer: " + ErrorLog();
        return false;
    }

    // This body runs before the members are destroyed, so the server has stopped writing when dir_
    // is removed. A normal shutdown gets 30 seconds before the process is killed.
    ~MariaDbServer() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(30000)) {
                server_.kill();
                server_.waitForFinished(5000);
            }
        }
    }

    // Statements as the server's root over the local socket.
    bool Admin(const std::vector<std::string>& statements) {
        // Each call opens a fresh connection and stops at the first statement that fails. A "USE
        // shop" therefore holds for the rest of its own list but not for the next call.
        return RunStatements(
            "QMYSQL", "fixture_admin",
            [&](QSqlDatabase& db) {
                db.setUserName("root");
                db.setConnectOptions("UNIX_SOCKET=" + QString::fromStdString(socket_));
            },
            statements);
    }

    int port() const { return port_; }

    std::string ErrorLog() const {
        QFile file(QString::fromStdString((dir_.path() / "error.log").string()));
        // The end of the log is what explains a failed start, so the last 400 bytes are returned,
        // or nothing when the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll().right(400).toStdString() : std::string();
    }

  private:
    // Declared first and so destroyed last, after server_, which works inside this folder.
    TempDir dir_;
    std::filesystem::path data_;
    std::string socket_;
    int port_ = 0;
    QProcess server_;
};

}  // namespace kav::model::testing
