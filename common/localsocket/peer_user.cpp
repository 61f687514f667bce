/*
 * Asks the kernel through SO_PEERCRED who is at the other end of a socket; both public functions
 * share that one lookup.
 */
#include "common/localsocket/peer_user.h"

#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace kav::common {
namespace {

std::optional<ucred> PeerCredentials(long long socketDescriptor) {
    if (socketDescriptor < 0) return std::nullopt;
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return std::nullopt;
    }
    return credentials;
}

}  // namespace

bool PeerIsSameUser(long long socketDescriptor) {
    const auto credentials = PeerCredentials(socketDescriptor);
    // A failed lookup counts as another user, so a caller that admits only its own user refuses
    // when in doubt.
    return credentials && credentials->uid == geteuid();
}

pid_t PeerProcessId(long long socketDescriptor) {
    const auto credentials = PeerCredentials(socketDescriptor);
    return credentials ? credentials->pid : 0;
}

}  // namespace kav::common
