#pragma once
// A host name that does not resolve, and that no name server is ever asked
// about: a label longer than 63 characters cannot be put into a query, so
// the resolver refuses it before anything leaves the machine. (A name such
// as "gateway.invalid" would be sent to the configured name server.)
#include <string>

namespace tarvo::test {

inline const std::string kUnresolvableHost = std::string(64, 'x') + ".invalid";

}  // namespace tarvo::test
