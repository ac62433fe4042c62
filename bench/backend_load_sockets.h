// The realtime socket's load scenarios of backend_load: idle authenticated
// sockets held by one server (upgrades a second, server memory a socket),
// and, while they are held, a status change fanned out to 100 and to 1,000
// followers (send to the last receipt) and party-data round trips.
#pragma once

#include <string>

#include "platform/net/child_server.h"

// Prints one line per figure; false when any step failed.
bool RunSocketScenarios(net::ChildServer& server, const std::string& serverKey, const std::string& engine,
                        int sockets);
