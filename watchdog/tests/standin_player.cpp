// A stand-in for the player in the watchdog's process tests. Its arguments, joined, are the pipe name.
// VIGILO_STANDIN_DIR: folder for the notes "started-<pid>" (the pipe name) and "heard-<pid>" (one line
// per heartbeat). VIGILO_STANDIN_SEND: texts sent after connecting, separated by ';'.
// VIGILO_STANDIN_ANSWER: "1" answers heartbeats, anything else withholds the answer. It ends by itself
// after a minute so that a broken test leaves nothing behind.
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/watchdog/monitor_frame.h"
#include "common/watchdog/monitor_message.h"
#include "common/watchdog/monitor_pipe_client.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> Texts(const std::string& list) {
    std::vector<std::string> texts;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        texts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string pipeName;
    for (int i = 1; i < argc; ++i)
        pipeName += argv[i];
    const std::string notes = Env("VIGILO_STANDIN_DIR");
    const std::string self = std::to_string(getpid());
    // Written aside and renamed, so that a test that sees the note sees all of it.
    const std::string aside = notes + "/.started-" + self;
    std::ofstream(aside) << pipeName << "\n";
    std::rename(aside.c_str(), (notes + "/started-" + self).c_str());
    const bool answer = Env("VIGILO_STANDIN_ANSWER") == "1";
    const std::vector<std::string> texts = Texts(Env("VIGILO_STANDIN_SEND"));

    kav::common::MonitorPipeClient client;
    client.SetPipeName(pipeName);
    client.SetMessageHandler([&](std::span<const uint8_t> message) {
        if (kav::common::DecodeMonitorText(message) != kav::common::kMonitorHeartbeat) return;
        std::ofstream(notes + "/heard-" + self, std::ios::app) << "4\n";
        if (answer) client.WriteText(kav::common::kMonitorHeartbeat);
    });

    QTimer connect;
    connect.setInterval(100);
    QObject::connect(&connect, &QTimer::timeout, [&] {
        if (client.IsConnected() || !client.Connect(std::chrono::milliseconds(200))) return;
        for (const auto& text : texts)
            client.WriteText(text);
    });
    connect.start();
    QTimer::singleShot(60000, &app, [] { QCoreApplication::quit(); });
    return app.exec();
}
