#pragma once

#include <QString>

namespace cw {

// Fetches one short text with a single blocking HTTP GET and returns the reply's body, decoded
// by the charset the reply declares (UTF-8 when it declares none). Every call starts with a
// fresh client and an empty cookie store; redirects are followed (at most 19), cookies set on
// the way are sent on the following hops. Connecting may take 5 s, and the reply may pause for
// at most 4 s between two received bytes. Any outcome but a final 2xx reply with a decodable
// body of at most 1 MiB gives the empty text; nothing is reported and nothing is thrown.
QString MyGetContents(const QString& url);

} // namespace cw
