// Auth: the signed-in user of one app, by e-mail link. The user (uid,
// e-mail, verified) and its tokens are kept in auth-<app>.json in the data
// folder (mode 0600, replaced atomically) and restored when the app is
// created. StateChanged is raised on the main thread after every sign-in and
// sign-out. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/task.h"
#include "platform/hosted/options.h"
#include "platform/hosted/transport.h"

namespace hosted {

struct User {
  std::string uid;
  std::string email;
  bool emailVerified = false;
};

class Auth {
 public:
  Auth(std::string appName, const Options& options, Transport transport);
  ~Auth();
  Auth(const Auth&) = delete;
  Auth& operator=(const Auth&) = delete;

  const std::optional<User>& currentUser() const { return user_; }
  engine::Event<> StateChanged;

  // The identity token: the kept one while more than 5 minutes remain (and
  // no refresh is forced), else a fresh one. Fails without a user.
  engine::Task<std::string> GetIdToken(bool forceRefresh);
  // Whether the URL is a sign-in link of this service.
  static bool IsSignInLink(const std::string& url);
  // Fails with the auth error's name: "InvalidActionCode" (a used, expired
  // or unknown link), "InvalidEmail" (another address), "NetworkRequestFailed"
  // or "Failure".
  engine::Task<User> SignInWithEmailLink(const std::string& email, const std::string& link);
  // Forgets the user at once; the refresh token is revoked in the background.
  void SignOut();

  // The kept file's path (tests).
  std::string FilePath() const;

 private:
  void Keep(const nlohmann::json& session);
  void Save() const;
  engine::Task<std::string> Refresh();

  std::string appName_;
  Options options_;
  Transport transport_;
  std::optional<User> user_;
  std::string idToken_;
  std::string refreshToken_;
  std::int64_t expiresAt_ = 0;  // Unix seconds
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hosted
