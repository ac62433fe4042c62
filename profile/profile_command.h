// `turfstorm profile show|rename NAME|reset`: the saved profile of the data
// folder ($TURFSTORM_DATA_DIR), read and changed through the same keepers
// the game runs.
#pragma once

#include <cstdio>
#include <string>

namespace ts {

struct ProfileCommand {
  enum class Action { Show, Rename, Reset };
  Action action = Action::Show;
  std::string name;  // rename
};

// Exit status: 0 done, 1 the change could not be written, 2 a name that can
// not be taken as given (control characters). `show` writes nothing but the
// one copy of an unreadable stored text that the load keeps aside.
int RunProfileCommand(const ProfileCommand& command, std::FILE* out, std::FILE* err);

}  // namespace ts
