#pragma once
// Whether the process at the other end of a connected local socket runs under this process's user.
namespace kav::common {

bool PeerIsSameUser(long long socketDescriptor);

}  // namespace kav::common
