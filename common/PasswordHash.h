#pragma once
// Registration passwords are kept only in a stored form that cannot be turned back into the
// password: crypt(3)'s text of a salted slow hash (yescrypt, or SHA-512 where the library has
// no yescrypt). There is no built-in key and no default password; an empty stored form means
// that registration is not guarded. Stored forms are never logged or shown.

#include <string>

namespace pelmora {

// The stored form of a password with a fresh random salt; empty when the system cannot make
// one (no randomness, no hashing method).
std::string HashPassword(const std::string& password);
// True when the password matches the stored form; false for an empty or malformed stored form.
// The results are compared in constant time.
bool VerifyPassword(const std::string& password, const std::string& stored);

}  // namespace pelmora
