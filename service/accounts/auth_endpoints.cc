/*
 * Serves registration, login, token refresh and logout over the stores in AccountServices. Each
 * handler reads the JSON body, collects the field errors and raises them together, and only then
 * turns to the stores; a refusal leaves as a thrown ApiError. The handlers that hand out tokens
 * end in sessionAnswer, which loads the user by id and joins it to the new pair.
 */
#include "accounts/auth_endpoints.h"

#include "accounts/account_json.h"
#include "accounts/account_rules.h"
#include "content/subscriptions.h"
#include "http/api_error.h"
#include "http/json_fields.h"
#include "security/password_hasher.h"
#include "security/secrets.h"
#include "store/clock.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

const char* const kInviteRefused = "Codice invito non valido o già utilizzato";
const char* const kEmailTaken = "Esiste già un account con questa email";

ApiError inviteRefused() {
  return ApiError(422, "invalid_invite", std::string(kInviteRefused) + ".",
                  {{"invite_code", kInviteRefused}});
}

ApiError emailTaken() {
  return ApiError(409, "email_taken", std::string(kEmailTaken) + ".", {{"email", kEmailTaken}});
}

// An unknown email and a wrong password share this answer, so the reply does not tell which of the
// two was wrong.
ApiError wrongCredentials() {
  return ApiError(401, "invalid_credentials", "Email o password non corretti.");
}

void check(FieldErrors& errors, const char* field, const std::optional<std::string>& problem) {
  if (problem) errors.add(field, *problem);
}

Response sessionAnswer(AccountServices& accounts, int status, std::int64_t userId,
                       const TokenPair& tokens) {
  // The user is read from the store, not passed in, so the answer shows the stored record. If it
  // is gone by now, the caller gets a 401.
  auto user = accounts.users.findById(userId);
  if (!user) throw ApiError(401, "invalid_token", "Sessione non valida.");
  return Response::json(status, sessionJson(*user, tokens, accounts.lifetimes));
}

Response registerAccount(AccountServices& accounts, const Request& request) {
  nlohmann::json body = request.jsonObject();
  FieldErrors errors;
  std::string invite = normalisedInviteCode(stringMember(body, "invite_code", errors));
  // Trimmed before the check, so a name made only of spaces is reported as missing.
  std::string displayName = trimWhiteSpace(stringMember(body, "display_name", errors));
  std::string email = canonicalEmail(stringMember(body, "email", errors));
  // Taken as typed, here and in login: a space at either end is part of the password.
  std::string password = stringMember(body, "password", errors);
  check(errors, "invite_code", inviteCodeProblem(invite));
  check(errors, "display_name", displayNameProblem(displayName));
  check(errors, "email", emailProblem(email));
  check(errors, "password", newPasswordProblem(password));
  errors.raiseIfAny();

  // Cheap refusals first: hashing the password is deliberately slow.
  if (!accounts.invitations.isAvailable(invite)) throw inviteRefused();
  if (accounts.users.findByEmail(email)) throw emailTaken();
  // Hashed before the transaction opens, so that the transaction is not held open during the slow
  // step.
  std::string passwordHash = hashPassword(password);

  std::int64_t userId = 0;
  {
    Transaction transaction(accounts.db);
    // Asked again because another registration may have taken the email while the password was
    // being hashed.
    if (accounts.users.findByEmail(email)) throw emailTaken();
    userId = accounts.users.create(email, displayName, passwordHash);
    // The user is created first because consume needs its id. If the code was used up since
    // isAvailable, the throw skips commit() and the new account is not kept.
    if (!accounts.invitations.consume(invite, userId)) throw inviteRefused();
    subscribeToDemoSources(accounts.db, userId, nowMilliseconds());
    transaction.commit();
  }
  return sessionAnswer(accounts, 201, userId, accounts.sessions.open(userId));
}

Response login(AccountServices& accounts, const Request& request) {
  nlohmann::json body = request.jsonObject();
  FieldErrors errors;
  std::string email = canonicalEmail(stringMember(body, "email", errors));
  std::string password = stringMember(body, "password", errors);
  // Only presence is checked here; the registration rules on form and length are not applied at
  // login.
  if (email.empty()) errors.add("email", "Inserisci la tua email");
  if (password.empty()) errors.add("password", "Inserisci la password");
  errors.raiseIfAny();

  auto user = accounts.users.findByEmail(email);
  if (!user) {
    // Does password work for an unknown email too, so that a quick refusal does not give away that
    // no such account exists.
    verifyAgainstDummy(password);
    throw wrongCredentials();
  }
  if (!verifyPassword(user->passwordHash, password)) throw wrongCredentials();
  return sessionAnswer(accounts, 200, user->id, accounts.sessions.open(user->id));
}

Response refresh(AccountServices& accounts, const Request& request) {
  nlohmann::json body = request.jsonObject();
  FieldErrors errors;
  std::string token = stringMember(body, "refresh_token", errors);
  if (token.empty()) errors.add("refresh_token", "Campo obbligatorio");
  errors.raiseIfAny();

  auto rotated = accounts.sessions.rotate(token);
  if (!rotated) {
    throw ApiError(401, "invalid_refresh_token", "Sessione scaduta. Effettua di nuovo l'accesso.");
  }
  // rotated holds the session's owner first and the new token pair second.
  return sessionAnswer(accounts, 200, rotated->first.userId, rotated->second);
}

Response logout(AccountServices& accounts, const Request& request) {
  nlohmann::json body = request.jsonObject();
  FieldErrors errors;
  std::string token = stringMember(body, "refresh_token", errors);
  errors.raiseIfAny();
  if (!token.empty()) {
    auto owner = accounts.sessions.findByRefreshToken(token);
    // A refresh token of another user is passed over without an error; without this test a caller
    // could close someone else's session with it. The token may belong to a different session of
    // the same user, and then both that one and the bearer's are revoked.
    if (owner && owner->userId == request.session().userId) {
      accounts.sessions.revoke(owner->sessionId);
    }
  }
  accounts.sessions.revoke(request.session().sessionId);
  return Response::noContent();
}

}  // namespace

void addAuthEndpoints(Router& router, AccountServices& accounts) {
  auto bind = [&accounts](Response (*handler)(AccountServices&, const Request&)) {
    return handlerFor(accounts, handler);
  };
  router.add("POST", "/auth/register", Access::open, bind(registerAccount));
  router.add("POST", "/auth/login", Access::open, bind(login));
  router.add("POST", "/auth/refresh", Access::open, bind(refresh));
  // logout reads request.session(), so it needs Access::bearer; the other handlers work from the
  // body alone.
  router.add("POST", "/auth/logout", Access::bearer, bind(logout));
}

}  // namespace orvane::service
