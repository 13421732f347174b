#pragma once

#include "desk/PublicStatusStore.h"
#include "web/StatusService.h"

#include <QString>

#include <memory>
#include <thread>

namespace kalvero::test {

// The status page served on 127.0.0.1 at a free port for the length of a
// test, over an install's units.
class StatusServiceRunner {
public:
    StatusServiceRunner(const QString &serverAddress, const QString &programFolder,
                        StatusService::Options options = {})
        : m_store(serverAddress, programFolder), m_service(m_store, std::move(options)) {
        m_port = m_service.bind(QStringLiteral("127.0.0.1"), 0);
        m_thread = std::thread([this] { m_service.run(); });
        while (m_port > 0 && !m_service.isRunning())
            std::this_thread::yield();
    }
    ~StatusServiceRunner() {
        m_service.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    PublicStatusStore m_store;
    StatusService m_service;
    int m_port = -1;
    std::thread m_thread;
};

}  // namespace kalvero::test
