#pragma once
// The process at the other end of a connected local socket, as the kernel recorded it at connect.
#include <sys/types.h>

namespace kav::common {

// Whether that process runs under this process's user.
bool PeerIsSameUser(long long socketDescriptor);
// Its process id; 0 when it cannot be read.
pid_t PeerProcessId(long long socketDescriptor);

}  // namespace kav::common
