/*
 * Asks the kernel for the peer's credentials and compares user ids; a negative descriptor or a
 * failed query counts as another user.
 */
#include "common/watchdog/peer_user.h"

#include <sys/socket.h>
#include <unistd.h>

namespace kav::common {

bool PeerIsSameUser(long long socketDescriptor) {
    if (socketDescriptor < 0) return false;
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return false;
    }
    return credentials.uid == geteuid();
}

}  // namespace kav::common
