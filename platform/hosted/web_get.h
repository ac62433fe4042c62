// WebGet: a plain GET with a time limit of its own (every call has one, so
// a hung server fails it), on the program's shared HTTP client. Plain
// http:// only to loopback; a status of 400 or more is still a response.
#pragma once

#include <string>

#include "platform/engine/task.h"
#include "platform/net/http_message.h"

namespace hosted {

engine::Task<net::HttpResponse> WebGet(std::string url, double limitSeconds);

}  // namespace hosted
