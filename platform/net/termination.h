// How a server program waits for its end: BlockTerminationSignals() first
// thing in main (before any thread starts, so every thread inherits the
// mask), then WaitForTermination() once it serves. SIGTERM and SIGINT end the
// wait; the program then stops its servers, which finish replies in flight.
#pragma once

namespace net {

void BlockTerminationSignals();
// Gives the signal that arrived.
int WaitForTermination();

}  // namespace net
